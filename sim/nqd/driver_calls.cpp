// The parameters and the bind list of the running driver.
//
// The board's "driverBindings" are those that AddBind made, each a "type" (NQD_BIND_*), the "id" that names the target
// in hexadecimal, and its "target" number. A board's "bindList" replaces the whole list that the driver would work out.
#include "core/encoding.h"
#include "model/driver.h"
#include "model/fabric.h"
#include "nqd/board_call.h"
#include "platform/nqd_driver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace sim;

namespace {

constexpr uint32_t kHighestTarget = 254;
constexpr uint32_t kAfterReboot = 0;

uint32_t field(const Json& record, const char* key)
{
    return static_cast<uint32_t>(numberOf(record.value(key, Json(0))));
}

std::string addressId(uint32_t address)
{
    return format("%06x", address);
}

std::string idOf(const Json& port, uint32_t type)
{
    if (type == NQD_BIND_WWNN || type == NQD_BIND_WWPN)
        return port.at(type == NQD_BIND_WWNN ? "wwnn" : "wwpn");
    return addressId(field(port, "fcId") & (type == NQD_BIND_ALPA ? 0xFF : 0xFFFFFF));
}

Json withState(Json port, uint32_t type, uint32_t target, uint32_t flags)
{
    port.update({{"type", type}, {"target", target}, {"flags", flags}});
    return port;
}

Json absentTarget(const Json& binding)
{
    const uint32_t type = binding.at("type");
    const std::string id = binding.at("id");
    Json port = Json::object();
    if (type == NQD_BIND_WWNN || type == NQD_BIND_WWPN)
        port[type == NQD_BIND_WWNN ? "wwnn" : "wwpn"] = id;
    else
        port["fcId"] = "0x" + id;
    return withState(port, type, binding.at("target"), NQD_TARGET_MAPPED | NQD_TARGET_LINK_LOST);
}

// The fabric's own servers come first, then the targets in sight, then the bindings whose target is not.
std::vector<Json> bindList(uint32_t number)
{
    constexpr uint32_t kWaiting = NQD_TARGET_LOGGED_IN | NQD_TARGET_NO_SCSI_ID | NQD_TARGET_UNMAPPED;
    constexpr uint32_t kMapped = NQD_TARGET_LOGGED_IN | NQD_TARGET_MAPPED;

    if (board(number).contains("bindList"))
        return board(number).at("bindList");
    std::vector<Json> list;
    if (fabricOf(number) != nullptr) {
        for (const uint32_t server : {0xFFFFFE, 0xFFFFFC})
            list.push_back(withState({{"fcId", server}}, NQD_BIND_DID, 0, kWaiting));
    }

    std::vector<Json> bindings = board(number).value("driverBindings", Json::array());
    const uint32_t method = driverParameter(number, "fcp-bind-method");
    uint32_t place = 0;
    for (const Json& port : discoveredPorts(number)) {
        if (!port.contains("luns"))
            continue;
        const auto bound = std::ranges::find_if(
            bindings, [&](const Json& binding) { return binding.at("id") == idOf(port, binding.at("type")); });
        if (bound != bindings.end()) {
            list.push_back(withState(port, bound->at("type"), bound->at("target"), kMapped));
            bindings.erase(bound);
        } else {
            const bool automap = driverParameter(number, "automap") != 0;
            list.push_back(withState(port, method, place, automap ? kMapped | NQD_TARGET_AUTOMAPPED : kWaiting));
        }
        ++place;
    }
    std::ranges::transform(bindings, std::back_inserter(list), absentTarget);
    return list;
}

// Returns the errno, or 0.
int addBinding(uint32_t number, char letter, const void* identifier, uint32_t target)
{
    const size_t index = std::string_view{"NPDA"}.find(letter);
    const auto type = static_cast<uint32_t>(index + NQD_BIND_WWNN);
    std::string id;
    if (type == NQD_BIND_WWNN || type == NQD_BIND_WWPN)
        id = toHex({static_cast<const uint8_t*>(identifier), 8});
    else if (index != std::string_view::npos)
        id = addressId(*static_cast<const uint32_t*>(identifier));

    const BoardCall call{"AddBind", number, {{"type", std::string{letter}}, {"id", id}, {"target", target}}};
    if (call.failed())
        return call.reply().value("errno", EIO);
    if (id.empty() || target > kHighestTarget)
        return EINVAL;

    const Json binding{{"type", type}, {"id", id}, {"target", target}};
    for (const Json& other : board(number).value("driverBindings", Json::array())) {
        if (other == binding)
            return 0;
        if (other.at("type") == type && other.at("id") == id)
            return EBUSY;
        if (other.at("target") == target)
            return ENOENT;
    }
    editBoard(number)["driverBindings"].push_back(binding);
    return 0;
}

} // namespace

uint32_t GetCfgParam(uint32_t number, NqdDriverParam* params)
{
    const BoardCall call{"GetCfgParam", number};
    if (call.failed())
        return 0;

    uint32_t count = 0;
    for (const Json& row : driverParameters(number)) {
        if (count == NQD_MAX_DRIVER_PARAMS)
            break;
        NqdDriverParam& record = params[count++];
        record = {.low = field(row, "low"),
                  .high = field(row, "high"),
                  .def = field(row, "def"),
                  .cur = field(row, "cur"),
                  .exp = static_cast<uint16_t>(field(row, "exp")),
                  .dyn = static_cast<uint16_t>(field(row, "dyn"))};
        putText(record.name, row.at("name").get<std::string>());
        putText(record.desc, row.value("desc", ""));
    }
    return count;
}

uint32_t SetCfgParam(uint32_t number, uint32_t index, uint32_t value)
{
    const BoardCall call{"SetCfgParam", number, {{"index", index}, {"value", value}}};
    if (call.failed())
        return call.status();

    const Json parameters = driverParameters(number);
    if (index >= parameters.size())
        return NQD_ERROR;
    const Json& row = parameters[index];
    if (value < field(row, "low") || value > field(row, "high") || field(row, "dyn") == kAfterReboot)
        return NQD_ERROR;
    editBoard(number)["parameterValues"][row.at("name").get<std::string>()] = value;
    return NQD_OK;
}

uint32_t GetFcpBindList(uint32_t number, NqdBindList* list)
{
    const BoardCall call{"GetFcpBindList", number, {{"room", list->count}}};
    if (call.failed())
        return call.status();

    const std::vector<Json> rows = bindList(number);
    const bool fits = rows.size() <= list->count;
    list->count = static_cast<uint32_t>(rows.size());
    if (!fits)
        return NQD_ERROR;

    auto* place = reinterpret_cast<uint8_t*>(list + 1);
    for (const Json& row : rows) {
        DriverBindEntry entry{.bindType = field(row, "type"),
                              .scsiTarget = field(row, "target"),
                              .fcId = field(row, "fcId"),
                              .flags = field(row, "flags")};
        putBytes(entry.wwnn, 0, fromHex(row.value("wwnn", "")));
        putBytes(entry.wwpn, 0, fromHex(row.value("wwpn", "")));
        std::memcpy(place, &entry, sizeof entry);
        place += sizeof entry;
    }
    return NQD_OK;
}

uint32_t AddBind(uint32_t number, char type, const void* identifier, uint32_t scsiTarget)
{
    // Last, because the end of a call writes the state.
    errno = addBinding(number, type, identifier, scsiTarget);
    return errno == 0 ? NQD_OK : NQD_ERROR;
}
