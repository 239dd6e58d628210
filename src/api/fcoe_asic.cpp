// Entry points for the FCoE ASIC of the Gorvik adapters.
#include "api/frames.h"
#include "cnaconfig/asic/cee.h"
#include "cnaconfig/asic/console.h"
#include "cnaconfig/asic/download.h"
#include "cnaconfig/asic/parameters.h"
#include "frame/repository.h"

using namespace rized;

namespace {

constexpr size_t kLongestRepositoryPath = 259;

} // namespace

RM_STATUS LRM_GetPelkoParams(HBA_NAME port, PelkoParams* params)
{
    return direct({params},
                  [&] { return onAnyBoard(port, [&](int board) { return CRM_GetPelkoParams(board, *params); }); });
}

RM_STATUS LRM_SetPelkoParam(HBA_NAME port, uint32_t parameter, uint32_t value)
{
    return onAnyBoard(port, [&](int board) { return CRM_SetPelkoParam(board, parameter, value); });
}

RM_STATUS RM_VerifyPelkoFirmwareFileA(const char* path)
{
    return direct({path}, [&] { return MapPelkoFwDownloadStatus(VerifyPelkoFirmwareFile(path)); });
}

RM_STATUS RM_VerifyPelkoFirmwareFileW(const char* path)
{
    return RM_VerifyPelkoFirmwareFileA(path);
}

RM_STATUS LRM_PelkoDownload(HBA_NAME port, const char* fileName, uint32_t)
{
    return direct({fileName}, [&] {
        const std::string path = GenerateRepositoryNameUNIX(fileName);
        if (path.size() > kLongestRepositoryPath)
            return RM_STATUS_ERROR_PATH_LENGTH;
        return onBoard(port, RM_STATUS_ERROR_NOT_TAVRIN_PORT,
                       [&](int board) { return MapPelkoFwDownloadStatus(CRM_PelkoDownload(board, path)); });
    });
}

RM_STATUS LRM_PelkoDownloadW(HBA_NAME port, const char* fileName, uint32_t reserved)
{
    return LRM_PelkoDownload(port, fileName, reserved);
}

RM_STATUS LRM_PelkoTest(HBA_NAME port, uint32_t test, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                        uint32_t a6)
{
    return onAnyBoard(port, [&](int board) { return CRM_PelkoTest(board, test, {a1, a2, a3, a4, a5, a6}); });
}

RM_STATUS LRM_CEE_GetAddlParams(HBA_NAME port, RM_ADDL_CEE_PARAMS* params)
{
    return onMappedBoard(port, {params}, [&](int board) { return CRM_GetAddlParams(board, *params); });
}

RM_STATUS LRM_GetEtsPgInfo(HBA_NAME port, RM_ETS_PG_INFO* info)
{
    return onMappedBoard(port, {info}, [&](int board) { return CRM_GetEtsPgInfo(board, *info); });
}

RM_STATUS LRM_SetEtsPgInfo(HBA_NAME port, const RM_ETS_PG* groups)
{
    return onMappedBoard(port, {groups}, [&](int board) { return CRM_SetEtsPgInfo(board, *groups); });
}

RM_STATUS LRM_GetFcoeFipParams(HBA_NAME port, RM_GORVIK_FIP_PARAMS* params)
{
    return onMappedBoard(port, {params}, [&](int board) { return CRM_GetFcoeFipParams(board, *params); });
}

RM_STATUS LRM_SetFcoeFipParams(HBA_NAME port, RM_GORVIK_FIP_PARAMS* params)
{
    return onMappedBoard(port, {params}, [&](int board) { return CRM_SetFcoeFipParams(board, *params); });
}

RM_STATUS LRM_GetFcfList(HBA_NAME port, RM_GORVIK_FCF_LIST* list)
{
    return onMappedBoard(port, {list}, [&](int board) { return CRM_GetFcfList(board, *list); });
}
