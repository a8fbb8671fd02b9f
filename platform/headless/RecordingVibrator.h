#pragma once
// RecordingVibrator: the headless stand-in of the vibrator: it keeps every duration asked for.

#include "engine/core/Vibrator.h"

#include <cstdint>
#include <vector>

namespace platform {

class RecordingVibrator final : public engine::Vibrator {
public:
    void Vibrate(int64_t milliseconds) override {
        if (milliseconds > 0) durations.push_back(milliseconds);
    }

    std::vector<int64_t> durations;  // milliseconds
};

}  // namespace platform
