#pragma once
// Popcorn: one corn piece, the content of a cup or of the pan. It reacts to the zones it
// passes (tags in Tags.h): a corn shower fills it raw, heat pops it a step (and burns it when
// fully popped), fire burns it, flavour zones flavour it, cap machines put a lid on it, and the
// goal sends it along the goal's path on its dolly cart. Each change swaps its one visible
// model (its first child) for another template; heat steps throw volleys of corn bits from a
// pool that is made once and never refilled.
//
// Templates missing from a list (an index past its end or an empty entry) give one error line
// naming the piece and the list, and no model; the piece goes on.

#include "engine/anim/DollyCart.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/TemplateRef.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace Game {

class Popcorn : public engine::Behaviour {
public:
    static constexpr int s_stateNone = -1;
    static constexpr int s_stateRaw = 0;
    static constexpr int s_stateRawHalf = 1;
    static constexpr int s_statePopLow = 2;
    static constexpr int s_statePopMiddle = 3;
    static constexpr int s_statePopHigh = 4;
    static constexpr int s_popcornTypeNum = 5;

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<Popcorn>(); }

    int state() const { return m_run->state; }
    void SetState(int state) { m_run->state = state; }
    int flavor() const { return m_run->flavor; }
    void SetFlavor(int flavor) { m_run->flavor = flavor; }
    bool isGoal() const { return m_run->isGoal; }
    bool isCap() const { return m_run->isCap; }
    bool isFire() const { return m_run->isFire; }

    bool CanAddCorn() const { return m_run->state == s_stateNone; }
    bool CanBurn() const { return !m_run->isCap && !m_run->isFire && m_run->state >= s_stateRaw; }
    bool CanFire() const { return !m_run->isFire && m_run->state > s_stateNone; }
    bool CanFlavor() const {
        return !m_run->isCap && !m_run->isFire && m_run->state >= s_statePopMiddle && m_run->state <= s_statePopHigh;
    }
    bool CanCap() const { return CanFlavor(); }
    bool CanGoal() const { return !m_run->isGoal; }

    void AddCorn();
    void BurnCorn();
    void FireCorn();
    void AddFlavor(const std::string& flavorType);
    void AddCap();

    // The flying bits made for this piece.
    const std::vector<engine::Ref<engine::GameObject>>& CornEffectObjectList() const {
        return m_run->cornEffectObjectList;
    }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;

private:
    friend void RegisterPlayComponents(engine::ComponentRegistry& registry);

    static constexpr int s_flavorNone = -1;
    static constexpr int s_flavorButter = 0;
    static constexpr int s_flavorStrawberry = 1;

    void SetPopcornObject();
    void SetFirePopcornObject();
    void SetFlavorPopcornObject();
    void SetCapPopcornObject();
    void DestroyPopcornObject();
    // Instantiates list[index] as the model; false (one error line) when there is none.
    bool SetModel(const std::vector<engine::TemplateRef>& list, int index, const char* field);
    void UpdatePopcornScale();

    engine::Routine AddPopcornEffect();
    void SetPopcornEffect(int effectNum);

    std::vector<engine::TemplateRef> m_popcornObjectList;        // "_PopcornObjectList"
    std::vector<engine::TemplateRef> m_flavorObjectList;         // "_FlavorObjectList"
    std::vector<engine::TemplateRef> m_firePopcornObjectList;    // "_FirePopcornObjectList"
    std::vector<engine::TemplateRef> m_capPopcornObjectList;     // "_CapPopcornobjectList"
    engine::TemplateRef m_cornEffectObject;                      // "_CornEffectObject"
    int m_cornEffectNum = 8;                                     // "_CornEffectNum"
    glm::vec3 m_popcornScale{1.3f};                              // "_PopcornScale"
    glm::vec3 m_popcornScaleSpeed{0.05f};                        // "_PopcornScaleSpeed"
    std::vector<float> m_popcornEffectDelayRange{0.05f, 0.15f};  // "_PopcornEffectDelayRange"
    std::vector<float> m_popcornEffectHeightRange{3.0f, 5.0f};   // "_PopcornEffectHeightRange"
    std::vector<int> m_popcornEffectStateNum;                    // "_PopcornEffectStateNum"

    // A copy keeps the settings; its state and pool are made when it wakes.
    struct Runtime {
        int state = s_stateNone;
        int flavor = s_flavorNone;
        bool isGoal = false;
        bool isCap = false;
        bool isFire = false;
        std::map<std::string, int> flavorDictionary;
        std::vector<engine::Ref<engine::GameObject>> cornEffectObjectList;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace Game
