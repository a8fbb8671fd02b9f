/*
 * Carries one asset load to its final status and tells those waiting for it. Callbacks added
 * before completion are queued and run by Complete; later ones run at once. A failed load, or the
 * release of the last reference, takes the operation out of the cache, which is held weakly and
 * may already be gone.
 */
#include "engine/assets/AssetHandle.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"

#include <exception>

namespace engine {

void AssetOperation::OnCompleted(std::function<void(AssetOperation&)> fn) {
    if (!fn) return;
    if (IsDone()) {
        fn(*this);
        return;
    }
    m_callbacks.push_back(std::move(fn));
}

void AssetOperation::Complete(AssetStatus status, std::shared_ptr<void> result, std::string error) {
    if (IsDone() || status == AssetStatus::None) return;
    // Keep this alive while callbacks run: one may release the last handle.
    auto self = shared_from_this();
    m_status = status;
    m_result = status == AssetStatus::Succeeded ? std::move(result) : nullptr;
    m_error = status == AssetStatus::Failed ? std::move(error) : std::string();
    if (status == AssetStatus::Failed) {
        Log::Error("[AssetLoader] Asset '{0}' couldn't be loaded: {1}", PrintablePath(m_address), m_error);
        // Forget the failure so that a later load tries again.
        if (auto cache = m_cache.lock()) {
            auto it = cache->entries.find(m_cacheKey);
            // The key may by now belong to a newer operation, which must stay cached.
            if (it != cache->entries.end() && it->second.get() == this) cache->entries.erase(it);
        }
    }
    // The status is already final, so a callback that registers another runs it immediately and
    // does not touch this list.
    auto callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (auto& fn : callbacks) {
        try {
            fn(*this);
        } catch (const std::exception& e) {
            Log::Error("[AssetLoader] A completion callback of '{0}' failed: {1}", PrintablePath(m_address), e.what());
        }
    }
}

void AssetOperation::Unref() {
    // Calls at zero are ignored; only the step from 1 to 0 goes on.
    if (m_refs == 0 || --m_refs > 0) return;
    if (auto cache = m_cache.lock()) {
        auto it = cache->entries.find(m_cacheKey);
        // The cache entry may be the last owner, so no member may be used after the erase.
        if (it != cache->entries.end() && it->second.get() == this) cache->entries.erase(it);
    }
}

}  // namespace engine
