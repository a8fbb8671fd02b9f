#pragma once
// AssetOperation: one asynchronous load of an asset by address, and AssetHandle<T>, the
// caller's typed token for it. Main thread only.
//
// A load completes on a later frame, on the main thread: IsDone() turns true, Status() becomes
// Succeeded or Failed (with Error() saying why, and one error line in the log) and the
// completion callbacks run in the order they were attached. A callback attached after
// completion runs at once.
//
// Sharing: loading an address as a type while an earlier load of the same address and type is
// still held (neither released nor failed) gives a handle to the same operation and the same
// result object. Each load is one reference; Release() drops it (and empties every copy of that
// handle), and so does the last copy of a handle going away. When no reference remains the
// loader forgets the address, and the next load reads the file again. A result the caller took
// from Result() stays alive as long as the caller keeps it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

enum class AssetStatus : uint8_t { None, Succeeded, Failed };

struct AssetCache;

// A request whose completion callbacks are still waiting. When the loader goes with requests
// in flight, it drops their callbacks (which may hold handles of their own requests).
class PendingRequest {
public:
    virtual ~PendingRequest() = default;
    virtual void DropCallbacks() = 0;
};

class AssetOperation final : public PendingRequest, public std::enable_shared_from_this<AssetOperation> {
public:
    AssetOperation(std::string address, std::type_index type) : m_address(std::move(address)), m_type(type) {}
    AssetOperation(const AssetOperation&) = delete;
    AssetOperation& operator=(const AssetOperation&) = delete;

    const std::string& Address() const { return m_address; }
    std::type_index Type() const { return m_type; }
    bool IsDone() const { return m_status != AssetStatus::None; }
    AssetStatus Status() const { return m_status; }
    // Why the load failed; "" otherwise.
    const std::string& Error() const { return m_error; }
    // The loaded object (of Type()); null unless the load succeeded.
    const std::shared_ptr<void>& Result() const { return m_result; }
    // Runs `fn` when the load completes, or now if it has.
    void OnCompleted(std::function<void(AssetOperation&)> fn);

    // Sets the outcome and runs the callbacks; a second call does nothing. A failure logs one
    // error line naming the address and the reason.
    void Complete(AssetStatus status, std::shared_ptr<void> result, std::string error);

    void DropCallbacks() override {
        auto dropped = std::move(m_callbacks);
        m_callbacks.clear();
    }

private:
    friend class AssetLoader;
    friend struct AssetTicket;

    void Unref();

    std::string m_address;
    std::type_index m_type;
    AssetStatus m_status = AssetStatus::None;
    std::string m_error;
    std::shared_ptr<void> m_result;
    std::vector<std::function<void(AssetOperation&)>> m_callbacks;
    uint32_t m_refs = 0;
    std::weak_ptr<AssetCache> m_cache;  // the loader's table, while it exists
    std::string m_cacheKey;
};

// One reference to an operation, shared by the copies of one handle.
struct AssetTicket {
    std::shared_ptr<AssetOperation> op;
    bool counted = false;
    AssetTicket(std::shared_ptr<AssetOperation> o, bool count) : op(std::move(o)), counted(count) {}
    AssetTicket(const AssetTicket&) = delete;
    AssetTicket& operator=(const AssetTicket&) = delete;
    ~AssetTicket() { Release(); }
    void Release() {
        if (counted && op) op->Unref();
        counted = false;
        op.reset();
    }
};

template <typename T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<AssetTicket> ticket) : m_ticket(std::move(ticket)) {}

    // False for a default handle and after Release().
    bool IsValid() const { return Op() != nullptr; }
    bool IsDone() const { return Op() && Op()->IsDone(); }
    AssetStatus Status() const { return Op() ? Op()->Status() : AssetStatus::None; }
    const std::string& Error() const { return Op() ? Op()->Error() : Empty(); }
    const std::string& Address() const { return Op() ? Op()->Address() : Empty(); }
    // The loaded object; null until the load has succeeded.
    std::shared_ptr<T> Result() const {
        return Op() && Op()->Status() == AssetStatus::Succeeded ? std::static_pointer_cast<T>(Op()->Result()) : nullptr;
    }
    // Runs `fn` on the main thread when the load completes, or now if it has. The handle passed
    // to `fn` holds no reference of its own.
    void Completed(std::function<void(const AssetHandle<T>&)> fn) const {
        AssetOperation* op = Op();
        if (!op || !fn) return;
        op->OnCompleted([fn = std::move(fn)](AssetOperation& done) {
            fn(AssetHandle<T>(std::make_shared<AssetTicket>(done.shared_from_this(), false)));
        });
    }
    // Drops this load's reference; every copy of this handle reads as empty afterwards.
    void Release() const {
        if (m_ticket) m_ticket->Release();
    }

    // Handles compare by identity: copies of one handle are equal, two loads of one address
    // are not. Identity() serves as a key (e.g. in a map of requests).
    friend bool operator==(const AssetHandle& a, const AssetHandle& b) { return a.m_ticket == b.m_ticket; }
    const void* Identity() const { return m_ticket.get(); }

private:
    AssetOperation* Op() const { return m_ticket ? m_ticket->op.get() : nullptr; }
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    std::shared_ptr<AssetTicket> m_ticket;
};

}  // namespace engine
