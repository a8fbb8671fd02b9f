#pragma once
// RecordingVibrator: the headless stand-in of the vibrator: it keeps every duration asked for,
// and the last kRecordLimit of them with their frame (Time::frameIndex), newest last.

#include "engine/core/Time.h"
#include "engine/ports/Vibrator.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

class RecordingVibrator final : public engine::Vibrator {
public:
    void Vibrate(int64_t milliseconds) override {
        if (milliseconds <= 0) return;
        durations.push_back(milliseconds);
        if (records.size() == kRecordLimit) records.pop_front();
        records.push_back({engine::Time::frameIndex(), milliseconds});
    }

    struct Record {
        uint64_t frame = 0;
        int64_t milliseconds = 0;
    };
    static constexpr size_t kRecordLimit = 256;

    std::vector<int64_t> durations;  // milliseconds
    std::deque<Record> records;
};

}  // namespace platform
