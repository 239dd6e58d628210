// How a converged adapter finds its ports and functions, and what it learns about itself from them.

#include "access/vpd.h"
#include "cnatree/enumerators.h"
#include "cnatree/vpd.h"
#include "model/cna/adapter.h"
#include "model/cna/registry.h"
#include "model/convert.h"
#include "model/fc/hba_port.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

// The logical HBAs of a function share its name but for this byte, which holds their instance
// number. That keeps their keys in the registry apart.
constexpr size_t kLogicalHbaNameByte = 6;

/// A repeated group of a controller, and how the log speaks of listing it. Each kind words its failure a little
/// differently, and readers of the log search for these lines as they stand.
struct Listing {
    MalHbaKind kind;
    std::string_view call;
    std::string_view failed = " failed. Error= ";
    std::string_view failedTag = "\n .WaveTag= 0x";
    bool failedTagInHex = true;
};

constexpr Listing kPortListing{MAL_GID_PortDiscoveryAndConfiguration,
                               "[InitPhysicalPortMgmt]MAL_EnumerateHbas (MAL_GID_PortDiscoveryAndConfiguration)",
                               " failed. Error= ", "\n .WaveTag tag= 0x"};
constexpr Listing kIscsiListing{MAL_GID_iSCSIPhysicalHBA, "[InitiSCSIMgmt]MAL_EnumerateHbas (MAL_GID_iSCSIPhysicalHBA)",
                                "failed. Error= ", "\n .WaveTag= ", false};
constexpr Listing kNicListing{MAL_GID_NicPhysicalHBA, "[InitNICMgmt]MAL_EnumerateHbas (MAL_GID_NicPhysicalHBA)"};

/// Empty after a failure.
std::vector<QunaTag> listGroups(QunaTag controller, const Listing& listing, const HBAFeatureLogFile& log)
{
    std::vector<QunaTag> tags;
    const RM_STATUS status = MAL_EnumerateHbas(controller, listing.kind, tags);
    if (status == RM_STATUS_OK)
        log.entry(listing.call, " OK.\n WaveTag= 0x", InHex{controller}, " , PhysCount= ", tags.size(), "\n");
    else if (listing.failedTagInHex)
        log.entry(listing.call, listing.failed, status, listing.failedTag, InHex{controller}, "\n");
    else
        log.entry(listing.call, listing.failed, status, listing.failedTag, controller, "\n");
    return tags;
}

void logIfUnread(const HBAFeatureLogFile& log, std::string_view read, RM_STATUS status, QunaTag tag)
{
    if (status != RM_STATUS_OK)
        log.entry(read, " failed. Error= ", status, "\n .PhysicalTag= 0x", InHex{tag}, "\n");
}

// An empty result means that the id says nothing, and learnFrom() then leaves the generation open
// for a later function. Brisko is not found here; learnFromNic() recognises it.
std::optional<CnaGeneration> generationOfDevice(uint16_t deviceId)
{
    if (isIstrelmoorBoard(deviceId))
        return CnaGeneration::Istrelmoor;
    if (isNerithBoard(deviceId))
        return CnaGeneration::Nerith;
    if (isOsvandaBoard(deviceId))
        return CnaGeneration::Osvanda;
    return std::nullopt;
}

std::optional<std::string_view> defaultModel(CnaGeneration generation)
{
    switch (generation) {
    case CnaGeneration::Istrelmoor:
        return kIstrelmoorDefaultModel;
    case CnaGeneration::Nerith:
        return kNerithDefaultModel;
    case CnaGeneration::Osvanda:
        return kOsvandaDefaultModel;
    // Brisko ends up here, and so does a digit that the enumeration does not list. The caller then
    // leaves the model text as it is.
    default:
        return std::nullopt;
    }
}

// Links both ways with plain pointers. They hold because the adapter owns ports and functions
// through unique_ptr, so neither sorting nor growing its lists moves the objects. The count is
// passed as a member pointer, so one function serves all three kinds.
void attach(CnaFunction& function, CnaPort& port, uint32_t CnaPortPlace::*count)
{
    function.place.port = &port;
    function.place.PortName = port.properties()->identifier;
    port.place.functions.push_back(&function);
    ++(port.place.*count);
}

} // namespace

void CnaAdapter::Init(CnaRegistry& registry, std::span<HbaPort* const> boards)
{
    // "Not Available" and "n/a" may yet become real texts; anything else is the link as it was trained.
    const auto isUnread = [](const std::string& text) { return text.starts_with('N') || text.starts_with('n'); };
    properties_.update([&](CnaAdapterProperties& cached) {
        // Both texts must have been read. If the speed is known but the width is still "Not
        // Available", neither is frozen and a later refresh may fill them in.
        cached.m_PCIeTextsFrozen =
            !isUnread(cached.controller.PCIExpressLinkSpeed) && !isUnread(cached.controller.PCIExpressBusWidth);
    });

    // The order of these gives the board numbers.
    InitPhysicalPortMgmt();
    InitiSCSIMgmt(registry);
    InitNICMgmt(registry);
    InitFCoEMgmt(registry, boards);
}

// A port whose properties cannot be read is logged and kept.
void CnaAdapter::InitPhysicalPortMgmt()
{
    for (const QunaTag tag : listGroups(m_WavebreakerTag, kPortListing, log_)) {
        CnaPort& port = *m_PortList.emplace_back(std::make_unique<CnaPort>(tag, log_));
        // Numbers the ports as the tree lists them, before the sort below. If the tree lists
        // identifier 2 before identifier 1, the port with identifier 2 keeps InstanceNumber 0 but
        // ends up second in m_PortList.
        port.place.InstanceNumber = m_PortList.size() - 1;
        port.place.SerialNumber = serialNumber();
        port.place.adapter = this;
        logIfUnread(log_, "[InitPhysicalPortMgmt]GetPortProps", port.GetProps(), tag);
    }
    // Being stable, the sort keeps ports with equal identifiers in the order of the listing.
    std::ranges::stable_sort(m_PortList, {}, [](const auto& port) { return port->properties()->identifier; });
}

// The function takes no board number and is not registered under its own name; its logical HBAs
// are. One without logical HBAs still joins its port and its adapter's list, but cannot be found
// through the registry.
void CnaAdapter::InitiSCSIMgmt(CnaRegistry& registry)
{
    for (const QunaTag tag : listGroups(m_WavebreakerTag, kIscsiListing, log_)) {
        const size_t instance = m_iSCSIList.size();
        iSCSI& function = *m_iSCSIList.emplace_back(std::make_unique<iSCSI>(tag, log_));
        logIfUnread(log_, "[InitiSCSIMgmt]GetiSCSIProps", readNewFunction(function, instance, PropertyRead::Full), tag);

        log_.entry("[InitiSCSIMgmt]Calling MAL_EnumerateHbas (MAL_GID_iSCSILogicalHBA). WaveTag= 0x",
                   InHex{m_WavebreakerTag}, ". PhysicalTag= 0x", InHex{tag}, "\n Time: ", todayDate());
        // The VPD is read through the first function alone. If the adapter has NIC functions as
        // well, the first of those merges its VPD later, so where the two differ, its model and
        // description stand.
        if (instance == 0)
            mergeVpd(function, "[InitiSCSIMgmt]", "iSCSI");
        discoverLogicalHbas(function, registry);
        attachToPort(function, &CnaPortPlace::iscsiCount);
        learnFrom(function);
    }
}

// If the listing fails, the function is left without logical HBAs, and the caller carries on with
// the port and the generation.
void CnaAdapter::discoverLogicalHbas(iSCSI& function, CnaRegistry& registry)
{
    constexpr std::string_view kCall = "[InitiSCSIMgmt]MAL_EnumerateHbas (MAL_GID_iSCSILogicalHBA)";
    const std::string nodes =
        logText("\n WaveTag= 0x", InHex{m_WavebreakerTag}, " .PhysicalTag= 0x", InHex{function.GetHandle()});

    std::vector<QunaTag> tags;
    if (const RM_STATUS status = MAL_EnumerateHbas(function.GetHandle(), MAL_GID_iSCSILogicalHBA, tags);
        status != RM_STATUS_OK) {
        log_.entry(kCall, " failed. Error= ", status, nodes, "\n");
        return;
    }
    log_.entry(kCall, " returned OK.", nodes, " .LogicalCount= 0x", InHex{tags.size()}, "\n Time: ", todayDate());

    for (const QunaTag tag : tags) {
        // The instance number is the size of the list before the new entry joins, so it counts
        // from 0. The third logical HBA gets InstanceNumber 2, and 2 in byte 6 of its name. The
        // name starts as the function's own, so readNewFunction() must have run.
        iSCSILogicalHBA logical{.tag = tag,
                                .InstanceNumber = static_cast<uint32_t>(function.logicalHbas.size()),
                                .name = function.place.name,
                                .board = registry.takeBoardNumber()};
        logical.name.bytes[kLogicalHbaNameByte] = static_cast<uint8_t>(logical.InstanceNumber);
        function.logicalHbas.push_back(logical);
        registry.add(function, logical.name, logical.board);
    }
}

void CnaAdapter::InitNICMgmt(CnaRegistry& registry)
{
    for (const QunaTag tag : listGroups(m_WavebreakerTag, kNicListing, log_)) {
        const size_t instance = m_NICList.size();
        NIC& function = *m_NICList.emplace_back(std::make_unique<NIC>(tag, log_));
        logIfUnread(log_, "[InitNICMgmt]GetNICProps", readNewFunction(function, instance, PropertyRead::Discovery),
                    tag);

        // Each NIC function takes a number, even if its properties could not be read, so a failed
        // read does not shift the numbers of those after it.
        function.place.board = registry.takeBoardNumber();
        registry.add(function, function.place.name, function.place.board);
        attachToPort(function, &CnaPortPlace::nicCount);
        // This must precede learnFromNic(), which puts in a default model where the text is still
        // missing; a model from the VPD thus comes before the default.
        if (instance == 0)
            mergeVpd(function, "[InitNICMgmt]", "NIC");
        learnFrom(function);
        // Follows learnFrom(), since the default model depends on the generation that it may have
        // settled.
        learnFromNic(function);
    }
}

// Matches existing boards to ports by name instead of listing functions in the tree. The boards
// bring their own numbers, so the registry gives out none here. A board without a matching port
// stays unmapped, and another adapter may still claim it.
void CnaAdapter::InitFCoEMgmt(CnaRegistry& registry, std::span<HbaPort* const> boards)
{
    for (HbaPort* board : boards) {
        // A zero name would match any port whose FCoEWWPN is zero as well. The test comes before
        // the one for the kind, so the warning can appear for a board that is not FCoE.
        if (isZero(board->m_DefaultWWPN)) {
            log_.entry(reportLines({
                {"[InitFCoEMgmt] Warning: HbaPort DefaultWWPN is invalid"},
                {"   HbaPort BoardNum    : ", board->m_BoardNum},
                {"   HbaPort HbaName     : ", board->m_HbaName},
                {"   HbaPort DefaultWWPN : ", board->m_DefaultWWPN},
            }));
            continue;
        }
        // m_FCoEMapped marks a board that already belongs to a port, which keeps it from getting a
        // second function.
        if (!board->isFcoe() || board->m_FCoEMapped)
            continue;

        // The board's current name may have been changed, so its port knows it by the factory name.
        const auto port = std::ranges::find_if(
            m_PortList, [&](const auto& each) { return each->properties()->FCoEWWPN == board->m_DefaultWWPN; });
        if (port != m_PortList.end())
            addFcoeFunction(*board, **port, registry);
    }
}

// Writes to all sides: the board learns its port, the port learns the board's name and number, and
// one of them supplies the model. The board is marked as mapped first. Unlike the other kinds, the
// function goes straight to attach(), since its port is already known by name.
void CnaAdapter::addFcoeFunction(HbaPort& board, CnaPort& port, CnaRegistry& registry)
{
    const auto physical = port.properties();
    log_.entry(reportLines({
        {"[InitFCoEMgmt] QUNA FCoEWWPN == HbaPort DefaultWWPN"},
        {"HbaPort HbaName     : ", board.m_HbaName},
        {"HbaPort DefaultWWPN : ", board.m_DefaultWWPN},
        {"PortDiscoConfig FCoEWWPN : ", physical->FCoEWWPN},
    }));
    board.m_FCoEMapped = true;
    board.m_PortNumber = physical->PortNumber;
    board.m_PortName = physical->identifier;
    port.setFcoeName(board.m_HbaName);
    port.place.board = board.m_BoardNum;

    // Whichever side knows the model tells the other.
    if (board.m_VpdModel.empty()) {
        // The serial number and the port go to the board together with the model. In the other
        // branch only the model travels, and the adapter keeps its own serial number.
        board.m_VpdModel = properties()->controller.ModelNumber;
        board.m_VpdSerialNum = serialNumber();
        board.m_VpdPortNum = physical->identifier;
        board.m_VpdPortValid = true;
    } else {
        port.place.model = board.m_VpdModel;
        properties_.update([&](CnaAdapterProperties& cached) { cached.controller.ModelNumber = board.m_VpdModel; });
    }

    FCoE& function = *m_FCoEList.emplace_back(std::make_unique<FCoE>(board, port.GetHandle(), log_));
    function.place.adapter = this;
    attach(function, port, &CnaPortPlace::fcoeCount);
    registry.add(function, board.m_HbaName, board.m_BoardNum);
    learnFrom(function);
}

// The name is given here and never changes, whatever becomes of the address: it is the key of every lookup.
RM_STATUS CnaAdapter::readNewFunction(CnaFunction& function, size_t instance, PropertyRead read)
{
    function.place.InstanceNumber = instance;
    function.place.SerialNumber = serialNumber();
    function.place.adapter = this;
    // The name comes from the address that this call reads, so it must be made afterwards. It is
    // made even if the read failed, from whatever address the properties then hold; the status
    // goes back for the caller to log.
    const RM_STATUS status = function.GetProps(read);
    function.place.name = toName(function.properties()->identityMac);
    return status;
}

// Compares PortNumber, not the identifier by which the list is sorted. A function without a match
// keeps a null place.port, and the attribute getters then answer RM_STATUS_ERROR for it.
void CnaAdapter::attachToPort(CnaFunction& function, uint32_t CnaPortPlace::*count)
{
    const auto port = std::ranges::find(m_PortList, function.properties()->PortNumber,
                                        [](const auto& each) { return each->properties()->PortNumber; });
    if (port != m_PortList.end())
        attach(function, **port, count);
}

// The adapter's texts give way to those of the VPD, except that the serial number is replaced only
// when it is unset. A failed read leaves everything as it was.
void CnaAdapter::mergeVpd(CnaFunction& function, std::string_view step, std::string_view kind)
{
    std::array<uint8_t, kMalMinVpdRoom> buffer{};
    uint32_t length = 0;
    if (const RM_STATUS status = MAL_GetVPD(function.GetHandle(), buffer, length); status != RM_STATUS_OK) {
        log_.entry(step, kind, " GetVPD failed. Error= ", status, "\n");
        return;
    }
    const ByteSpan vpd = ByteSpan{buffer}.first(length);
    // A VPD that cannot be converted is treated like one without entries: it is logged as no data,
    // and the loop below has nothing to do.
    const std::vector<VpdEntry> entries =
        CRM_ConvertVPD(vpd) == RM_STATUS_OK ? vpdEntries(vpd) : std::vector<VpdEntry>{};
    if (entries.empty())
        log_.entry(step, "No VPD data\n");

    const auto replace = [&](std::string_view label, std::string MalWQProperties::*text, const std::string& value) {
        // Copied, because the snapshot lasts only for this statement and the log line needs the
        // old text after it.
        const std::string old = properties()->controller.*text;
        if (old == value)
            return;
        log_.entry(step, label, " \"", old, "\" replaced by \"", value, "\" from the VPD\n");
        properties_.update([&](CnaAdapterProperties& cached) { cached.controller.*text = value; });
    };
    // Keywords other than these three are skipped. If V1 or V2 occurs twice, the later one stands.
    // For SN the first usable one does, since the serial number is then no longer unset.
    for (const VpdEntry& entry : entries) {
        if (entry.keyword == "V2") {
            replace("ModelNumber", &MalWQProperties::ModelNumber, entry.value);
        } else if (entry.keyword == "V1") {
            replace("Description", &MalWQProperties::Description, entry.value);
        } else if (entry.keyword == "SN" && isUnsetSerialNumber(serialNumber())) {
            replace("SerialNumber", &MalWQProperties::SerialNumber, entry.value);
            // The function took the adapter's serial number when it was read, so it needs the new
            // one too.
            function.place.SerialNumber = entry.value;
        }
    }
}

// The first function with a known device id settles the generation, unless the description has named the chip.
void CnaAdapter::learnFrom(const CnaFunction& function)
{
    const auto own = function.properties();
    if (const std::optional<CnaGeneration> generation = generationOfDevice(own->ids.deviceId)) {
        // The flag goes by the device id alone and, once set, stays set. With a Nerith function
        // first and an Osvanda one second, and no chip named by the description, m_Generation
        // stays Nerith while m_IsOsvanda becomes true.
        m_IsOsvanda = m_IsOsvanda || generation == CnaGeneration::Osvanda;
        properties_.update([&](CnaAdapterProperties& cached) {
            if (!std::exchange(cached.m_GenerationSet, true))
                cached.m_Generation = *generation;
        });
    }

    // A function whose PCI identity could not be read only seems to be function 0.
    const bool identityIsKnown = own->ids.vendorId != 0 || own->ids.deviceId != 0;
    // An unread function 0 is accepted while there is none, and a later one with a known identity
    // takes its place. If the iSCSI function reports number 0 with both ids 0, and a NIC then
    // reports number 0 with real ids, the NIC is kept. An unread one cannot displace it.
    if (own->FunctionNumber == 0 && (identityIsKnown || m_Function0 == nullptr))
        m_Function0 = &function;
}

void CnaAdapter::learnFromNic(const NIC& function)
{
    const auto own = function.properties();
    // Until a valid address is held, the function's own is taken as it comes; after that only a
    // lower one replaces it. Addresses ending in 10, 08 and 0C leave the one ending in 08.
    if (!Convert::isValidMACAddress(m_BaseMAC) || own->identityMac < m_BaseMAC)
        m_BaseMAC = own->identityMac;

    const bool isMakers = own->ids.vendorId == kMakerVendorId;
    // A device id means something only together with its vendor, so both must match. One such NIC
    // marks the whole adapter for good.
    const bool isBriskoNic = isMakers && isBriskoNICBoard(own->ids.deviceId);
    m_IsBrisko = m_IsBrisko || isBriskoNic;
    properties_.update([&](CnaAdapterProperties& cached) {
        std::string& model = cached.controller.ModelNumber;
        // Uses the generation as it stands before the device ids below may change it, and leaves a
        // model that is already known alone.
        if (const auto name = defaultModel(cached.m_Generation); name && isMissingText(model))
            model = *name;

        // These device ids overrule even the description.
        if (isBriskoNic)
            cached.m_Generation = CnaGeneration::Brisko;
        else if (isMakers && own->ids.deviceId == kOsvandaNicIds[0])
            cached.m_Generation = CnaGeneration::Osvanda;
    });
}

} // namespace rized
