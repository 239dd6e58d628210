// Encrypting adapters, encrypted LUNs and their migration.
#include "queries/key_manager/client.h"

using namespace rized;

namespace {

using ELunEntry = ClientEntry<int32_t(const TvnSecELunName*)>;

bool storeELunName(TvnSecELunName& name, const char* elun)
{
    return hasText(elun) && storeText(name, elun);
}

RM_STATUS operateOnELun(ELunEntry entry, const char* elun)
{
    TvnSecELunName name{};
    return clientOperation(entry, storeELunName(name, elun), [&](auto call) { return call(&name); });
}

/// For the operations that take no name to mean every LUN.
struct OptionalELun {
    explicit OptionalELun(const char* elun) : given{hasText(elun)}, valid{!given || storeText(name, elun)} {}

    const TvnSecELunName* record() const { return given ? &name : nullptr; }

    TvnSecELunName name{};
    bool given;
    bool valid;
};

bool convertAdapter(RM_EADAPTER& to, const TvnSecEAdapter& from)
{
    copyText(to.id, textOf(from.id.name));
    to.value = from.value;
    copyText(to.text, fieldText(from.text));
    return true;
}

bool convertName(RM_ELUN_NAME& to, const TvnSecELunName& from)
{
    copyText(to, textOf(from));
    return true;
}

/// Converts as many entries as the caller's count says.
void convertInformation(RM_ELUN_INFO& to, const TvnSecELunInfo& from)
{
    to.value = from.value;
    copyText(to.text, fieldText(from.text));
    std::ranges::copy(from.values, to.values);

    RM_ELUN_INFO_ENTRY* entry = to.entries;
    for (const TvnSecELunInfoEntry& item : std::span{&from.entries[0], to.entryCount}) {
        entry->firstValue = item.firstValue;
        entry->secondValue = item.secondValue;
        convertName(entry->name, item.name);
        ++entry;
    }
}

bool convertMigration(RM_ELUN_MIGRATION& to, const TvnSecELunMigration& from)
{
    convertName(to.name, from.name);
    to.firstValue = from.firstValue;
    to.secondValue = from.secondValue;
    to.thirdValue = from.thirdValue;
    to.fourthValue = from.fourthValue;
    to.fifthValue = from.fifthValue;
    to.sixthValue = from.sixthValue;
    copyBytes(writableBytesOf(to.firstTime), from.firstTime);
    copyBytes(writableBytesOf(to.secondTime), from.secondTime);
    return true;
}

} // namespace

RM_STATUS CRM_ListEAdapters(uint32_t* count, RM_EADAPTER* adapters)
{
    return clientList<TvnSecEAdapter>(TVNSEC_ENTRY(TvnSec_ListEAdapters), true, count, adapters, convertAdapter);
}

RM_STATUS CRM_SetSoftwareEncryption(const char* adapterId, uint32_t enable)
{
    TvnSecAdapterId id{};
    return clientOperation(TVNSEC_ENTRY(TvnSec_SetSoftwareEncryption), storeText(id.name, adapterId) && enable <= 1,
                           [&](auto call) { return call(&id, enable); });
}

RM_STATUS CRM_ListELuns(uint32_t* count, RM_ELUN_NAME* names)
{
    return clientList<TvnSecELunName>(TVNSEC_ENTRY(TvnSec_ListAvailableELuns), true, count, names, convertName);
}

RM_STATUS CRM_GetELunInformation(const char* elun, RM_ELUN_INFO* info)
{
    TvnSecELunName name{};
    const auto read = [&](auto call) {
        const uint32_t room = info->entryCount;
        const auto record =
            allocateZeroed<TvnSecELunInfo>(offsetof(TvnSecELunInfo, entries) + room * sizeof(TvnSecELunInfoEntry));
        if (!record)
            return RM_STATUS_ERROR_MALLOC;
        record->entryCount = room;

        const RM_STATUS status = call(&name, record.get());
        info->entryCount = countAfterCall(status, record->entryCount, room);
        if (status == RM_STATUS_OK)
            convertInformation(*info, *record);
        return status;
    };
    const bool valid = storeELunName(name, elun) && info != nullptr && info->entryCount != 0;
    return clientOperation(TVNSEC_ENTRY(TvnSec_GetELunInformation), valid, read, OperationKind::List);
}

RM_STATUS CRM_ProvisionELun(const char* elun)
{
    return operateOnELun(TVNSEC_ENTRY(TvnSec_ProvisionELun), elun);
}

RM_STATUS CRM_UnprovisionELun(const char* elun)
{
    return operateOnELun(TVNSEC_ENTRY(TvnSec_UnprovisionELun), elun);
}

RM_STATUS CRM_ShredELun(const char* elun)
{
    return operateOnELun(TVNSEC_ENTRY(TvnSec_ShredELun), elun);
}

RM_STATUS CRM_AssociateELun(const char* elun, const char* path)
{
    const OptionalELun name{elun};
    return clientOperation(TVNSEC_ENTRY(TvnSec_AssociateELun), name.valid && hasText(path), [&](auto call) {
        return fileForTheLibrary(path).handOn([&](const PrivateName& copy) { return call(copy, name.record()); });
    });
}

RM_STATUS CRM_ExportELunAssociation(const char* elun, const char* path)
{
    TvnSecELunName name{};
    return clientOperation(
        TVNSEC_ENTRY(TvnSec_ExportELunAssociation), storeELunName(name, elun) && hasText(path), [&](auto call) {
            return fileFromTheLibrary(path).handOn([&](const PrivateName& file) { return call(&name, file); });
        });
}

RM_STATUS CRM_GetELunMigrationStatus(const char* elun, uint32_t* count, RM_ELUN_MIGRATION* migrations)
{
    const OptionalELun name{elun};
    return clientList<TvnSecELunMigration>(TVNSEC_ENTRY(TvnSec_ListELunMigrationStatus), name.valid, count, migrations,
                                           convertMigration, name.record());
}

RM_STATUS CRM_StartELunMigration(const char* elun)
{
    return operateOnELun(TVNSEC_ENTRY(TvnSec_StartELunMigration), elun);
}

RM_STATUS CRM_PauseELunMigration(const char* elun)
{
    return operateOnELun(TVNSEC_ENTRY(TvnSec_PauseELunMigration), elun);
}

RM_STATUS CRM_ResumeELunMigration(const char* elun)
{
    return operateOnELun(TVNSEC_ENTRY(TvnSec_ResumeELunMigration), elun);
}

RM_STATUS CRM_StopELunMigration(const char* elun)
{
    return operateOnELun(TVNSEC_ENTRY(TvnSec_StopELunMigration), elun);
}
