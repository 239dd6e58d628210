// The firmware and boot-code versions of an adapter, read through its mailboxes.
#include "queries/attributes/adapter_details.h"

#include "access/boot_images.h"
#include "access/flash_commands.h"
#include "access/jxi_config/settings.h"
#include "access/readings.h"
#include "access/wakeup_params.h"
#include "base/text.h"
#include "frame/adapter_table.h"
#include "frame/board_map.h"
#include "platform/chips.h"
#include "queries/port_exchange.h"

namespace rized {
namespace {

// The reply to a revision read.
constexpr size_t kFlagsWord = 1;
constexpr uint32_t kHasOverlayRevisions = 1U << 30U;
constexpr uint32_t kHasJxi3Revisions = 1U << 26U;
constexpr size_t kRunningProgramWord = 4;
constexpr size_t kKernelWord = 7;
constexpr size_t kOperationalWord = 8;
constexpr size_t kJxi1Word = 13;
constexpr size_t kNewestOverlayWord = 18; // JXI-2, or JXI-3 in that form of the request

// The same of a JXI-4 adapter. A name follows each revision.
constexpr size_t kServiceProcessorWord = 8;
constexpr size_t kUlpWord = 13;
constexpr size_t kFirmwareNameSize = 16;

constexpr size_t kAddressSize = 6;

std::string revisionText(uint32_t word)
{
    return ShowEncodedRev(word).value_or("");
}

const char* overlayText(uint32_t runningProgram, bool jxi3Form)
{
    switch (ProgramId{runningProgram}.type()) {
    case ProgramType::Test:
        return "None (Warm Start Mode)";
    case ProgramType::Functional:
        return "Initial Firmware";
    case ProgramType::Jxi1Overlay:
        return "JXI-1 Overlay";
    case ProgramType::Jxi2Overlay:
        return "JXI-2 Overlay";
    case ProgramType::Jxi3Overlay:
        return jxi3Form ? "JXI-3 Overlay" : "Unknown";
    default:
        return "Unknown";
    }
}

/// Firmware from before the overlays has one revision word, with a letter in its third byte.
std::string plainRevisionText(uint32_t word)
{
    const int minor = byteOfWord(word, 1);
    const std::string version = formatText("%d.%d%d%c%d", byteOfWord(word, 0), minor / 16, minor % 16,
                                           byteOfWord(word, 2), byteOfWord(word, 3));
    return formatText("%08X (%s)", word, version.c_str());
}

void readRevisions(int board, AddlHbaAttributes& attributes)
{
    MailboxCommand reply;
    if (ReadRev(board, reply, /*jxi3Form=*/false) == RM_STATUS_OK) {
        if ((reply.word(kFlagsWord) & kHasOverlayRevisions) != 0) {
            attributes.firmwareKind = overlayText(reply.word(kRunningProgramWord), false);
            attributes.jxi1Firmware = revisionText(reply.word(kJxi1Word));
            attributes.jxi2Firmware = revisionText(reply.word(kNewestOverlayWord));
            attributes.kernel = revisionText(reply.word(kKernelWord));
            attributes.operationalFirmware = revisionText(reply.word(kOperationalWord));
        } else {
            attributes.firmwareKind = plainRevisionText(reply.word(kRunningProgramWord));
        }
    }
    if (ReadRev(board, reply, /*jxi3Form=*/true) == RM_STATUS_OK && (reply.word(kFlagsWord) & kHasJxi3Revisions) != 0) {
        attributes.firmwareKind = overlayText(reply.word(kRunningProgramWord), true);
        attributes.jxi3Firmware = revisionText(reply.word(kNewestOverlayWord));
    }
}

/// The address is the tail of the port's factory name.
bool readIeeeAddress(int board, PaddedAddress& address)
{
    HBA_NAME name{};
    if (ReadFlashIEEEAddress(board, name) != RM_STATUS_OK)
        return false;
    copyBytes(address, std::span{name.bytes}.last(kAddressSize));
    return true;
}

void readBootBios(int board, AddlHbaAttributes& attributes)
{
    std::vector<BootImage> images;
    const BootBiosState state = IsBootBiosEnabled(board, images);
    attributes.bootBiosState = static_cast<uint32_t>(state);

    WakeupParms wakeup;
    if (state == BootBiosState::Absent || ReadWakeupParms(board, wakeup) != RM_STATUS_OK)
        return;
    const uint32_t chosen =
        (usesExpansionRomLayout(AdapterFamily(board)) ? wakeup.EROM_prog_wd : wakeup.boot_bios_wd).word;
    if (chosen != 0 && std::ranges::any_of(images, [&](const BootImage& image) { return image.id.word == chosen; }))
        attributes.bootBiosVersion = GetVersionString(chosen);
}

std::string firmwareName(const MailboxCommand4& reply, size_t revisionWord)
{
    std::array<char, kFirmwareNameSize> name{};
    copyBytes(writableBytesOf(name), reply.bytes((revisionWord + 1) * sizeof(uint32_t), name.size()));
    reverseGroups(writableBytesOf(name));
    return std::string{fieldText(name)};
}

/// Calls `read(board)` under the port's semaphore.
template <typename Read>
RM_STATUS withLockedBoard(HBA_NAME port, const char* caller, HBA_HANDLE handle, Read read)
{
    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_INVALID_HANDLE;
    const TracedPortLock lock{port, caller, handle};
    return lock ? read(board) : RM_STATUS_ERROR_BUSY;
}

} // namespace

RM_STATUS getAddlHbaAttributes(HBA_NAME port, HBA_HANDLE handle, AddlHbaAttributes& attributes)
{
    attributes = {};
    return withLockedBoard(port, __func__, handle, [&](int board) {
        readRevisions(board, attributes);
        readIeeeAddress(board, attributes.ieeeAddress);
        attributes.tableValue = listedDeviceId(board);
        readBootBios(board, attributes);
        return RM_STATUS_OK;
    });
}

RM_STATUS getAddlHbaAttributesJXI4(HBA_NAME port, HBA_HANDLE handle, Jxi4Details details,
                                   AddlHbaAttributesJXI4& attributes)
{
    attributes = {};
    return withLockedBoard(port, __func__, handle, [&](int board) {
        if (MailboxCommand4 reply; ReadRev4(board, reply) == RM_STATUS_OK) {
            attributes.serviceProcessorVersion = revisionText(reply.word(kServiceProcessorWord));
            attributes.serviceProcessorName = firmwareName(reply, kServiceProcessorWord);
            attributes.ulpVersion = revisionText(reply.word(kUlpWord));
            attributes.ulpName = firmwareName(reply, kUlpWord);
        }
        if (details == Jxi4Details::RevisionOnly)
            return RM_STATUS_OK;

        if (!readIeeeAddress(board, attributes.ieeeAddress))
            std::fill_n(attributes.ieeeAddress.begin(), kAddressSize, UINT8_MAX);
        if (FirmwareVersionTexts versions; JXI_CFG_GetFwVersion(board, versions) == RM_STATUS_OK) {
            attributes.runningFirmware = versions.first;
            attributes.flashFirmware = versions.second;
        }
        return RM_STATUS_OK;
    });
}

RM_STATUS getBootAttributesJXI4(HBA_NAME port, HBA_HANDLE handle, BootAttributesJXI4& attributes)
{
    attributes = {};
    return withLockedBoard(port, __func__, handle, [&](int board) {
        const RM_STATUS status = SC_PerformCommonGetCntlAddlAttributes(board, attributes.versions);
        return status == RM_STATUS_OK ? SC_PerformCommonGetBootConfig(board, attributes.bootFlag) : status;
    });
}

} // namespace rized
