// Allocating the request and the response buffer of a command.
#include "remote/ct/exchange.h"

#include "frame/guarded.h"
#include "frame/log.h"
#include "platform/device_ids.h"

#include <rized/remote.h>
#include <rized/status.h>

#include <algorithm>
#include <cstdlib>

namespace rized::ct {
namespace {

struct BufferKind {
    int id;
    const char* name;
};

constexpr BufferKind kRequestBuffer{1, "CT_Req"};
constexpr BufferKind kResponseBuffer{2, "CT_Rsp"};

void* allocate(BufferKind kind, uint32_t size)
{
    void* buffer = std::calloc(std::max(roundUpToWords(size), kWordSize), 1);
    traceLine(Log::RemoteMemory, "Trace Malloc: %2d, %8s, %08lx, %06x", kind.id, kind.name,
              reinterpret_cast<uintptr_t>(buffer), size);
    if (buffer == nullptr)
        trace(Log::Always, "\nMalloc Error: ID=%d", kind.id);
    return buffer;
}

void release(BufferKind kind, void* buffer)
{
    if (buffer == nullptr)
        return;
    traceLine(Log::RemoteMemory, "Trace Free:   %2d, %8s, %08lx", kind.id, kind.name,
              reinterpret_cast<uintptr_t>(buffer));
    std::free(buffer);
}

} // namespace

Exchange::Exchange(uint8_t commandClass, uint32_t requestSize, uint32_t responseSize) : class_{commandClass}
{
    void* request = nullptr;
    void* response = nullptr;
    if (CT_Prep(&request, &response, requestSize, responseSize, commandClass) != RM_STATUS_OK)
        throw std::bad_alloc{};
    request_ = {static_cast<uint8_t*>(request), requestSize};
    response_ = {static_cast<uint8_t*>(response), responseSize};
}

Exchange::~Exchange()
{
    CT_Cleanup(request_.data(), response_.data());
}

void Exchange::begin(Command command)
{
    std::fill(request_.begin(), request_.end(), uint8_t{0});
    const Frame frame = request();
    frame.writePreamble(class_);
    frame.set(kCode, static_cast<uint32_t>(command));
    frame.set({frame.isGs4() ? kSecureHeaderSize : kHeaderSize}, kMakerOui);
}

} // namespace rized::ct

using namespace rized;

RM_STATUS CT_Prep(void** request, void** response, uint32_t requestSize, uint32_t responseSize, uint8_t commandClass)
{
    if (anyNull({request, response}))
        return RM_STATUS_ERROR_ARG;
    void* newRequest = ct::allocate(ct::kRequestBuffer, requestSize);
    void* newResponse = newRequest == nullptr ? nullptr : ct::allocate(ct::kResponseBuffer, responseSize);
    if (newResponse == nullptr) {
        std::free(newRequest);
        return RM_STATUS_ERROR_BUFFER_ALLOCATION;
    }
    ct::Frame{{static_cast<uint8_t*>(newRequest), ct::roundUpToWords(requestSize)}}.writePreamble(commandClass);
    *request = newRequest;
    *response = newResponse;
    return RM_STATUS_OK;
}

RM_STATUS CT_Cleanup(void* request, void* response)
{
    ct::release(ct::kRequestBuffer, request);
    ct::release(ct::kResponseBuffer, response);
    return RM_STATUS_OK;
}
