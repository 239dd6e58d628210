// The sections that say what was dumped: software revisions, and the adapter's identity and versions.
#include "access/identity.h"
#include "access/transceiver.h"
#include "base/text.h"
#include "diag/dump/report.h"
#include "diag/dump/section.h"
#include "frame/open_adapter.h"
#include "frame/operating_system.h"
#include "frame/version.h"
#include "platform/nqd.h"
#include "queries/driver/driver_type.h"

#include <rized/attributes.h>
#include <rized/model.h>

namespace rized {
namespace {

// Turns what is known of the dumped function into titled sections of the report.
// Dump_RevisionInfo() and then Dump_HbaInfo() branch on port.kind, which decides where a value
// comes from: the HBA API data already gathered in port.adapter and port.details, a query to the
// adapter by board or handle, or a CNA attribute read by id. port.adapter is not filled for a
// NicOrIscsi function, so that kind relies on CNA attributes. Sections are built line by line and
// written to the shared DumpSet as they are finished, so the order of calls is the order of the
// report.
constexpr std::string_view kRevision = "Revision Information";
constexpr std::string_view kHba = "HBA Information";
constexpr std::string_view kCna = "CNA Information";
constexpr std::string_view kUnknown = "unknown";
// In this state bootSection() and Dump_FFSBootBiosVersion() show kUnknown for a version, whatever
// text came with it.
constexpr uint32_t kNoBootCode = 2; // a boot state
constexpr size_t kMacSize = 6;

// Linux has no case of its own: the default asks usesConfFile() and usesModuleOptions(), and a
// type that neither claims becomes "Unknown". The views refer to string literals, so they stay
// valid after the return.
std::string_view driverTypeName(uint32_t type)
{
    switch (type) {
    case RM_DRIVER_WINDOWS_PORT:
        return "Windows FC Port";
    case RM_DRIVER_WINDOWS_SCSIPORT:
        return "Windows SCSIport Miniport";
    case RM_DRIVER_WINDOWS_INBOX_FC:
        return "Windows Storport Miniport";
    case RM_DRIVER_WINDOWS_OUTBOX_FCOE:
        return "Windows CNA";
    case RM_DRIVER_WINDOWS_INBOX_FCOE:
        return "Windows FCoE Storport Miniport";
    case RM_DRIVER_WINDOWS_OUTBOX_FC:
        return "Windows FC Storport Miniport";
    case RM_DRIVER_SOLARIS_TVFC:
        return "Solaris tvfc";
    case RM_DRIVER_SOLARIS_TVRNS:
    case RM_DRIVER_SOLARIS_TVNFC:
        return "Solaris Leadville";
    default:
        return usesConfFile(type) || usesModuleOptions(type) ? "Linux tvfc" : "Unknown";
    }
}

// The state is shown as a signed number, so 0xFFFFFFFF prints as -1. State 2 prints "2" with the
// version "unknown"; any other state prints the version as given. The section is returned
// unwritten because one caller writes it with a SectionId and the other without.
Section bootSection(std::string_view title, uint32_t state, std::string_view version)
{
    return Section{{title, "Boot Bios Version"}}
        .line("Boot Bios State", std::to_string(static_cast<int32_t>(state)))
        .line("Boot Bios Version", state == kNoBootCode ? kUnknown : version);
}

// ---- What the HBA API and the mailboxes tell ----

void Dump_DriverVersion(const DumpedPort& port, DumpSet& files)
{
    // Starts at 0 so that driverTypeName() has a defined value to look up even if GetDriverType()
    // sets none; its status is not examined and the section is written either way.
    uint32_t type = 0;
    GetDriverType(port.name, type);
    Section{{kRevision, "Driver Version"}}
        .line("Driver Type", driverTypeName(type))
        .line("Driver Name", fieldText(port.adapter.DriverName))
        .line("Driver Version", fieldText(port.adapter.DriverVersion))
        .write(files, SectionId::Revision);
}

void Dump_Model(const DumpedPort& port, DumpSet& files)
{
    Section{{kHba, "Adapter Model"}}
        .line("Model", fieldText(port.adapter.Model))
        .line("Description", fieldText(port.adapter.ModelDescription))
        .write(files, SectionId::Adapter);
}

void Dump_WWN(const DumpedPort& port, DumpSet& files)
{
    Section{{kHba, "Adapter WWN"}}
        .line("Port WWN", toHex(port.port.PortWWN.wwn, LetterCase::Lower, ":"))
        .line("Node WWN", toHex(port.port.NodeWWN.wwn, LetterCase::Lower, ":"))
        .write(files, SectionId::Adapter);
}

void Dump_SerialNumber(const DumpedPort& port, DumpSet& files)
{
    Section{{kHba, "Adapter Serial Number"}}
        .line("Adapter Serial Number", fieldText(port.adapter.SerialNumber))
        .write(files, SectionId::Adapter);
}

// Needs port.details, which examine() in port_dump.cpp requests only for the FibreChannel kind.
// The Brisko kinds go through Dump_FFSFirmwareVersion() instead.
void Dump_FirmwareVersion(const DumpedPort& port, DumpSet& files)
{
    Section{{kHba, "Firmware Version"}}
        .line("Firmware Version", fieldText(port.adapter.FirmwareVersion))
        .line("Operational FW Version", port.details.operationalFirmware)
        .line("JXI-1 FW Version", port.details.jxi1Firmware)
        .line("JXI-2 FW Version", port.details.jxi2Firmware)
        .line("JXI-3 FW Version", port.details.jxi3Firmware)
        .line("Kernel FW Version", port.details.kernel)
        .write(files, SectionId::Adapter);
}

void Dump_FFSFirmwareVersion(const DumpedPort& port, DumpSet& files)
{
    Section section{{kHba, "Firmware Version"}};
    section.line("Firmware Version", fieldText(port.adapter.FirmwareVersion));

    const OpenAdapter adapter{port.name};
    AddlHbaAttributesJXI4 details;
    // The two names are an extra: when the query fails, the section still goes out with the
    // firmware version alone.
    if (getAddlHbaAttributesJXI4(port.name, adapter.handle(), Jxi4Details::RevisionOnly, details) == RM_STATUS_OK) {
        section.line("Service Processor Firmware Name", details.serviceProcessorName)
            .line("ULP Firmware Name", details.ulpName);
    }
    section.write(files);
}

void Dump_FFSBootBiosVersion(uint32_t board, DumpSet& files)
{
    // Starting from kNoBootCode means that a failed read which leaves the state alone also skips
    // the version query, and all four versions show "unknown". stateKnown keeps the cases apart in
    // the report: a failed read shows the state as "unknown", a state of 2 that was really read
    // shows as "2".
    uint8_t state = kNoBootCode;
    const bool stateKnown = SC_PerformCommonGetBootConfig(board, state) == RM_STATUS_OK;
    CntlAddlAttributes versions;
    if (state != kNoBootCode)
        SC_PerformCommonGetCntlAddlAttributes(board, versions);

    // Goes by the boot state, not by the result of the version query: in any other state a line
    // shows whatever versions holds.
    const auto shown = [&](std::string_view version) { return state == kNoBootCode ? kUnknown : version; };
    Section{{kHba, "Boot Bios Version"}}
        .line("Boot Bios State", stateKnown ? std::to_string(state) : std::string{kUnknown})
        .line("FC Universal BIOS Version", shown(versions.universalBootVersion))
        .line("FC x86 BIOS Version", shown(versions.x86BiosVersion))
        .line("FC EFI BIOS Version", shown(versions.efiBiosVersion))
        .line("FC FCODE Version", shown(versions.fcodeVersion))
        .write(files);
}

// Each block has its own validity flag and ends with an empty line, so any combination can appear;
// with no flag set the result is empty. Formats and arguments are matched by position and must be
// changed together.
std::string describeTransceiver(const LmsdInfo& info)
{
    std::string text;
    if (info.VendorValid != 0) {
        // The string from toHex() lives until the end of the full expression, so its c_str() is
        // still valid while formatText() runs. A pointer saved from it beforehand would dangle.
        text += formatText(" VendorName:    %s\n VendorOui:     %s\n VendorPN:      %s\n VendorRev:     %s\n"
                           " VendorSN:      %s\n DateCode:      %s\n\n",
                           info.VendorName, toHex(info.VendorOui, LetterCase::Lower, "-").c_str(), info.VendorPN,
                           info.VendorRev, info.VendorSN, info.DateCode);
    }
    if (info.A0Valid != 0) {
        text += formatText(" Identifier:    %xh\n ExtIdentifier: %xh\n Connector:     %xh\n Wavelength:    %d nm\n\n",
                           info.Identifier, info.ExtIdentifier, info.Connector, info.Wavelength);
    }
    if (info.DiagnosticsValid != 0) {
        text += formatText(" Temperature:   %6.2f C\n Vcc:           %6.2f V\n TxBiasCurrent: %6.2f mA\n"
                           " TxPower:       %6.2f mW\n RxPower:       %6.2f mW\n\n",
                           double{info.Temperature}, double{info.Vcc}, double{info.TxBiasCurrent}, double{info.TxPower},
                           double{info.RxPower});
    }
    return text;
}

// A failed read leaves no trace in the report. Otherwise each raw page depends on its own flag, A2
// on DiagnosticsValid, and the decoded text follows. With only VendorValid set, the vendor text
// appears without either page.
void Dump_Lmsd(uint32_t board, FILE* text)
{
    std::array<uint8_t, RM_SFF_PAGE_SIZE> pageA0{};
    std::array<uint8_t, RM_SFF_PAGE_SIZE> pageA2{};
    LmsdInfo info{};
    if (BFS_ReadLmsd(board, pageA0, pageA2, info) != RM_STATUS_OK)
        return;
    if (info.A0Valid != 0)
        Dump_DumpBufferToTxtFile_Byte_Ascii(text, pageA0, {kHba, "Link Module Serial Data: Page A0"});
    if (info.DiagnosticsValid != 0)
        Dump_DumpBufferToTxtFile_Byte_Ascii(text, pageA2, {kHba, "Link Module Serial Data: Page A2"});
    Dump_WritePureStringToTxtFileNoLegend(text, describeTransceiver(info));
}

void writeFibreChannelSections(const DumpedPort& port, DumpSet& files)
{
    Dump_FirmwareVersion(port, files);
    bootSection(kHba, port.details.bootBiosState, port.details.bootBiosVersion).write(files, SectionId::Adapter);
    Dump_WWN(port, files);
    // A Gorvik adapter's transceiver is behind its ASIC, which a driver dump holds in maintenance mode.
    if (gDumpType != DumpType::Driver || !IsGorvik(port.board))
        Dump_Lmsd(port.board, files.text.get());
}

// ---- What the model tells of a converged function ----

struct AttributeLine {
    // Applies to an attribute that cannot be read: ShownEmpty keeps the label with an empty value,
    // LeftOut drops the line. One that is read successfully but is empty is shown under both.
    enum class Unread { ShownEmpty, LeftOut };

    std::string_view label;
    uint32_t id;
    Unread unread = Unread::ShownEmpty;
};

constexpr AttributeLine optionalLine(std::string_view label, uint32_t id)
{
    return {label, id, AttributeLine::Unread::LeftOut};
}

// std::to_array takes the size from the list, so a new row needs no count changed. Rows reach the
// report in this order.
constexpr auto kCnaDriverLines = std::to_array<AttributeLine>({
    {"Driver Name", RM_ATTR_DRIVER_NAME},
    {"Driver Version", RM_ATTR_DRIVER_VERSION},
});

constexpr auto kCnaModelLines = std::to_array<AttributeLine>({
    {"Model", RM_ATTR_MODEL},
    {"Description", RM_ATTR_MODEL_DESCRIPTION},
    optionalLine("HW Version", RM_ATTR_HARDWARE_VERSION),
});

constexpr auto kCnaSerialLines = std::to_array<AttributeLine>({{"Adapter Serial Number", RM_ATTR_SERIAL_NUMBER}});

constexpr auto kCnaFirmwareLines = std::to_array<AttributeLine>({
    {"Firmware Version", RM_ATTR_FIRMWARE_VERSION},
    {"Operational FW Version", RM_ATTR_ACTIVE_FIRMWARE},
    optionalLine("Start-up Boot Code Version", RM_ATTR_OPTION_ROM_VERSION),
    optionalLine("FCoE Universal Version", RM_ATTR_FCOE_UNIVERSAL_BOOT_VERSION),
    optionalLine("FCoE x86 BIOS Version", RM_ATTR_FCOE_X86_BIOS_VERSION),
    optionalLine("FCoE EFI Version", RM_ATTR_FCOE_EFI_VERSION),
    optionalLine("FCoE FCODE Version", RM_ATTR_FCOE_FCODE_VERSION),
    optionalLine("UEFI BIOS Version", RM_ATTR_UEFI_BIOS_VERSION),
    optionalLine("UEFI NIC Version", RM_ATTR_UEFI_NIC_VERSION),
    optionalLine("UEFI FCODE Version", RM_ATTR_UEFI_FCODE_VERSION),
    optionalLine("UEFI iSCSI Version", RM_ATTR_UEFI_ISCSI_VERSION),
    optionalLine("IPL Filename", RM_ATTR_IPL_FILE_NAME),
    optionalLine("NCSI Version", RM_ATTR_NCSI_VERSION),
});

// Keeps "cannot be read" apart from "is empty": any status but RM_STATUS_OK gives nullopt, while a
// successful read of no text gives an empty string. writeAttributes() depends on that difference.
std::optional<std::string> textAttribute(HBA_NAME function, uint32_t id)
{
    std::array<char, 256> text{};
    if (TvnGetCNAAttrString(function, id, text.data(), text.size()) != RM_STATUS_OK)
        return std::nullopt;
    return std::string{fieldText(text)};
}

void writeAttributes(HBA_NAME function, Legend legend, std::span<const AttributeLine> lines, DumpSet& files)
{
    Section section{legend};
    for (const AttributeLine& line : lines) {
        const std::optional<std::string> value = textAttribute(function, line.id);
        // If "HW Version" cannot be read, value is empty and unread is LeftOut, so the line is
        // skipped. If "Model" cannot be read, the line is added and value_or() supplies the empty
        // text.
        if (value || line.unread == AttributeLine::Unread::ShownEmpty)
            section.line(line.label, value.value_or(""));
    }
    section.write(files);
}

void writeConvergedSections(const DumpedPort& port, DumpSet& files)
{
    const ByteView name{port.name.bytes};
    writeAttributes(port.name, {kCna, "Adapter Model"}, kCnaModelLines, files);
    // An Fcoe function shows its whole name with colons. A NicOrIscsi function, the only other
    // kind that gets here, carries its MAC in the first six bytes: a name starting 02 00 00 aa bb
    // cc shows as 02-00-00-aa-bb-cc, and the remaining bytes are dropped.
    Section{{kCna, "Port WWPN/MAC"}}
        .line("Port WWPN/MAC", port.kind == FunctionKind::Fcoe ? toHex(name, LetterCase::Lower, ":")
                                                               : toHex(name.first(kMacSize), LetterCase::Lower, "-"))
        .write(files);
    writeAttributes(port.name, {kCna, "Adapter Serial Number"}, kCnaSerialLines, files);
    writeAttributes(port.name, {kCna, "Firmware Version"}, kCnaFirmwareLines, files);

    uint32_t bootState = 0;
    TvnGetCNAAttrInt32(port.name, RM_ATTR_BOOT_STATE, &bootState);
    bootSection(kCna, bootState, textAttribute(port.name, RM_ATTR_BOOT_BIOS_VERSION).value_or("")).write(files);
}

} // namespace

// Serves more than the report: accessLibraryAllowsDumps() parses this text to decide whether a
// dump may run. The library gets only a pointer and no length, so the buffer must keep the size
// NQD_LIB_VERSION_SIZE.
std::string accessLibraryVersion()
{
    std::array<char, NQD_LIB_VERSION_SIZE> text{};
    NQD_GetLibVer(text.data());
    return std::string{fieldText(text)};
}

void Dump_RevisionInfo(const DumpedPort& port, DumpSet& files)
{
    Section{{kRevision, "OS Version"}, CRM_GetOsVersionStr()}.write(files, SectionId::Revision);
    // examine() returns before readAttributes() for this kind, so port.adapter has no driver name
    // or version to show.
    if (port.kind == FunctionKind::NicOrIscsi) {
        // Has to precede the attribute reads, both the one below and those in Dump_HbaInfo(),
        // which writeReport() calls afterwards.
        TvnRefreshCNAAttrs(port.name, RM_REFRESH_ALL);
        writeAttributes(port.name, {kRevision, "Driver Version"}, kCnaDriverLines, files);
    } else {
        Dump_DriverVersion(port, files);
    }
    Section{{kRevision, "Quadrivane Manager Version"}}
        .line("Quadrivane Manager Version", kLibraryVersion.text())
        .line("NQD Lib Version", accessLibraryVersion())
        .write(files, SectionId::Revision);
}

// identify() must have set port.kind and, except for NicOrIscsi, examine() must have filled
// port.adapter. An Fcoe function is reported from both sides, first its CNA attributes and then
// the HBA API data, so its model and serial number appear twice under different titles.
void Dump_HbaInfo(const DumpedPort& port, DumpSet& files)
{
    switch (port.kind) {
    case FunctionKind::FibreChannel:
        Dump_Model(port, files);
        Dump_SerialNumber(port, files);
        writeFibreChannelSections(port, files);
        break;
    case FunctionKind::BriskoFc:
    case FunctionKind::BriskoConverged:
        Dump_Model(port, files);
        Dump_SerialNumber(port, files);
        Dump_FFSFirmwareVersion(port, files);
        Dump_FFSBootBiosVersion(port.board, files);
        break;
    case FunctionKind::NicOrIscsi:
        writeConvergedSections(port, files);
        break;
    case FunctionKind::Fcoe:
        writeConvergedSections(port, files);
        Dump_Model(port, files);
        Dump_WWN(port, files);
        Dump_SerialNumber(port, files);
        break;
    }
}

} // namespace rized
