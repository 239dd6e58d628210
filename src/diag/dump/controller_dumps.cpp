// Naming and moving the FAT, EFD and core dump files of controllers, also of those whose firmware has died.
#include "diag/dump/controller_dumps.h"

#include "cnaconfig/dead_ports.h"
#include "cnatree/controller.h"
#include "cnatree/enumerators.h"
#include "cnatree/firmware_logs.h"
#include "diag/controller_gate.h"
#include "diag/dump/naming.h"
#include "diag/dump/new_files.h"
#include "diag/dump/port_dump.h"
#include "diag/dump/retention.h"
#include "frame/daemons.h"
#include "frame/log.h"
#include "platform/device_ids.h"
#include "platform/quna.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace rized {
namespace {

constexpr std::array kSnapshotModes{"FLASH", "RAM", "DDR"}; // by RM_SNAPSHOT_*

std::string idForFunctionOf(QunaTag controller)
{
    return serialNumberId(Dump_GetWQSerialNumber(controller));
}

// The data are cleared only once they are in their file.
RM_STATUS moveFatData(QunaTag controller, const std::string& base)
{
    const RM_STATUS status = MAL_GetFatData(controller, {base + kFatFile, RM_STATUS_ERROR_DUMP_CREATE});
    return status == RM_STATUS_OK ? MAL_ClearFatData(controller) : status;
}

RM_STATUS GenerateEfdDump(QunaTag controller, uint32_t snapshotMode, const std::string& base)
{
    if (snapshotMode >= kSnapshotModes.size())
        return RM_STATUS_ERROR_ARG;
    return MAL_RetrieveArmLog(controller, {base + kEfdFile, RM_STATUS_ERROR_DUMP_CREATE}, kSnapshotModes[snapshotMode]);
}

bool givesEfdDumps(QunaTag controller)
{
    std::vector<QunaTag> nics;
    MalNicPhysicalProperties nic;
    if (MAL_EnumerateHbas(controller, MAL_GID_NicPhysicalHBA, nics) != RM_STATUS_OK || nics.empty() ||
        MAL_GetNicPhysicalPropertiesForDiscovery(nics.front(), nic) != RM_STATUS_OK)
        return false;
    if (kNicIdsWithoutEfdDump.contains(nic.PCI.DeviceID)) {
        traceLine(Log::Dump, "Dump_Istrelmoors: EFD dump not supported on device: 0x%x", nic.PCI.DeviceID);
        return false;
    }
    return true;
}

// What the file's helper answers when nothing could be made or moved to the name: no code of the library's, which are
// small numbers that map as below, whatever they are.
constexpr RM_STATUS kCoreFileNotMade = 0x80000000;

// The temporary name is logged as the caller's name with ".part" after it, which is how a reader of the log finds the
// dump; the library writes it under a private name meanwhile. A file that cannot be made, as a file name that cannot be
// had, gives RM_STATUS_ERROR_DUMP_FAILED.
RM_STATUS GenerateCoreDump(QunaTag controller, std::string_view options, const std::string& path)
{
    const FileToWrite file{path, kCoreFileNotMade, kPartFile};
    const std::string partName = path + kPartFile;
    const auto started = [&](const PrivateName& /*written*/) {
        traceLine(Log::Always, "Core dump started: Temporary dump file name is %s", partName.c_str());
    };
    switch (MAL_RetrieveCoreDump(controller, file, options, started)) {
    case QUNA_CODE_OK:
        return RM_STATUS_OK;
    case kCoreFileNotMade:
        return RM_STATUS_ERROR_DUMP_FAILED;
    case QUNA_CODE_INVALID_PARAMETER:
    case QUNA_CODE_INVALID_OPTION:
        return RM_STATUS_ERROR_ARG;
    case QUNA_CODE_DUMPED_RESTART_NEEDED:
        return RM_STATUS_REBOOT_REQUIRED;
    default:
        return RM_STATUS_ERROR_MAL;
    }
}

std::optional<std::string> prepareCoreDump(const std::string& id)
{
    Dump_PurgeCnaDumpFiles(id, ControllerDump::Core);
    return Dump_GenerateCnaFilenameBase(id);
}

// What a failed retrieval wrote gets the final name too: it may be all that there ever will be.
RM_STATUS writeCoreFile(QunaTag controller, std::string_view options, const std::string& base)
{
    const std::string path = base + kCoreFile;
    const RM_STATUS status = GenerateCoreDump(controller, options, path);
    traceLine(Log::Always, "Core dump completed: Final dump file name is %s", path.c_str());
    return status;
}

// The daemon would find the controller dead as well, and start a second dump of it.
void stopAutomaticDump()
{
    const pid_t daemon = GetViVerivaPid();
    if (daemon == 0)
        trace(Log::Always, "\nGenerateCoreDump: Error returned from GetViVerivaPid\n");
    else if (::kill(daemon, SIGUSR2) == 0)
        trace(Log::Always, "\nGenerateCoreDump: Signaled auto-dump thread to stop. viveriva pid(%d).\n", daemon);
    else
        trace(Log::Always, "\nGenerateCoreDump: Error sending SIGUSR2 to viveriva pid(%d): errno = %d\n", daemon,
              errno);
}

// RM_STATUS_ERROR_INVALID_WWN when none of the controller's NIC functions has the address.
RM_STATUS findAddress(QunaTag controller, HBA_NAME name)
{
    std::vector<QunaTag> nics;
    if (const RM_STATUS status = MAL_EnumerateHbas(controller, MAL_GID_NicPhysicalHBA, nics); status != RM_STATUS_OK)
        return status;
    for (const QunaTag tag : nics) {
        MalNicPhysicalProperties nic;
        if (const RM_STATUS status = MAL_GetNicPhysicalPropertiesForDiscovery(tag, nic); status != RM_STATUS_OK)
            return status;
        const MalMacBytes& address = identifyingAddress(nic);
        if (std::ranges::equal(address, std::span{name.bytes}.first(address.size())))
            return RM_STATUS_OK;
    }
    return RM_STATUS_ERROR_INVALID_WWN;
}

} // namespace

void Dump_Istrelmoors()
{
    std::vector<QunaTag> controllers;
    MAL_EnumerateWavebreakers(controllers);
    for (const QunaTag controller : controllers) {
        MalWQProperties properties;
        if (MAL_GetWQProperties(controller, properties) != RM_STATUS_OK || properties.FATDataValid != kMalTrue ||
            !givesEfdDumps(controller))
            continue;

        const std::string id = controllerId(properties.SerialNumber);
        std::optional<std::string> base = Dump_GenerateCnaFilenameBase(id);
        if (!base)
            return;
        moveFatData(controller, *base);

        base = Dump_GenerateCnaFilenameBase(id);
        if (!base)
            return;
        GenerateEfdDump(controller, RM_SNAPSHOT_FLASH, *base);
    }
}

RM_STATUS Dump_GenerateFATDump(HBA_NAME port)
{
    if (hasCapability(port, RM_FEATURE_BRISKO_CNA))
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    return onController(port, RM_FEATURE_ISTRELMOOR, [](QunaTag controller) {
        const std::optional<std::string> base = Dump_GenerateCnaFilenameBase(idForFunctionOf(controller));
        return base ? moveFatData(controller, *base) : RM_STATUS_ERROR_DUMP_CREATE;
    });
}

RM_STATUS Dump_GenerateEfdDump(HBA_NAME port, uint32_t snapshotMode)
{
    return onController(port, RM_FEATURE_IZ_EXT_FAT_DUMP, [&](QunaTag controller) {
        const std::string id = idForFunctionOf(controller);
        Dump_PurgeCnaDumpFiles(id, ControllerDump::Logs);
        const std::optional<std::string> base = Dump_GenerateCnaFilenameBase(id);
        if (!base)
            return RM_STATUS_ERROR_DUMP_CREATE;
        if (const RM_STATUS status = GenerateEfdDump(controller, snapshotMode, *base); status != RM_STATUS_OK)
            return status;

        Stream report = createDumpStream(*base + kTextFile);
        return report ? Dump_UserInitiatedEpt(port, std::move(report)) : RM_STATUS_ERROR_DUMP_CREATE;
    });
}

RM_STATUS Dump_GenerateCoreDump(HBA_NAME port, std::string_view options)
{
    if (uint32_t offered = 0;
        _IntGetHBAFeature(port, RM_FEATURE_IZ_CORE_DUMP, &offered) == RM_STATUS_ERROR_NOT_TAVRIN_PORT)
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;

    return onController(port, RM_FEATURE_IZ_CORE_DUMP, [&](QunaTag controller) {
        const std::optional<std::string> base = prepareCoreDump(idForFunctionOf(controller));
        if (!base)
            return RM_STATUS_ERROR_DUMP_CREATE;
        if (options.starts_with("dead"))
            stopAutomaticDump();
        return writeCoreFile(controller, options, *base);
    });
}

RM_STATUS Dump_RetrieveCoreDump(QunaTag controller, std::string_view options)
{
    const std::optional<std::string> serialNumber = Dump_GetWQSerialNumber(controller);
    if (!serialNumber)
        return RM_STATUS_ERROR;
    const std::optional<std::string> base = prepareCoreDump(controllerId(*serialNumber));
    if (!base) {
        traceLine(Log::Dump, "Dump_RetrieveCoreDump: cannot create the dump directory");
        return RM_STATUS_ERROR_DUMP_CREATE;
    }
    return writeCoreFile(controller, options, *base);
}

RM_STATUS Dump_RetrieveCoreFromDeadBoard(HBA_NAME name, std::string_view options)
{
    std::vector<QunaTag> controllers;
    if (const RM_STATUS status = MAL_EnumerateWavebreakers(controllers); status != RM_STATUS_OK)
        return status;
    for (const QunaTag controller : controllers) {
        if (MAL_isControllerAlive(controller))
            continue;
        const RM_STATUS status = findAddress(controller, name);
        if (status != RM_STATUS_ERROR_INVALID_WWN)
            return status == RM_STATUS_OK ? Dump_RetrieveCoreDump(controller, options) : status;
    }
    return RM_STATUS_ERROR_INVALID_WWN;
}

} // namespace rized
