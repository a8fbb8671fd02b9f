// The window's input: letterbox mapping to reference pixels, touch and mouse as finger 0, phases.

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PointerTracker.h"
#include "platform/sdl/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using engine::TouchPhase;
using platform::Letterbox;
using platform::PointerTracker;

namespace {

// Checks the way from a window event to a touch. Letterbox turns window pixels with y down into
// reference pixels with y up, PointerTracker turns presses, moves and releases into touches with
// phases, and FeedPointerEvent joins the two for SDL events. Poll moves the tracker on: it reports
// what changed since the last call, so the number and order of polls in a test matter.
TEST(LetterboxTest, MapsWindowPointsToReferencePixels) {
    struct Case {
        const char* name;
        glm::ivec2 window;
        glm::vec2 point;  // window pixels, origin top left
        glm::vec2 expected;
    };
    // The game area is 720 by 1280 at scale 1. In the 1000 wide window the bars are (1000 - 720) /
    // 2 = 140, so x 500 gives 360. At half size, (180, 320) gives 180 / 0.5 = 360 and (640 - 320)
    // / 0.5 = 640. In the tall window y 1470 lies 1370 below the top of the game, and 1280 - 1370
    // = -90 clamps to 0.
    const Case cases[] = {
        {"same size, top left", {720, 1280}, {0, 0}, {0, 1280}},
        {"same size, bottom right", {720, 1280}, {720, 1280}, {720, 0}},
        {"half size, centre", {360, 640}, {180, 320}, {360, 640}},
        {"wide window: bars left and right", {1000, 1280}, {140 + 360, 640}, {360, 640}},
        {"wide window: point on the left bar clamps", {1000, 1280}, {10, 1280}, {0, 0}},
        {"tall window: bars above and below", {720, 1480}, {0, 100}, {0, 1280}},
        {"tall window: below the game clamps", {720, 1480}, {720, 1470}, {720, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 got = Letterbox::Fit(c.window).ToReference(c.point);
        EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.name;
        EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.name;
    }
    const Letterbox wide = Letterbox::Fit({1000, 1280});
    EXPECT_EQ(wide.origin, glm::ivec2(140, 0));
    EXPECT_EQ(wide.size, glm::ivec2(720, 1280));
    // GL counts y from the bottom: 1480 - 100 - 1280 = 100, the height of the lower bar.
    EXPECT_EQ(Letterbox::Fit({720, 1480}).GlOrigin({720, 1480}), glm::ivec2(0, 100));
}

TEST(PointerTrackerTest, MouseIsFingerZeroWithPhases) {
    PointerTracker t;
    t.MouseMove({10, 10});
    EXPECT_TRUE(t.Poll().touches.empty());  // hovering is no touch
    t.MouseDown({100, 200});
    auto s = t.Poll();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].fingerId, 0);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    // With no event since the last poll, a held pointer goes from Began to Stationary.
    EXPECT_EQ(t.Poll().touches[0].phase, TouchPhase::Stationary);
    t.MouseMove({120, 200});
    s = t.Poll();
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(s.touches[0].position, glm::vec2(120, 200));
    // The release brings its own position, which the Ended touch must report instead of the last
    // move's.
    t.MouseUp({130, 200});
    s = t.Poll();
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s.touches[0].position, glm::vec2(130, 200));
    EXPECT_TRUE(t.Poll().touches.empty());
}

TEST(PointerTrackerTest, QuickClickBetweenPollsStillShows) {
    PointerTracker t;
    t.MouseDown({5, 5});
    t.MouseUp({5, 5});
    // Both events came before this poll, yet only Began is reported and Ended waits for the next
    // one. Code that looks once a frame would otherwise miss the tap.
    auto s = t.Poll();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    s = t.Poll();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
}

TEST(PointerTrackerTest, RealFingerTakesPrecedenceOverTheMouse) {
    PointerTracker t;
    t.MouseDown({1, 1});
    t.Poll();
    // 77 is the system's id for the finger, not the fingerId that touches carry.
    t.FingerDown(77, {300, 400});
    auto s = t.Poll();
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_EQ(s.touches[0].fingerId, 0);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Canceled);  // the mouse gives way
    EXPECT_EQ(s.touches[1].phase, TouchPhase::Began);
    // While the finger is down the mouse is ignored.
    t.MouseUp({1, 1});
    t.MouseDown({2, 2});
    s = t.Poll();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].position, glm::vec2(300, 400));
    // Several fingers: each its own id; a new one takes the lowest free id.
    t.FingerDown(78, {10, 10});
    s = t.Poll();
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_EQ(s.touches[0].fingerId, 0);
    EXPECT_EQ(s.touches[1].fingerId, 1);
    // The touch with id 0 is the new finger 78. Finger 77 landed while the mouse still held id 0
    // and so has id 1, which it keeps although 0 became free later.
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
}

TEST(PointerTrackerTest, FocusLossCancelsEveryHeldPointer) {
    PointerTracker t;
    t.FingerDown(1, {1, 1});
    t.FingerDown(2, {2, 2});
    t.Poll();
    // The cancel is reported by one poll and the pointers are gone after it; no release events are
    // needed.
    t.CancelAll();
    const auto s = t.Poll();
    ASSERT_EQ(s.touches.size(), 2u);
    for (const auto& touch : s.touches) EXPECT_EQ(touch.phase, TouchPhase::Canceled);
    EXPECT_FALSE(t.AnyDown());
    EXPECT_TRUE(t.Poll().touches.empty());
    // Lifting a finger after the cancel changes nothing.
    t.FingerUp(1, {1, 1});
    EXPECT_TRUE(t.Poll().touches.empty());
}

TEST(SdlInputTest, EventsMapThroughTheLetterbox) {
    PointerTracker t;
    const glm::ivec2 window{1000, 1280};  // bars of 140 px left and right
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 5;
    e.tfinger.x = 0.5f;
    // SDL gives finger positions as fractions of the window: 0.5 * 1000 - 140 = 360, and 0.25 *
    // 1280 = 320 from the top is 1280 - 320 = 960 from the bottom.
    e.tfinger.y = 0.25f;
    EXPECT_TRUE(platform::FeedPointerEvent(e, window, t));
    auto s = t.Poll();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_NEAR(s.touches[0].position.x, 360.0f, 0.01f);
    EXPECT_NEAR(s.touches[0].position.y, 960.0f, 0.01f);

    // Mouse events made up from touches are not a second pointer.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    EXPECT_FALSE(platform::FeedPointerEvent(m, window, t));
    // No longer a touch's mouse event, so it is the right button alone that gets this one refused.
    m.button.which = 0;
    m.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(platform::FeedPointerEvent(m, window, t));
    // The one touch is finger 5, still held; neither refused event added a pointer.
    EXPECT_EQ(t.Poll().touches.size(), 1u);
}

}  // namespace
