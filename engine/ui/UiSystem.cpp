/*
 * Lays out the enabled canvases, turns touches and mouse presses into pointer events and produces
 * the frame's draw list. Refresh sorts the canvases, rebuilds the node cache if it is stale and
 * fills m_elements in drawing order; HitTest reads that list backwards and BuildDrawList reads it
 * forwards. Elements refer to their canvas by its index in m_sorted and m_scales, so the three
 * belong to the same refresh. m_presses carries a pointer's targets from PointerDown to PointerUp
 * and keeps the released press until the next Step.
 */
#include "engine/ui/UiSystem.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ports/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <span>
#include <string>

namespace engine {
namespace {

// Climbs to the root and puts each parent's name in front, giving for example "Menu/Panel/Ok" for
// the log.
std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Takes the first RectTransform, as CacheTree does, so that RectOf and the refresh use the same
// one.
const RectTransform* OwnRect(const GameObject& object) {
    for (const auto& c : object.components())
        if (const auto* rect = dynamic_cast<const RectTransform*>(c.get())) return rect;
    return nullptr;
}

}  // namespace

UiSystem* UiSystem::Current() {
    World* w = World::Current();
    return w ? w->FindSystem<UiSystem>() : nullptr;
}

// Released presses are erased here and not in PointerUp, so the ownership queries still see them
// for the rest of the frame in which they ended.
void UiSystem::Step(World&) {
    // Presses released last frame are over.
    std::erase_if(m_presses, [](const Press& p) { return p.released; });
    // Presses still open keep the step going after the last canvas has gone, so that their up
    // event can reach its target.
    if (m_canvases.empty() && m_presses.empty()) return;
    Refresh();
    if (m_eventSystems > 0) ProcessPointers();
}

// Drops the lists that hold raw pointers to the world's objects. m_canvases is not touched: its
// entries leave through RemoveCanvas.
void UiSystem::OnWorldShutdown() {
    m_presses.clear();
    m_elements.clear();
    m_sorted.clear();
    m_cacheValid = false;
    m_cachedCanvases.clear();
    m_nodes.clear();
    m_parts.clear();
    m_drawList.Clear();
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Adding a canvas twice keeps a single entry; otherwise its tree would be laid out and drawn
    // twice.
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end()) m_canvases.push_back(&canvas);
    m_cacheValid = false;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(m_canvases, &canvas);
    // Erasing shifts the later canvases down one index, so an element that stored canvas 2 would
    // now mean the former canvas 3. That is another reason to empty the elements; until the next
    // Refresh, HitTest finds nothing.
    std::erase(m_sorted, &canvas);
    // Elements of the last refresh and the cache may point into the canvas's tree.
    m_elements.clear();
    // The flag is needed besides the list comparison in Refresh: that one compares addresses, and
    // a new canvas may be created at the address of a removed one.
    m_cacheValid = false;
}

// Empties and refills m_elements, so pointers from an earlier HitTest must not be used after this
// call.
void UiSystem::Refresh() {
    m_screen = Screen::size();
    // World space canvases lie in the 3D scene, under every screen-space one; of one sorting
    // order, the farther from the main camera comes first (drawn under, hit last).
    const Camera* camera = Camera::main();
    const glm::mat4 view = camera ? camera->ViewMatrix() : glm::mat4(1.0f);
    m_sortKeys.clear();
    for (Canvas* canvas : m_canvases) {
        // Stays 0 for screen-space canvases, and for world space ones when there is no main
        // camera; sorting order and then the enabling serial decide in those cases.
        float depth = 0.0f;
        if (canvas->IsWorldSpace() && camera) {
            const glm::vec2 center = canvas->RootRect(m_screen).center();
            depth = (view * canvas->CanvasToWorld() * glm::vec4(center, 0.0f, 1.0f)).z;
        }
        m_sortKeys.push_back({canvas, depth});
    }
    // Enabling serials are unique, so the order is total: a plain sort, which (unlike a stable
    // sort) needs no buffer.
    std::sort(m_sortKeys.begin(), m_sortKeys.end(), [](const SortKey& ka, const SortKey& kb) {
        const Canvas* a = ka.canvas;
        const Canvas* b = kb.canvas;
        // Compared before the sorting order, so a world space canvas of order 100 still comes
        // before a screen-space canvas of order 0.
        if (a->IsWorldSpace() != b->IsWorldSpace()) return a->IsWorldSpace();
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        if (ka.depth != kb.depth) return ka.depth > kb.depth;
        return a->enableSerial() < b->enableSerial();
    });
    m_sorted.clear();
    for (const SortKey& key : m_sortKeys) m_sorted.push_back(key.canvas);
    const World* world = World::Current();
    // The list comparison includes the order: when two world canvases swap depth the cache is
    // rebuilt too, because its node ranges are indexed by sorted position. Without a world there
    // is no version to compare, so it is rebuilt each time.
    if (!m_cacheValid || !world || m_cachedVersion != world->structureVersion() || m_cachedCanvases != m_sorted)
        RebuildCache();
    m_scales.resize(m_sorted.size());
    m_elements.clear();
    for (uint32_t i = 0; i < m_sorted.size(); ++i) {
        Canvas& canvas = *m_sorted[i];
        m_scales[i] = canvas.ScaleFactor(m_screen);
        const GameObject& root = canvas.gameObject();
        GroupState above;
        // The cached tree starts at the canvas's own object, so the groups on objects above it
        // have to be collected separately.
        if (root.parent()) above = GroupStateOf(*root.parent());
        LayOutCanvas(i, canvas.RootRect(m_screen), above);
    }
}

void UiSystem::RebuildCache() {
    m_cachedCanvases = m_sorted;
    m_nodes.clear();
    m_parts.clear();
    m_canvasNodes.clear();
    for (Canvas* canvas : m_sorted) {
        m_canvasNodes.push_back(uint32_t(m_nodes.size()));
        // The second argument is the index the root is about to get, which makes it its own
        // parent.
        CacheTree(canvas->gameObject(), uint32_t(m_nodes.size()));
    }
    // Closing entry, so that canvas i can read its end at i + 1 even when it is the last: trees of
    // 3 and 5 nodes give [0, 3, 8].
    m_canvasNodes.push_back(uint32_t(m_nodes.size()));
    m_nodeRects.resize(m_nodes.size());
    m_nodeGroups.resize(m_nodes.size());
    const World* world = World::Current();
    m_cachedVersion = world ? world->structureVersion() : 0;
    m_cacheValid = true;
}

// Appends the object, its UI components and then its children, depth first. A parent therefore has
// a lower index than its children, which lets LayOutCanvas work in one forward pass.
void UiSystem::CacheTree(GameObject& object, uint32_t parent) {
    // Inactive objects too: activating one changes no structure, so the cache must hold it.
    object.WatchStructure();
    // An index and not a reference, because the recursion below grows m_nodes and may move its
    // entries.
    const auto index = uint32_t(m_nodes.size());
    m_nodes.push_back(Node{&object, nullptr, parent, 0, uint32_t(m_parts.size()), 0});
    // The commonest kinds are tried first: each failed cast costs a walk of the type tree.
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (component == static_cast<Component*>(&object.transform())) continue;
        if (const auto* rect = dynamic_cast<const RectTransform*>(component)) {
            if (!m_nodes[index].rect) m_nodes[index].rect = rect;
        } else if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            const PartKind kind = dynamic_cast<Image*>(graphic)       ? PartKind::Image
                                  : dynamic_cast<TextLabel*>(graphic) ? PartKind::Text
                                                                      : PartKind::Graphic;
            m_parts.push_back({component, kind});
        } else if (dynamic_cast<Selectable*>(component)) {
            m_parts.push_back({component, PartKind::Selectable});
        } else if (dynamic_cast<CanvasGroup*>(component)) {
            m_parts.push_back({component, PartKind::Group});
        } else if (dynamic_cast<Canvas*>(component)) {
            m_parts.push_back({component, PartKind::Canvas});
        }
    }
    // Must be taken before the children are visited: they append to the same m_parts, and a node's
    // parts have to be contiguous.
    m_nodes[index].partCount = uint32_t(m_parts.size()) - m_nodes[index].firstPart;
    for (const auto& child : object.children()) CacheTree(*child, index);
    // With a root 0, children 1 and 3, and node 2 under 1, the ends are 4 for the root, 3 for node
    // 1, 3 for node 2 and 4 for node 3.
    m_nodes[index].end = uint32_t(m_nodes.size());
}

// Walks the canvas's nodes and appends an element for each enabled graphic. Rectangles and group
// states are stored by node index, so a child reads what its parent got earlier in the same pass.
void UiSystem::LayOutCanvas(uint32_t canvas, const UiRect& rootRect, GroupState above) {
    const uint32_t first = m_canvasNodes[canvas];
    const uint32_t last = m_canvasNodes[canvas + 1];
    for (uint32_t i = first; i < last;) {
        const Node& node = m_nodes[i];
        GameObject& object = *node.object;
        const std::span<const Part> parts(m_parts.data() + node.firstPart, node.partCount);
        const bool isRoot = i == first;
        bool skip = !object.activeInHierarchy() || object.IsDestroyRequested();
        // A nested canvas draws as its own.
        for (const Part& part : parts)
            if (!skip && !isRoot && part.kind == PartKind::Canvas)
                skip = static_cast<const Canvas*>(part.component)->IsActiveAndEnabled();
        // Jumping to the node's end leaves out its whole subtree, so no descendant reads the
        // outdated rectangle of a skipped node. A nested canvas that is disabled does not cause a
        // skip; its content is laid out with this canvas.
        if (skip) {
            i = node.end;
            continue;
        }
        // The root takes the canvas's rectangle whatever its own RectTransform says, and an object
        // without a RectTransform takes its parent's rectangle unchanged.
        UiRect rect = isRoot ? rootRect : m_nodeRects[node.parent];
        if (!isRoot && node.rect) rect = node.rect->ResolveWithTransform(rect);
        GroupState group = isRoot ? above : m_nodeGroups[node.parent];
        const Selectable* selectable = nullptr;
        // Groups are gathered before any graphic is added, so a CanvasGroup affects the graphics
        // of its own object even when it comes after them in the component list.
        for (const Part& part : parts) {
            if (part.kind == PartKind::Group) {
                const auto* g = static_cast<const CanvasGroup*>(part.component);
                if (!g->enabled() || g->IsDestroyRequested()) continue;
                // The reset comes before the multiplication, so the group's own alpha still
                // counts. Without it, 0.5 from above and 0.5 here give 0.25.
                if (g->ignoreParentGroups()) group = GroupState{};
                group.alpha *= g->alpha();
                group.interactable = group.interactable && g->interactable();
                group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts();
            } else if (part.kind == PartKind::Selectable && !selectable && !part.component->IsDestroyRequested()) {
                selectable = static_cast<const Selectable*>(part.component);
            }
        }
        for (const Part& part : parts) {
            if (part.kind != PartKind::Image && part.kind != PartKind::Text && part.kind != PartKind::Graphic) continue;
            auto* graphic = static_cast<Graphic*>(part.component);
            if (!graphic->enabled() || graphic->IsDestroyRequested()) continue;
            const UiGraphicKind kind = part.kind == PartKind::Image  ? UiGraphicKind::Image
                                       : part.kind == PartKind::Text ? UiGraphicKind::Text
                                                                     : UiGraphicKind::Other;
            m_elements.push_back(UiElement{graphic, &object, rect, group, canvas, kind, selectable});
        }
        m_nodeRects[i] = rect;
        m_nodeGroups[i] = group;
        ++i;
    }
}

// Going backwards finds the topmost element first. Alpha plays no part: a fully transparent
// graphic can still take the hit. The result points into m_elements.
const UiElement* UiSystem::HitTest(const glm::vec2& screenPoint) const {
    uint32_t canvas = UINT32_MAX;
    std::optional<glm::vec2> p;
    for (size_t i = m_elements.size(); i-- > 0;) {
        const UiElement& e = m_elements[i];
        if (!e.group.blocksRaycasts || !e.graphic->raycastTarget()) continue;
        // A canvas's elements are contiguous, so the point is converted once per canvas. At a
        // scale of 2, screen point (300, 200) becomes (150, 100). If a world canvas yields no
        // point, its elements are passed over.
        if (e.canvas != canvas) {
            canvas = e.canvas;
            const Canvas& c = *m_sorted[canvas];
            p = c.IsWorldSpace() ? c.ScreenToCanvas(screenPoint, m_screen, c.EventCamera())
                                 : std::optional<glm::vec2>(screenPoint / m_scales[canvas]);
        }
        if (p && e.rect.Contains(*p)) return &e;
    }
    return nullptr;
}

// The search begins with the object itself and climbs past disabled canvases, matching how
// LayOutCanvas treats nested ones.
Canvas* UiSystem::CanvasOf(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->parent())
        for (const auto& c : g->components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsActiveAndEnabled()) return canvas;
    return nullptr;
}

// Collects the objects below the canvas from the bottom up, then resolves them from the top down,
// since each rectangle depends on its parent's. It uses neither the cache nor the last refresh.
UiRect UiSystem::RectOf(const GameObject& object, const Canvas& canvas) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &object; g && g != &canvas.gameObject(); g = g->parent()) chain.push_back(g);
    UiRect rect = canvas.RootRect(Screen::size());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const RectTransform* rt = OwnRect(**it)) rect = rt->ResolveWithTransform(rect);
    return rect;
}

// --- pointers ---

UiSystem::Press* UiSystem::FindPress(int pointerId) {
    // Skipping released presses lets one pointer id have an ended press and a new one in the same
    // frame. The result points into m_presses and is invalid once that vector grows.
    for (Press& p : m_presses)
        if (p.pointerId == pointerId && !p.released) return &p;
    return nullptr;
}

bool UiSystem::IsPressOwnedByUi() const {
    return std::any_of(m_presses.begin(), m_presses.end(), [](const Press& p) { return p.claimed; });
}

bool UiSystem::IsPointerOwnedByUi(int pointerId) const {
    return std::any_of(m_presses.begin(), m_presses.end(),
                       [&](const Press& p) { return p.pointerId == pointerId && p.claimed; });
}

void UiSystem::ProcessPointers() {
    // While there are touches the mouse is not read, so a touch that also shows up as a mouse
    // button does not press twice.
    if (Input::touchCount() > 0) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            if (t.phase == TouchPhase::Began) {
                PointerDown(t.fingerId, t.position);
            } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                if (!FindPress(t.fingerId)) PointerDown(t.fingerId, t.position);  // tapped between frames
                PointerUp(t.fingerId, t.position);
            }
        }
        return;
    }
    constexpr int kMouse = -1;
    if (Input::GetMouseButtonDown(0)) PointerDown(kMouse, Input::mousePosition());
    // Tests for a button that is not held instead of a release edge, so a release that fell in a
    // frame with touches is still noticed later. A press and release within one frame run both
    // calls.
    if (!Input::GetMouseButton(0) && FindPress(kMouse)) PointerUp(kMouse, Input::mousePosition());
}

// A null object, from a press that hit nothing, gives null. Disabled behaviours are passed over,
// so the event can go to an object further up.
GameObject* UiSystem::FindHandler(GameObject* object, uint8_t mask) {
    for (GameObject* g = object; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            auto* target = dynamic_cast<PointerTarget*>(c.get());
            auto* behaviour = dynamic_cast<Behaviour*>(c.get());
            if (target && behaviour && behaviour->IsActiveAndEnabled() && (target->WantedPointerEvents() & mask))
                return g;
        }
    }
    return nullptr;
}

bool UiSystem::Claims(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            auto* target = dynamic_cast<PointerTarget*>(c.get());
            auto* behaviour = dynamic_cast<Behaviour*>(c.get());
            if (target && behaviour && behaviour->IsActiveAndEnabled() && target->WantedPointerEvents() != 0 &&
                target->ClaimsPointer())
                return true;
        }
    }
    return false;
}

// The mask must be a single event bit, because it is compared for equality when the hook is
// chosen.
void UiSystem::Deliver(GameObject& target, uint8_t mask, const PointerEvent& event) {
    // Handlers may add or remove components: take the list first, and re-check each one.
    m_deliverScratch.clear();
    for (const auto& c : target.components()) {
        auto* t = dynamic_cast<PointerTarget*>(c.get());
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (t && b && (t->WantedPointerEvents() & mask)) m_deliverScratch.push_back(b);
    }
    // A local list, because a handler may cause another Deliver, which reuses m_deliverScratch.
    // The references are asked again before each call, since an earlier handler may have removed
    // or disabled a later behaviour.
    std::vector<Ref<Behaviour>> refs(m_deliverScratch.begin(), m_deliverScratch.end());
    for (Ref<Behaviour>& ref : refs) {
        Behaviour* b = ref.Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        // Caught per behaviour, so one failing hook does not keep the others from getting the
        // event.
        try {
            if (mask == kPointerDown) b->OnPointerDown(event);
            if (mask == kPointerUp) b->OnPointerUp(event);
            if (mask == kPointerClick) b->OnPointerClick(event);
        } catch (const std::exception& e) {
            Log::Error("[EventSystem] pointer hook failed on '{0}': {1}", PathOf(target), e.what());
        }
    }
}

void UiSystem::PointerDown(int pointerId, const glm::vec2& position) {
    // Keeps at most one live press per pointer id, which FindPress relies on.
    if (Press* old = FindPress(pointerId)) old->released = true;
    const UiElement* hit = HitTest(position);
    // Copied out of the element now, because a handler may trigger a refresh that empties
    // m_elements.
    GameObject* object = hit ? hit->object : nullptr;
    Press press;
    press.pointerId = pointerId;
    press.pressPosition = position;
    GameObject* down = FindHandler(object, kPointerDown);
    GameObject* click = FindHandler(object, kPointerClick);
    press.downTarget = down;
    press.clickTarget = click;
    press.claimed = Claims(object);
    // Stored before the event is delivered, so a handler that asks who owns the pointer already
    // gets the answer. A press that hit nothing is stored as well, unclaimed.
    m_presses.push_back(press);
    if (down) {
        PointerEvent event{pointerId, position, position, object};
        Deliver(*down, kPointerDown, event);
    }
}

void UiSystem::PointerUp(int pointerId, const glm::vec2& position) {
    Press* p = FindPress(pointerId);
    if (!p) return;
    p->released = true;
    // Copies: handlers may press again and grow the list.
    const Ref<GameObject> downTarget = p->downTarget;
    const Ref<GameObject> clickTarget = p->clickTarget;
    const glm::vec2 pressPosition = p->pressPosition;
    // Layout may have moved during the press (a knob slid, a window faded in).
    Refresh();
    const UiElement* hit = HitTest(position);
    GameObject* object = hit ? hit->object : nullptr;
    PointerEvent event{pointerId, position, pressPosition, object};
    if (GameObject* down = downTarget.Get()) Deliver(*down, kPointerUp, event);
    // Looked up after the up event, whose handler may have destroyed the object.
    GameObject* click = clickTarget.Get();
    // The handlers are compared, not the hit elements: pressing on a button's label and releasing
    // on its background still clicks.
    if (click && FindHandler(object, kPointerClick) == click) Deliver(*click, kPointerClick, event);
}

// --- drawing ---

const UiDrawList& UiSystem::BuildDrawList() {
    Refresh();
    m_drawList.Clear();
    uint32_t currentCanvas = UINT32_MAX;
    std::vector<UiCanvasDraw>* list = &m_drawList.canvases;
    for (const UiElement& e : m_elements) {
        // Elements come grouped by canvas, so a change of index starts a new entry. A canvas
        // without elements gets none.
        if (e.canvas != currentCanvas) {
            currentCanvas = e.canvas;
            const Canvas& canvas = *m_sorted[e.canvas];
            UiCanvasDraw cd;
            cd.sortingOrder = canvas.sortingOrder;
            cd.scaleFactor = m_scales[e.canvas];
            cd.size = canvas.RootRect(m_screen).size();
            if (canvas.IsWorldSpace()) {
                cd.canvasToWorld = canvas.CanvasToWorld();
                list = &m_drawList.worldCanvases;
            } else {
                cd.camera = canvas.EventCamera();
                list = &m_drawList.canvases;
            }
            cd.firstItem = uint32_t(m_drawList.items.size());
            list->push_back(cd);
        }
        glm::vec4 tint(1.0f);
        // Other graphics on the selectable's object keep the neutral tint of 1.
        if (e.selectable && e.selectable->targetGraphic() == e.graphic) tint = e.selectable->Tint(e.group.interactable);
        if (e.kind == UiGraphicKind::Image) {
            const auto* image = static_cast<const Image*>(e.graphic);
            UiDrawItem item;
            item.kind = UiDrawKind::Image;
            item.rect = e.rect;
            item.color = image->color() * tint;
            // The alphas multiply: 0.8 for the image, 0.5 for the tint and 0.5 for the group give
            // 0.2.
            item.color.a *= e.group.alpha;
            item.groupAlpha = e.group.alpha;
            // Points at the component's own string, so the list must be used while the component
            // is alive and its sprite unchanged.
            item.sprite = &image->sprite();
            item.cornerRadius = image->cornerRadius();
            if (item.color.a > 0.0f) m_drawList.items.push_back(item);
        } else if (e.kind == UiGraphicKind::Text) {
            AddText(e, tint, e.group.alpha);
        }
        // Brought up to date after every element, since a text may add several items and a
        // transparent graphic none.
        list->back().itemCount = uint32_t(m_drawList.items.size()) - list->back().firstItem;
    }
    return m_drawList;
}

// Splits the laid-out text into items of one span on one line: a span that wraps over two lines
// becomes two items.
void UiSystem::AddText(const UiElement& e, const glm::vec4& tint, float groupAlpha) {
    auto* label = static_cast<TextLabel*>(e.graphic);
    const TextLayout& layout = label->Layout(e.rect.size());
    Font* font = label->ResolvedFont();
    if (!font || layout.glyphs().empty()) return;
    const StyledText& styled = label->styled();
    const auto& glyphs = layout.glyphs();
    const auto& lines = layout.lines();
    size_t i = 0;
    while (i < glyphs.size()) {
        // One run: consecutive glyphs of one span on one line.
        const uint32_t span = glyphs[i].span;
        const uint32_t line = glyphs[i].line;
        const TextStyle style = styled.spans.empty() ? TextStyle{} : styled.spans[span].style;
        UiDrawItem item;
        item.kind = UiDrawKind::Text;
        item.rect = e.rect;
        // A span's own colour replaces the label's but keeps its alpha as a factor, so fading the
        // label also fades coloured words.
        glm::vec4 color =
            style.ownColor ? glm::vec4(glm::vec3(style.color), style.color.a * label->color().a) : label->color();
        item.color = color * tint;
        item.color.a *= groupAlpha;
        item.groupAlpha = groupAlpha;
        item.face = font->face();
        item.fontAddress = &font->address();
        item.pixelSize = styled.spans.empty() ? label->fontSize() : style.pixelSize;
        item.style = style.fontStyle;
        item.underline = style.underline;
        // The line sits a tenth of the size below the baseline, but at least 1 pixel: 2.4 at size
        // 24, 1 at size 8.
        item.underlineY = e.rect.min.y + lines[line].baseline - std::max(1.0f, float(item.pixelSize) * 0.1f);
        item.firstGlyph = uint32_t(m_drawList.glyphs.size());
        // The first glyph always matches its own span and line, so each run takes at least one and
        // the outer loop ends.
        for (; i < glyphs.size() && glyphs[i].span == span && glyphs[i].line == line; ++i)
            m_drawList.glyphs.push_back(UiGlyph{glyphs[i].codePoint, e.rect.min + glyphs[i].pen});
        item.glyphCount = uint32_t(m_drawList.glyphs.size()) - item.firstGlyph;
        if (item.color.a > 0.0f) {
            m_drawList.items.push_back(item);
        } else {
            // Takes back the glyphs of an invisible run, which no item would refer to.
            m_drawList.glyphs.resize(item.firstGlyph);
        }
    }
}

void UiRenderSystem::Step(World& world) {
    RenderBackend* backend = world.platform().render;
    // Without a render backend the layout for drawing is skipped as well.
    if (!backend) return;
    backend->DrawUi(world.GetSystem<UiSystem>().BuildDrawList());
}

}  // namespace engine
