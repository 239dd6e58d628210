// The connections of the client or of the server, each in a slot with a lock of its own.
//
// A handle is a number from one counter for the whole process, which skips 0 and every handle that a slot still
// holds, so it names one connection of the process and comes back only after 2^32 more connections: some fifty days
// at a thousand a second. Nothing of the slot is in it; the process's handle book tells which slot holds a handle. The
// table lock comes before a slot lock, and a slot lock before the book's; no thread holds two slot locks.
#pragma once

#include "base/bytes.h"
#include "base/clock.h"
#include "remote/oob/connection.h"
#include "remote/oob/socket_watcher.h"
#include "remote/oob/worker.h"

#include <algorithm>
#include <memory>

namespace rized::oob {

// The handles that the slots of the process's tables hold, the last one given to each slot, and the counter that
// gives them. Its lock is held for no other lock.
class HandleBook {
public:
    // A test gives the counter's first value, to see it come round.
    explicit HandleBook(uint32_t next = 1) : next_{next} { held_.reserve(kHeldReserve); }

    // The next handle for `slot`, in place of `previous` (0 for none). 0 without memory.
    uint32_t renew(uint32_t previous, size_t slot)
    {
        const std::lock_guard lock{mutex_};
        forgetHeld(previous);
        while (next_ == 0 || find(next_) != held_.end())
            ++next_;
        try {
            held_.push_back({next_, slot});
        } catch (const std::bad_alloc&) {
            return 0;
        }
        return next_++;
    }

    void forget(uint32_t handle)
    {
        const std::lock_guard lock{mutex_};
        forgetHeld(handle);
    }

    // kMaxSlots for a handle that no slot holds.
    size_t slotOf(uint32_t handle) const
    {
        const std::lock_guard lock{mutex_};
        const auto held = find(handle);
        return held == held_.end() ? kMaxSlots : held->slot;
    }

private:
    struct Held {
        uint32_t handle;
        size_t slot;
    };

    // The client's and the server's slots, and a few tables more, without an allocation.
    static constexpr size_t kHeldReserve = 4 * kMaxSlots;

    std::vector<Held>::const_iterator find(uint32_t handle) const
    {
        return std::ranges::find(held_, handle, &Held::handle);
    }

    void forgetHeld(uint32_t handle)
    {
        std::erase_if(held_, [&](const Held& held) { return held.handle == handle; });
    }

    mutable std::mutex mutex_;
    uint32_t next_;
    std::vector<Held> held_; // a few dozen, so a search costs less than a hash
};

inline HandleBook& processHandles()
{
    static HandleBook book;
    return book;
}

template <typename Side, size_t SlotCount>
class ConnectionTable {
    static_assert(SlotCount <= kMaxSlots);

public:
    using Entry = std::unique_ptr<Side>; // resetting it frees the slot

    // A test gives a book of its own.
    explicit ConnectionTable(HandleBook& book = processHandles()) : book_{book} {}
    ConnectionTable(const ConnectionTable&) = delete;
    ConnectionTable& operator=(const ConnectionTable&) = delete;

    ~ConnectionTable()
    {
        for (const Slot& slot : slots_)
            book_.forget(slot.handle);
    }

    bool isOpen() const { return open_; }

    // The handles go on from where they were, so that a handle of an earlier start stays stale.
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

    // Makes a connection in the first empty slot, from its handle, the slot's index and `arguments`.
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
            const uint32_t newHandle = book_.renew(slot.handle, index);
            if (newHandle == 0)
                return RM_STATUS_OOB_NO_MEMORY;
            slot.handle = newHandle;
            try {
                slot.connection = std::make_unique<Side>(newHandle, index, std::forward<Arguments>(arguments)...);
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
        withHandleSlot(handle, [&](Entry& connection) { status = visit(connection); });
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
        RM_STATUS queued = RM_STATUS_OOB_BAD_HANDLE;
        const size_t index = withHandleSlot(handle, [&](Entry& connection) {
            queued = connection->enqueue(item);
            if (queued == RM_STATUS_OOB_QUEUED)
                onQueued(item);
        });
        if (queued != RM_STATUS_OOB_QUEUED)
            return queued;
        sender.wake();

        // The threads enforce the deadline. This later limit is for an item behind a write that the peer never takes.
        Slot& slot = slots_[index];
        std::unique_lock lock{slot.mutex};
        item.finished.wait_for(lock, clock::blockingTime(std::chrono::seconds{item.timeoutSeconds} + 1s),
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
        uint32_t handle = 0; // the last one given, which the book holds until the slot takes another
    };

    // Calls `visit` with the connection that has this handle, and returns the slot that held it. A slot that has since
    // taken another connection no longer matches.
    template <typename Visit>
    size_t withHandleSlot(uint32_t handle, const Visit& visit)
    {
        const size_t index = book_.slotOf(handle);
        if (index < SlotCount) {
            withSlot(index, [&](Entry& connection) {
                if (connection->handle() == handle)
                    visit(connection);
            });
        }
        return index;
    }

    HandleBook& book_;
    std::mutex mutex_;
    std::atomic<bool> open_{false};
    std::array<Slot, SlotCount> slots_;
};

} // namespace rized::oob
