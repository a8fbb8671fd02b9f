#pragma once
// StartTapSwipeGuide: the hint at the start of every stage: a guide bar with a finger image
// that slides from one end to the other and back. It shows itself before its first frame and
// hides for good in the first frame in which the pointer is held (a press that belongs to the
// UI, such as on the settings gear, does not count).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace Game {

void RegisterUiGameComponents(engine::ComponentRegistry& registry);

class StartTapSwipeGuide final : public engine::Behaviour {
public:
    void Show();
    void Hide();
    void SetGuideActive(bool _isEnable);
    // Whether the guide shows: its bar (or, without one, its finger) is active in the hierarchy.
    bool IsGuideActive() const;

    // For code that builds a guide without scene data.
    void SetParts(engine::GameObject* bar, engine::GameObject* finger, float loopTime, float moveWidth);

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<StartTapSwipeGuide>(); }

protected:
    void Start() override;
    void Update() override;

private:
    friend void RegisterUiGameComponents(engine::ComponentRegistry& registry);

    engine::Routine GuideAnimeCoroutine();

    engine::Ref<engine::GameObject> m_guideBarObj;
    engine::Ref<engine::GameObject> m_guideFingerObj;
    float m_fingerAnimeLoopTime = 2.0f;
    float m_moveWidth = 0.0f;
    struct Runtime {
        engine::RoutineHandle fingerRoutine;
        bool hasRoutine = false;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace Game
