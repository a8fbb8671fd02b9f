#pragma once
// Engine log: info, warning and error lines with {0}-style placeholders, written to every
// installed sink. A console sink is installed by default; tests add a capture sink. Control
// characters in a line (from names read out of files) reach the sinks escaped as \xHH, so no
// text can end a line early, forge a line of its own or carry a NUL byte.

#include <fmt/args.h>
#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// `text` with every control character (below 0x20, and 0x7f) written as \xHH; the rest as it is.
std::string PrintableText(std::string_view text);

class LogSink {
public:
    virtual ~LogSink() = default;
    // Receives one finished line (no trailing newline).
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
public:
    // Formats with positional placeholders: Log::Info("switch to {0}", name).
    template <typename... Args>
    static void Info(std::string_view format, const Args&... args) {
        Emit(LogLevel::Info, format, args...);
    }
    template <typename... Args>
    static void Warn(std::string_view format, const Args&... args) {
        Emit(LogLevel::Warning, format, args...);
    }
    template <typename... Args>
    static void Error(std::string_view format, const Args&... args) {
        Emit(LogLevel::Error, format, args...);
    }

    static void Write(LogLevel level, std::string_view line);

    // Sinks are shared; adding the same sink twice has no effect.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Turns the default console sink on or off (tests keep their output quiet).
    static void SetConsoleEnabled(bool enabled);

    // Formats a message the same way the log does, without writing it.
    template <typename... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(format);
        } else {
            fmt::dynamic_format_arg_store<fmt::format_context> store;
            (store.push_back(args), ...);
            try {
                return fmt::vformat(format, store);
            } catch (const fmt::format_error&) {
                // A broken format string must not take the game down: log it as it stands.
                return std::string(format);
            }
        }
    }

private:
    template <typename... Args>
    static void Emit(LogLevel level, std::string_view format, const Args&... args) {
        Write(level, Format(format, args...));
    }
};

// Writes lines to standard output / standard error with a level prefix.
class ConsoleSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

// Keeps every line in memory, for tests that assert the exact lines.
class CaptureSink final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };

    void Write(LogLevel level, std::string_view line) override;
    std::vector<Entry> Entries() const;
    std::vector<std::string> Lines() const;
    std::vector<std::string> Lines(LogLevel level) const;
    bool Contains(std::string_view line) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

// Installs a capture sink for the lifetime of the object.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    CaptureSink& Sink() { return *m_sink; }
    std::vector<std::string> Lines() const { return m_sink->Lines(); }
    bool Contains(std::string_view line) const { return m_sink->Contains(line); }
    void Clear() { m_sink->Clear(); }

private:
    std::shared_ptr<CaptureSink> m_sink;
};

// Keeps the lines written on this thread while it lives instead of writing them, so a worker
// task's lines can be written on the main thread where its result is handed over, in the same
// place in every run. Holds nest; lines not taken are written (to the outer hold) at the end.
class LogHold {
public:
    LogHold();
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

    // The lines held so far, in order; the hold goes on holding.
    std::vector<CaptureSink::Entry> Take();
    // Writes `lines` as Log::Write does.
    static void WriteAll(const std::vector<CaptureSink::Entry>& lines);

private:
    friend class Log;
    LogHold* m_outer;
    std::vector<CaptureSink::Entry> m_lines;
};

}  // namespace engine
