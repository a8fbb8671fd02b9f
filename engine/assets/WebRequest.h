#pragma once
// WebRequest: an asynchronous GET of a file in the read-only data folder (`<assets>/Data`,
// see AssetLoader::dataRoot()). The location is either relative to that folder
// ("GameData/stage_data.json") or the folder's path, "/", and the relative part; anything
// else, and every unsafe relative part (see AssetPath.h), fails with one error line.
//
//   WebRequest req = WebRequest::Get(location);
//   req.Send();                       // completes on a later frame, on the main thread
//   ... if (req.IsDone() && req.IsSuccess()) use(req.Text());
//
// Copies share one request. Main thread only.

#include "engine/assets/AssetHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebRequest {
public:
    WebRequest() = default;
    // A request for `location`, not sent yet.
    static WebRequest Get(std::string location);

    // Starts the request through the current world's loader; a second call does nothing.
    void Send();

    bool IsValid() const { return bool(m_state); }
    bool IsSent() const { return m_state && m_state->sent; }
    bool IsDone() const { return m_state && m_state->done; }
    bool IsSuccess() const { return m_state && m_state->success; }
    const std::string& Location() const { return m_state ? m_state->location : Empty(); }
    // Why the request failed; "" otherwise.
    const std::string& Error() const { return m_state ? m_state->error : Empty(); }
    // The body; empty until the request has succeeded.
    const std::string& Text() const { return m_state ? m_state->text : Empty(); }
    const std::vector<uint8_t>& Bytes() const;
    // Runs `fn` on the main thread when the request completes, or now if it has.
    void Completed(std::function<void(const WebRequest&)> fn) const;

private:
    struct State final : PendingRequest {
        void DropCallbacks() override {
            auto dropped = std::move(callbacks);
            callbacks.clear();
        }
        std::string location;
        bool sent = false;
        bool done = false;
        bool success = false;
        std::string error;
        std::string text;
        std::vector<uint8_t> bytes;
        std::vector<std::function<void(const WebRequest&)>> callbacks;
    };
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    static void Finish(const std::shared_ptr<State>& state, bool success, std::vector<uint8_t> bytes,
                       std::string error);

    std::shared_ptr<State> m_state;
};

}  // namespace engine
