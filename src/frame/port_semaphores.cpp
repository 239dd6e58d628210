// A semaphore's name holds its row number, so every process must fill the rows in the same order: the HBA API's.
// That need not be the order of the boards, which is why a board finds its row through its WWPN.
//
// Nothing here allocates once the table is built: a release runs in destructors, also when memory has run out.
#include "frame/port_semaphores.h"

#include "base/clock.h"
#include "base/named_semaphore.h"
#include "base/text.h"
#include "frame/board_map.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "frame/open_adapter.h"
#include "frame/wwn_text.h"

#include <pthread.h>
#include <semaphore.h>
#include <sys/stat.h>

#include <cerrno>
#include <unordered_map>

namespace rized {
namespace {

constexpr size_t kMaxRows = 256;
constexpr auto kLongestWait = 3s;

struct HbaSemaphoreEntry {
    int number;
    HBA_NAME PortWWN;
    std::string SerialNumber;
    NamedSemaphore semaphore_handle; // none when it could not be opened, and after the close

    uintptr_t address() const { return reinterpret_cast<uintptr_t>(semaphore_handle.get()); }
    unsigned tracedHandle() const { return static_cast<unsigned>(address()); }

    // An unread serial number says nothing about which ports share a card, so such ports are all taken together.
    bool onAdapterOf(const HbaSemaphoreEntry& other) const { return SerialNumber == other.SerialNumber; }
};

std::vector<HbaSemaphoreEntry> Semaphore;
std::unordered_map<uint64_t, size_t> rowByName;

std::string nameText(HBA_NAME name)
{
    return wwnText(name, LetterCase::Upper);
}

const HbaSemaphoreEntry* rowOf(HBA_NAME port)
{
    const auto found = rowByName.find(nameKey(port));
    return found != rowByName.end() ? &Semaphore[found->second] : nullptr;
}

const HbaSemaphoreEntry* rowOf(int board)
{
    const auto wwpn = mappedWwpn(board);
    return wwpn ? rowOf(*wwpn) : nullptr;
}

void traceHeading(const char* heading)
{
    trace(Log::Locks, "\n");
    traceStamped(Log::Locks, "%s", heading);
}

RM_STATUS unknownBoard(const char* heading, HBA_NAME port)
{
    traceHeading(heading);
    trace(Log::Locks, "Unknown board %s\n", nameText(port).c_str());
    return RM_STATUS_ERROR;
}

const char* kindOf(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return "file";
    case S_IFDIR:
        return "directory";
    case S_IFLNK:
        return "symbolic link";
    case S_IFIFO:
        return "FIFO";
    case S_IFSOCK:
        return "socket";
    default:
        return "device";
    }
}

// Free at 1. Every account may leave a file in /dev/shm under the name, so only root's own semaphore is taken.
NamedSemaphore openSemaphore(int number, int adapterIndex)
{
    const std::string name = formatText("/TvnHbaSem_%03d", number);
    traceLine(Log::Locks, "semaphore name is %s", name.c_str());
    NamedSemaphore handle = openHostSemaphore(name, 1);
    if (!handle) {
        traceLine(Log::Locks, "createHbaSemaphore: ERROR creating semaphore: adapter=%d", adapterIndex);
        return handle;
    }
    traceLine(Log::Locks, "createHbaSemaphore: adapter=%d, sem_handle=%lx", adapterIndex,
              reinterpret_cast<uintptr_t>(handle.get()));
    return handle;
}

RM_STATUS acquire(const HbaSemaphoreEntry& row)
{
    const unsigned handle = row.tracedHandle();
    traceStamped(Log::Locks, "EPT: acquireHbaSemaphoreByBoardNumber: handle=%x, board=%d", handle, row.number);
    if (!row.semaphore_handle) {
        traceLine(Log::Locks, " acquire semaphore; failed clock_gettime or null semaphore handle");
        return RM_STATUS_ERROR;
    }

    traceLine(Log::Locks, " attempting to acquire semaphore: handle=%x, board=%d", handle, row.number);
    const timespec deadline = clock::systemDeadline(kLongestWait);
    while (::sem_timedwait(row.semaphore_handle.get(), &deadline) != 0) {
        if (errno == ETIMEDOUT) {
            traceLine(Log::Locks, " timeout acquiring semaphore: tid=%lx, board number = %d", ::pthread_self(),
                      row.number);
            return RM_STATUS_ERROR_BUSY;
        }
        if (errno != EINTR) {
            traceLine(Log::Locks, " error acquiring semaphore: errmp=%x, tid=%lx, board number = %d", errno,
                      ::pthread_self(), row.number);
            return RM_STATUS_ERROR;
        }
    }
    traceLine(Log::Locks, " semaphore acquired: handle=%x, board=%d, semaphore_count=0", handle, row.number);
    return RM_STATUS_OK;
}

RM_STATUS release(const HbaSemaphoreEntry& row)
{
    const unsigned handle = row.tracedHandle();
    traceStamped(Log::Locks, "EPT: releaseHbaSemaphoreByBoardNumber: handle=%x, board=%d", handle, row.number);
    if (!row.semaphore_handle) {
        traceLine(Log::Locks, " ERROR on semaphore release; null semaphore handle: handle=%x, board=%d", handle,
                  row.number);
        return RM_STATUS_ERROR;
    }
    if (::sem_post(row.semaphore_handle.get()) != 0) {
        traceLine(Log::Locks | Log::Security, " semaphore release failed: handle=%x, board=%d, tid=%lx", handle,
                  row.number, ::pthread_self());
        return RM_STATUS_ERROR;
    }
    traceLine(Log::Locks, " semaphore released: handle=%x, board=%d", handle, row.number);
    return RM_STATUS_OK;
}

// Releases, from the last down, the rows before `end` that are on the adapter of `port`.
RM_STATUS releaseAdapterRows(const HbaSemaphoreEntry& port, size_t end)
{
    RM_STATUS result = RM_STATUS_OK;
    while (end > 0) {
        const HbaSemaphoreEntry& row = Semaphore[--end];
        if (!row.onAdapterOf(port))
            continue;
        if (const RM_STATUS status = release(row); status != RM_STATUS_OK) {
            traceHeading("releaseAllAdapterSemaphores: Error: ");
            trace(
                Log::Locks,
                "Unable to release semaphore for %s.  Continuing to release semaphores for all ports on this adapter.\n",
                nameText(row.PortWWN).c_str());
            result = status;
        }
    }
    return result;
}

} // namespace

NamedSemaphore openHostSemaphore(const std::string& name, unsigned value)
{
    TakenAway told;
    told.movedAside = [&](const struct stat& facts) {
        traceStamped(Log::Always,
                     "Semaphore %s: moved aside a %s of uid %u, mode %03o, links %lu, that stood at its name",
                     name.c_str(), kindOf(facts.st_mode), facts.st_uid, facts.st_mode & 07777,
                     static_cast<unsigned long>(facts.st_nlink));
    };
    told.detached = [&](std::string_view type) {
        traceStamped(Log::Always, "Semaphore %s: detached a file system of type %.*s that was mounted at its name",
                     name.c_str(), static_cast<int>(type.size()), type.data());
    };
    return NamedSemaphore::open(name, value, told);
}

void createHbaSemaphore()
{
    traceLine(Log::Locks, "EPT: createHbaSemaphore:");
    closeHbaSemaphore();
    rowByName.clear();
    Semaphore.clear();
    Semaphore.reserve(kMaxRows);

    for (ListedPort& port : listHbaApiPorts()) {
        if (Semaphore.size() == kMaxRows || TvnGetBoardNumber(port.wwpn) == kNoBoard)
            continue;
        const auto number = static_cast<int>(Semaphore.size());
        Semaphore.push_back({number, port.wwpn, std::move(port.serialNumber), openSemaphore(number, port.index)});
        rowByName.try_emplace(nameKey(port.wwpn), number);
    }
    traceStamped(Log::Locks, "createHbaSemaphore exit: total Adapter count = %zu", Semaphore.size());
}

void closeHbaSemaphore()
{
    for (HbaSemaphoreEntry& row : Semaphore) {
        const uintptr_t address = row.address();
        if (!row.semaphore_handle.close())
            traceLine(Log::Locks, "closeHbaSemaphore: ERROR closing semaphore: idx=%d, handle=%lx", row.number,
                      address);
    }
}

void printSemaphoreTable()
{
    rm_printf("Semaphore Table:\n\nEntry\tPortWWN\t\t\tSerialNumber\tsemaphore_handle\tsemaphore_count\n");
    for (const HbaSemaphoreEntry& row : Semaphore)
        rm_printf("%d\t%s\t%s\t%08X\t\t0\n", row.number, nameText(row.PortWWN).c_str(), row.SerialNumber.c_str(),
                  row.tracedHandle());
}

RM_STATUS acquireHbaSemaphore(HBA_NAME port)
{
    const auto* row = rowOf(port);
    return row != nullptr ? acquire(*row) : unknownBoard("acquireHbaSemaphore: Error: ", port);
}

RM_STATUS acquireHbaSemaphoreLong(HBA_NAME port)
{
    const auto* row = rowOf(port);
    return row != nullptr ? acquire(*row) : unknownBoard("acquireHbaSemaphoreLong: Error: ", port);
}

RM_STATUS acquireHbaSemaphoreByBoardNumber(int board)
{
    if (const auto* row = rowOf(board))
        return acquire(*row);
    traceStamped(Log::Always, "Illegal boardNumber; board=%d", board);
    return RM_STATUS_ERROR_INVALID_HANDLE;
}

RM_STATUS acquireHbaSemaphoreByBoardNumberLong(int board)
{
    return acquireHbaSemaphoreByBoardNumber(board);
}

RM_STATUS acquireAllAdapterSemaphores(HBA_NAME port)
{
    const auto* own = rowOf(port);
    if (own == nullptr)
        return unknownBoard("acquireAllAdapterSemaphores: Error: ", port);
    traceHeading("acquireAllAdapterSemaphores: ");
    trace(Log::Locks, "Acquiring semaphores for all ports on adapter with serial number %s\n",
          own->SerialNumber.c_str());

    for (const HbaSemaphoreEntry& row : Semaphore) {
        if (!row.onAdapterOf(*own))
            continue;
        if (const RM_STATUS status = acquire(row); status != RM_STATUS_OK) {
            traceHeading("acquireAllAdapterSemaphores: Error: ");
            trace(Log::Locks,
                  "Unable to acquire semaphore for %s.  Releasing semaphores for all ports on this adapter.\n",
                  nameText(row.PortWWN).c_str());
            releaseAdapterRows(*own, static_cast<size_t>(row.number));
            return status;
        }
    }
    return RM_STATUS_OK;
}

RM_STATUS releaseHbaSemaphore(HBA_NAME port)
{
    const auto* row = rowOf(port);
    return row != nullptr && release(*row) == RM_STATUS_OK ? RM_STATUS_OK
                                                           : unknownBoard("releaseHbaSemaphore: Error: ", port);
}

RM_STATUS releaseHbaSemaphoreLong(HBA_NAME port)
{
    const auto* row = rowOf(port);
    return row != nullptr ? release(*row) : unknownBoard("releaseHbaSemaphore: Error: ", port);
}

RM_STATUS releaseHbaSemaphoreByBoardNumber(int board)
{
    if (board < 0 || board >= kMaxMappedBoards)
        return RM_STATUS_ERROR_INVALID_HANDLE;
    if (const auto* row = rowOf(board))
        return release(*row);
    traceStamped(Log::Always, "releaseSem: illegal board %d", board);
    return RM_STATUS_ERROR;
}

RM_STATUS releaseHbaSemaphoreByBoardNumberLong(int board)
{
    const auto* row = rowOf(board);
    return row != nullptr ? release(*row) : RM_STATUS_ERROR_INVALID_HANDLE;
}

RM_STATUS releaseAllAdapterSemaphores(HBA_NAME port)
{
    const auto* own = rowOf(port);
    if (own == nullptr) {
        unknownBoard("releaseAllAdapterSemaphores: Error: ", port);
        return RM_STATUS_OK;
    }
    traceHeading("releaseAllAdapterSemaphores: ");
    trace(Log::Locks, "Releasing semaphores for all ports on adapter with serial number %s\n",
          own->SerialNumber.c_str());
    return releaseAdapterRows(*own, Semaphore.size());
}

} // namespace rized
