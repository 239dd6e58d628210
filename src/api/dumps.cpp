// The entry points that take dumps and keep the dump directory.
#include <rized/dumps.h>

#include "api/frames.h"
#include "cnaconfig/dead_ports.h"
#include "cnaconfig/dump_directory.h"
#include "diag/dump/controller_dumps.h"
#include "diag/dump/port_dump.h"
#include "diag/dump/retention.h"
#include "diag/object_console.h"
#include "diag/tree_report.h"

using namespace rized;

namespace {

const char* orEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

RM_STATUS LRM_GenerateDump(HBA_NAME /*source*/, HBA_NAME port)
{
    return guarded([&] {
        const RM_STATUS status = PortChecks{.refuseTargetMode = true, .capability = RM_FEATURE_DIAG_DUMP}.run(port);
        return status == RM_STATUS_OK ? Dump_UserInitiatedEpt(port, nullptr) : status;
    });
}

RM_STATUS LRM_RetrieveFATDump()
{
    traceLine(Log::Entry, "LRM_RetrieveFATDump");
    guardedVoid(Dump_Istrelmoors);
    return RM_STATUS_OK;
}

RM_STATUS LRM_RetrieveFATDump2(HBA_NAME port)
{
    return loggedAs(__func__, {}, [&] { return Dump_GenerateFATDump(port); });
}

RM_STATUS LRM_GenerateEfdDump(HBA_NAME port, uint32_t snapshotMode, uint32_t /*reserved*/)
{
    return guarded([&] { return Dump_GenerateEfdDump(port, snapshotMode); });
}

RM_STATUS LRM_GenerateCoreDump(HBA_NAME port, const char* options)
{
    return guarded([&] {
        const RM_STATUS status = Dump_GenerateCoreDump(port, orEmpty(options));
        return status == RM_STATUS_ERROR_NOT_TAVRIN_PORT ? Dump_RetrieveCoreFromDeadBoard(port, orEmpty(options))
                                                         : status;
    });
}

RM_STATUS RM_ListDeadNicPorts(RM_DEAD_NIC_PORT* ports, uint32_t* count)
{
    return loggedRefusingNull("CRM_ListDeadNicPorts", {ports, count}, [&] {
        return CRM_ListDeadNicPorts({ports, *count}, *count);
    });
}

RM_STATUS RM_QunaReport(uint32_t depthLimit, FILE* stream)
{
    return guarded([&] {
        rm_printf("\nTotal nodes: %d\n", Dump_QunaReport(depthLimit, stream));
        return RM_STATUS_OK;
    });
}

RM_STATUS LRM_GetDumpRetentionCount(HBA_NAME /*port*/, uint32_t* count)
{
    return direct({count}, [&] { return CRM_GetDumpRetentionCount(*count); });
}

RM_STATUS LRM_SetDumpRetentionCount(HBA_NAME /*port*/, uint32_t count)
{
    return guarded([&] { return CRM_SetDumpRetentionCount(count); });
}

RM_STATUS LRM_GetDumpDirectoryA(HBA_NAME /*port*/, char* directory, uint32_t size)
{
    return direct({directory}, [&] { return CRM_GetDumpDirectoryA({directory, size}); });
}

RM_STATUS LRM_GetDumpDirectoryW(HBA_NAME /*port*/, wchar_t* /*directory*/, uint32_t /*size*/)
{
    return RM_STATUS_ERROR;
}

RM_STATUS LRM_SetDumpDirectory(HBA_NAME /*port*/, const char* /*directory*/)
{
    return RM_STATUS_ERROR_NOT_SUPPORTED;
}

RM_STATUS LRM_GetDumpFileNames(HBA_NAME /*port*/, RM_DUMP_FILE_LIST* list)
{
    return refusingNull({list}, [&] {
        const uint32_t room = list->numberOfEntries;
        uint32_t stored = 0;
        const RM_STATUS status = CRM_GetDumpFileNames(*list, room, 0, stored);
        return list->numberOfEntries > room ? RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE : status;
    });
}

RM_STATUS LRM_DeleteDumpFiles(HBA_NAME port)
{
    return guarded([&] {
        Dump_DeleteDumpFiles(port);
        return RM_STATUS_OK;
    });
}

RM_STATUS LRM_BriskoTest(HBA_NAME port, uint32_t command, const char* objectName, const char* fileName,
                         const char* /*text3*/, const char* /*text4*/, const char* /*text5*/, const char* /*text6*/)
{
    return onBoard(port, RM_STATUS_ERROR_ILLEGAL_WWN,
                   [&](int) { return CRM_BriskoTest(port, command, orEmpty(objectName), orEmpty(fileName)); });
}
