/*
 * Runs a file read as a request whose copies share one state block. Get creates the state, Send
 * marks it and queues the read with the current world's loader, and the read's callback passes the
 * result to Finish, which fills in the state before it runs the waiting callbacks.
 */
#include "engine/assets/WebRequest.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <exception>

namespace engine {

WebRequest WebRequest::Get(std::string location) {
    WebRequest req;
    req.m_state = std::make_shared<State>();
    req.m_state->location = std::move(location);
    return req;
}

const std::vector<uint8_t>& WebRequest::Bytes() const {
    static const std::vector<uint8_t> empty;
    return m_state ? m_state->bytes : empty;
}

void WebRequest::Completed(std::function<void(const WebRequest&)> fn) const {
    if (!m_state || !fn) return;
    if (m_state->done) {
        fn(*this);
        return;
    }
    m_state->callbacks.push_back(std::move(fn));
}

void WebRequest::Send() {
    if (!m_state || m_state->sent) return;
    m_state->sent = true;
    AssetLoader& loader = Assets::Loader();
    const std::filesystem::path folder = loader.dataRoot();
    // A location that starts with the folder's own path is taken relative to it.
    std::string relative = m_state->location;
    // With the folder "assets/Data", the location "assets/Data/a.json" becomes "a.json". The size
    // test requires something after the slash, so the bare folder path is passed on unchanged.
    const std::string prefix = folder.string() + "/";
    if (relative.size() > prefix.size() && relative.compare(0, prefix.size(), prefix) == 0)
        relative.erase(0, prefix.size());
    // The read's callback holds its own reference, so the state survives even if the caller drops
    // each WebRequest copy first.
    std::shared_ptr<State> state = m_state;
    loader.TrackPending(state);
    loader.ReadAsync(folder, std::move(relative),
                     [state](FileRead& read) { Finish(state, read.ok, std::move(read.bytes), std::move(read.error)); });
}

void WebRequest::Finish(const std::shared_ptr<State>& state, bool success, std::vector<uint8_t> bytes,
                        std::string error) {
    if (state->done) return;
    state->done = true;
    state->success = success;
    if (success) {
        // The text has to be copied before the next line moves the bytes away.
        state->text.assign(bytes.begin(), bytes.end());
        state->bytes = std::move(bytes);
    } else {
        state->error = std::move(error);
        Log::Error("[WebRequest] '{0}' couldn't be read: {1}", PrintablePath(state->location), state->error);
    }
    WebRequest self;
    self.m_state = state;
    // Detached before the loop, so a callback that leads to DropCallbacks cannot destroy the
    // functions being run.
    auto callbacks = std::move(state->callbacks);
    state->callbacks.clear();
    for (auto& fn : callbacks) {
        try {
            fn(self);
        } catch (const std::exception& e) {
            Log::Error("[WebRequest] A completion callback of '{0}' failed: {1}", PrintablePath(state->location),
                       e.what());
        }
    }
}

}  // namespace engine
