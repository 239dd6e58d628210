// JXI_CONFIG requests for the flash file system.
#include "core/boards.h"
#include "core/encoding.h"
#include "model/adapter_memory.h"
#include "model/object_store.h"
#include "nqd/jxi_config.h"

namespace sim {
namespace {

constexpr size_t kNameWord = 2;
constexpr size_t kNameWords = 26;
constexpr size_t kDescriptorCountWord = 28;
constexpr uint32_t kEndOfFile = 1U << 31;

constexpr size_t kEntrySize = 160;
constexpr size_t kEntryNameSize = 24;
constexpr uint32_t kDirectoryEntry = 1U << 29;

constexpr ConfigAnswer kNoSuchObject{JXI_STATUS_FAILED, JXI_ADDITIONAL_NO_SUCH_OBJECT};

std::string nameOf(const ConfigRequest& request)
{
    return request.text(kNameWord, kNameWords);
}

// Whether the request describes one host buffer that is really there and holds `size` bytes.
bool hasBufferFor(const ConfigRequest& request, size_t size)
{
    const size_t described = bitsOf(request.data[kDescriptorCountWord + 1], 23, 0);
    return request.requestLength == 128 && request.data[kDescriptorCountWord] == 1 && size <= described &&
           described <= request.hostBuffer.size();
}

size_t setting(const ConfigRequest& request, const char* name)
{
    return numberOf(board(request.board).at("objectStore").at(name));
}

Bytes encode(const DirectoryEntry& entry)
{
    Bytes bytes = hostImageOf(Words{entry.isDirectory ? kDirectoryEntry : 0, static_cast<uint32_t>(entry.size)});
    const std::string name = entry.name.substr(0, kEntryNameSize);
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.resize(kEntrySize);
    return bytes;
}

} // namespace

ConfigAnswer readObjectPiece(const ConfigRequest& request)
{
    const std::string name = nameOf(request);
    const auto size = objectSize(request.board, name);
    if (!size)
        return kNoSuchObject;

    const size_t wanted = bitsOf(request.data[0], 23, 0);
    const size_t offset = request.data[1];
    if (wanted == 0) {
        request.data[0] = static_cast<uint32_t>(*size);
        return {.length = 8};
    }
    if (!hasBufferFor(request, wanted))
        return kIllegalField;

    const Bytes piece = readObject(request.board, name, offset, std::min(wanted, setting(request, "largestTransfer")));
    putBytes(request.hostBuffer, 0, piece);
    request.data[0] = static_cast<uint32_t>(piece.size());
    request.data[1] = offset + piece.size() >= *size ? kEndOfFile : 0;
    return {.length = 8};
}

// An object is written from its start, each piece behind the one before.
ConfigAnswer writeObjectPiece(const ConfigRequest& request)
{
    const std::string name = nameOf(request);
    const size_t offered = bitsOf(request.data[0], 23, 0);
    const size_t offset = request.data[1];
    if (!name.starts_with('/') || !hasBufferFor(request, offered) ||
        (offset != 0 && offset != objectSize(request.board, name)))
        return kIllegalField;

    const auto piece = request.hostBuffer.first(std::min(offered, setting(request, "largestTransfer")));
    if (offset == 0)
        setObject(request.board, name, piece);
    else
        appendToObject(request.board, name, piece);

    const bool complete = (request.data[0] & kEndOfFile) != 0 && piece.size() == offered;
    request.data[0] = static_cast<uint32_t>(piece.size());
    request.data[1] = complete ? static_cast<uint32_t>(setting(request, "changeStatus")) : 0;
    return {.length = 8};
}

ConfigAnswer readObjectList(const ConfigRequest& request)
{
    const auto entries = listDirectory(request.board, nameOf(request));
    if (!entries)
        return kNoSuchObject;

    const size_t first = bitsOf(request.data[0], 31, 16);
    const size_t wanted = bitsOf(request.data[0], 15, 0);
    if (wanted == 0) {
        request.data[0] = static_cast<uint32_t>(entries->size());
        return {.length = 4};
    }
    if (!hasBufferFor(request, wanted * kEntrySize))
        return kIllegalField;

    uint32_t delivered = 0;
    for (; delivered < wanted && first + delivered < entries->size(); ++delivered)
        putBytes(request.hostBuffer, delivered * kEntrySize, encode(entries->at(first + delivered)));
    request.data[0] = delivered;
    return {.length = 4};
}

ConfigAnswer deleteObject(const ConfigRequest& request)
{
    if (nameOf(request) == kFirmwareDumpObject) { // the firmware keeps its place, so it only becomes empty
        setObject(request.board, kFirmwareDumpObject, {});
        return {};
    }
    return removeObject(request.board, nameOf(request)) ? ConfigAnswer{} : kNoSuchObject;
}

} // namespace sim
