#pragma once
// FieldReport: where a JSON field reader reports its errors. Each error is for the field being
// read; while pushed, array indices ("[2]") and object keys (".time") are added to the field's
// name, so a line can say "states[1].speed: expected a number, got a string". The field codecs
// (FieldCodec.h) read plain values against it; scene data adds references (FieldContext.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FieldReport {
public:
    virtual ~FieldReport() = default;
    // One error for the field being read; the report adds where it is.
    virtual void Error(std::string message) = 0;
    virtual void PushIndex(size_t index) = 0;
    virtual void PushKey(std::string_view key) = 0;
    // Undoes the last PushIndex or PushKey.
    virtual void PopIndex() = 0;

    // One error for the key `key` below the field being read.
    void ErrorAt(std::string_view key, std::string message) {
        PushKey(key);
        Error(std::move(message));
        PopIndex();
    }
};

// Pushes an array index or an object key on a report for the guard's lifetime.
class FieldScope {
public:
    FieldScope(FieldReport& report, size_t index) : m_report(report) { report.PushIndex(index); }
    FieldScope(FieldReport& report, std::string_view key) : m_report(report) { report.PushKey(key); }
    ~FieldScope() { m_report.PopIndex(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    FieldReport& m_report;
};

// For data that is taken whole or not at all (an asset): keeps the first error as
// "<field>: <message>" and ignores the rest, which follow from the first.
class FirstFieldError final : public FieldReport {
public:
    void Error(std::string message) override {
        if (m_failed) return;
        m_failed = true;
        m_text = m_path.empty() ? std::move(message) : m_path + ": " + message;
    }
    void PushIndex(size_t index) override {
        m_marks.push_back(m_path.size());
        m_path += '[' + std::to_string(index) + ']';
    }
    void PushKey(std::string_view key) override {
        m_marks.push_back(m_path.size());
        if (!m_path.empty()) m_path += '.';
        m_path += key;
    }
    void PopIndex() override {
        if (m_marks.empty()) return;
        m_path.resize(m_marks.back());
        m_marks.pop_back();
    }

    bool failed() const { return m_failed; }
    const std::string& text() const { return m_text; }

private:
    std::string m_path;
    std::vector<size_t> m_marks;
    std::string m_text;
    bool m_failed = false;
};

}  // namespace engine
