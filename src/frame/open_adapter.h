// Adapters of the SNIA HBA API. Every open and close of the library goes through here, under one mutex.
#pragma once

#include <rized/status.h>
#include <rized/types.h>

#include <ctime> // hbaapi.h uses struct tm without declaring it
#include <hbaapi.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rized {

uint32_t GetNumberOfHbaAdapters();

/// Owns one handle of the HBA API; false when the adapter could not be opened.
class OpenAdapter {
public:
    OpenAdapter() = default;

    /// The adapter that the board map holds for this WWPN.
    explicit OpenAdapter(HBA_NAME port);

    OpenAdapter(OpenAdapter&& other) noexcept : handle_{std::exchange(other.handle_, 0)} {}
    OpenAdapter& operator=(OpenAdapter&& other) noexcept;
    ~OpenAdapter() { close(); }

    explicit operator bool() const { return handle_ != 0; }
    HBA_HANDLE handle() const { return handle_; }

    /// RM_STATUS_OK while open, else RM_STATUS_ERROR_INVALID_HANDLE.
    RM_STATUS status() const { return handle_ != 0 ? RM_STATUS_OK : RM_STATUS_ERROR_INVALID_HANDLE; }

    /// Closes the adapter before the end of the scope.
    void close() noexcept;

private:
    friend OpenAdapter OpenLocalAdapter(int index);

    HBA_HANDLE handle_ = 0;
};

/// The adapter with this HBA API index.
OpenAdapter OpenLocalAdapter(int index);

enum class FindBy {
    PortName, ///< in the board map; the same as OpenAdapter{name}
    NodeName, ///< by reading each mapped adapter's attributes under its semaphore
};

OpenAdapter findHbaByWwn(HBA_NAME name, FindBy mode);

/// The adapter of a port or, for a NIC or iSCSI function, that of its converged adapter's first FCoE function.
OpenAdapter TvnHbaNameToHbaApiBrdNum(HBA_NAME name);

/// Runs an HBA API read; when it answers "stale data", refreshes the adapter and runs it once more.
/// Returns the status of the last run.
template <typename Read>
HBA_STATUS retryIfStale(const OpenAdapter& adapter, Read&& read)
{
    const HBA_STATUS status = read();
    if (status != HBA_STATUS_ERROR_STALE_DATA)
        return status;
    HBA_RefreshInformation(adapter.handle());
    return read();
}

// These zero the record and read it with retryIfStale. Data that is stale again still counts as read (HBA_STATUS_OK).

HBA_STATUS readAdapterAttributes(const OpenAdapter& adapter, HBA_ADAPTERATTRIBUTES& attributes);
HBA_STATUS readPortAttributes(const OpenAdapter& adapter, HBA_PORTATTRIBUTES& attributes);
HBA_STATUS readDiscoveredPortAttributes(const OpenAdapter& adapter, uint32_t index, HBA_PORTATTRIBUTES& attributes);

struct ListedPort {
    int index;
    HBA_NAME wwpn;
    std::string serialNumber; ///< of its adapter; empty when that could not be read
};

/// Reads every adapter of the HBA API once, in its order, leaving out those whose port cannot be read.
std::vector<ListedPort> listHbaApiPorts();

} // namespace rized
