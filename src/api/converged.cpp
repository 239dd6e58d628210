// The entry points of <rized/converged.h>.

#include "api/frames.h"
#include "base/descriptor.h"
#include "base/file_door.h"
#include "cnatree/library_files.h"
#include "frame/door_refusal.h"
#include "model/flat/settings.h"

#include <rized/converged.h>
#include <rized/model.h>

#include <fcntl.h>

using namespace rized;

namespace {

constexpr size_t kSmallestProvisioningFile = 120;
constexpr size_t kLargestProvisioningFile = 16320;

// The converged adapters' library opens the file itself, by its name. So it is read here once, only if it is a regular
// file and only through root's links, so that a pipe cannot hang the caller and a planted link is not followed; and
// the library gets a private copy of the bytes whose size was checked, never a file put under the name since.
RM_STATUS provisionFromFile(const std::string& path, const std::function<RM_STATUS(const FileToRead& file)>& apply)
{
    const DoorFile door = openThroughDoor(Purpose::ReadForCaller, path);
    traceRefusal(path, door);
    if (!door)
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    Bytes content(kLargestProvisioningFile + 1);
    const std::optional<size_t> size = door.file.read(content);
    if (!size)
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    if (*size < kSmallestProvisioningFile || *size > kLargestProvisioningFile)
        return RM_STATUS_ERROR_INVALID_FILE;
    return apply(FileToRead{ByteView{content}.first(*size), path, RM_STATUS_ERROR_OPENING_RESOURCE});
}

} // namespace

RM_STATUS LRM_CNA_GetEventLog(HBA_NAME name, _RM_CNA_EVENT_LOG* log)
{
    return logged(__func__, [&] { return TvnGetCNAEventLog(name, log); });
}

RM_STATUS LRM_CNA_ClearEventLog(HBA_NAME name)
{
    return logged(__func__, [&] { return TvnClearCNAEventLog(name); });
}

RM_STATUS LRM_GetAdapterPersonalityInfo(HBA_NAME name, RM_PersonalityInfo* info)
{
    return logged(__func__, {info}, [&] { return TvnCNAGetAdapterPersonalityInfo(name, info); });
}

RM_STATUS LRM_ChangeAdapterPersonality(HBA_NAME name, const char* personality)
{
    return logged(__func__, {personality}, [&] { return TvnCNAChangeAdapterPersonality(name, personality); });
}

RM_STATUS LRM_SetPhyPortSpeedSettings(HBA_NAME name, const char* speed, RM_PHY_SPEED_MODE mode, int32_t cableLength)
{
    return logged(__func__, [&] {
        return mode != 0 ? TvnCNASetPhyPortSpeed(name, speed, mode, cableLength) : RM_STATUS_ERROR_ARG;
    });
}

RM_STATUS LRM_SetVNTagConfigInfo(HBA_NAME name, rmvntagconfigInfo* config)
{
    return direct({config}, [&] {
        std::span{config->FilePath}.back() = '\0';
        if (config->Version != RM_VNTAG_CONFIG_VERSION || config->FilePath[0] == '\0')
            return RM_STATUS_ERROR_ARG;
        return provisionFromFile(
            config->FilePath, [&](const FileToRead& file) { return setVNTagConfigInfoFromFile(name, *config, file); });
    });
}

RM_STATUS LRM_EraseAdapterConfig(HBA_NAME name, uint32_t scope, uint32_t reserved)
{
    return logged(__func__, [&] { return TvnCNAEraseConfig(name, scope, reserved); });
}

RM_STATUS LRM_SetDebugTraces(uint8_t module, uint32_t level)
{
    return loggedAs(__func__, {}, [&] {
        if (module != RM_TRACE_MODULE_QUNA || level > RM_TRACE_LEVEL_MAX)
            return RM_STATUS_ERROR_ARG;
        return TvnSetQunaDebugLevel(level);
    });
}
