// The traces of a UFI file's records.
#include "firmware/image/ufi.h"

#include "frame/log.h"

#include <string>

namespace rized {
namespace {

void traceText(const char* label, std::string_view text)
{
    trace(Log::Firmware, "%-19s: %.*s\n", label, static_cast<int>(text.size()), text.data());
}

void traceHex(const std::string& label, uint32_t value)
{
    trace(Log::Firmware, "%-19s: 0x%x\n", label.c_str(), value);
}

void traceDecimal(const char* label, uint32_t value)
{
    trace(Log::Firmware, "%-19s: %d\n", label, value);
}

void traceIds(const UfiPciIds& ids, const std::string& suffix)
{
    traceHex("vendorId" + suffix, ids.vendorId);
    traceHex("deviceId" + suffix, ids.deviceId);
    traceHex("subVendorId" + suffix, ids.subVendorId);
    traceHex("subDeviceId" + suffix, ids.subDeviceId);
}

} // namespace

void WriteUFIHeaderDebug(const ufi_header& header)
{
    trace(Log::Firmware, "\nUFI File Header\n");
    traceText("signature", header.signature);
    traceHex("checksum", header.checksum);
    traceHex("antidote", header.antidote);
    traceIds(header.ids, "");
    traceHex("fileLength", header.fileLength);
    traceDecimal("chunkNumber", header.chunkNumber);
    traceDecimal("chunkSize", header.chunkSize);
    traceDecimal("numImages", header.numImages);
    traceText("buidVersionString", header.buildVersionString);
}

void WriteUFIHeaderDebugWQ3(const ufi_header_wq3& header)
{
    trace(Log::Firmware, "\nUFI File Header (WQ3/Osvanda)\n");
    traceText("signature", header.signature);
    traceText("UFI version", header.ufiVersion);
    traceHex("fileLength", header.fileLength);
    traceHex("checksum", header.checksum);
    traceHex("antidote", header.antidote);
    traceHex("numImages", header.numImages);
    traceText("buidVersionString", header.buildVersionString);
}

void WriteUFIFlashDirDebug(const ufi_flash_dir& directory)
{
    trace(Log::Firmware, "\nUFI Flash Directory Header\n");
    for (const std::string_view half : directory.signature)
        traceText("signature", half);
    traceHex("formatRevNumber", directory.formatRevNumber);
    traceHex("checksum", directory.checksum);
    traceHex("antidote", directory.antidote);
    traceHex("buildNumber", directory.buildNumber);
    int number = 0;
    for (const UfiPciIds& ids : directory.ids)
        traceIds(ids, std::to_string(++number));
    trace(Log::Firmware, "\n");
}

} // namespace rized
