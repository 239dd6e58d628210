// The key-manager entry points. Each is the CRM_ operation of its name, which makes every check and lets no exception
// out.
#include <rized/key_manager.h>

const char* LRM_GetTvnSecErrorString()
{
    return CRM_GetTvnSecErrorString();
}

RM_STATUS LRM_ListEAdapters(uint32_t* count, RM_EADAPTER* adapters)
{
    return CRM_ListEAdapters(count, adapters);
}

RM_STATUS LRM_SetSoftwareEncryption(const char* adapterId, uint32_t enable)
{
    return CRM_SetSoftwareEncryption(adapterId, enable);
}

RM_STATUS LRM_ListELuns(uint32_t* count, RM_ELUN_NAME* names)
{
    return CRM_ListELuns(count, names);
}

RM_STATUS LRM_GetELunInformation(const char* elun, RM_ELUN_INFO* info)
{
    return CRM_GetELunInformation(elun, info);
}

RM_STATUS LRM_ProvisionELun(const char* elun)
{
    return CRM_ProvisionELun(elun);
}

RM_STATUS LRM_UnprovisionELun(const char* elun)
{
    return CRM_UnprovisionELun(elun);
}

RM_STATUS LRM_ShredELun(const char* elun)
{
    return CRM_ShredELun(elun);
}

RM_STATUS LRM_AssociateELun(const char* elun, const char* path)
{
    return CRM_AssociateELun(elun, path);
}

RM_STATUS LRM_ExportELunAssociation(const char* elun, const char* path)
{
    return CRM_ExportELunAssociation(elun, path);
}

RM_STATUS LRM_GetCryptoParams(uint32_t* mode)
{
    return CRM_GetCryptoParams(mode);
}

RM_STATUS LRM_SetCryptoParams(uint32_t mode)
{
    return CRM_SetCryptoParams(mode);
}

RM_STATUS LRM_ListCryptoParams(uint32_t* count, uint32_t* modes)
{
    return CRM_ListCryptoParams(count, modes);
}

RM_STATUS LRM_ListKeyManagerClients(uint32_t* count, RM_KEY_MANAGER_CLIENT_NAME* names)
{
    return CRM_ListKeyManagerClients(count, names);
}

RM_STATUS LRM_SelectKeyManagerClient(const char* name)
{
    return CRM_SelectKeyManagerClient(name);
}

RM_STATUS LRM_GetSelectedKeyManagerClient(char* name)
{
    return CRM_GetSelectedKeyManagerClient(name);
}

RM_STATUS LRM_ConfigureKeyManagerClient(const char* path)
{
    return CRM_ConfigureKeyManagerClient(path);
}

RM_STATUS LRM_GetKeyManagerClientParamsFile(const char* path)
{
    return CRM_GetKeyManagerClientParamsFile(path);
}

RM_STATUS LRM_InitializeKeyManagerClient()
{
    return CRM_InitializeKeyManagerClient();
}

RM_STATUS LRM_GetKeyManagerVersion(char* version)
{
    return CRM_GetKeyManagerVersion(version);
}

RM_STATUS LRM_GetTvnSecInfo(char* text, uint32_t* values)
{
    return CRM_GetTvnSecInfo(text, values);
}

RM_STATUS LRM_ApplyPolicy(const char* path)
{
    return CRM_ApplyPolicy(path);
}

RM_STATUS LRM_GetPolicyFile(const char* path)
{
    return CRM_GetPolicyFile(path);
}

RM_STATUS LRM_CreateServerKey(uint32_t bits, char* key)
{
    return CRM_CreateServerKey(bits, key);
}

RM_STATUS LRM_InstallServerKeys(const char* path)
{
    return CRM_InstallServerKeys(path);
}

RM_STATUS LRM_ListServerKeys(uint32_t* count, RM_SERVER_KEY* keys)
{
    return CRM_ListServerKeys(count, keys);
}

RM_STATUS LRM_ListServerKeyAttributes(const char* key, uint32_t* count, RM_SERVER_KEY_ATTRIBUTE* attributes)
{
    return CRM_ListServerKeyAttributes(key, count, attributes);
}

RM_STATUS LRM_GetELunMigrationStatus(const char* elun, uint32_t* count, RM_ELUN_MIGRATION* migrations)
{
    return CRM_GetELunMigrationStatus(elun, count, migrations);
}

RM_STATUS LRM_StartELunMigration(const char* elun)
{
    return CRM_StartELunMigration(elun);
}

RM_STATUS LRM_PauseELunMigration(const char* elun)
{
    return CRM_PauseELunMigration(elun);
}

RM_STATUS LRM_ResumeELunMigration(const char* elun)
{
    return CRM_ResumeELunMigration(elun);
}

RM_STATUS LRM_StopELunMigration(const char* elun)
{
    return CRM_StopELunMigration(elun);
}
