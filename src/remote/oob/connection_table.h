// The connections of the client or of the server, each in a slot with a lock of its own.
//
// A handle is the slot's index in its low half and a generation in its high half, so that a stale handle does not
// name the slot's next connection. The table lock comes before a slot lock; no thread holds two slot locks.
#pragma once

#include "base/bytes.h"
#include "remote/oob/connection.h"
#include "remote/oob/socket_watcher.h"
#include "remote/oob/worker.h"

#include <algorithm>
#include <memory>

namespace rized::oob {

constexpr size_t slotOf(uint32_t handle)
{
    return kLowHalf.of(handle);
}

template <typename Side, size_t SlotCount>
class ConnectionTable {
    static_assert(SlotCount <= kMaxSlots);

public:
    using Entry = std::unique_ptr<Side>; // resetting it frees the slot

    bool isOpen() const { return open_; }

    void open()
    {
        const std::lock_guard lock{mutex_};
        generation_ = 0;
        open_ = true;
    }

    // Takes no more connections or items, and ends the connections that are there. Their records stay until clear().
    // Their requests end with RM_STATUS_OOB_FAILED at once: left queued, each caller would wait out its time-out, up
    // to minutes, for an answer that can no longer come.
    void close()
    {
        const std::lock_guard lock{mutex_};
        open_ = false;
        forEach([](Entry& connection) { connection->end(RM_STATUS_OOB_FAILED); });
    }

    void clear()
    {
        forEach([](Entry& connection) { connection.reset(); });
    }

    bool isFull()
    {
        size_t count = 0;
        forEach([&](Entry&) { ++count; });
        return count == SlotCount;
    }

    // Makes a connection in the first empty slot, from its handle and `arguments`.
    template <typename... Arguments>
    RM_STATUS add(uint32_t& handle, Arguments&&... arguments)
    {
        const std::lock_guard tableLock{mutex_};
        if (!open_)
            return RM_STATUS_OOB_NOT_STARTED;
        for (uint32_t index = 0; index < SlotCount; ++index) {
            Slot& slot = slots_[index];
            const std::lock_guard slotLock{slot.mutex};
            if (slot.connection)
                continue;
            const uint32_t newHandle = kHighHalf.place(++generation_) | kLowHalf.place(index);
            try {
                slot.connection = std::make_unique<Side>(newHandle, std::forward<Arguments>(arguments)...);
            } catch (const std::bad_alloc&) {
                return RM_STATUS_OOB_NO_MEMORY;
            }
            slot.connection->updateWatches();
            handle = newHandle;
            return RM_STATUS_OK;
        }
        return RM_STATUS_OOB_TABLE_FULL;
    }

    // Calls `visit` with each connection in turn, under its slot lock.
    template <typename Visit>
    void forEach(const Visit& visit)
    {
        for (size_t index = 0; index < SlotCount; ++index)
            withSlot(index, visit);
    }

    template <typename Visit>
    void withSlot(size_t index, const Visit& visit)
    {
        Slot& slot = slots_[index];
        const std::lock_guard lock{slot.mutex};
        if (slot.connection)
            visit(slot.connection);
    }

    // Returns the status of `visit` for the connection with this handle.
    template <typename Visit>
    RM_STATUS withHandle(uint32_t handle, const Visit& visit)
    {
        RM_STATUS status = RM_STATUS_OOB_BAD_HANDLE;
        if (slotOf(handle) < SlotCount) {
            withSlot(slotOf(handle), [&](Entry& connection) {
                if (connection->handle() == handle)
                    status = visit(connection);
            });
        }
        return status;
    }

    // Queues the item for `sender` and waits for its end. When this returns, no thread touches the item any more.
    RM_STATUS transfer(uint32_t handle, Item& item, Worker& sender)
    {
        return transfer(handle, item, sender, [](Item&) {});
    }

    // `onQueued` runs under the slot lock once the connection has taken the item, before any thread can write it.
    template <typename OnQueued>
    RM_STATUS transfer(uint32_t handle, Item& item, Worker& sender, const OnQueued& onQueued)
    {
        if (!open_)
            return RM_STATUS_OOB_NOT_STARTED;
        const RM_STATUS queued = withHandle(handle, [&](Entry& connection) {
            const RM_STATUS status = connection->enqueue(item);
            if (status == RM_STATUS_OOB_QUEUED)
                onQueued(item);
            return status;
        });
        if (queued != RM_STATUS_OOB_QUEUED)
            return queued;
        sender.wake();

        // The threads enforce the deadline. This later limit is for an item behind a write that the peer never takes.
        Slot& slot = slots_[slotOf(handle)];
        std::unique_lock lock{slot.mutex};
        item.finished.wait_for(lock, std::chrono::seconds{item.timeoutSeconds} + 1s,
                               [&] { return item.status.has_value(); });
        if (item.status)
            return *item.status;
        slot.connection->withdraw(item); // a connection finishes all its items before it leaves its slot
        return RM_STATUS_OOB_FAILED;
    }

private:
    struct Slot {
        std::mutex mutex;
        Entry connection;
    };

    std::mutex mutex_;
    std::atomic<bool> open_{false};
    uint16_t generation_ = 0;
    std::array<Slot, SlotCount> slots_;
};

} // namespace rized::oob
