#pragma once
// SceneUtility: the full-screen fade image ("FadeView/FadeImage") and the fade routines that
// scene controllers hand to their scene-change effectors. The cached image is the current
// world's.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace Game {

class SceneUtility {
public:
    // The image of the active "FadeView" object's child "FadeImage", cached while it lives;
    // searched again on every call while none is found. Null when there is none.
    static engine::Image* GetFadeImage();

    // Routines (not yet started) that fade the image to transparent / opaque over `time`
    // seconds; a negative time means the game definitions' screen fade time, read when the
    // routine starts.
    static engine::Routine FadeInEffectorCoroutine(float time);
    static engine::Routine FadeOutEffectorCoroutine(float time);

private:
    static engine::Routine FadeCoroutine(float time, float targetAlpha);
};

}  // namespace Game
