#pragma once
// A world on the headless platform driven frame by frame with a fixed frame time and a scripted
// input source, with the log captured and the console kept quiet.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ScriptedInput.h"
#include "engine/core/World.h"
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <functional>

namespace test {

constexpr double kFrame = 1.0 / 60.0;

class TestWorld {
public:
    explicit TestWorld(const platform::HeadlessSettings& settings = {}) : headless(settings) {
        engine::Log::SetConsoleEnabled(false);
        // The global generator starts where a fresh process starts, whatever ran before.
        engine::Random::SetState({});
    }
    ~TestWorld() { engine::Log::SetConsoleEnabled(true); }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    // Ticks until `done` holds; false if it still does not after `maxFrames`.
    bool TickUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Tick(kFrame);
        }
        return done();
    }

    engine::ScopedLogCapture log;
    platform::HeadlessPlatform headless;
    engine::ScriptedInput& input = headless.input;
    engine::World world{headless.Ports()};
};

class WorldTest : public ::testing::Test {
protected:
    TestWorld tw;
    engine::World& world = tw.world;
    engine::ScopedLogCapture& log = tw.log;
    void Tick(int frames = 1) { tw.Tick(frames); }
};

}  // namespace test
