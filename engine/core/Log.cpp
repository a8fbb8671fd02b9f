/*
 * Carries each log line from the caller to the registered sinks. Log::Write first escapes control
 * characters, then either stores the line in the calling thread's innermost LogHold or hands it to
 * the sinks and, if enabled, the console. A LogHold that ends replays what it still holds through
 * Log::Write, so nested holds pass their lines outward. The sink list is shared by all threads
 * under one mutex; holds are per thread.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    std::shared_ptr<ConsoleSink> console = std::make_shared<ConsoleSink>();
    bool consoleEnabled = true;
};

// Never destroyed: worker threads may still log while the program exits.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

// Innermost hold of this thread, or null when its lines go straight to the sinks.
thread_local LogHold* t_hold = nullptr;

bool IsControl(char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test below
    // 0x20 without this cast.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (IsControl(c)) {
            const auto u = static_cast<unsigned char>(c);
            out += "\\x";
            // High four bits first, then the low four: a newline, 0x0a, becomes the four
            // characters \x0a.
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view line) {
    if (std::any_of(line.begin(), line.end(), IsControl)) {
        const std::string printable = PrintableText(line);
        // Recurses once at most, since the escaped text holds no control characters. Held lines
        // are therefore stored already escaped.
        Write(level, printable);
        return;
    }
    if (t_hold) {
        t_hold->m_lines.push_back({level, std::string(line)});
        return;
    }
    LogState& s = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Copied so the sinks run outside the lock: a sink may then add or remove sinks without
        // deadlock, and one removed meanwhile stays alive, though it may still receive this line.
        sinks = s.sinks;
        if (s.consoleEnabled) sinks.push_back(s.console);
    }
    for (const auto& sink : sinks) sink->Write(level, line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A sink added twice is kept once, so it gets each line once.
    if (std::find(s.sinks.begin(), s.sinks.end(), sink) == s.sinks.end()) s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleEnabled = enabled;
}

void ConsoleSink::Write(LogLevel level, std::string_view line) {
    // Kept for the whole run (never destroyed), like the log state: the static holds the
    // owning pointer, so a leak check sees it as reachable.
    static std::shared_ptr<spdlog::logger>* const owner = [] {
        auto* l = new std::shared_ptr<spdlog::logger>(
            std::make_shared<spdlog::logger>("console", std::make_shared<spdlog::sinks::stdout_color_sink_mt>()));
        (*l)->set_pattern("%^[%l]%$ %v");
        (*l)->flush_on(spdlog::level::info);
        return l;
    }();
    spdlog::logger* const logger = owner->get();
    switch (level) {
        case LogLevel::Info:
            // The line is an argument, not the format string, so braces in it print as they are.
            logger->info("{}", line);
            break;
        case LogLevel::Warning:
            logger->warn("{}", line);
            break;
        case LogLevel::Error:
            logger->error("{}", line);
            break;
    }
}

void CaptureSink::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back({level, std::string(line)});
}

std::vector<CaptureSink::Entry> CaptureSink::Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

std::vector<std::string> CaptureSink::Lines() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    out.reserve(m_entries.size());
    for (const auto& e : m_entries) out.push_back(e.text);
    return out;
}

std::vector<std::string> CaptureSink::Lines(LogLevel level) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& e : m_entries)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool CaptureSink::Contains(std::string_view line) const {
    std::lock_guard lock(m_mutex);
    // Matches the whole text of an entry, not a part of it.
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.text == line; });
}

void CaptureSink::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

ScopedLogCapture::ScopedLogCapture() : m_sink(std::make_shared<CaptureSink>()) {
    Log::AddSink(m_sink);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(m_sink);
}

// Holds form a stack through m_outer, so they must end on the thread that made them, in reverse
// order.
LogHold::LogHold() : m_outer(t_hold) {
    t_hold = this;
}

LogHold::~LogHold() {
    // Restored before writing; otherwise WriteAll would append to the very list it is walking.
    t_hold = m_outer;
    WriteAll(m_lines);
}

std::vector<CaptureSink::Entry> LogHold::Take() {
    // Leaves the list empty, so the destructor does not write the taken lines again.
    return std::exchange(m_lines, {});
}

void LogHold::WriteAll(const std::vector<CaptureSink::Entry>& lines) {
    for (const CaptureSink::Entry& line : lines) Log::Write(line.level, line.text);
}

}  // namespace engine
