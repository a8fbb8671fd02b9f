#pragma once
// CallRecorder: the calls a stand-in received, each with the frame it came in, so a test or the
// state dump can check their order from outside. Keeps the latest kCapacity calls and a count of
// all. Credentials never go into a record (callers pass "<set>" instead).

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

struct CallRecord {
    uint64_t frame = 0;   // Time::frameIndex: frames count World::Tick calls from 0
    std::string service;  // "ads", "analytics", "attribution"
    std::string call;     // the port operation
    std::string args;     // its arguments as short text; "" when none
};

class CallRecorder {
public:
    static constexpr size_t kCapacity = 512;

    // Records a call in the current frame.
    void Record(std::string service, std::string call, std::string args = {});
    const std::deque<CallRecord>& Records() const { return m_records; }
    uint64_t TotalCount() const { return m_total; }
    // The calls of one service, oldest first, as "call(args)" texts.
    std::vector<std::string> Calls(const std::string& service) const;
    void Clear() { m_records.clear(); }

    // [{"frame": 12, "service": "ads", "call": "SetDoNotSell", "args": "true"}, ...]
    nlohmann::json ToJson() const;

private:
    std::deque<CallRecord> m_records;
    uint64_t m_total = 0;
};

}  // namespace platform
