// The console's commands: counting, listing, reading, writing and deleting objects, and forcing a firmware dump.
#include "diag/object_console.h"

#include "access/jxi_config/files.h"
#include "access/jxi_config/objects.h"
#include "base/file_door.h"
#include "base/text.h"
#include "diag/dump/buffers.h"
#include "diag/dump/firmware_dump.h"
#include "frame/board_map.h"
#include "frame/door_refusal.h"
#include "frame/log.h"
#include "platform/device_ids.h"

#include <rized/dumps.h>

#include <algorithm>
#include <sys/stat.h>
#include <tuple>

namespace rized {
namespace {

struct Request {
    uint32_t board;
    std::string object;
    std::string file;
};

// The caller may name a file in a directory that the management groups may write, as the dump directory, where a
// member may have left a link, a FIFO or, where hard links are unprotected, the last name of a file that root did not
// make and that another process may have mapped. So the object goes through the door into a new file of root's, moved
// onto the name: whatever stood there is replaced, never written through nor waited on. It carries the mark of what
// the library wrote only inside the groups' folders, so that a file written elsewhere, which no one but root may read,
// never goes on as the library's own once a member gives it a second name there. The file cannot be made where the way
// to it cannot be walked (a link on it that anyone but root made among them), or where a directory, or a file system
// that an account mounted over a file that she may write, stands at the name; what is mounted there is never asked, as
// it may never answer, and rm.log says which it was.
constexpr mode_t kNewFileMode = 0666; // less the umask, as for any file that a program creates

// Says why an operation on the object failed, if it did.
RM_STATUS reported(RM_STATUS status, const char* doing, const Request& request)
{
    if (status == kNoSuchObject)
        rm_printf("Error: Cannot find object: %s\n", request.object.c_str());
    else if (status != RM_STATUS_OK)
        rm_printf("Error %s %s: status %d\n", doing, request.object.c_str(), status);
    return status;
}

RM_STATUS BRISKOTST_GetObjectListCount(const Request& request)
{
    uint32_t count = 0;
    const RM_STATUS status = JXI_CFG_GetObjectListCount(request.board, request.object, count);
    if (status == RM_STATUS_OK) {
        rm_printf("ObjectCount for %s%s is %d\n", request.object.starts_with('/') ? "" : "/", request.object.c_str(),
                  count);
    }
    return reported(status, "reading", request);
}

RM_STATUS BRISKOTST_GetObjectSize(const Request& request)
{
    uint32_t size = 0;
    const RM_STATUS status = JXI_CFG_GetObjectSize(request.board, request.object, size);
    if (status == RM_STATUS_OK)
        rm_printf("ObjectSize for %s is %d\n", request.object.c_str(), size);
    return reported(status, "reading", request);
}

RM_STATUS BRISKOTST_ListObjects_Quick(const Request& request)
{
    rm_printf("Size\t\tName\n");
    for (const std::string_view name : quickList) {
        if (uint32_t size = 0; JXI_CFG_GetObjectSize(request.board, name, size) == RM_STATUS_OK)
            rm_printf("%-9d\t%s\n", size, std::string{name}.c_str());
    }
    rm_printf("\n");
    return RM_STATUS_OK;
}

std::string describeType(const DirectoryEntry& entry)
{
    switch (entry.type()) {
    case ObjectType::Normal:
        return formatText("(Normal)    bytes: %d    ", entry.size);
    case ObjectType::Directory:
        return formatText("(Directory) elements: %d ", entry.size);
    case ObjectType::Linked:
        return formatText("(Linked)    handle: %d   ", entry.size);
    }
    return formatText("(Unknown)   info: x%08x  ", entry.size);
}

void BRISKOTST_PrintObject(const std::string& directory, const DirectoryEntry& entry)
{
    rm_printf("\t%s%s%s:\tType: 0x%x %s\tRevName: %s\n", directory.c_str(), directory.size() > 1 ? "/" : "",
              std::string{fieldText(entry.name)}.c_str(), static_cast<unsigned>(entry.type()),
              describeType(entry).c_str(), std::string{fieldText(entry.revision)}.c_str());
}

RM_STATUS BRISKOTST_ListObjects(const Request& request)
{
    uint32_t count = 0;
    JXI_CFG_ListObjects(request.board, {}, request.object, count); // a failure shows again below
    rm_printf("%s directory object count: %d\n\n", request.object.c_str(), count);

    std::vector<DirectoryEntry> entries;
    if (!tryResize(entries, std::max(count, 1U))) // no room at all is refused, even for an empty directory
        return RM_STATUS_ERROR_NO_MEMORY;
    const RM_STATUS status = JXI_CFG_ListObjects(request.board, entries, request.object, count);
    if (status != RM_STATUS_OK)
        return reported(status, "reading", request);
    for (const DirectoryEntry& entry : std::span{entries}.first(count))
        BRISKOTST_PrintObject(request.object, entry);
    return RM_STATUS_OK;
}

RM_STATUS BRISKOTST_ReadObject(const Request& request)
{
    rm_printf("Output FileName: %s\nObjectName: %s\n", request.file.c_str(), request.object.c_str());
    uint32_t size = 0;
    RM_STATUS status = JXI_CFG_ReadObject(request.board, request.object, {}, size);
    if (status != RM_STATUS_OK && status != RM_STATUS_ERROR_MORE_DATA)
        return reported(status, "reading", request);
    rm_printf("ObjectSize: %d bytes\n", size);

    Bytes content;
    if (!tryResize(content, size))
        return RM_STATUS_ERROR_NO_MEMORY;
    if (const DoorOutcome place = placeThroughDoor(request.file); !place) {
        traceRefusal(request.file, place);
        rm_printf("Error opening file %s:\n", request.file.c_str());
        return RM_STATUS_ERROR;
    }

    status = JXI_CFG_ReadObject(request.board, request.object, content, size);
    if (status != RM_STATUS_OK) {
        // The file is there all the same, empty.
        std::ignore = writeThroughDoor(request.file, {}, kNewFileMode);
        return reported(status, "reading", request);
    }
    rm_printf("%d bytes read\n", size);

    const ByteView read = ByteView{content}.first(std::min<size_t>(size, content.size()));
    const DoorOutcome written = writeThroughDoor(request.file, read, kNewFileMode);
    traceRefusal(request.file, written);
    rm_printf("%zu bytes written\n", written ? read.size() : 0);
    return written ? RM_STATUS_OK : RM_STATUS_ERROR_WRITING_FILE;
}

RM_STATUS BRISKOTST_WriteObject(const Request& request)
{
    rm_printf("Input FileName: %s\nObjectName: %s\n", request.file.c_str(), request.object.c_str());
    return reported(FFS_DownloadFile(request.board, request.object, request.file), "writing", request);
}

RM_STATUS BRISKOTST_DeleteObject(const Request& request)
{
    rm_printf("Deleting ObjectName: %s\n", request.object.c_str());
    return reported(JXI_CFG_DeleteObject(request.board, request.object), "deleting", request);
}

RM_STATUS BRISKOTST_ForceDump(const Request& request)
{
    return Dump_ForceFFSDump(request.board);
}

struct Command {
    uint32_t number;
    RM_STATUS (*run)(const Request&);
    const char* missingName = nullptr; ///< the complaint; null for a command that takes no name
    const char* fileRole = nullptr;    ///< null for a command that takes no file
    size_t longestName = kMaxObjectName;
};

constexpr const char* kNoDirectory = "Invalid ObjectName";
constexpr const char* kNoObject = "ObjectName not specified";

constexpr auto kCommands = std::to_array<Command>({
    {RM_BRISKO_TEST_COUNT, BRISKOTST_GetObjectListCount, kNoDirectory},
    {RM_BRISKO_TEST_SIZE, BRISKOTST_GetObjectSize, kNoObject},
    {RM_BRISKO_TEST_QUICK_LIST, BRISKOTST_ListObjects_Quick},
    {RM_BRISKO_TEST_LIST, BRISKOTST_ListObjects, kNoDirectory, nullptr, kMaxDirectoryName},
    {RM_BRISKO_TEST_READ, BRISKOTST_ReadObject, kNoObject, "Output"},
    {RM_BRISKO_TEST_WRITE, BRISKOTST_WriteObject, kNoObject, "Input"},
    {RM_BRISKO_TEST_DELETE, BRISKOTST_DeleteObject, kNoObject},
    {RM_BRISKO_TEST_FORCE_DUMP, BRISKOTST_ForceDump},
});

// Complains of what is wrong.
bool hasItsArguments(const Command& command, const Request& request)
{
    if (command.missingName == nullptr)
        return true;
    if (request.object.size() > command.longestName) {
        rm_printf("Error: ObjectName too big, limit %zu\n", kMaxObjectName);
        return false;
    }

    const bool takesFile = command.fileRole != nullptr;
    if (request.object.empty())
        rm_printf("Error:  %s\n", command.missingName);
    else if (takesFile && request.file.empty())
        rm_printf("Error:  %s FileName not specified\n", command.fileRole);
    else
        return true;
    rm_printf("Syntax: AdpCli BriskoTest <wwpn> %u <ObjectName>%s\n", command.number,
              takesFile ? formatText(" <%s FileName>", command.fileRole).c_str() : "");
    return false;
}

} // namespace

RM_STATUS CRM_BriskoTest(HBA_NAME port, uint32_t command, const std::string& objectName, const std::string& fileName)
{
    const int board = TvnGetBoardNumber(port);
    rm_printf("NQD Board Number = %d\n\n", board);
    const uint32_t family = AdapterFamily(board);
    if (family != kBriskoFcIds.front() && family != kBriskoFcoeIds.front())
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    const Request request{static_cast<uint32_t>(board), objectName, fileName};
    const auto* found = std::ranges::find(kCommands, command, &Command::number);
    return found != kCommands.end() && hasItsArguments(*found, request) ? found->run(request) : RM_STATUS_ERROR_ARG;
}

} // namespace rized
