// Sending a file of the local repository to another host: an announcement, then numbered fragments.
#include "base/descriptor.h"
#include "base/file_door.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "frame/door_refusal.h"
#include "frame/guarded.h"
#include "frame/repository.h"
#include "remote/addresses/ip_address.h"
#include "remote/requests/request.h"

#include <rized/remote.h>

#include <fcntl.h>

namespace rized {
namespace {

constexpr uint32_t kInBandFrameSize = 4096;
constexpr ct::Field kFragmentNumber{114, 2};
constexpr size_t kDataOffset = 136; // the announcement has its descriptor here
constexpr uint32_t kTimeoutSeconds = 5;

Descriptor OpenLocalFile(std::string_view fileName, const std::string& path)
{
    // Until the library is started there is no repository, and the name alone could be any file of the host. The
    // management groups may write the repository, so a link at the name is not followed, not even root's, nor one on
    // the way that anyone else made, nor a pipe waited on, nor a file with a second name sent. Where hard links are
    // unprotected, a name there may have outlived the first of any file of the host, so only a file that every
    // account may read goes, or one that the library wrote there, as the repository's copies.
    const bool leavesRepository = clientRepository.empty() || std::ranges::count(splitFields(fileName, '/'), "..") != 0;
    DoorFile door = leavesRepository ? DoorFile{} : openThroughDoor(Purpose::SendOrWrittenHere, path);
    traceRefusal(path, door);
    Descriptor file = std::move(door.file);
    if (file) {
        trace(Log::RemoteFiles, "\nFile Open OK:   file=%s", path.c_str());
    } else {
        rm_printf("\nFile Open Error:   file=%s", path.c_str());
        trace(Log::Always, "\nFile Open Error:   file=%s", path.c_str());
    }
    return file;
}

void closeLocalFile(Descriptor& file, const std::string& path)
{
    if (file.close())
        trace(Log::RemoteFiles, "\nFile Close OK:  file=%s", path.c_str());
    else
        trace(Log::Always, "\nFile Close Error:  file=%s", path.c_str());
}

RM_STATUS sendFrame(RemoteRequest& request, const char* name, size_t dataSize)
{
    const RM_STATUS status = request.send({.name = name, .gap = " "}, kTimeoutSeconds, kDataOffset + dataSize);
    return status == RM_STATUS_OK && request.answer().isReject() ? RM_STATUS_ERROR : status;
}

void traceFragment(uint16_t number, size_t count, size_t total, bool isLast)
{
    if (isLast) {
        trace(Log::Error, "\nRRM_SendSoftwareResource: File Read Complete: rdFileSize=0x%08zx=%08zu.", total, total);
    } else {
        trace(Log::Error, "\nRRM_SendSoftwareResource: rdFileSize=0x%08zx =%08zu. rdSize=0x%08zx=%08zu", total, total,
              count, count);
    }
    trace(Log::Error, "\nRRM_SendSoftwareResource: fragNum:%d. cSize=0x%08zx=%08zu. rdSize=0x%08zx=%08zu", number,
          kDataOffset + count, kDataOffset + count, count, count);
    if (isLast)
        trace(Log::Error, "\nRRM_SendSoftwareResource: CCW_LAST_FRAG !!!!!");
}

// The last fragment is the first that is not full, so it can be empty.
RM_STATUS sendFragments(RemoteRequest& request, const Descriptor& file)
{
    const ct::Frame frame = request.frame();
    const ByteSpan chunk = frame.bytes().subspan(kDataOffset);
    size_t total = 0;
    for (uint16_t number = 1;; ++number) {
        request.restart();
        const std::optional<size_t> count = file.read(chunk);
        const bool isLast = count && *count < chunk.size();
        trace(Log::RemoteFiles, "\n\nFile Rd: reqSize=%04zx, actSize=%04zx, EofStat=%02x, ErrStat=%02x", chunk.size(),
              count.value_or(0), isLast ? 1U : 0U, count ? 0U : 1U);
        if (!count) {
            trace(Log::Always, "\nRRM_SendSoftwareResource: File Read Error!");
            return RM_STATUS_ERROR_READING_RESOURCE;
        }

        total += *count;
        traceFragment(number, *count, total, isLast);
        frame.set(kControlWord, isLast ? CCW_DATA_FRAG | CCW_LAST_FRAG : CCW_DATA_FRAG);
        frame.set(kFragmentNumber, number);
        const RM_STATUS status = sendFrame(request, "RRM_SendSoftwareResource(2)", *count);
        if (status != RM_STATUS_OK || isLast)
            return status;
    }
}

RM_STATUS sendFile(const ct::Target& target, std::string_view resourceName, std::string_view fileName)
{
    trace(Log::Entry, "\n\nRRM_SendSoftwareResource:");
    const std::string path = std::string{clientRepository}.append(fileName);
    Descriptor file = OpenLocalFile(fileName, path);
    if (!file)
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    const ScopeExit closeFile{[&] { closeLocalFile(file, path); }};

    const uint32_t frameSize = isOutOfBandHandle(target.host) ? ct::kOutOfBandResponseSize : kInBandFrameSize;
    if (kDataOffset + descriptorSize(resourceName) > frameSize)
        return RM_STATUS_ERROR_ARG;

    RemoteRequest request{target, RM_CT_CLASS_MANAGEMENT, ct::Command::SendSoftwareResource, frameSize, frameSize};
    writeDescriptor(request.frame(), kDataOffset, resourceName);
    const RM_STATUS status = sendFrame(request, "RRM_SendSoftwareResource(1)", descriptorSize(resourceName));
    return status == RM_STATUS_OK ? sendFragments(request, file) : status;
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS RRM_SendSoftwareResource(HBA_NAME host, HBA_NAME targetPort, const char* resourceName, const char* fileName,
                                   uint32_t /*unused*/)
{
    if (anyNull({resourceName, fileName}))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] { return sendFile({host, targetPort}, resourceName, fileName); });
}
