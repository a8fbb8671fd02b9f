#pragma once
// The devices of a run, chosen in one place: a window, or the headless platform (with a hidden
// GL context when a screenshot is asked for) where no window is asked for or none opens.

#include "app/skillet/Options.h"
#include "app/skillet/tools/StateDump.h"

#include "engine/ports/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

#include <memory>
#include <optional>

namespace engine {
class World;
}

namespace skillet {

struct ChosenPlatform {
    std::unique_ptr<platform::SdlPlatform> window;
    std::unique_ptr<platform::HeadlessPlatform> headless;
    std::unique_ptr<platform::SdlWindow> offscreenWindow;
    std::unique_ptr<platform::SdlRenderBackend> offscreenRender;
    platform::SdlRenderBackend* gl = nullptr;  // the GL renderer of either, if any
    engine::Platform ports;

    // What the last frame drew: in a headless run the null backend draws the world as its last
    // frame left it (zeros when `frameRan` is false), otherwise the GL backend's counts of its
    // last frame; nothing without either.
    std::optional<RenderCounts> CountLastFrame(engine::World& world, bool frameRan);
};

ChosenPlatform OpenPlatform(const Options& options);

}  // namespace skillet
