#pragma once
// UiSystem: the world's UI. It keeps the enabled canvases and, on Refresh, lays the UI out
// into one flat list of graphics with their screen rectangles, group alpha and raycast state,
// in drawing order. That list serves the pointer hit test (topmost first), the event system
// and the draw list. Memory is reused from one refresh to the next.
//
// The canvases' trees are read through a flat cache of their objects and UI components, made
// again only when a canvas comes or goes or the world's structure version moves (the cached
// objects are under structure watch); active states, enabled flags and layout values are read
// on every refresh.
//
// Each frame (right after the physics step) it refreshes and, when an EventSystem is enabled,
// turns the input snapshot into pointer events: touches by finger id, else the mouse's primary
// button as pointer -1. Down goes to the first object from the hit element upwards with a
// behaviour that wants it (PointerTarget), up to the object that got the down, and click when
// down and up found the same click target.
//
// The render backend calls BuildDrawList() when it draws (after deferred destruction).

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Selectable;

enum class UiGraphicKind : uint8_t { Image, Text, Other };

struct UiElement {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    UiRect rect;          // canvas reference pixels
    GroupState group;     // what the groups above say
    uint32_t canvas = 0;  // index into the refresh's canvases
    UiGraphicKind kind = UiGraphicKind::Other;
    const Selectable* selectable = nullptr;  // the object's first selectable, or null
};

class UiSystem final : public WorldSystem {
public:
    SystemSlot Slot() const override { return SystemSlot::UiEvents; }
    void Step(World& world) override;
    void OnWorldShutdown() override;

    // The UI system of the current world, or null when it has none yet.
    static UiSystem* Current();

    // Told of every press a button or toggle takes (an interactable one, clicked): for the game's
    // click sound. One listener; an empty function removes it.
    using PressListener = std::function<void(const GameObject& pressed)>;
    void SetPressListener(PressListener listener) { m_pressListener = std::move(listener); }
    void NotifyPress(const GameObject& pressed) const {
        if (m_pressListener) m_pressListener(pressed);
    }

    // Lays the UI out for the current screen size.
    void Refresh();
    const std::vector<UiElement>& elements() const { return m_elements; }
    // Canvases of the last refresh, in drawing order.
    const std::vector<Canvas*>& sortedCanvases() const { return m_sorted; }

    // The topmost element of the last refresh that takes pointer hits at `screenPoint`, or null.
    const UiElement* HitTest(const glm::vec2& screenPoint) const;

    // The frame's UI for a render backend; refreshes first.
    const UiDrawList& BuildDrawList();

    // The canvas an object's UI belongs to (the nearest enabled one above it), or null.
    static Canvas* CanvasOf(const GameObject& object);
    // An object's rectangle in its canvas's reference pixels, laid out now.
    static UiRect RectOf(const GameObject& object, const Canvas& canvas);

    bool IsPressOwnedByUi() const;
    bool IsPointerOwnedByUi(int pointerId) const;

    // Bookkeeping for Canvas and EventSystem.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    uint64_t NextSerial() { return ++m_serial; }
    void AddEventSystem() { ++m_eventSystems; }
    void RemoveEventSystem() {
        if (m_eventSystems > 0) --m_eventSystems;
    }

private:
    PressListener m_pressListener;
    struct Press {
        int pointerId = 0;
        Ref<GameObject> downTarget;
        Ref<GameObject> clickTarget;
        glm::vec2 pressPosition{0.0f};
        bool claimed = false;
        bool released = false;
    };

    // One object of a canvas's tree, in depth-first order; its subtree is [index, end).
    struct Node {
        GameObject* object = nullptr;
        const RectTransform* rect = nullptr;  // the first one, or null
        uint32_t parent = 0;                  // node index; the canvas root is its own parent
        uint32_t end = 0;
        uint32_t firstPart = 0;
        uint32_t partCount = 0;
    };
    enum class PartKind : uint8_t { Canvas, Group, Selectable, Image, Text, Graphic };
    // A UI component of a node, in component order.
    struct Part {
        Component* component = nullptr;
        PartKind kind = PartKind::Graphic;
    };

    void RebuildCache();
    void CacheTree(GameObject& object, uint32_t parent);
    void LayOutCanvas(uint32_t canvas, const UiRect& rootRect, GroupState above);
    void ProcessPointers();
    void PointerDown(int pointerId, const glm::vec2& position);
    void PointerUp(int pointerId, const glm::vec2& position);
    Press* FindPress(int pointerId);
    // The first object from `object` upwards with a behaviour that wants `mask`; null if none.
    static GameObject* FindHandler(GameObject* object, uint8_t mask);
    // Whether some behaviour from the hit element upwards claims the press: a control that is
    // not usable does not, but a window or trigger it stands on still does.
    static bool Claims(GameObject* hit);
    void Deliver(GameObject& target, uint8_t mask, const PointerEvent& event);
    void AddText(const UiElement& element, const glm::vec4& tint, float groupAlpha);

    std::vector<Canvas*> m_canvases;  // enabled, in enabling order
    std::vector<Canvas*> m_sorted;
    struct SortKey {
        Canvas* canvas = nullptr;
        float depth = 0.0f;  // world space: the view depth of its centre
    };
    std::vector<SortKey> m_sortKeys;
    // The cache: nodes of every sorted canvas (canvas i owns [m_canvasNodes[i], m_canvasNodes[i + 1])).
    std::vector<Canvas*> m_cachedCanvases;
    std::vector<Node> m_nodes;
    std::vector<Part> m_parts;
    std::vector<uint32_t> m_canvasNodes;
    uint64_t m_cachedVersion = 0;
    bool m_cacheValid = false;
    // Per node, this refresh's rectangle and group state.
    std::vector<UiRect> m_nodeRects;
    std::vector<GroupState> m_nodeGroups;
    std::vector<float> m_scales;  // per sorted canvas
    std::vector<UiElement> m_elements;
    std::vector<Press> m_presses;
    std::vector<Behaviour*> m_deliverScratch;
    UiDrawList m_drawList;
    glm::vec2 m_screen{0.0f};
    uint64_t m_serial = 0;
    int m_eventSystems = 0;
};

// Hands the UI's draw list to the platform's render backend in the render step, after the 3D
// scene. Made with the first canvas.
class UiRenderSystem final : public WorldSystem {
public:
    SystemSlot Slot() const override { return SystemSlot::UiRender; }
    void Step(World& world) override;
};

}  // namespace engine
