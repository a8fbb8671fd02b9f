#include "game/data/GameDataUtility.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

namespace Game {
namespace {

template <typename B>
bool AnyRunning(const std::vector<std::shared_ptr<B>>& builders) {
    return std::any_of(builders.begin(), builders.end(), [](const std::shared_ptr<B>& b) { return b->IsRunning(); });
}

}  // namespace

TempGameData& GameDataUtility::GetTempGameData() {
    static TempGameData s_tempGameData;
    return s_tempGameData;
}

engine::Routine GameDataUtility::CreateGDSInstance() {
    // The list holds its builders, so a later run that replaces the registry's cannot free them
    // under this routine.
    std::vector<std::shared_ptr<GDSBuilder>> builders;
    s_stageData = std::make_shared<GDSStageData>();
    builders.push_back(s_stageData);

    engine::While idleBefore([&builders] { return AnyRunning(builders); });
    co_await idleBefore;
    for (const auto& b : builders) b->Build();
    engine::While idleAfter([&builders] { return AnyRunning(builders); });
    co_await idleAfter;
}

engine::Routine GameDataUtility::CreateGDDInstance() {
    std::vector<std::shared_ptr<GDDBuilder>> builders;
    s_userData = std::make_shared<GDDUserData>();
    builders.push_back(s_userData);

    // No wait first: on a first start the save of the defaults still runs and refuses the build.
    for (const auto& b : builders) b->Build();
    engine::Routines::Run(KeepSaved(s_userData));
    if (s_appListener == 0) s_appListener = engine::Application::AddEventListener(&GameDataUtility::OnAppEvent);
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
    if (event == engine::AppEvent::Foreground || !s_userData) return;
    s_userData->SaveIfUnsaved(event == engine::AppEvent::Quit);
}

void GameDataUtility::Release() {
    if (s_appListener != 0) engine::Application::RemoveEventListener(s_appListener);
    s_appListener = 0;
    s_stageData.reset();
    s_userData.reset();
}

}  // namespace Game
