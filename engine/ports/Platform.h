#pragma once
// Platform: the outside world as the engine sees it, one port per device or service. The app
// fills one (platform/headless, platform/sdl) and hands it to the World; the world's systems
// take their backends from here. The ports are not owned and must outlive the world; a port
// left null means the device is absent (no input, no sound, nothing drawn, no files, work run
// on the calling thread).

namespace engine {

class AudioBackend;
class FileSystem;
class FontBackend;
class InputSource;
class RenderBackend;
class TaskQueue;
class UrlOpener;
class Vibrator;

struct Platform {
    InputSource* input = nullptr;
    AudioBackend* audio = nullptr;
    RenderBackend* render = nullptr;
    FileSystem* files = nullptr;
    TaskQueue* tasks = nullptr;
    FontBackend* fonts = nullptr;    // glyph metrics for UI text
    UrlOpener* urlOpener = nullptr;  // the system's browser
    Vibrator* vibrator = nullptr;
};

}  // namespace engine
