#pragma once
// RunHud: what the player sees of the run at the top of the screen while the stage is played:
// "Stage N" (N = stages finished + 1, read when the stage starts), a bar from the start to the
// goal line that fills with the pan's distance along the track, and the number of cups in the
// chain (the pan not counted), which punches when it grows. It fades out once the runner is at
// the goal, so the goal's reaction has the screen. It follows the run-game manager of the active
// scene; its parts are set in the scene data, and a part that is not set is left out.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>

namespace engine {
class CanvasGroup;
class ComponentRegistry;
class GameObject;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace RunGame {
class RunGameManager;
}

namespace Game {

void RegisterUiGameComponents(engine::ComponentRegistry& registry);

class RunHud final : public engine::Behaviour {
public:
    // What the HUD shows now, as the state dump reports it.
    struct View {
        bool visible = false;
        std::string stage;  // "Stage 3"
        std::string cups;   // "× 2"
        int cupCount = 0;
        float progress = 0.0f;  // 0 at the start, 1 at the goal line
    };
    View Current() const;

    static std::string StageText(int stageNumber);
    static std::string CupText(int cups);

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<RunHud>(); }

protected:
    void Start() override;
    void Update() override;

private:
    friend void RegisterUiGameComponents(engine::ComponentRegistry& registry);

    // The goal line's z on the built map, once there is one.
    std::optional<float> FindGoalLine() const;
    engine::RectTransform* FillRect() const;
    void ShowCups(int cups);
    void Punch(float dt);

    engine::Ref<engine::CanvasGroup> m_group;        // "_HudGroup": faded out at the goal
    engine::Ref<engine::TextLabel> m_stageText;      // "_StageText"
    engine::Ref<engine::GameObject> m_progressFill;  // "_ProgressFill": its right anchor is the fill
    engine::Ref<engine::GameObject> m_cupCounter;    // "_CupCounter": scaled by the punch
    engine::Ref<engine::TextLabel> m_cupText;        // "_CupText"
    float m_punchScale = 0.3f;                       // "_PunchScale": the scale grows by up to 0.8 times it
    float m_punchTime = 0.3f;                        // "_PunchTime"
    float m_fadeTime = 0.25f;                        // "_FadeTime"

    struct Runtime {
        engine::Ref<RunGame::RunGameManager> runGameManager;  // of the scene, found on the first frames
        std::optional<float> startZ;
        std::optional<float> goalZ;
        float progress = 0.0f;
        int cups = -1;               // shown; -1 before the first frame
        float punchElapsed = -1.0f;  // < 0: no punch
        bool atGoal = false;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace Game
