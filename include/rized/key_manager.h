/* Encrypted LUNs, their keys and policies: a pass-through to the key-manager client library libmgmtClient.so.
 *
 * Call RM_LoadTvnSecLibrary first. Each operation is one call into that library, on the caller's thread, and waits as
 * long as that call does. It is exported under two names, LRM_ and CRM_, which do the same. Texts and records stay the
 * caller's. A list operation takes the room in entries in `*count`, and leaves there the number of entries.
 *
 * The statuses of every operation:
 *   RM_STATUS_ERROR_TVNSEC_LOAD      the library is not loaded, or lacks the operation
 *   RM_STATUS_ERROR_PARAMETER_VALUE  a null pointer, an empty or too long text, no room, or a value outside its set
 *   RM_STATUS_ERROR_MALLOC           no memory for a list
 *   RM_STATUS_ERROR_MORE_DATA        the list is too short; `*count` tells what is needed
 *   RM_STATUS_ERROR_TVNSEC_FAILED    the library refused; LRM_GetTvnSecErrorString tells why, and `*count` is 0
 *
 * A failure of the library is latched for the whole process: until the next load or close, every operation returns the
 * library's own (negative) status without calling it. Only after RM_STATUS_ERROR_MORE_DATA do the list operations go
 * on, so repeat the call with more room before anything else. */
#ifndef RIZED_KEY_MANAGER_H
#define RIZED_KEY_MANAGER_H

#include <rized/types.h>

/** The room for each kind of text, its terminating zero included. */
enum {
    RM_EADAPTER_ID_SIZE = 1024,
    RM_ELUN_NAME_SIZE = 128,
    RM_SERVER_KEY_NAME_SIZE = 1024,
    RM_KEY_MANAGER_CLIENT_NAME_SIZE = 80,
    RM_KEY_MANAGER_VERSION_SIZE = 92,
    RM_TVNSEC_INFO_SIZE = 276
};

/** The crypto modes have the codes 0 to 12. */
#define RM_CRYPTO_MODE_COUNT 13u

typedef char RM_ELUN_NAME[RM_ELUN_NAME_SIZE];
typedef char RM_KEY_MANAGER_CLIENT_NAME[RM_KEY_MANAGER_CLIENT_NAME_SIZE];

/* The fields called `value` and `text` below are the client library's, and pass through unchanged. */

typedef struct RM_EADAPTER {
    char id[RM_EADAPTER_ID_SIZE];
    uint32_t value;
    char text[256];
} RM_EADAPTER;
RIZED_ASSERT_OFFSET(RM_EADAPTER, value, 1024);
RIZED_ASSERT_SIZE(RM_EADAPTER, 1284);

typedef struct RM_ELUN_INFO_ENTRY {
    uint64_t firstValue;
    uint64_t secondValue;
    RM_ELUN_NAME name;
} RM_ELUN_INFO_ENTRY;
RIZED_ASSERT_OFFSET(RM_ELUN_INFO_ENTRY, name, 16);
RIZED_ASSERT_SIZE(RM_ELUN_INFO_ENTRY, 144);

typedef struct RM_ELUN_INFO {
    uint32_t value;
    char text[256];
    uint32_t values[8];
    uint32_t entryCount;
    RM_ELUN_INFO_ENTRY entries[1]; /**< as many as `entryCount` says */
} RM_ELUN_INFO;
RIZED_ASSERT_OFFSET(RM_ELUN_INFO, values, 260);
RIZED_ASSERT_OFFSET(RM_ELUN_INFO, entryCount, 292);
RIZED_ASSERT_OFFSET(RM_ELUN_INFO, entries, 296);

typedef struct RM_SERVER_KEY {
    uint32_t reserved; /**< not written */
    char name[RM_SERVER_KEY_NAME_SIZE];
} RM_SERVER_KEY;
RIZED_ASSERT_SIZE(RM_SERVER_KEY, 1028);

typedef struct RM_SERVER_KEY_ATTRIBUTE {
    uint32_t reserved1; /**< not written */
    char name[64];
    uint32_t reserved2; /**< not written */
    char value[448];
} RM_SERVER_KEY_ATTRIBUTE;
RIZED_ASSERT_OFFSET(RM_SERVER_KEY_ATTRIBUTE, value, 72);
RIZED_ASSERT_SIZE(RM_SERVER_KEY_ATTRIBUTE, 520);

/** A time of the client library. */
typedef struct TvnSecTime {
    uint32_t fields; /**< of 10, 6, 6, 5 and 5 bits, from the most significant bit */
    uint8_t bytes[2];
    uint16_t word;
} TvnSecTime;
RIZED_ASSERT_SIZE(TvnSecTime, 8);

typedef struct RM_ELUN_MIGRATION {
    RM_ELUN_NAME name;
    uint32_t firstValue;
    uint32_t secondValue;
    uint64_t thirdValue;
    uint64_t fourthValue;
    uint32_t fifthValue;
    uint32_t sixthValue;
    TvnSecTime firstTime;
    TvnSecTime secondTime;
} RM_ELUN_MIGRATION;
RIZED_ASSERT_OFFSET(RM_ELUN_MIGRATION, thirdValue, 136);
RIZED_ASSERT_OFFSET(RM_ELUN_MIGRATION, firstTime, 160);
RIZED_ASSERT_SIZE(RM_ELUN_MIGRATION, 176);

RIZED_BEGIN_DECLS

/**
 * Loads /usr/local/lib/libmgmtClient.so for the life of the process and initialises it, again on every call.
 *
 * Returns RM_STATUS_ERROR when it cannot be opened, else RM_STATUS_OK; a failed initialisation is latched.
 */
RIZED_API RM_STATUS RM_LoadTvnSecLibrary(void);

/** Closes the client library, which stays loaded, and latches the outcome. Returns RM_STATUS_OK. */
RIZED_API RM_STATUS RM_CloseTvnSecLibrary(void);

/** Returns the text of the client library's last status. The text is not the caller's to free. */
RIZED_API const char* LRM_GetTvnSecErrorString(void);
/** The same as LRM_GetTvnSecErrorString. */
RIZED_API const char* CRM_GetTvnSecErrorString(void);

/* Encrypting adapters */

/** Lists the encrypting adapters. */
RIZED_API RM_STATUS LRM_ListEAdapters(uint32_t* count, RM_EADAPTER* adapters);
/** The same as LRM_ListEAdapters. */
RIZED_API RM_STATUS CRM_ListEAdapters(uint32_t* count, RM_EADAPTER* adapters);

/** Switches the software encryption of an adapter on (1) or off (0). The identifier may be empty. */
RIZED_API RM_STATUS LRM_SetSoftwareEncryption(const char* adapterId, uint32_t enable);
/** The same as LRM_SetSoftwareEncryption. */
RIZED_API RM_STATUS CRM_SetSoftwareEncryption(const char* adapterId, uint32_t enable);

/* Encrypted LUNs */

/** Lists the encrypted LUNs. */
RIZED_API RM_STATUS LRM_ListELuns(uint32_t* count, RM_ELUN_NAME* names);
/** The same as LRM_ListELuns. */
RIZED_API RM_STATUS CRM_ListELuns(uint32_t* count, RM_ELUN_NAME* names);

/** Reads the record of one encrypted LUN; a list operation whose count is `info->entryCount`. */
RIZED_API RM_STATUS LRM_GetELunInformation(const char* elun, RM_ELUN_INFO* info);
/** The same as LRM_GetELunInformation. */
RIZED_API RM_STATUS CRM_GetELunInformation(const char* elun, RM_ELUN_INFO* info);

/** Puts a LUN under encryption. */
RIZED_API RM_STATUS LRM_ProvisionELun(const char* elun);
/** The same as LRM_ProvisionELun. */
RIZED_API RM_STATUS CRM_ProvisionELun(const char* elun);

/** Takes a LUN out of encryption. */
RIZED_API RM_STATUS LRM_UnprovisionELun(const char* elun);
/** The same as LRM_UnprovisionELun. */
RIZED_API RM_STATUS CRM_UnprovisionELun(const char* elun);

/** Destroys the keys of a LUN, and so its data. */
RIZED_API RM_STATUS LRM_ShredELun(const char* elun);
/** The same as LRM_ShredELun. */
RIZED_API RM_STATUS CRM_ShredELun(const char* elun);

/** Associates LUNs with their keys as the file says. `elun` picks one LUN, and may be null or empty. */
RIZED_API RM_STATUS LRM_AssociateELun(const char* elun, const char* path);
/** The same as LRM_AssociateELun. */
RIZED_API RM_STATUS CRM_AssociateELun(const char* elun, const char* path);

/** Writes the association of a LUN to a file. */
RIZED_API RM_STATUS LRM_ExportELunAssociation(const char* elun, const char* path);
/** The same as LRM_ExportELunAssociation. */
RIZED_API RM_STATUS CRM_ExportELunAssociation(const char* elun, const char* path);

/* Crypto modes */

/** Tells the mode in use; RM_STATUS_ERROR_INTERNAL_CALL when it has no code. */
RIZED_API RM_STATUS LRM_GetCryptoParams(uint32_t* mode);
/** The same as LRM_GetCryptoParams. */
RIZED_API RM_STATUS CRM_GetCryptoParams(uint32_t* mode);

/** Chooses a mode, below RM_CRYPTO_MODE_COUNT. */
RIZED_API RM_STATUS LRM_SetCryptoParams(uint32_t mode);
/** The same as LRM_SetCryptoParams. */
RIZED_API RM_STATUS CRM_SetCryptoParams(uint32_t mode);

/** Lists the supported modes, leaving out those that have no code. */
RIZED_API RM_STATUS LRM_ListCryptoParams(uint32_t* count, uint32_t* modes);
/** The same as LRM_ListCryptoParams. */
RIZED_API RM_STATUS CRM_ListCryptoParams(uint32_t* count, uint32_t* modes);

/* Key-manager clients */

/** Lists the clients to choose from. */
RIZED_API RM_STATUS LRM_ListKeyManagerClients(uint32_t* count, RM_KEY_MANAGER_CLIENT_NAME* names);
/** The same as LRM_ListKeyManagerClients. */
RIZED_API RM_STATUS CRM_ListKeyManagerClients(uint32_t* count, RM_KEY_MANAGER_CLIENT_NAME* names);

/** Chooses a client. The name may be empty. */
RIZED_API RM_STATUS LRM_SelectKeyManagerClient(const char* name);
/** The same as LRM_SelectKeyManagerClient. */
RIZED_API RM_STATUS CRM_SelectKeyManagerClient(const char* name);

/** Tells the chosen client, in RM_KEY_MANAGER_CLIENT_NAME_SIZE bytes. */
RIZED_API RM_STATUS LRM_GetSelectedKeyManagerClient(char* name);
/** The same as LRM_GetSelectedKeyManagerClient. */
RIZED_API RM_STATUS CRM_GetSelectedKeyManagerClient(char* name);

/** Configures the chosen client from a file. */
RIZED_API RM_STATUS LRM_ConfigureKeyManagerClient(const char* path);
/** The same as LRM_ConfigureKeyManagerClient. */
RIZED_API RM_STATUS CRM_ConfigureKeyManagerClient(const char* path);

/** Writes its configuration to a file. */
RIZED_API RM_STATUS LRM_GetKeyManagerClientParamsFile(const char* path);
/** The same as LRM_GetKeyManagerClientParamsFile. */
RIZED_API RM_STATUS CRM_GetKeyManagerClientParamsFile(const char* path);

/** Initialises the chosen client. */
RIZED_API RM_STATUS LRM_InitializeKeyManagerClient(void);
/** The same as LRM_InitializeKeyManagerClient. */
RIZED_API RM_STATUS CRM_InitializeKeyManagerClient(void);

/** Tells the key manager's version, in RM_KEY_MANAGER_VERSION_SIZE bytes. */
RIZED_API RM_STATUS LRM_GetKeyManagerVersion(char* version);
/** The same as LRM_GetKeyManagerVersion. */
RIZED_API RM_STATUS CRM_GetKeyManagerVersion(char* version);

/** Reads the client library's description, in RM_TVNSEC_INFO_SIZE bytes, and its three numbers. */
RIZED_API RM_STATUS LRM_GetTvnSecInfo(char* text, uint32_t* values);
/** The same as LRM_GetTvnSecInfo. */
RIZED_API RM_STATUS CRM_GetTvnSecInfo(char* text, uint32_t* values);

/* Policies and server keys */

/** Applies the encryption policies of a file. */
RIZED_API RM_STATUS LRM_ApplyPolicy(const char* path);
/** The same as LRM_ApplyPolicy. */
RIZED_API RM_STATUS CRM_ApplyPolicy(const char* path);

/** Writes the current policies to a file. */
RIZED_API RM_STATUS LRM_GetPolicyFile(const char* path);
/** The same as LRM_GetPolicyFile. */
RIZED_API RM_STATUS CRM_GetPolicyFile(const char* path);

/** Creates a key of 128, 256 or 512 bits and tells its name, in RM_SERVER_KEY_NAME_SIZE bytes. */
RIZED_API RM_STATUS LRM_CreateServerKey(uint32_t bits, char* key);
/** The same as LRM_CreateServerKey. */
RIZED_API RM_STATUS CRM_CreateServerKey(uint32_t bits, char* key);

/** Installs the keys of a file. */
RIZED_API RM_STATUS LRM_InstallServerKeys(const char* path);
/** The same as LRM_InstallServerKeys. */
RIZED_API RM_STATUS CRM_InstallServerKeys(const char* path);

/** Lists the keys. */
RIZED_API RM_STATUS LRM_ListServerKeys(uint32_t* count, RM_SERVER_KEY* keys);
/** The same as LRM_ListServerKeys. */
RIZED_API RM_STATUS CRM_ListServerKeys(uint32_t* count, RM_SERVER_KEY* keys);

/** Lists the attributes of a key. */
RIZED_API RM_STATUS LRM_ListServerKeyAttributes(const char* key, uint32_t* count, RM_SERVER_KEY_ATTRIBUTE* attributes);
/** The same as LRM_ListServerKeyAttributes. */
RIZED_API RM_STATUS CRM_ListServerKeyAttributes(const char* key, uint32_t* count, RM_SERVER_KEY_ATTRIBUTE* attributes);

/* Migration */

/** Lists the migration of one LUN, or with a null or empty name those of all. */
RIZED_API RM_STATUS LRM_GetELunMigrationStatus(const char* elun, uint32_t* count, RM_ELUN_MIGRATION* migrations);
/** The same as LRM_GetELunMigrationStatus. */
RIZED_API RM_STATUS CRM_GetELunMigrationStatus(const char* elun, uint32_t* count, RM_ELUN_MIGRATION* migrations);

/** Starts the migration of a LUN. */
RIZED_API RM_STATUS LRM_StartELunMigration(const char* elun);
/** The same as LRM_StartELunMigration. */
RIZED_API RM_STATUS CRM_StartELunMigration(const char* elun);

/** Pauses it. */
RIZED_API RM_STATUS LRM_PauseELunMigration(const char* elun);
/** The same as LRM_PauseELunMigration. */
RIZED_API RM_STATUS CRM_PauseELunMigration(const char* elun);

/** Resumes it. */
RIZED_API RM_STATUS LRM_ResumeELunMigration(const char* elun);
/** The same as LRM_ResumeELunMigration. */
RIZED_API RM_STATUS CRM_ResumeELunMigration(const char* elun);

/** Stops it. */
RIZED_API RM_STATUS LRM_StopELunMigration(const char* elun);
/** The same as LRM_StopELunMigration. */
RIZED_API RM_STATUS CRM_StopELunMigration(const char* elun);

RIZED_END_DECLS

#endif
