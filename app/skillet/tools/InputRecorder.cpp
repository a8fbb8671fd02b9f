/*
 * Sits between an input source and its consumer, handing each polled state on unchanged while
 * turning the touches of finger 0 into script events. Poll has to run once per frame, because its
 * own call count is the frame number stored with each event. Save formats what has been gathered
 * so far and leaves the events in place.
 */
#include "app/skillet/tools/InputRecorder.h"

#include "engine/core/Log.h"
#include "platform/headless/OutputFile.h"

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
                // Up carries no position: a Down at (100, 300) lifted at (120, 300) becomes Down,
                // Move, Up, the last two on the same frame.
                m_events.push_back({m_frame, InputEvent::Kind::Up, {}, {}});
                break;
            case engine::TouchPhase::Stationary:
                break;
        }
    }
    // Advances after the touches are stored, so the first poll is frame 0, and also on frames
    // without touches, which keeps the gaps between events.
    ++m_frame;
    return state;
}

bool InputRecorder::Save(const std::filesystem::path& path) const {
    const std::string text = FormatInputScript(m_events);
    const engine::FileResult written =
        platform::WriteOutputFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (!written) {
        engine::Log::Error("[InputRecorder] cannot write the recorded input: {0} ({1})", path.string(), written.error);
        return false;
    }
    engine::Log::Info("[InputRecorder] {0} events of {1} frames written: {2}", m_events.size(), m_frame, path.string());
    return true;
}

}  // namespace skillet
