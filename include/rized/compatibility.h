/*
 * Entry points that belong to other platforms and older interfaces. They exist so that programs written for those
 * link and run; each gives one fixed answer, at once, and touches no argument unless it says so.
 */
#ifndef RIZED_COMPATIBILITY_H
#define RIZED_COMPATIBILITY_H

#include <rized/types.h>

RIZED_BEGIN_DECLS

/** RM_STATUS_ERROR_NOT_SUPPORTED. */
RIZED_API RM_STATUS RM_RemoteOOBHostAddr(const void* address, uint16_t port, HBA_NAME* host);

/** RM_STATUS_ERROR_NOT_SUPPORTED. */
RIZED_API RM_STATUS RM_RemoteOOBHostAddrV2(const void* address, uint16_t port, HBA_NAME* host);

/** RM_STATUS_OK; no time-out changes. */
RIZED_API RM_STATUS RM_SetOOBTimeout(uint32_t timeout);

/** RM_STATUS_OK; nothing is sent. */
RIZED_API RM_STATUS RM_SendHBAFileA(HBA_NAME port, const char* source, const char* destination, uint32_t flags);

/** RM_STATUS_OK; nothing is sent. */
RIZED_API RM_STATUS RM_SendHBAFileW(HBA_NAME port, const wchar_t* source, const wchar_t* destination, uint32_t flags);

/** RM_STATUS_OK; nothing is imported. Use RM_ImportHBAFileA. */
RIZED_API RM_STATUS RM_ImportHBAFileW(const wchar_t* path);

/** RM_STATUS_ERROR_INSTALL_DIR_NOT_FOUND. Use RM_GetAppInstallDirA. */
RIZED_API RM_STATUS RM_GetAppInstallDirW(wchar_t* directory, uint32_t size);

/** RM_STATUS_OK; the library keeps no adapter open between calls. */
RIZED_API RM_STATUS RM_CloseAdapter(uint32_t handle);

/** Does nothing; a thread need not announce itself. */
RIZED_API void RM_NewThread(uint32_t thread);

/** Does nothing. */
RIZED_API void RM_ThreadExit(uint32_t thread);

/** Writes 0 to both numbers and returns RM_STATUS_ERROR; RM_STATUS_ERROR_ARG for a null one. Use RM_GetNqdLibVer. */
RIZED_API RM_STATUS LRM_getNqdLibraryVersion(HBA_NAME unused, uint32_t* major, uint32_t* minor);

/** Writes 0 and returns RM_STATUS_ERROR_NOT_SUPPORTED; RM_STATUS_ERROR_ARG for a null pointer. */
RIZED_API RM_STATUS LRM_IsHostSarvexEnabled(HBA_NAME unused, uint32_t* enabled);

RIZED_END_DECLS

#endif
