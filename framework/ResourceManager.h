#pragma once
// ResourceManager<T>: assets of one type T loaded by address through the asset loader, one
// manager per type, reached as a singleton.
//
//   auto handle = ResourceManager<TextAsset>::Instance()->Load("Text/Intro.txt");
//   ...                                   // poll handle.IsLoading() once a frame
//   if (auto entry = manager->GetResource(handle)) use(entry->Rsc());
//
// Load returns a new ResourceHandle<T> at once; the manager keeps one Resource<T> per handle,
// which receives the asset when the load succeeds. A failed load removes its own entry. Remove
// forgets an entry; a load that completes after its entry went is reported and dropped. The
// manager never releases what it loaded (the loader keeps an asset while a handle holds it).
// Entries are enumerated in the order of their Load calls. Main thread only.

#include "engine/assets/AssetHandle.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "framework/SingletonBehaviour.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace TavikLib {

namespace detail {
// A process-wide request number: handles of every manager are told apart by it.
uint64_t NextResourceRequestId();
}  // namespace detail

// One requested asset.
template <typename T>
class Resource {
public:
    explicit Resource(std::string path) : resourcePath(std::move(path)) {}

    // The address it was requested with.
    const std::string& ResourcePath() const { return resourcePath; }
    // The loaded asset; null until the load succeeded.
    const std::shared_ptr<T>& Rsc() const { return resource; }
    // Stores the asset.
    void OnLoadComplete(std::shared_ptr<T> rsc) { resource = std::move(rsc); }

private:
    std::string resourcePath;
    std::shared_ptr<T> resource;
};

// The caller's token for one request. Copies name the same request; two requests (also for one
// address) give handles that differ. A default handle names none.
template <typename T>
class ResourceHandle {
public:
    ResourceHandle() = default;

    // The loader's handle of the request (a copy); empty for a default handle.
    engine::AssetHandle<T> RequestHandle() const { return m_request ? m_request->handle : engine::AssetHandle<T>(); }
    // The loader's operation is not done.
    bool IsLoading() const { return m_request && !m_request->handle.IsDone(); }
    bool IsValid() const { return m_request != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // The request's number; 0 for a default handle.
    uint64_t Id() const { return m_request ? m_request->id : 0; }

    friend bool operator==(const ResourceHandle& a, const ResourceHandle& b) { return a.m_request == b.m_request; }

private:
    template <typename>
    friend class ResourceManager;

    struct Request {
        uint64_t id;
        engine::AssetHandle<T> handle;
    };
    explicit ResourceHandle(std::shared_ptr<Request> request) : m_request(std::move(request)) {}

    std::shared_ptr<Request> m_request;
};

template <typename T>
class ResourceManager : public SingletonBehaviour<ResourceManager<T>> {
public:
    ResourceManager() : SingletonBehaviour<ResourceManager<T>>(engine::Behaviour::FrameHooks::None) {}
    ResourceManager(const ResourceManager&) = delete;

    // Starts loading the asset at `path` and returns its new handle at once.
    ResourceHandle<T> Load(const std::string& path) {
        engine::Log::Info("[ResourceManager] LoadResource:{0}", path);
        auto request = std::make_shared<typename ResourceHandle<T>::Request>();
        request->id = detail::NextResourceRequestId();
        request->handle = engine::Assets::LoadAsync<T>(path);
        ResourceHandle<T> handle(request);
        manageMap.emplace(request->id, Entry{handle, std::make_shared<Resource<T>>(path)});

        engine::Ref<ResourceManager> self(this);
        const uint64_t id = request->id;
        request->handle.Completed([self, id, path](const engine::AssetHandle<T>& done) {
            if (ResourceManager* manager = self.Get()) manager->OnCompleted(id, path, done);
        });
        return handle;
    }

    // The entry of the handle, or null when the handle is not in the map.
    std::shared_ptr<Resource<T>> GetResource(const ResourceHandle<T>& handle) const {
        const Entry* entry = Find(handle);
        return entry ? entry->resource : nullptr;
    }

    // The first handle, in load order, whose entry has exactly this address; when there is
    // none, a new load if `isInvalidLoad`, else a default handle.
    ResourceHandle<T> Search(const std::string& path, bool isInvalidLoad) {
        for (const auto& [id, entry] : manageMap)
            if (entry.resource->ResourcePath() == path) return entry.handle;
        return isInvalidLoad ? Load(path) : ResourceHandle<T>();
    }

    // Forgets the entry; the loaded asset is not released.
    void Remove(const ResourceHandle<T>& handle) {
        if (Find(handle)) manageMap.erase(handle.Id());
    }

    bool IsExist(const ResourceHandle<T>& handle) const { return Find(handle) != nullptr; }
    bool IsExist(const std::string& path) const {
        for (const auto& [id, entry] : manageMap)
            if (entry.resource->ResourcePath() == path) return true;
        return false;
    }
    // Some handle in the map is still loading.
    bool IsLoadingAny() const {
        for (const auto& [id, entry] : manageMap)
            if (entry.handle.IsLoading()) return true;
        return false;
    }
    size_t Count() const { return manageMap.size(); }

protected:
    // Singleton check, then an empty map.
    void Awake() override {
        SingletonBehaviour<ResourceManager<T>>::Awake();
        manageMap.clear();
    }

private:
    struct Entry {
        ResourceHandle<T> handle;
        std::shared_ptr<Resource<T>> resource;
    };

    const Entry* Find(const ResourceHandle<T>& handle) const {
        auto it = manageMap.find(handle.Id());
        return it != manageMap.end() && it->second.handle == handle ? &it->second : nullptr;
    }

    void OnCompleted(uint64_t id, const std::string& path, const engine::AssetHandle<T>& done) {
        auto it = manageMap.find(id);
        if (it == manageMap.end()) {
            engine::Log::Warn("[ResourceManager] 対象リソースが既に削除されています:{0}", path);
            return;
        }
        if (done.Status() == engine::AssetStatus::Succeeded) {
            engine::Log::Info("[ResourceManager] LoadSuccess:{0}", path);
            it->second.resource->OnLoadComplete(done.Result());
            return;
        }
        engine::Log::Info("[ResourceManager] LoadFailed:{0}", path);
        manageMap.erase(it);
    }

    // Keyed by request number, so it enumerates in load order.
    std::map<uint64_t, Entry> manageMap;
};

}  // namespace TavikLib
