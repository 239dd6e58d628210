// The thread that hears the kernel's link notifications.
#pragma once

#include "base/descriptor.h"

#include <functional>
#include <thread>

namespace rized {

using LinkHandler = std::function<void(const std::string& interface, bool linkUp)>;

/// Reports each link message in the bytes of one receive.
void _handleAlert(ByteView received, const LinkHandler& handler);

class TavrinNetLinkAdapter {
public:
    /// Starts a listener that calls `handler` on its own thread. Null when that fails.
    static std::unique_ptr<TavrinNetLinkAdapter> subscribeForEvents(LinkHandler handler);

    TavrinNetLinkAdapter(const TavrinNetLinkAdapter&) = delete;
    TavrinNetLinkAdapter& operator=(const TavrinNetLinkAdapter&) = delete;

    /// Stops the thread and waits for it, so the caller must hold no lock that the handler takes.
    ~TavrinNetLinkAdapter();

    bool isCallingThread() const { return thread_.get_id() == std::this_thread::get_id(); }

private:
    TavrinNetLinkAdapter();
    void _monitorForEvents(const LinkHandler& handler) const;

    Descriptor socket_;
    Descriptor stop_; ///< an eventfd
    pid_t owner_;
    std::thread thread_;
};

} // namespace rized
