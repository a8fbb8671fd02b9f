/*
 * Parses JSON text into a tree and returns the reason as a string when it cannot; an empty string
 * means success. Cheap scans for size, blankness and nesting run over the raw text first, so the
 * parser only sees input within the limits. During the parse a callback keeps a stack of the open
 * containers, which gives both the duplicate-key warnings and the path of a number that does not
 * fit. The file-level entry logs the warnings but hands the error back for the caller to report.
 */
#include "engine/data/JsonText.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {

// Deepest nesting of arrays and objects outside strings; stops counting past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not end the string and brackets after it stay uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                // With a limit of 2, "[[[" returns 3 at the third bracket; the caller only needs
                // to know that the limit was passed.
                if (deepest > limit) return deepest;
                break;
            case ']':
            case '}':
                // A stray closer must not take the depth below zero, or later openers would be
                // undercounted. The mismatch itself is left to the parser.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

// A leading UTF-8 byte order mark is ignored, so a text with only the mark and whitespace counts
// as blank.
bool IsBlank(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Follows the parser through the document: where it is (for an error that names the value) and
// which keys each open object has had (for keys given twice).
class PathTracker {
public:
    explicit PathTracker(std::vector<std::string>* warnings) : m_warnings(warnings) {}

    // Returns true for each event because false would make the parser drop the value from the
    // result.
    bool OnEvent(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // Counts the new container in its parent array, so this has to come before the
                // push makes the container itself the top frame.
                BeginElement();
                m_frames.emplace_back().isArray = event == Event::array_start;
                break;
            case Event::key:
                if (!m_frames.empty()) {
                    Frame& f = m_frames.back();
                    f.key = parsed.get_ref<const std::string&>();
                    if (m_warnings) f.keys.push_back(f.key);
                }
                break;
            case Event::object_end:
            case Event::array_end:
                if (!m_frames.empty()) {
                    // Must run before the pop: it reads the closing object's keys and uses the
                    // frames below it for the path.
                    ReportDuplicates(m_frames.back());
                    m_frames.pop_back();
                }
                break;
            case Event::value:
                BeginElement();
                break;
        }
        return true;
    }

    // Where the parser is: "objects[0].transform.position[1]". With `pendingElement`, the value
    // that was being read when the parser stopped never began: in an array it is the next one.
    std::string Path(bool pendingElement) const { return PathOf(m_frames.size(), pendingElement); }

private:
    // One open container. `keys` is filled only when warnings are wanted; `key` is kept either
    // way, since paths need it.
    struct Frame {
        bool isArray = false;
        size_t count = 0;  // elements begun, for an array
        std::string key;   // the latest key, for an object
        std::vector<std::string> keys;
    };

    // The path through the first `depth` open containers.
    std::string PathOf(size_t depth, bool pendingElement) const {
        std::string out;
        for (size_t i = 0; i < depth; ++i) {
            const Frame& f = m_frames[i];
            if (f.isArray) {
                const bool last = i + 1 == m_frames.size();
                // `count` includes the element in progress, so its index is count - 1. If the
                // parser stopped in "[1, 2, 1e999]", two elements have begun and the pending one
                // is index 2, which is `count` itself. Only the innermost array can have a pending
                // element; outer ones counted theirs when the nested container began.
                const size_t index = (last && pendingElement) ? f.count : (f.count == 0 ? 0 : f.count - 1);
                out += fmt::format("[{}]", index);
            } else {
                if (!out.empty()) out += '.';
                out += f.key;
            }
        }
        return out.empty() ? "(root)" : out;
    }

    void BeginElement() {
        if (!m_frames.empty() && m_frames.back().isArray) ++m_frames.back().count;
    }

    // Sorting puts equal keys side by side, and the frame is dropped right after, so losing their
    // order does no harm. Leaving out the last frame gives the path of the object itself, without
    // its latest key.
    void ReportDuplicates(Frame& f) {
        if (!m_warnings || f.keys.size() < 2) return;
        std::sort(f.keys.begin(), f.keys.end());
        const std::string where = PathOf(m_frames.size() - 1, false);
        for (size_t i = 1; i < f.keys.size(); ++i) {
            // Warns at the second of a run of equal keys and skips the rest: for a, a, a it
            // reports at i = 1 and passes over i = 2.
            if (f.keys[i] != f.keys[i - 1] || (i >= 2 && f.keys[i] == f.keys[i - 2])) continue;
            if (m_warnings->size() >= kMaxWarnings) {
                ++m_dropped;
                continue;
            }
            m_warnings->push_back(fmt::format("key '{}' is given more than once in {}; the last value counts",
                                              f.keys[i], where == "(root)" ? "the root object" : "'" + where + "'"));
        }
    }

    static constexpr size_t kMaxWarnings = 20;

    std::vector<Frame> m_frames;
    std::vector<std::string>* m_warnings;
    size_t m_dropped = 0;

public:
    // Ends the report: one line counts the warnings left out.
    void Finish() {
        // `m_dropped` grows only when there is a warning list, so the pointer is not null here.
        if (m_dropped) m_warnings->push_back(fmt::format("{} more keys are given more than once", m_dropped));
    }
};

}  // namespace

std::string ParseJson(std::string_view text, nlohmann::json& out, const JsonLimits& limits,
                      std::vector<std::string>* warnings) {
    // Failed reads leave `out` as JSON null, also when a limit check returns before parsing.
    out = nullptr;
    if (text.size() > limits.maxBytes) return fmt::format("larger than {} bytes", limits.maxBytes);
    if (IsBlank(text)) return "the file is empty";
    if (NestingDepth(text, limits.maxDepth) > limits.maxDepth)
        return fmt::format("nested deeper than {} levels", limits.maxDepth);
    PathTracker tracker(warnings);
    const nlohmann::json::parser_callback_t follow = [&tracker](int, nlohmann::json::parse_event_t event,
                                                                nlohmann::json& parsed) {
        return tracker.OnEvent(event, parsed);
    };
    try {
        if (warnings) {
            out = nlohmann::json::parse(text.begin(), text.end(), follow);
            tracker.Finish();
        } else {
            out = nlohmann::json::parse(text.begin(), text.end());
        }
    } catch (const nlohmann::json::parse_error& e) {
        out = nullptr;
        // The parser counts bytes from 1 and reports the end of input as one past the last: "[1,
        // 2" has 5 bytes and fails at byte 6.
        if (e.byte > text.size()) return fmt::format("not valid JSON: the text ends early, at byte {}", text.size());
        // Bad UTF-8 arrives as the same exception type as other syntax errors, so only the
        // library's message text tells them apart.
        if (std::string_view(e.what()).find("UTF-8") != std::string_view::npos)
            return fmt::format("not valid JSON: invalid UTF-8 at byte {}", e.byte);
        return fmt::format("not valid JSON at byte {}", e.byte);
    } catch (const nlohmann::json::out_of_range&) {
        // Only a number too large for a double gets here: read again to say which one.
        PathTracker where(nullptr);
        const nlohmann::json::parser_callback_t locate = [&where](int, nlohmann::json::parse_event_t event,
                                                                  nlohmann::json& parsed) {
            return where.OnEvent(event, parsed);
        };
        try {
            // This parse is expected to throw at the same number. `where` lives outside the try
            // block, so its frames still describe that place afterwards; having no warning list,
            // it does not report duplicate keys again.
            const nlohmann::json ignored = nlohmann::json::parse(text.begin(), text.end(), locate);
        } catch (const std::exception&) {
        }
        out = nullptr;
        return fmt::format("not valid JSON: the number at '{}' is too large", where.Path(true));
    } catch (const std::exception&) {
        out = nullptr;
        return "not valid JSON";
    }
    return {};
}

void LogJsonWarnings(std::string_view who, std::string_view file, const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) Log::Warn("[{0}] {1}: {2}", who, file, warning);
}

// Warnings are logged even when the parse fails, since those gathered before the error still hold.
// The returned error is not logged here.
std::string ParseJsonFile(std::string_view text, nlohmann::json& out, std::string_view who, std::string_view file,
                          const JsonLimits& limits) {
    std::vector<std::string> warnings;
    std::string why = ParseJson(text, out, limits, &warnings);
    LogJsonWarnings(who, file, warnings);
    return why;
}

// The names carry their article so that they fit straight after "got " in an error line. 2 is "an
// integer" but 2.0 is "a number", because the parser stores a number written with a fraction as a
// float.
const char* JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::binary:
            return "binary data";
        case nlohmann::json::value_t::discarded:
            return "nothing";
    }
    return "a value";
}

}  // namespace engine
