/*
 * Gathers the state of a running game into one JSON object and writes it as text to a file.
 * StateWatcher is told of each frame and remembers what a single look cannot show, such as the
 * frame on which the goal was reached. BuildStateDump then asks one small function per section,
 * each of which looks up its own objects in the loaded scenes or services at that moment. A
 * section whose source is absent is mostly null rather than left out, so a reader can tell "not
 * there" from "false" or "empty".
 */
#include "app/skillet/tools/StateDump.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/data/GameDataUtility.h"
#include "game/data/Progress.h"
#include "game/flow/MainGameSceneController.h"
#include "game/flow/ResultPanel.h"
#include "game/play/CameraControl.h"
#include "game/play/Cap.h"
#include "game/play/GoalAnimation.h"
#include "game/play/PanFraming.h"
#include "game/play/Player.h"
#include "game/play/Popcorn.h"
#include "game/play/RunResult.h"
#include "game/run/RunGameManager.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"
#include "game/services/FirebaseController.h"
#include "game/services/ServiceRegistry.h"
#include "game/ui/RunHud.h"
#include "game/ui/StartTapSwipeGuide.h"
#include "game/ui/Window.h"
#include "platform/headless/OutputFile.h"
#include "platform/headless/RecordingVibrator.h"
#include "platform/headless/SilentAudioBackend.h"
#include "platform/sdk/local/LocalServices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>

namespace skillet {
namespace {

using Json = nlohmann::json;

const char* FetchStatusName(platform::LastFetchStatus status) {
    switch (status) {
        case platform::LastFetchStatus::Success:
            return "Success";
        case platform::LastFetchStatus::Failure:
            return "Failure";
        case platform::LastFetchStatus::Pending:
            return "Pending";
    }
    // The switch names each status without a default; this return serves a value outside them.
    return "Pending";
}

// One recorded argument: a JSON literal (true, 12, 0.5) as itself, a credential as "***",
// anything else as text.
Json ArgumentValue(const std::string& text) {
    if (text == "<set>") return "***";
    if (text == "true") return true;
    if (text == "false") return false;
    // Parsing runs with exceptions off, so text that is no JSON comes back as a discarded value.
    // Only numbers are taken from it: "12" becomes 12, while "12 coins", "null" and "[1]" stay
    // text.
    const Json number = Json::parse(text, nullptr, false);
    if (!number.is_discarded() && number.is_number()) return number;
    return text;
}

Json Vec3(const glm::vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

// Every enabled T on an active object of the loaded scenes (or every T, inactive objects too),
// in scene and hierarchy order.
template <typename T>
std::vector<T*> FindAll(bool includeInactive = false) {
    // The extra IsActiveAndEnabled test drops disabled components on active objects. With
    // `includeInactive` nothing is filtered, and callers must test the state themselves.
    std::vector<T*> out;
    for (const engine::Scene& scene : engine::Scenes::All())
        for (engine::GameObject* root : scene.RootObjects())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                if (includeInactive || t->IsActiveAndEnabled()) out.push_back(t);
    return out;
}

// Writes null for a frame not reached yet, so the key is present either way.
Json Optional(const std::optional<uint64_t>& frame) {
    return frame ? Json(*frame) : Json(nullptr);
}

const char* SceneStateName(Game::MainGameSceneController::SceneState state) {
    using S = Game::MainGameSceneController::SceneState;
    switch (state) {
        case S::None:
            return "None";
        case S::Ready:
            return "Ready";
        case S::Free:
            return "Free";
        case S::Setting:
            return "Setting";
        case S::ShowInterstitial:
            return "ShowInterstitial";
    }
    return "None";
}

// The section is an object even without a controller; then only the state inside it is null.
Json MainGame() {
    const auto* controller = engine::Scenes::FindActiveBehaviour<Game::MainGameSceneController>();
    return {{"sceneState", controller ? Json(SceneStateName(controller->State())) : Json(nullptr)}};
}

// Where the pan stands on the screen, with the main camera's last pose; none without either.
std::optional<Game::PanFrame> PanFrameNow() {
    // Both are needed to place the pan on the screen, so the player's rectangle and the camera's
    // "onScreen" turn null together when either is missing.
    const Game::Player* player = engine::Scenes::FindActiveBehaviour<Game::Player>();
    const engine::Camera* camera = engine::Camera::main();
    if (!player || !camera) return std::nullopt;
    return Game::FramePan(*player, *camera, engine::Screen::size(),
                          engine::UiRect{engine::Screen::safeAreaMin(), engine::Screen::safeAreaMax()});
}

// Mixes two sources: the flags and counts come from the player as it is now, the goal and finish
// frames from the watcher, which noted when those flags were first seen set. `frame` is passed in
// so that this section and the camera's rest on the same framing.
Json PlayerState(const StateWatcher& watcher, const std::optional<Game::PanFrame>& frame) {
    const Game::Player* player = engine::Scenes::FindActiveBehaviour<Game::Player>();
    if (!player) return nullptr;
    Json screenRect = nullptr;
    // Written as [min x, min y, max x, max y]; it stays null without a framing or when the framing
    // has no rectangle.
    if (frame && frame->panRect)
        screenRect = {frame->panRect->min.x, frame->panRect->min.y, frame->panRect->max.x, frame->panRect->max.y};
    return {{"isStart", player->isStart()},
            {"isGoal", player->isGoal()},
            {"isFinish", player->isFinish()},
            {"popcornNum", player->popcornNum()},
            {"firePopcornNum", player->firePopcornNum()},
            {"position", Vec3(player->transform().position())},
            {"screenRect", screenRect},
            {"goalFrame", Optional(watcher.goalFrame())},
            {"finishFrame", Optional(watcher.finishFrame())}};
}

// An empty list gives [], not null; BuildStateDump decides which of the two the dump shows.
Json Cups(const std::vector<Game::Cap*>& cups) {
    Json out = Json::array();
    for (const Game::Cap* cup : cups)
        out.push_back({{"name", cup->gameObject().name()}, {"isGrabbed", cup->isGrabbed()}, {"isGoal", cup->isGoal()}});
    return out;
}

Json Pieces() {
    Json out = Json::array();
    for (const Game::Popcorn* piece : FindAll<Game::Popcorn>()) {
        // The cup a piece belongs to is the nearest Cap above it.
        const engine::GameObject* owner = piece->gameObject().parent();
        while (owner && !owner->GetComponent<Game::Cap>()) owner = owner->parent();
        // The search above starts at the piece's parent and may run past the root, in which case
        // "cup" is null.
        out.push_back({{"state", piece->state()},
                       {"flavor", piece->flavor()},
                       {"isCap", piece->isCap()},
                       {"isFire", piece->isFire()},
                       {"isGoal", piece->isGoal()},
                       {"cup", owner ? Json(owner->name()) : Json(nullptr)}});
    }
    return out;
}

// Three outcomes: null without a goal animation, an object of nulls when it has no animator on or
// below it, and otherwise the animator's live values.
Json Goal() {
    const Game::GoalAnimation* goal = engine::Scenes::FindActiveBehaviour<Game::GoalAnimation>();
    if (!goal) return nullptr;
    const engine::Animator* animator = goal->gameObject().GetComponentInChildren<engine::Animator>();
    if (!animator) return {{"eatReactionType", nullptr}, {"isEating", nullptr}, {"animatorState", nullptr}};
    return {{"eatReactionType", animator->GetInteger("eatReactionType")},
            {"isEating", animator->GetBool("isEating")},
            {"animatorState", animator->GetCurrentState().name}};
}

// The stage's best with this run's result recorded, as the result panel shows it; null before.
Json StageBest() {
    // Null covers both a missing panel and a panel that has no best yet.
    const Game::ResultPanel* panel = engine::Scenes::FindActiveBehaviour<Game::ResultPanel>();
    return panel && panel->StageBest() ? Json(*panel->StageBest()) : Json(nullptr);
}

// The run's result so far: the score counted as the chain is eaten, its stars against the
// best the map allows, the pieces eaten by kind; null without a map.
Json Result() {
    const Game::RunResult* result = engine::Scenes::FindActiveBehaviour<Game::RunResult>();
    if (!result) return nullptr;
    const Game::RunResultInfo& info = result->Info();
    Json pieces = Json::object();
    // Walks the kinds by number from 0 to kPieceKinds - 1 and uses their names as keys, so kinds
    // with a count of 0 are listed as well. The names must differ, or one count would replace
    // another.
    for (size_t k = 0; k < Game::kPieceKinds; ++k) pieces[Game::PieceKindName(Game::PieceKind(k))] = info.pieces[k];
    return {{"score", info.score},         {"stars", info.stars},       {"best", info.mapBest},
            {"pieces", std::move(pieces)}, {"eaten", info.eaten},       {"chain", info.chain},
            {"atGoal", info.atGoal},       {"complete", info.complete}, {"seconds", info.seconds},
            {"stageBest", StageBest()}};
}

// Where the player stands: the stage counter, the best score per stage and the stage this run
// builds (null before a stage is built).
Json Progress() {
    const Game::ProgressInfo& info = Game::Progress::Get();
    // A list of pairs rather than an object keyed by stage, which keeps the stage ids as plain
    // values instead of key text.
    Json bests = Json::array();
    for (const auto& [stageId, score] : info.bests) bests.push_back({{"stageId", stageId}, {"score", score}});
    const auto* run = engine::Scenes::FindActiveBehaviour<RunGame::RunGameManager>();
    const RunGame::StageManager* stages = run ? run->StageMgr() : nullptr;
    // The manager may be there before it holds a stage, so the ids are asked for only once it has
    // stage data; until then both are null.
    const bool built = stages && stages->StageDataInfo();
    return {{"stageNumber", Game::Progress::StageNumber()},
            {"stagesFinished", info.stagesFinished},
            {"bests", std::move(bests)},
            {"stageId", built ? Json(stages->StageId()) : Json(nullptr)},
            {"mapId", built ? Json(stages->MapId()) : Json(nullptr)}};
}

// What the run's HUD shows; null without one.
Json Hud() {
    const Game::RunHud* hud = engine::Scenes::FindActiveBehaviour<Game::RunHud>();
    if (!hud) return nullptr;
    // Takes the view once, so the fields below belong to the same moment.
    const Game::RunHud::View view = hud->Current();
    return {{"visible", view.visible},
            {"stage", view.stage},
            {"cups", view.cups},
            {"cupCount", view.cupCount},
            {"fill", view.progress}};
}

const char* WindowStateName(Game::Window::State state) {
    switch (state) {
        case Game::Window::State::None:
            return "None";
        case Game::Window::State::Open:
            return "Open";
        case Game::Window::State::Close:
            return "Close";
    }
    return "None";
}

// Every window object, closed (inactive) ones too.
Json Windows() {
    // Asks for inactive objects too, because a closed window would otherwise vanish from the dump
    // instead of showing as closed. Null means that no loaded scene has a window at all.
    const std::vector<Game::Window*> windows = FindAll<Game::Window>(true);
    if (windows.empty()) return nullptr;
    Json out = Json::array();
    for (const Game::Window* window : windows)
        out.push_back({{"name", window->gameObject().name()},
                       {"state", WindowStateName(window->state())},
                       {"active", window->gameObject().activeInHierarchy()}});
    return out;
}

// Whether a start guide shows; null where the run has none.
Json StartGuideActive() {
    // Inactive guides are included so that a hidden guide gives false and only a run without
    // guides gives null. The test below must therefore check for active and enabled itself.
    const std::vector<Game::StartTapSwipeGuide*> guides = FindAll<Game::StartTapSwipeGuide>(true);
    if (guides.empty()) return nullptr;
    return std::any_of(guides.begin(), guides.end(),
                       [](const Game::StartTapSwipeGuide* g) { return g->IsActiveAndEnabled() && g->IsGuideActive(); });
}

Json CameraState(const std::optional<Game::PanFrame>& frame) {
    const Game::CameraControl* control = engine::Scenes::FindActiveBehaviour<Game::CameraControl>();
    if (!control) return nullptr;
    // The index needs only the camera control, while "onScreen" needs the framing as well and can
    // be null on its own.
    return {{"index", control->CameraIndex()}, {"onScreen", frame ? Json(frame->onScreen) : Json(nullptr)}};
}

// Null until the game has user data to give.
Json UserData() {
    const Game::GDDUserData* data = Game::GameDataUtility::GetUserData();
    if (!data) return nullptr;
    const Game::UserDataInfo info = data->GetUserDataInfo();
    return {{"consentPrivacyPolicyVersion", info.consentPrivacyPolicyVersion},
            {"isTrackingEnable", info.isTrackingEnable},
            {"isDoNotSellMyInformation", info.isDoNotSellMyInformation}};
}

// Most values come from the game's own ad controller, but "doNotSell" comes from the local ad
// service, which shows what actually reached it. Without local services that one key stays null.
Json Ads(const platform::LocalServices* services) {
    const Game::AppLovinMaxController* ads = Game::AppLovinMaxController::Instance();
    if (!ads) return nullptr;
    Json out{{"interstitialStatus", ads->InterstitialStatusText()},
             {"bannerShowing", ads->IsBannerShowing()},
             {"isInitialized", ads->IsInitialized()},
             {"interstitialRetryAttempt", ads->InterstitialRetryAttempt()},
             {"doNotSell", nullptr}};
    if (services) out["doNotSell"] = services->ads.DoNotSell();
    return out;
}

Json Analytics(const platform::LocalServices* services) {
    if (!services) return nullptr;
    return {{"collectionEnabled", services->analytics.IsCollectionEnabled()}};
}

// Reports the game's controller, with the fetch status added from the registered analytics
// service. The two are looked up separately, so the status can be null while the controller is
// present.
Json AnalyticsService() {
    const Game::FirebaseController* firebase = Game::FirebaseController::Instance();
    if (!firebase) return nullptr;
    Json out{{"dependencyStatus", platform::DependencyStatusName(firebase->DependencyStatus())},
             {"lastFetchStatus", nullptr}};
    if (const platform::Analytics* service = Game::ServiceRegistry::Analytics())
        out["lastFetchStatus"] = FetchStatusName(service->Info().lastFetchStatus);
    return out;
}

Json Attribution() {
    const Game::AdjustController* adjust = Game::AdjustController::Instance();
    if (!adjust) return nullptr;
    return {{"started", adjust->IsStarted()}, {"enabled", adjust->IsAdjustEnable()}};
}

// Splits the recorded argument text at each ", " and converts the parts one by one: "true, 12,
// <set>" is cut at positions 4 and 8 and gives [true, 12, "***"]. Empty text gives [], not a list
// with one empty string.
Json ServiceCall(uint64_t frame, const std::string& service, const std::string& call, const std::string& args) {
    Json values = Json::array();
    if (!args.empty()) {
        size_t start = 0;
        while (true) {
            const size_t comma = args.find(", ", start);
            // With no separator left, the count passed to substr is npos, which takes the rest of
            // the text.
            values.push_back(ArgumentValue(args.substr(start, comma == std::string::npos ? comma : comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
    }
    return {{"frame", frame}, {"service", service}, {"call", call}, {"args", std::move(values)}};
}

Json Services(const platform::LocalServices* services) {
    if (!services) return nullptr;
    Json calls = Json::array();
    for (const platform::CallRecord& record : services->calls.Records())
        calls.push_back(ServiceCall(record.frame, record.service, record.call, record.args));
    // "callCount" is the recorder's own total, not the length of the list beside it.
    return {{"calls", std::move(calls)}, {"callCount", services->calls.TotalCount()}};
}

// What the headless platform's sound output started and stopped, oldest first; null with
// another output (a window's).
Json AudioJson() {
    const engine::World* world = engine::World::Current();
    // A dynamic_cast of a null pointer is null, so the one test below covers no world, no audio
    // output and an output of another type.
    const auto* silent = world ? dynamic_cast<const platform::SilentAudioBackend*>(world->platform().audio) : nullptr;
    if (!silent) return nullptr;
    using Kind = platform::SilentAudioBackend::Record::Kind;
    Json out = Json::array();
    for (const auto& r : silent->records())
        out.push_back({{"frame", r.frame},
                       {"event", r.kind == Kind::Start ? "start" : "stop"},
                       {"name", r.clip},
                       {"group", r.group == engine::VoiceGroup::Music ? "music" : "effect"},
                       {"loop", r.loop}});
    return out;
}

// The vibrations the headless platform was asked for, oldest first, by the kind whose length
// they have; null with another vibrator.
Json HapticsJson() {
    const engine::World* world = engine::World::Current();
    const auto* recorder =
        world ? dynamic_cast<const platform::RecordingVibrator*>(world->platform().vibrator) : nullptr;
    if (!recorder) return nullptr;
    Json out = Json::array();
    for (const auto& r : recorder->records) {
        // The recorder keeps only lengths, so the kind is read back from them: 100 gives "Middle",
        // and a length such as 120 gives "Other". The length is written too, so nothing is lost.
        // If the game's lengths change, this table must follow.
        const char* kind = r.milliseconds == 50    ? "Short"
                           : r.milliseconds == 100 ? "Middle"
                           : r.milliseconds == 300 ? "Long"
                                                   : "Other";
        out.push_back({{"frame", r.frame}, {"kind", kind}, {"milliseconds", r.milliseconds}});
    }
    return out;
}

// Unlike the other sections, a count that was not measured is left out instead of being null. No
// `render` at all gives null, and one with no count set gives {}.
Json RenderJson(const std::optional<RenderCounts>& render) {
    if (!render) return nullptr;
    Json counts = Json::object();
    const std::pair<const char*, const std::optional<uint64_t>*> fields[] = {
        {"meshes", &render->meshes},       {"meshDrawCalls", &render->meshDrawCalls},
        {"particles", &render->particles}, {"particleDrawCalls", &render->particleDrawCalls},
        {"uiItems", &render->uiItems},     {"uiDrawCalls", &render->uiDrawCalls}};
    for (const auto& [name, value] : fields)
        if (*value) counts[name] = **value;
    return counts;
}

// Only reads the game and is meant for a moment when no frame is half done, since the sections are
// taken one after another. The default JSON object sorts its keys, so the order of the lines below
// does not shape the text, but some of them read entries set earlier.
Json BuildStateDump(const StateWatcher& watcher, const platform::LocalServices* services,
                    const std::optional<RenderCounts>& render) {
    Json scenes = Json::array();
    for (const engine::Scene& scene : engine::Scenes::All())
        if (scene.IsLoaded()) scenes.push_back(scene.Name());
    const engine::Scene active = engine::Scenes::GetActive();

    Json dump;
    // Null until AfterFrame has run once.
    dump["frame"] = watcher.lastFrame() ? Json(*watcher.lastFrame()) : Json(nullptr);
    dump["scenes"] = std::move(scenes);
    dump["activeScene"] = active.IsValid() ? Json(active.Name()) : Json(nullptr);
    dump["stagesStarted"] = watcher.stagesStarted();
    dump["mainGame"] = MainGame();
    const std::optional<Game::PanFrame> panFrame = PanFrameNow();  // for both the player and the camera
    dump["player"] = PlayerState(watcher, panFrame);
    const std::vector<Game::Cap*> cups = FindAll<Game::Cap>();
    // Must follow "player": reading a key not set yet would create it as null. A player without
    // cups gives [], neither player nor cups gives null, and cups without a player are still
    // listed.
    dump["cups"] = dump["player"].is_null() && cups.empty() ? Json(nullptr) : Cups(cups);
    // Leans on "cups" in the same way, so the pieces are null exactly when the cups are, and []
    // when cups are listed but no piece is found.
    dump["popcorn"] = dump["cups"].is_null() ? Json(nullptr) : Pieces();
    dump["goal"] = Goal();
    dump["result"] = Result();
    dump["progress"] = Progress();
    dump["hud"] = Hud();
    dump["camera"] = CameraState(panFrame);
    dump["windows"] = Windows();
    dump["startGuideActive"] = StartGuideActive();
    dump["userData"] = UserData();
    dump["ads"] = Ads(services);
    dump["analytics"] = Analytics(services);
    dump["analyticsService"] = AnalyticsService();
    dump["attribution"] = Attribution();
    dump["services"] = Services(services);
    dump["audio"] = AudioJson();
    dump["haptics"] = HapticsJson();
    dump["render"] = RenderJson(render);
    return dump;
}

// The bytes are viewed in place, not copied, so `text` must live through the write. Failure is
// both logged and returned; `frame` serves only the log line, which shows "-" before the first
// frame.
bool WriteText(const std::filesystem::path& path, const std::string& text, std::optional<uint64_t> frame) {
    const engine::FileResult written =
        platform::WriteOutputFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (!written) {
        engine::Log::Error("[StateDump] cannot write the state dump: {0} ({1})", path.string(), written.error);
        return false;
    }
    engine::Log::Info("[StateDump] state of frame {0} written: {1}", frame ? std::to_string(*frame) : std::string("-"),
                      path.string());
    return true;
}

}  // namespace

// To be called once after each frame with its number. The stage check comes before the player
// check, so the marks of the last stage are gone before the new player's flags are read.
void StateWatcher::AfterFrame(uint64_t frame) {
    m_lastFrame = frame;
    const engine::Scene mainGame = engine::Scenes::GetByName("MainGame");
    // Compares the id and not just the name, since a stage loaded anew has the same scene name.
    // While the id stays the same the stage is counted once, however many frames it lasts.
    if (mainGame.IsLoaded() && mainGame.Id() != m_mainGameScene) {
        m_mainGameScene = mainGame.Id();
        ++m_stagesStarted;
        // The marks below are set only while empty, so without this reset a second stage would
        // keep the frames of the first.
        m_goalFrame.reset();
        m_finishFrame.reset();
    }
    const Game::Player* player = m_players.Find();
    // The frame number and the stage count are already up to date here; only the goal and finish
    // marks need a player.
    if (!player) return;
    // The flag stays set on later frames, so only the first sighting is kept: seen on 300 and 301,
    // the mark stays 300. Both marks may fall on the same frame.
    if (player->isGoal() && !m_goalFrame) m_goalFrame = frame;
    if (player->isFinish() && !m_finishFrame) m_finishFrame = frame;
}

std::string StateDumpText(const StateWatcher& watcher, const platform::LocalServices* services,
                          const std::optional<RenderCounts>& render) {
    // Indented by two spaces and ended with a line break, ready to be written as a text file.
    return BuildStateDump(watcher, services, render).dump(2) + "\n";
}

// Gives one call in the same shape as an entry of the dump's "services" calls, but on a single
// line without a line break, so the two can be compared or logged alike.
std::string DumpServiceCall(uint64_t frame, const std::string& service, const std::string& call,
                            const std::string& args) {
    return ServiceCall(frame, service, call, args).dump();
}

// Builds the whole text before the file is touched, then passes on whether the write succeeded.
bool WriteStateDump(const std::filesystem::path& path, const StateWatcher& watcher,
                    const platform::LocalServices* services, const std::optional<RenderCounts>& render) {
    return WriteText(path, StateDumpText(watcher, services, render), watcher.lastFrame());
}

}  // namespace skillet
