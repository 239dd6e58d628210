// The maintenance command that prints raw adapter data on standard output.
#include "access/maintenance_dump.h"

#include "access/block_layout.h"
#include "access/boot/boot_regions.h"
#include "access/regions.h"
#include "access/transceiver.h"
#include "frame/hex_dump.h"
#include "frame/log.h"
#include "platform/nqd.h"

#include <rized/adapter_dump.h>
#include <rized/status.h>

namespace rized {
namespace {

constexpr uint32_t kMaxWords = 256;
constexpr const char* kHeading = "\n\nDump:";

RM_STATUS readRegion(uint32_t board, uint32_t region, uint32_t words, Bytes& content)
{
    content.resize(words * sizeof(uint32_t));
    uint32_t bytes = 0;
    const RM_STATUS status = BFS_ReadConfigRegion(board, region, content, bytes);
    content.resize(bytes);
    return status;
}

void printContent(ByteView content)
{
    DumpWords(content);
    DumpBytesAscii(content);
}

RM_STATUS dumpMemory(uint32_t board, uint32_t address, uint32_t words)
{
    MailboxCommand request = memoryDumpRequest(address, words);
    const uint32_t result = BFS_IssueMboxWithRetry(board, request);
    if (result != NQD_OK)
        return isUninitialized(result, request) ? RM_STATUS_ERROR_REGION_NOT_INITIALIZED : RM_STATUS_ERROR;

    rm_printf("%s", kHeading);
    DumpWords(request.words(block::kDataWord, std::min<size_t>(request.word(block::kCountWord), block::kDataWords)));
    return RM_STATUS_OK;
}

RM_STATUS dumpRegion(uint32_t board, uint32_t region, uint32_t words)
{
    Bytes content;
    if (readRegion(board, region, words, content) != RM_STATUS_OK)
        return RM_STATUS_ERROR;

    const bool holdsNames = region == kRegionNvParams || region == kRegionIeeeJxi4;
    rm_printf("%s%s", kHeading, holdsNames ? "\n\nDUMP Type 2:" : "");
    printContent(content);

    if (Region0 nvParams{}; holdsNames && BFS_ReadNvParms(board, nvParams) == RM_STATUS_OK) {
        rm_printf("\n\nREAD_NV_PARMS:");
        DumpWords(nvParams);
        DumpBytes(nvParams);
    }
    return RM_STATUS_OK;
}

void printDecoded(const LmsdInfo& info)
{
    if (info.A0Valid != 0) {
        rm_printf("\n Identifier:    %xh", info.Identifier);
        rm_printf("\n ExtIdentifier: %xh", info.ExtIdentifier);
        rm_printf("\n Connector:     %xh", info.Connector);
        rm_printf("\n Wavelength:    %d nm", info.Wavelength);
    }
    if (info.DiagnosticsValid != 0) {
        rm_printf("\n Temperature:   %6.2f C", info.Temperature);
        rm_printf("\n Vcc:           %6.2f V", info.Vcc);
        rm_printf("\n TxBiasCurrent: %6.2f mA", info.TxBiasCurrent);
        rm_printf("\n TxPower:       %6.2f mW", info.TxPower);
        rm_printf("\n RxPower:       %6.2f mW", info.RxPower);
    }
    if (info.VendorValid != 0) {
        rm_printf("\n VendorName:    %s", info.VendorName);
        rm_printf("\n VendorOui:     %02x-%02x-%02x", info.VendorOui[0], info.VendorOui[1], info.VendorOui[2]);
        rm_printf("\n VendorPN:      %s", info.VendorPN);
        rm_printf("\n VendorRev:     %s", info.VendorRev);
        rm_printf("\n VendorSN:      %s", info.VendorSN);
        rm_printf("\n DateCode:      %s", info.DateCode);
    }
}

RM_STATUS dumpTransceiver(uint32_t board)
{
    std::array<uint8_t, RM_SFF_PAGE_SIZE> pageA0{};
    std::array<uint8_t, RM_SFF_PAGE_SIZE> pageA2{};
    LmsdInfo info{};
    if (BFS_ReadLmsd(board, pageA0, pageA2, info) != RM_STATUS_OK)
        return RM_STATUS_ERROR;

    rm_printf("%s", kHeading);
    if (info.A0Valid != 0)
        DumpBytesAscii(pageA0);
    if (info.DiagnosticsValid != 0)
        DumpBytesAscii(pageA2);
    printDecoded(info);
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS CRM_SecretCommand(uint32_t board, uint32_t command, uint32_t dumpType, uint32_t where, uint32_t words)
{
    switch (command) {
    case RM_SECRET_DUMP_ITEM:
        return BFS_SecretCommandDump(board, dumpType, where, words);
    case RM_SECRET_DUMP_REGIONS:
        return BFS_SecretCommandDumpCfg(board);
    default:
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    }
}

RM_STATUS BFS_SecretCommandDump(uint32_t board, uint32_t dumpType, uint32_t where, uint32_t words)
{
    switch (dumpType) {
    case RM_SECRET_DUMP_MEMORY:
        return dumpMemory(board, where, std::min(words, kMaxWords));
    case RM_SECRET_DUMP_REGION:
        return dumpRegion(board, where, std::min(words, kMaxWords));
    case RM_SECRET_DUMP_TRANSCEIVER:
        return dumpTransceiver(board);
    default:
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    }
}

RM_STATUS BFS_SecretCommandDumpCfg(uint32_t board)
{
    RM_STATUS status = RM_STATUS_OK;
    for (uint32_t region = 0; region <= kLastConfigRegion; ++region) {
        Bytes content;
        status = readRegion(board, region, kMaxWords, content);
        rm_printf("\n\nRegion %d", region);
        if (status == RM_STATUS_OK)
            printContent(content);
    }
    return status;
}

} // namespace rized
