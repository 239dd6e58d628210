// The fixed answers that programs written for other platforms rely on.
#include <rized/compatibility.h>
#include <rized/status.h>

RM_STATUS RM_RemoteOOBHostAddr(const void* /*address*/, uint16_t /*port*/, HBA_NAME* /*host*/)
{
    return RM_STATUS_ERROR_NOT_SUPPORTED;
}

RM_STATUS RM_RemoteOOBHostAddrV2(const void* /*address*/, uint16_t /*port*/, HBA_NAME* /*host*/)
{
    return RM_STATUS_ERROR_NOT_SUPPORTED;
}

RM_STATUS RM_SetOOBTimeout(uint32_t /*timeout*/)
{
    return RM_STATUS_OK;
}

RM_STATUS RM_SendHBAFileA(HBA_NAME /*port*/, const char* /*source*/, const char* /*destination*/, uint32_t /*flags*/)
{
    return RM_STATUS_OK;
}

RM_STATUS RM_SendHBAFileW(HBA_NAME /*port*/, const wchar_t* /*source*/, const wchar_t* /*destination*/,
                          uint32_t /*flags*/)
{
    return RM_STATUS_OK;
}

RM_STATUS RM_ImportHBAFileW(const wchar_t* /*path*/)
{
    return RM_STATUS_OK;
}

RM_STATUS RM_GetAppInstallDirW(wchar_t* /*directory*/, uint32_t /*size*/)
{
    return RM_STATUS_ERROR_INSTALL_DIR_NOT_FOUND;
}

RM_STATUS RM_CloseAdapter(uint32_t /*handle*/)
{
    return RM_STATUS_OK;
}

void RM_NewThread(uint32_t /*thread*/) {}

void RM_ThreadExit(uint32_t /*thread*/) {}

RM_STATUS LRM_getNqdLibraryVersion(HBA_NAME /*unused*/, uint32_t* major, uint32_t* minor)
{
    if (major == nullptr || minor == nullptr)
        return RM_STATUS_ERROR_ARG;
    *major = 0;
    *minor = 0;
    return RM_STATUS_ERROR;
}

RM_STATUS LRM_IsHostSarvexEnabled(HBA_NAME /*unused*/, uint32_t* enabled)
{
    if (enabled == nullptr)
        return RM_STATUS_ERROR_ARG;
    *enabled = 0;
    return RM_STATUS_ERROR_NOT_SUPPORTED;
}
