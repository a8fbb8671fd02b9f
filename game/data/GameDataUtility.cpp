#include "game/data/GameDataUtility.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Game {
namespace {

// The data objects of one world.
struct GameData final : engine::WorldService {
    std::shared_ptr<GDSStageData> stageData;
    std::shared_ptr<GDDUserData> userData;
    uint32_t appListener = 0;
    TempGameData temp;
};

GameData* FindGameData() {
    engine::World* world = engine::World::Current();
    return world ? world->FindService<GameData>() : nullptr;
}

GameData& CurrentGameData() {
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("GameDataUtility needs a current engine::World");
    return world->GetService<GameData>();
}

template <typename B>
bool AnyRunning(const std::vector<std::shared_ptr<B>>& builders) {
    return std::any_of(builders.begin(), builders.end(), [](const std::shared_ptr<B>& b) { return b->IsRunning(); });
}

}  // namespace

GDSStageData* GameDataUtility::GetStageData() {
    const GameData* data = FindGameData();
    return data ? data->stageData.get() : nullptr;
}

GDDUserData* GameDataUtility::GetUserData() {
    const GameData* data = FindGameData();
    return data ? data->userData.get() : nullptr;
}

TempGameData& GameDataUtility::GetTempGameData() {
    return CurrentGameData().temp;
}

engine::Routine GameDataUtility::CreateGDSInstance() {
    // The list holds its builders, so a later run that replaces the registry's cannot free them
    // under this routine.
    std::vector<std::shared_ptr<GDSBuilder>> builders;
    GameData& data = CurrentGameData();
    data.stageData = std::make_shared<GDSStageData>();
    builders.push_back(data.stageData);

    engine::While idleBefore([&builders] { return AnyRunning(builders); });
    co_await idleBefore;
    for (const auto& b : builders) b->Build();
    engine::While idleAfter([&builders] { return AnyRunning(builders); });
    co_await idleAfter;
}

engine::Routine GameDataUtility::CreateGDDInstance() {
    std::vector<std::shared_ptr<GDDBuilder>> builders;
    GameData& data = CurrentGameData();
    data.userData = std::make_shared<GDDUserData>();
    builders.push_back(data.userData);

    // No wait first: on a first start the save of the defaults still runs and refuses the build.
    for (const auto& b : builders) b->Build();
    engine::Routines::Run(KeepSaved(data.userData));
    if (data.appListener == 0) data.appListener = engine::Application::AddEventListener(&GameDataUtility::OnAppEvent);
    engine::While idle([&builders] { return AnyRunning(builders); });
    co_await idle;
}

engine::Routine GameDataUtility::KeepSaved(std::weak_ptr<GDDBuilder> builder) {
    // Unscaled time, so a paused game still keeps its saves. The clock starts at a failure, so
    // the tries come at the same times after it however long the first load took.
    for (;;) {
        engine::Until unsaved([builder] {
            const std::shared_ptr<GDDBuilder> b = builder.lock();
            return !b || b->IsUnsaved();
        });
        co_await unsaved;
        if (builder.expired()) co_return;
        const double due = engine::Time::unscaledTime() + kSaveRetrySeconds;
        engine::Until later([builder, due] { return builder.expired() || engine::Time::unscaledTime() >= due; });
        co_await later;
        std::shared_ptr<GDDBuilder> b = builder.lock();
        if (!b) co_return;
        b->SaveIfUnsaved(false);
    }
}

void GameDataUtility::OnAppEvent(engine::AppEvent event) {
    GDDUserData* user = GetUserData();
    if (event == engine::AppEvent::Foreground || !user) return;
    user->SaveIfUnsaved(event == engine::AppEvent::Quit);
}

void GameDataUtility::Release() {
    GameData* data = FindGameData();
    if (!data) return;
    if (data->appListener != 0) engine::Application::RemoveEventListener(data->appListener);
    data->appListener = 0;
    data->stageData.reset();
    data->userData.reset();
}

}  // namespace Game
