// Queries to the fabric's name server, through the HBA API's common-transport pass-through.
#include "base/bytes.h"
#include "base/text.h"
#include "frame/board_map.h"
#include "frame/guarded.h"
#include "frame/log.h"
#include "frame/open_adapter.h"
#include "frame/port_lock.h"
#include "frame/wwn_checks.h"
#include "platform/device_ids.h"
#include "remote/ct/exchange.h"

#include <rized/remote.h>

#include <algorithm>

namespace rized::ct {
namespace {

constexpr uint32_t kGetSymbolicNodeName = 0x139;
constexpr uint32_t kSymbolicNameResponseSize = 273;
constexpr uint32_t kSizeOfUndumpedResponse = 384; // only the preamble of a response with this maximum size is logged

struct Query {
    ByteView request;
    ByteSpan response;
};

void traceFrame(ByteView wire, std::string_view title)
{
    const size_t size = isTraced(Log::FrameWhole) ? wire.size() : std::min(wire.size(), kFrameStartBytes);
    traceBytes(Log::FrameStart | Log::FrameWhole, wire.first(size), title);
}

// The port must not be in the middle of something, but is not held while the fabric takes its time.
bool isPortFree(int board)
{
    traceLine(Log::Locks, "IssueCtPassthruV2Low: (2) calling acquireHbaSemaphoreByBoardNumber..");
    const PortLock lock = PortLock::byBoard(board);
    if (lock)
        traceLine(Log::Locks, "IssueCtPassthruV2Low: (3) calling releaseHbaSemaphoreByBoardNumber..");
    else
        traceLine(Log::Locks, "IssueCtPassthruV2Low: ERROR: could not acquire semaphore: board=%d", board);
    return static_cast<bool>(lock);
}

RM_STATUS passThrough(const Query& query, int index, int board)
{
    traceLine(Log::Entry, "IssueCtPassthruV2Low:");
    const OpenAdapter adapter = OpenLocalAdapter(index);
    if (!adapter)
        return RM_STATUS_ERROR_LINK_UNAVAILABLE;
    if (!isPortFree(board))
        return RM_STATUS_ERROR_BUSY;

    Bytes wire = wireCopy(query.request, kPreambleSize);
    traceFrame(wire, "IssueCtPassthruV2Low: CT Request");
    traceLine(Log::Remote, "IssueCtPassthruV2Low: calling HBA_SendCTPassThru..");
    const HBA_STATUS status = HBA_SendCTPassThru(adapter.handle(), wire.data(), static_cast<uint32_t>(wire.size()),
                                                 query.response.data(), static_cast<uint32_t>(query.response.size()));
    traceLine(Log::Remote, "IssueCtPassthruV2Low: HBA_SendCTPassThru: status=%08x", status);
    if (status != HBA_STATUS_OK)
        return status;

    const bool preambleOnly = Frame{query.response, ByteOrder::Big}.get(kMaximumSize) == kSizeOfUndumpedResponse;
    traceFrame(query.response.first(std::min(preambleOnly ? kPreambleSize : SIZE_MAX, query.response.size())),
               "IssueCtPassthruV2Low: CT Response");
    swapWords(query.response, kPreambleSize);
    return RM_STATUS_OK;
}

template <typename Read>
bool readUnderLock(const OpenAdapter& adapter, int board, const Read& read)
{
    traceLine(Log::Locks, "IssueCtPassthruV2: calling acquireHbaSemaphoreByBoardNumber..");
    const PortLock lock = PortLock::byBoard(board);
    if (!lock) {
        traceLine(Log::Locks, "IssueCtPassthruV2: calling acquireHbaSemaphoreByBoardNumber failed..");
        return false;
    }
    const HBA_STATUS status = retryIfStale(adapter, read);
    traceLine(Log::Locks, "IssueCtPassthruV2: calling releaseHbaSemaphoreByBoardNumber..");
    return status == HBA_STATUS_OK;
}

bool isOnlineOnFabric(const OpenAdapter& adapter, int board, uint32_t port)
{
    HBA_PORTATTRIBUTES attributes{};
    return readUnderLock(adapter, board,
                         [&] { return HBA_GetAdapterPortAttributes(adapter.handle(), port, &attributes); }) &&
           attributes.PortState == HBA_PORTSTATE_ONLINE && attributes.PortType == HBA_PORTTYPE_NPORT;
}

bool isAcceptedThrough(const Query& query, int index, int board)
{
    const OpenAdapter adapter = OpenLocalAdapter(index);
    HBA_ADAPTERATTRIBUTES attributes{};
    if (!adapter ||
        !readUnderLock(adapter, board, [&] { return HBA_GetAdapterAttributes(adapter.handle(), &attributes); }))
        return false;

    for (uint32_t port = 0; port < attributes.NumberOfPorts; ++port) {
        if (isOnlineOnFabric(adapter, board, port) && passThrough(query, index, board) == RM_STATUS_OK &&
            Frame{query.response}.get(kCode) == kAccept)
            return true;
    }
    return false;
}

RM_STATUS askFabric(const Query& query)
{
    traceLine(Log::Entry, "IssueCtPassthruV2:");
    const auto adapters = static_cast<int>(GetNumberOfHbaAdapters());
    for (int index = 0; index < adapters; ++index) {
        const int board = TvnHbaApiBrdNumToBrdNum(index);
        if (board != kNoBoard && isAcceptedThrough(query, index, board))
            return RM_STATUS_OK;
    }
    return RM_STATUS_ERROR_LINK_UNAVAILABLE;
}

RM_STATUS readSymbolicNodeName(HBA_NAME node, std::string& name)
{
    traceLine(Log::Entry, "GetSymbolicNodeName:");
    const Exchange exchange{RM_CT_CLASS_NAME_SERVER, kPreambleSize + sizeof node, kSymbolicNameResponseSize};
    exchange.request().set(kCode, kGetSymbolicNodeName);
    exchange.request().payload().bytesAt(kPreambleSize, node.bytes);
    if (const RM_STATUS status = askFabric({exchange.request().bytes(), exchange.responseRoom()});
        status != RM_STATUS_OK)
        return status;

    ByteReader answer{exchange.responseRoom().subspan(kPreambleSize), ByteOrder::Big};
    const uint8_t length = answer.u8();
    name = answer.text(length);
    return length == 0 ? RM_STATUS_ERROR : RM_STATUS_OK;
}

bool carriesMakersOui(HBA_NAME node)
{
    const ByteReader name{node.bytes, ByteOrder::Big};
    const unsigned format = nameFormat(node);
    if (format == kIeeeFormat || format == kIeeeExtendedFormat)
        return std::ranges::any_of(kMakerOuis,
                                   [&](ByteView oui) { return std::ranges::equal(oui, name.bytesAt(2, 3)); });

    // The registered format has its OUI in bits 27-4 of the first word; the lower 20 bits of it are compared.
    constexpr WordField kComparedOuiBits{4, 20};
    return format == kRegisteredFormat && kComparedOuiBits.of(name.u32At(0)) == (kMakerOui & kComparedOuiBits.mask());
}

Query queryOf(const void* request, uint32_t requestLength, void* response, uint32_t responseSize)
{
    return {{static_cast<const uint8_t*>(request), requestLength}, {static_cast<uint8_t*>(response), responseSize}};
}

} // namespace
} // namespace rized::ct

using namespace rized;

RM_STATUS IssueCtPassthruV2(HBA_NAME /*unused*/, const void* request, uint32_t requestLength, void* response,
                            uint32_t responseSize)
{
    if (missingBuffer(request, requestLength) || missingBuffer(response, responseSize))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] { return ct::askFabric(ct::queryOf(request, requestLength, response, responseSize)); });
}

RM_STATUS IssueCtPassthruV2Low(HBA_NAME /*unused*/, const void* request, uint32_t requestLength, void* response,
                               uint32_t responseSize, uint32_t adapterIndex, uint32_t board)
{
    if (missingBuffer(request, requestLength) || missingBuffer(response, responseSize))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        return ct::passThrough(ct::queryOf(request, requestLength, response, responseSize),
                               static_cast<int>(adapterIndex), static_cast<int>(board));
    });
}

RM_STATUS GetSymbolicNodeName(HBA_NAME /*unused*/, HBA_NAME node, char name[RM_SYMBOLIC_NAME_SIZE])
{
    if (name == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        std::string text;
        const RM_STATUS status = ct::readSymbolicNodeName(node, text);
        if (status == RM_STATUS_OK)
            copyText({name, RM_SYMBOLIC_NAME_SIZE}, text);
        return status;
    });
}

RM_STATUS IsTavrinNodeName(HBA_NAME /*unused*/, HBA_NAME node)
{
    const bool isMakers = guardedOr(false, [&] {
        std::string name;
        return ct::carriesMakersOui(node) || (ct::readSymbolicNodeName(node, name) == RM_STATUS_OK &&
                                              contains(withCase(name, LetterCase::Upper), "TAVRIN"));
    });
    return isMakers ? RM_STATUS_OK : RM_STATUS_ERROR_NOT_TAVRIN_PORT;
}
