// The key-manager client library, libmgmtClient.so.
//
// The library is closed and is bound by name at run time, so nothing links against these declarations; they give the
// types. A call returns 0 or a negative status. A list's count is the room on entry, and on return the number of
// entries or, with TVNSEC_TOO_SMALL, the number needed. Numbers are in host byte order.
#pragma once

#include <cstddef>
#include <cstdint>

#define TVNSEC_API extern "C" __attribute__((visibility("default")))

inline constexpr const char* TVNSEC_LIBRARY_PATH = "/usr/local/lib/libmgmtClient.so";

inline constexpr int32_t TVNSEC_OK = 0;
inline constexpr int32_t TVNSEC_INIT_FAILED = -10016;
inline constexpr int32_t TVNSEC_TOO_SMALL = -10017;

template <size_t Size>
struct TvnSecText {
    uint32_t length;
    char text[Size];
};

using TvnSecELunName = TvnSecText<128>;
using TvnSecKeyName = TvnSecText<1024>;

struct TvnSecAdapterId {
    uint32_t kind;
    TvnSecText<1024> name;
};

struct TvnSecClientName {
    char text[80];
};

struct TvnSecVersion {
    uint32_t reserved;
    char text[92];
};

struct TvnSecEAdapter {
    TvnSecAdapterId id;
    uint32_t value;
    char text[512];
};
static_assert(sizeof(TvnSecAdapterId) == 1032 && sizeof(TvnSecEAdapter) == 1548);

struct TvnSecELunInfoEntry {
    uint64_t firstValue;
    uint64_t secondValue;
    TvnSecELunName name;
};

struct TvnSecELunInfo {
    uint32_t value;
    char text[256];
    uint32_t values[8];
    uint32_t entryCount;
    TvnSecELunInfoEntry entries[1];
};
static_assert(offsetof(TvnSecELunInfo, entries) == 296 && sizeof(TvnSecELunInfoEntry) == 152);

struct TvnSecELunMigration {
    TvnSecELunName name;
    uint32_t firstValue;
    uint32_t secondValue;
    uint64_t thirdValue;
    uint64_t fourthValue;
    uint32_t fifthValue;
    uint32_t sixthValue;
    uint8_t firstTime[8]; // bit fields, which only the library takes apart
    uint8_t secondTime[8];
};
static_assert(offsetof(TvnSecELunMigration, thirdValue) == 144 && sizeof(TvnSecELunMigration) == 184);

struct TvnSecKeyAttribute {
    TvnSecText<64> name;
    TvnSecText<448> value;
};
static_assert(sizeof(TvnSecKeyAttribute) == 520);

inline constexpr size_t TVNSEC_INFO_TEXT_SIZE = 276;

TVNSEC_API int32_t TvnSec_LibraryInitialize();
TVNSEC_API int32_t TvnSec_LibraryClose();
/// The text stays valid after the call.
TVNSEC_API const char* TvnSec_GetErrorString(int32_t status);
TVNSEC_API int32_t TvnSec_GetInfo(uint32_t* first, uint32_t* second, uint32_t* third, char* text);

TVNSEC_API int32_t TvnSec_ListEAdapters(uint32_t* count, TvnSecEAdapter* adapters);
TVNSEC_API int32_t TvnSec_SetSoftwareEncryption(const TvnSecAdapterId* adapter, uint32_t enable);

TVNSEC_API int32_t TvnSec_ListAvailableELuns(uint32_t* count, TvnSecELunName* names);
TVNSEC_API int32_t TvnSec_GetELunInformation(const TvnSecELunName* name, TvnSecELunInfo* info);
TVNSEC_API int32_t TvnSec_ProvisionELun(const TvnSecELunName* name);
TVNSEC_API int32_t TvnSec_UnprovisionELun(const TvnSecELunName* name);
TVNSEC_API int32_t TvnSec_ShredELun(const TvnSecELunName* name);
/// Without a name, every LUN of the file.
TVNSEC_API int32_t TvnSec_AssociateELun(const char* path, const TvnSecELunName* name);
TVNSEC_API int32_t TvnSec_ExportELunAssociation(const TvnSecELunName* name, const char* path);

TVNSEC_API int32_t TvnSec_GetCurrentCryptoParameters(uint32_t* word);
TVNSEC_API int32_t TvnSec_SetCryptoParameters(uint32_t word);
TVNSEC_API int32_t TvnSec_ListSupportedCryptoParameters(uint32_t* count, uint32_t* words);

TVNSEC_API int32_t TvnSec_ListKeyManagerClients(uint32_t* count, TvnSecClientName* names);
TVNSEC_API int32_t TvnSec_ChooseKeyManagerClient(TvnSecClientName name);
TVNSEC_API int32_t TvnSec_GetSelectedKeyManagerClient(TvnSecClientName* name);
TVNSEC_API int32_t TvnSec_ConfigureKeyManagerClient(const char* path);
TVNSEC_API int32_t TvnSec_GetKeyManagerClientParameters(const char* path);
TVNSEC_API int32_t TvnSec_InitializeKeyManagerClient();
TVNSEC_API int32_t TvnSec_GetKeyManagerVersion(TvnSecVersion* version);

/// The capital V is the library's.
TVNSEC_API int32_t TVnSec_ApplyPolicies(const char* path);
TVNSEC_API int32_t TvnSec_ListCurrentPolicies(const char* path);

TVNSEC_API int32_t TvnSec_CreateKey(TvnSecKeyName* name, uint32_t bits);
TVNSEC_API int32_t TvnSec_InstallKey(const char* path);
TVNSEC_API int32_t TvnSec_ListKeys(uint32_t* count, TvnSecKeyName* names);
TVNSEC_API int32_t TvnSec_ListKeyAttributes(const TvnSecKeyName* name, uint32_t* count, TvnSecKeyAttribute* attributes);

/// Without a name, the migrations of all LUNs.
TVNSEC_API int32_t TvnSec_ListELunMigrationStatus(const TvnSecELunName* name, uint32_t* count,
                                                  TvnSecELunMigration* migrations);
TVNSEC_API int32_t TvnSec_StartELunMigration(const TvnSecELunName* name);
TVNSEC_API int32_t TvnSec_PauseELunMigration(const TvnSecELunName* name);
TVNSEC_API int32_t TvnSec_ResumeELunMigration(const TvnSecELunName* name);
TVNSEC_API int32_t TvnSec_StopELunMigration(const TvnSecELunName* name);
