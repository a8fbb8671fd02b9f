#pragma once
// Secret: a credential's text that cannot be formatted, streamed or compared by accident, so it
// never reaches a log line, a dump or an error message. Only the service call that needs it
// reads it, through Reveal().

#include <string>
#include <utility>

namespace Game {

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : m_value(std::move(value)) {}

    bool IsEmpty() const { return m_value.empty(); }
    // The text itself, for the one service call that takes it.
    const std::string& Reveal() const { return m_value; }

private:
    std::string m_value;
};

}  // namespace Game
