/*
 * Keeps a bounded list of calls stamped with the current frame and renders it, oldest first, as
 * short texts for one service or as JSON for all.
 */
#include "platform/sdk/local/CallRecorder.h"

#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

namespace platform {

void CallRecorder::Record(std::string service, std::string call, std::string args) {
    // A 513th call pushes out the oldest record, while m_total goes on counting past the capacity.
    if (m_records.size() >= kCapacity) m_records.pop_front();
    m_records.push_back(CallRecord{engine::Time::frameIndex(), std::move(service), std::move(call), std::move(args)});
    ++m_total;
}

std::vector<std::string> CallRecorder::Calls(const std::string& service) const {
    std::vector<std::string> out;
    for (const CallRecord& r : m_records) {
        if (r.service == service) out.push_back(r.call + "(" + r.args + ")");
    }
    return out;
}

nlohmann::json CallRecorder::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const CallRecord& r : m_records) {
        list.push_back({{"frame", r.frame}, {"service", r.service}, {"call", r.call}, {"args", r.args}});
    }
    return list;
}

}  // namespace platform
