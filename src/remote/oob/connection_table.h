// The connections of the client or of the server, each in a slot with a lock of its own.
//
// A handle is the slot's index in its lowest bits and the slot's generation in the others, as the public handle has 32
// bits. Each connection in a slot takes the slot's next generation, which skips 0 so that no handle is 0, so a handle
// comes back only after 134 million more connections in its slot. The table lock comes before a slot lock; no thread
// holds two slot locks.
#pragma once

#include "base/bytes.h"
#include "remote/oob/connection.h"
#include "remote/oob/socket_watcher.h"
#include "remote/oob/worker.h"

#include <algorithm>
#include <memory>

namespace rized::oob {

inline constexpr WordField kSlotBits{0, 5};
inline constexpr WordField kGenerationBits{kSlotBits.width, 32 - kSlotBits.width};
static_assert(kMaxSlots == size_t{1} << kSlotBits.width);

constexpr size_t slotOf(uint32_t handle)
{
    return kSlotBits.of(handle);
}

template <typename Side, size_t SlotCount>
class ConnectionTable {
    static_assert(SlotCount <= kMaxSlots);

public:
    using Entry = std::unique_ptr<Side>; // resetting it frees the slot

    // A test gives the generation that each slot's first connection takes, to see it come round.
    explicit ConnectionTable(uint32_t firstGeneration = 1)
    {
        for (Slot& slot : slots_)
            slot.generation = firstGeneration - 1;
    }

    bool isOpen() const { return open_; }

    // The generations go on from where they were, so that a handle of an earlier start stays stale.
    void open()
    {
        const std::lock_guard lock{mutex_};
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
            slot.generation = std::max((slot.generation + 1) & kGenerationBits.mask(), 1U);
            const uint32_t newHandle = kGenerationBits.place(slot.generation) | kSlotBits.place(index);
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
        uint32_t generation = 0; // of its last connection
    };

    std::mutex mutex_;
    std::atomic<bool> open_{false};
    std::array<Slot, SlotCount> slots_;
};

} // namespace rized::oob
