/*
 * Translates SDL's finger and mouse events into calls on the tracker. Both kinds of position are
 * brought to window coordinates and then through the letterbox to reference pixels. The return
 * value tells the caller whether the event was used up here.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/sdl/Letterbox.h"

#include <SDL2/SDL.h>

namespace platform {

void ConfigureInputHints() {
    // Stops SDL from making mouse events out of touches; the next hint stops the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

bool FeedPointerEvent(const SDL_Event& event, glm::ivec2 windowSize, PointerTracker& tracker) {
    // Fitted anew for each event, so a change of window size counts at once.
    const Letterbox box = Letterbox::Fit(windowSize);
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Normalised to the window.
            const glm::vec2 at = box.ToReference(glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(windowSize));
            // Finger positions run from 0 to 1, hence the scaling above: 0.5 in a window 800 wide
            // is 400.
            const auto key = int64_t(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN)
                tracker.FingerDown(key, at);
            else if (event.type == SDL_FINGERMOTION)
                tracker.FingerMove(key, at);
            else
                tracker.FingerUp(key, at);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Other buttons return false, leaving the event to the caller.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            const glm::vec2 at = box.ToReference({float(event.button.x), float(event.button.y)});
            if (event.type == SDL_MOUSEBUTTONDOWN)
                tracker.MouseDown(at);
            else
                tracker.MouseUp(at);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            tracker.MouseMove(box.ToReference({float(event.motion.x), float(event.motion.y)}));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform
