#pragma once
// InputRecorder: passes another input source through and writes down what finger 0 did on each
// frame in the input file format (down, move, up), so a played session replays headless with
// --input and gives the same frames.

#include "app/skillet/tools/InputScript.h"

#include <filesystem>

namespace skillet {

class InputRecorder final : public engine::InputSource {
public:
    // `source` is not owned; null records nothing.
    explicit InputRecorder(engine::InputSource* source) : m_source(source) {}

    engine::InputState Poll() override;

    const std::vector<InputEvent>& events() const { return m_events; }
    // Writes the file (one line in the log either way).
    bool Save(const std::filesystem::path& path) const;

private:
    engine::InputSource* m_source;
    std::vector<InputEvent> m_events;
    uint64_t m_frame = 0;
};

}  // namespace skillet
