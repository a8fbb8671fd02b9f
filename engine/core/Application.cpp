/*
 * Reads and changes the AppState held by the current world. The world is looked up at each call,
 * so a quit request and the listeners belong to the world that was current when they were made.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace engine {

const AppState& Application::State() {
    static const AppState kNoWorld;
    const AppState* state = Mutable();
    return state ? *state : kNoWorld;
}

AppState* Application::Mutable() {
    World* world = World::Current();
    return world ? &world->m_app : nullptr;
}

void Application::SetTargetFrameRate(int fps) {
    if (AppState* s = Mutable()) s->targetFrameRate = fps;
}

void Application::Quit(int exitCode) {
    AppState* s = Mutable();
    if (!s) return;
    s->quitRequested = true;
    // Quit(3) followed by Quit() still leaves 3.
    if (exitCode != 0) s->exitCode = exitCode;
}

uint32_t Application::AddEventListener(EventListener listener) {
    AppState* s = Mutable();
    if (!s) return 0;
    // The counter is raised before use, so ids begin at 1 and 0 can mean that nothing was added.
    s->listeners.push_back({++s->lastListenerId, std::move(listener)});
    return s->lastListenerId;
}

void Application::RemoveEventListener(uint32_t id) {
    if (AppState* s = Mutable()) std::erase_if(s->listeners, [id](const auto& l) { return l.first == id; });
}

void Application::Report(AppEvent event) {
    const AppState* s = Mutable();
    if (!s) return;
    const auto listeners = s->listeners;  // a listener may add or remove listeners
    // A listener removed during this loop still gets the event; one added waits for the next.
    for (const auto& l : listeners) l.second(event);
}

}  // namespace engine
