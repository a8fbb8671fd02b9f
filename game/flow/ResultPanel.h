#pragma once
// ResultPanel: the result of the run, shown while the goal character reacts. It comes in when the
// runner reaches the goal; once the chain has been eaten (RunResult complete) it records the
// score for the stage (Progress, which keeps the best), logs the analytics event "stage_cleared"
// (parameters "stage" the stage number, "map", "score", "stars", "seconds" from the first touch
// to the goal), counts the score up and lights the stars one by one, each with the chime and a
// punch; the stage's best stands beside the score. It only shows: the goal's wait, the reload
// and the interstitial go on as they would without it, and a reload ends it wherever it is.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class ComponentRegistry;
class GameObject;
class TextLabel;
}  // namespace engine

namespace RunGame {
class RunGameManager;
}

namespace Game {

class RunResult;
struct RunResultInfo;

void RegisterResultPanel(engine::ComponentRegistry& registry);

class ResultPanel final : public engine::Behaviour {
public:
    static constexpr const char* kClearedEvent = "stage_cleared";

    // What the panel shows now, as the state dump reports it.
    struct View {
        bool visible = false;
        std::string score;   // the number counted up so far
        std::string best;    // "Best 585"
        int starsShown = 0;  // stars lit so far
    };
    View Current() const;
    // The stage's best score with this run's result recorded (none before the result).
    std::optional<int32_t> StageBest() const { return m_run->stageBest; }

    static std::string BestText(int32_t best);

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<ResultPanel>(); }

protected:
    void Start() override;
    void Update() override;

private:
    friend void RegisterResultPanel(engine::ComponentRegistry& registry);

    void Show();
    // Records the result and logs the event, once.
    void Report(const RunResultInfo& info);
    void LightStar(int index);
    void Animate(float dt);

    engine::Ref<engine::GameObject> m_panel;                    // "_Panel": switched on at the goal
    engine::Ref<engine::CanvasGroup> m_group;                   // "_Group": faded in
    std::vector<engine::Ref<engine::GameObject>> m_stars;       // "_Stars": three, each with an Image
    engine::Ref<engine::TextLabel> m_scoreText;                 // "_ScoreText"
    engine::Ref<engine::TextLabel> m_bestText;                  // "_BestText"
    glm::vec4 m_starOnColor{1.0f, 0.8235f, 0.2471f, 1.0f};      // "_StarOnColor"
    glm::vec4 m_starOffColor{0.8275f, 0.8392f, 0.8627f, 1.0f};  // "_StarOffColor"
    float m_fadeTime = 0.25f;                                   // "_FadeTime"
    float m_countUpTime = 1.0f;                                 // "_CountUpTime"
    float m_starDelay = 0.5f;                                   // "_StarDelay": from the complete result
    float m_starInterval = 0.45f;                               // "_StarInterval"
    float m_punchScale = 0.45f;                                 // "_PunchScale"
    float m_punchTime = 0.3f;                                   // "_PunchTime"

    struct Runtime {
        engine::Ref<RunResult> result;
        bool shown = false;
        bool reported = false;
        int64_t completeTicks = 0;  // game time when the count started
        int32_t score = 0;          // the final score, once complete
        int32_t shownScore = 0;
        int stars = 0;
        int starsLit = 0;
        std::vector<float> punches;  // per star: seconds since lit, < 0 when not punching
        std::optional<int32_t> stageBest;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace Game
