// The properties of a converged adapter, port or function as they were last read.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace rized {

/// One thread may refresh the properties while others use them: a reader gets a snapshot that never changes, and holds
/// no lock while it works with it.
template <typename Properties>
class PropertyCache {
public:
    using Snapshot = std::shared_ptr<const Properties>;

    Snapshot get() const
    {
        const std::scoped_lock lock{mutex_};
        return current_;
    }

    /// `change` runs under the guard. Read the adapter before, not in it.
    template <typename Change>
    void update(Change&& change)
    {
        const std::scoped_lock lock{mutex_};
        auto next = std::make_shared<Properties>(*current_);
        std::forward<Change>(change)(*next);
        current_ = std::move(next);
    }

private:
    mutable std::mutex mutex_;
    Snapshot current_ = std::make_shared<const Properties>();
};

} // namespace rized
