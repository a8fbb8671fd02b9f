/*
 * Wraps an input source, copying finger 0's touches into an event list while returning the
 * source's state unchanged, and later writes that list as a script. Poll must run once per frame
 * from the start, since the frame numbers are its own count of calls.
 */
#include "app/skillet/tools/InputRecorder.h"

#include "engine/core/Log.h"

#include <fstream>

namespace skillet {

engine::InputState InputRecorder::Poll() {
    engine::InputState state = m_source ? m_source->Poll() : engine::InputState{};
    for (const engine::Touch& touch : state.touches) {
        if (touch.fingerId != 0) continue;
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                m_events.push_back({m_frame, InputEvent::Kind::Down, touch.position, {}});
                break;
            case engine::TouchPhase::Moved:
                m_events.push_back({m_frame, InputEvent::Kind::Move, touch.position, {}});
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                // A lift that also moved: the move first, as the replay's finger must end there.
                if (!m_events.empty() && m_events.back().kind != InputEvent::Kind::Up &&
                    m_events.back().position != touch.position)
                    m_events.push_back({m_frame, InputEvent::Kind::Move, touch.position, {}});
                // Up carries no position, which is why a lift at a new point needs the extra Move:
                // a last event at (400, 300) and a lift at (420, 300) record Move, then Up, both
                // on this frame.
                m_events.push_back({m_frame, InputEvent::Kind::Up, {}, {}});
                break;
            case engine::TouchPhase::Stationary:
                break;
        }
    }
    ++m_frame;
    return state;
}

bool InputRecorder::Save(const std::filesystem::path& path) const {
    // Written beside the target and renamed once the inner scope has closed the stream, so a
    // failed write leaves an earlier file as it was.
    const std::filesystem::path temp = path.string() + ".part";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << FormatInputScript(m_events);
        if (!file.good()) {
            engine::Log::Error("[InputRecorder] cannot write the recorded input: {0}", path.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::Log::Error("[InputRecorder] cannot write the recorded input: {0} ({1})", path.string(), ec.message());
        return false;
    }
    engine::Log::Info("[InputRecorder] {0} events of {1} frames written: {2}", m_events.size(), m_frame, path.string());
    return true;
}

}  // namespace skillet
