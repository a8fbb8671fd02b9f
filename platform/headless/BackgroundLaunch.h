#pragma once
// How work handed to another thread is started: a thread of its own on the desktop; on the web,
// which has no threads, it runs on the caller's thread when its result is first asked for.

#include <future>

namespace platform {

#ifdef __EMSCRIPTEN__
inline constexpr std::launch kBackgroundLaunch = std::launch::deferred;
inline constexpr bool kHasThreads = false;
#else
inline constexpr std::launch kBackgroundLaunch = std::launch::async;
inline constexpr bool kHasThreads = true;
#endif

}  // namespace platform
