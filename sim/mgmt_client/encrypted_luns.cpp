// Encrypting adapters, crypto parameters, and the encrypted LUNs with their migrations.
#include "core/files.h"
#include "mgmt_client/client.h"

using namespace sim;
using namespace sim::keys;

namespace {

enum MigrationState : uint32_t { kNone, kRunning, kPaused };

// Answers with `serve(state, lun)` for a LUN that exists.
template <typename Serve>
int32_t onLun(const char* call, const TvnSecELunName* name, Serve serve)
{
    const std::string key = countedText(*name);
    return onState(call, {{"name", key}}, [&](Json& state) {
        return state.at("luns").contains(key) ? serve(state, state["luns"][key]) : kNotFound;
    });
}

int32_t changeLun(const char* call, const TvnSecELunName* name, const char* from, const char* to)
{
    return onLun(call, name, [&](Json&, Json& lun) {
        if (lun.at("state") != from)
            return kWrongState;
        lun["state"] = to;
        return TVNSEC_OK;
    });
}

int32_t changeMigration(const char* call, const TvnSecELunName* name, std::initializer_list<uint32_t> from, uint32_t to)
{
    return onLun(call, name, [&](Json& state, Json&) {
        Json& migrations = state["migrations"];
        const std::string key = countedText(*name);
        if (std::ranges::count(from, migrations.value(key, uint32_t{kNone})) == 0)
            return kWrongState;
        if (to == kNone)
            migrations.erase(key);
        else
            migrations[key] = to;
        return TVNSEC_OK;
    });
}

// A migration never gets any further, so its other values are constants that can be told apart.
void putMigration(TvnSecELunMigration& entry, const std::string& name, const Json& state)
{
    entry = {.firstValue = state,
             .secondValue = 2,
             .thirdValue = 0x300000003,
             .fourthValue = 0x400000004,
             .fifthValue = 5,
             .sixthValue = 6,
             .firstTime = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18},
             .secondTime = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28}};
    putCounted(entry.name, name);
}

Json nameOrNull(const TvnSecELunName* name)
{
    return name == nullptr ? Json() : Json(countedText(*name));
}

} // namespace

int32_t TvnSec_ListEAdapters(uint32_t* count, TvnSecEAdapter* adapters)
{
    return onState(__func__, {}, [&](const Json& state) {
        return fillList(*count, adapters, state.at("adapters"), [](TvnSecEAdapter& entry, auto, const Json& adapter) {
            entry = {.value = adapter.at("value")};
            putCounted(entry.id.name, adapter.at("id").get<std::string>());
            putText(entry.text, adapter.at("text").get<std::string>());
        });
    });
}

int32_t TvnSec_SetSoftwareEncryption(const TvnSecAdapterId* adapter, uint32_t enable)
{
    const std::string id = countedText(adapter->name);
    return onState(__func__, {{"kind", adapter->kind}, {"id", id}}, [&](Json& state) {
        for (Json& each : state["adapters"]) {
            if (each.at("id") == id) {
                each["software"] = enable != 0;
                return TVNSEC_OK;
            }
        }
        return kNotFound;
    });
}

int32_t TvnSec_GetCurrentCryptoParameters(uint32_t* word)
{
    return onState(__func__, {}, [&](const Json& state) {
        *word = static_cast<uint32_t>(numberOf(state.at("cryptoWord")));
        return TVNSEC_OK;
    });
}

int32_t TvnSec_SetCryptoParameters(uint32_t word)
{
    return onState(__func__, {{"word", word}}, [&](Json& state) {
        state["cryptoWord"] = word;
        return TVNSEC_OK;
    });
}

int32_t TvnSec_ListSupportedCryptoParameters(uint32_t* count, uint32_t* words)
{
    return onState(__func__, {}, [&](const Json& state) {
        return fillList(*count, words, state.at("cryptoWords"),
                        [](uint32_t& entry, auto, const Json& word) { entry = static_cast<uint32_t>(numberOf(word)); });
    });
}

int32_t TvnSec_ListAvailableELuns(uint32_t* count, TvnSecELunName* names)
{
    return listNames(__func__, "luns", *count, names);
}

int32_t TvnSec_GetELunInformation(const TvnSecELunName* name, TvnSecELunInfo* info)
{
    return onLun(__func__, name, [&](const Json& state, const Json& lun) {
        info->value = static_cast<uint32_t>(numberOf(state.at("cryptoWord")));
        putText(info->text, lun.at("state").get<std::string>());
        std::ranges::copy(std::array{1, 2, 3, 4, 5, 6, 7, 8}, info->values);
        return fillList(info->entryCount, &info->entries[0], lun.at("extents"),
                        [](TvnSecELunInfoEntry& entry, const std::string& index, const Json& extent) {
                            entry.firstValue = numberOf(extent.at(0));
                            entry.secondValue = numberOf(extent.at(1));
                            putCounted(entry.name, "extent-" + index);
                        });
    });
}

int32_t TvnSec_ProvisionELun(const TvnSecELunName* name)
{
    return changeLun(__func__, name, "available", "provisioned");
}

int32_t TvnSec_UnprovisionELun(const TvnSecELunName* name)
{
    return changeLun(__func__, name, "provisioned", "available");
}

int32_t TvnSec_ShredELun(const TvnSecELunName* name)
{
    return changeLun(__func__, name, "provisioned", "shredded");
}

int32_t TvnSec_AssociateELun(const char* path, const TvnSecELunName* name)
{
    const Json wanted = nameOrNull(name);
    return onState(__func__, {{"path", path}, {"name", wanted}}, [&](Json& state) {
        const auto association = readFile(path);
        if (!association)
            return kNoFile;
        for (const auto& lun : state["luns"].items()) {
            if (wanted.is_null() || wanted == lun.key())
                lun.value()["association"] = *association;
        }
        return TVNSEC_OK;
    });
}

int32_t TvnSec_ExportELunAssociation(const TvnSecELunName* name, const char* path)
{
    return onLun(__func__, name, [&](const Json&, const Json& lun) {
        if (!lun.contains("association"))
            return kWrongState;
        writeFile(path, lun.at("association").get<std::string>());
        return TVNSEC_OK;
    });
}

int32_t TvnSec_ListELunMigrationStatus(const TvnSecELunName* name, uint32_t* count, TvnSecELunMigration* migrations)
{
    const Json wanted = nameOrNull(name);
    return onState(__func__, {{"name", wanted}}, [&](const Json& state) {
        Json chosen = Json::object();
        for (const auto& migration : state.at("migrations").items()) {
            if (wanted.is_null() || wanted == migration.key())
                chosen[migration.key()] = migration.value();
        }
        return fillList(*count, migrations, chosen, putMigration);
    });
}

int32_t TvnSec_StartELunMigration(const TvnSecELunName* name)
{
    return changeMigration(__func__, name, {kNone}, kRunning);
}

int32_t TvnSec_PauseELunMigration(const TvnSecELunName* name)
{
    return changeMigration(__func__, name, {kRunning}, kPaused);
}

int32_t TvnSec_ResumeELunMigration(const TvnSecELunName* name)
{
    return changeMigration(__func__, name, {kPaused}, kRunning);
}

int32_t TvnSec_StopELunMigration(const TvnSecELunName* name)
{
    return changeMigration(__func__, name, {kRunning, kPaused}, kNone);
}
