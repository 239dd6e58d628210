// The interface that relates virtual machines to virtual ports on the platforms that have one. Linux has none, so every
// operation answers "not supported" and touches nothing.
#pragma once

#include <rized/status.h>
#include <rized/types.h>

namespace rized {

// clang-format off
inline RM_STATUS VMGetHostInfo(void*)                          { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS ListVM(void*)                                 { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS GetVMInfo(const void*, void*)                 { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS GetVMFromVPort(HBA_NAME, void*)               { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS GetVPortFromVM(const void*, HBA_NAME*)        { return RM_STATUS_ERROR_NOT_SUPPORTED; }

inline RM_STATUS CreateDataFile(uint32_t, void*, void*)        { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS DeleteDataFile(uint32_t)                      { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS BuildVMInfoList(void*)                        { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS GetVMSystemInfo(void*, void*, uint32_t)       { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS GetVMVPList(void*, void*, uint8_t)            { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS GetVMFromVPList(void*, void*, void*)          { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS GetVMDataFromIndex(void*, void*, uint32_t)    { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS AddNode(void*, void*)                         { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS longStr2HexWwn(const char*, HBA_NAME*)        { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline RM_STATUS str2vwwn(const char*, HBA_NAME*)              { return RM_STATUS_ERROR_NOT_SUPPORTED; }
inline void InitList(void*)                                    {}
inline void DestroyList(void*)                                 {}
// clang-format on

} // namespace rized
