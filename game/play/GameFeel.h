#pragma once
// GameFeel: the answer to every moment of play: the sound, the vibration and the small effect
// on screen for each event the gameplay code reports, and the background tune. It lives in the
// persistent scene; the names of the sounds and every effect's switch and strength are its scene
// data, so a designer changes them without code.
//
//   GameFeel::CupJoined(cup, chainLength);  // a pop one step higher per cup, a short buzz, a punch
//
// Nothing here changes the game's state: sounds and vibrations go out, the effects move only
// what is seen (the camera's shake offset, a cup model's scale for a moment, particles drawing
// from a stream of their own). Sound and vibration follow the player's settings (GameSettings);
// with sound off no effect or tune starts, and switching it off silences both at once.
// Every static call does nothing without an instance.

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeState.h"
#include "framework/SingletonBehaviour.h"
#include "framework/SoundManager.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace Game {

class Popcorn;

class GameFeel : public TavikLib::SingletonBehaviour<GameFeel> {
public:
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<GameFeel>(); }

    // --- the moments ---

    // A cup joined the chain, which now holds `chainLength` cups.
    static void CupJoined(engine::GameObject& cup, int chainLength);
    // The corn of `piece` changed state (filled, popped, burnt, flavoured, capped): a puff.
    static void CornChanged(const Popcorn& piece);
    // Heat popped the corn of `piece` a step.
    static void CornPopped(const Popcorn& piece);
    static void CornBurnt(const Popcorn& piece);
    static void Flavoured(const Popcorn& piece);
    static void LidStamped(const Popcorn& piece);
    // A cup with corn came into a heat zone's area or left it: the sizzle sounds while any is in.
    static void HeatEntered(engine::GameObject& cup);
    static void HeatLeft(engine::GameObject& cup);
    // A cup reached the goal character.
    static void CupEaten();
    // The runner reached the goal character, with burnt corn in the chain or not.
    static void GoalReached(bool burnt, const glm::vec3& goalPosition);
    // The result panel lit its star `index` (0 for the first): the chime.
    static void StarShown(int index);
    // A button or toggle was pressed.
    static void Clicked();

    // --- the tune ---

    // Starts (fading in) with the main game; a tune already playing goes on.
    static void StartTune();
    // An interstitial shows / is gone, the app is in the background / is back: the tune pauses
    // and every effect stops; once no reason is left the tune resumes.
    enum class Interruption : uint8_t { Interstitial = 1, Background = 2 };
    static void Interrupt(Interruption why);
    static void Resume(Interruption why);

    // The player switched sound or vibration (GameSettings): silence now, or the tune back.
    static void ApplySettings();

    // --- scene data ---
    std::string bgmName = "MainTheme";            // "_BgmName"
    std::string bgmExtension = "wav";             // "_BgmExtension"
    float bgmFadeIn = 1.5f;                       // "_BgmFadeIn", seconds
    std::string popSe = "Pop";                    // "_PopSe": variants "<name>_1" ... "<name>_<count>"
    int popVariants = 8;                          // "_PopVariants"
    std::string cornPopSe = "CornPop";            // "_CornPopSe"
    float cornPopInterval = 0.15f;                // "_CornPopInterval": seconds between two, at least
    std::string sizzleSe = "Sizzle";              // "_SizzleSe", a loop
    std::string whooshSe = "Whoosh";              // "_WhooshSe"
    float whooshInterval = 0.3f;                  // "_WhooshInterval": one whoosh for the cups of one arch
    std::string lidSe = "LidClack";               // "_LidSe"
    std::string burnSe = "BurnBuzz";              // "_BurnSe"
    std::string crunchSe = "Crunch";              // "_CrunchSe"
    std::string happySe = "JingleHappy";          // "_HappyJingleSe"
    std::string sourSe = "JingleSour";            // "_SourJingleSe"
    std::string clickSe = "Click";                // "_ClickSe"
    std::string starSe = "StarChime";             // "_StarSe"
    float goalAnswerDelay = 0.5f;                 // "_GoalAnswerDelay": the reaction shows first
    bool confettiOn = true;                       // "_ConfettiOn"
    glm::vec3 confettiOffset{0.0f, 6.0f, -3.0f};  // "_ConfettiOffset": from the goal character
    bool shakeOn = true;                          // "_ShakeOn"
    float shakeStrength = 0.25f;                  // "_ShakeStrength": units
    float shakeTime = 0.3f;                       // "_ShakeTime": seconds
    bool punchOn = true;                          // "_PunchOn"
    float punchStrength = 0.3f;                   // "_PunchStrength": scale added at the peak
    float punchTime = 0.25f;                      // "_PunchTime": seconds
    bool puffOn = true;                           // "_PuffOn"
    std::string puffEffect = "Puff_FX";           // "_PuffEffect"
    float puffScale = 1.0f;                       // "_PuffScale"

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend void RegisterGameFeel(engine::ComponentRegistry& registry);

    void PlaySE(const std::string& name) const;
    void Vibrate(int kind) const;
    void Punch(engine::GameObject& cup);
    void Puff(const glm::vec3& position) const;
    void Shake();
    void StopSizzle();
    void LoadEffects(TavikLib::SoundManager& manager) const;
    engine::Routine AnswerGoal(bool burnt, glm::vec3 goalPosition);
    // Game time in seconds, unscaled: what the rate limits count in.
    static double Now();

    struct Punching {
        engine::Ref<engine::GameObject> model;
        glm::vec3 base{1.0f};
        glm::vec3 written{1.0f};
        double elapsed = 0.0;
    };
    struct Runtime {
        std::vector<Punching> punches;
        std::vector<engine::Ref<engine::GameObject>> inHeat;  // cups in a heat zone's area
        TavikLib::SeLoopHandle sizzle = 0;
        engine::Ref<engine::CameraBrain> shakeBrain;
        double shakeElapsed = -1.0;  // below 0: no shake
        double lastCornPop = -1e9;
        double lastWhoosh = -1e9;
        uint32_t appListener = 0;
        bool listeningToPresses = false;
        bool tuneWanted = false;    // the main game has started the tune
        uint8_t interruptions = 0;  // Interruption bits
    };
    engine::RuntimeState<Runtime> m_run;
};

void RegisterGameFeel(engine::ComponentRegistry& registry);

}  // namespace Game
