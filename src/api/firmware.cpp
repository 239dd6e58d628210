// The entry points for firmware verification, download and reset.
#include <rized/firmware.h>

#include "api/frames.h"
#include "firmware/download.h"
#include "firmware/verify.h"
#include "frame/repository.h"

using namespace rized;

RM_STATUS RM_VerifyFirmwareA(HBA_NAME /*host*/, HBA_NAME port, const char* path)
{
    return direct({path}, [&] { return verifyFirmware(port, path); });
}

RM_STATUS RM_VerifyFirmwareW(HBA_NAME host, HBA_NAME port, const char* path)
{
    return RM_VerifyFirmwareA(host, port, path);
}

RM_STATUS LRM_DownloadFirmware(HBA_NAME port, const char* fileName, uint32_t /*reserved*/)
{
    return direct({fileName}, [&] { return RMDL_DownloadFirmware(port, GenerateRepositoryNameUNIX(fileName)); });
}

RM_STATUS LRM_DownloadFirmwareW(HBA_NAME port, const char* fileName, uint32_t reserved)
{
    return LRM_DownloadFirmware(port, fileName, reserved);
}

RM_STATUS LRM_ResetHBA(HBA_NAME port, uint32_t kind)
{
    return guarded([&] { return RMDL_ResetHBA(port, kind); });
}
