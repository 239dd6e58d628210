// Reading a port's names and what can be done with them.
#include "wwn/manager.h"

namespace rized {
namespace {

struct Reading {
    std::optional<WwnPair> names;
    RM_WWN_STATUS detail = RM_WWN_STATUS_NONE;
};

/// What must be fetched for each RM_WWN_READ_* kind while the record is incomplete.
constexpr std::array kNamesNeeded{NameKind::Volatile, NameKind::NonVolatile, NameKind::Manufacturer, NameKind::All,
                                  NameKind::All};

Reading pendingNames(const CTvnWWN& record)
{
    const auto waitingFor = [&](RM_WWN_STATUS reboot, RM_WWN_STATUS restart) -> Reading {
        if (record.rebootNeeded)
            return {record.configured, reboot};
        return {record.configured, record.restartNeeded ? restart : RM_WWN_STATUS_NONE};
    };

    switch (record.pending) {
    case PendingChange::None:
        return {std::nullopt, RM_WWN_STATUS_NO_NAMES};
    case PendingChange::Volatile:
        return waitingFor(RM_WWN_STATUS_VOLATILE_AT_REBOOT, RM_WWN_STATUS_VOLATILE_AT_RESTART);
    case PendingChange::NonVolatile:
        return waitingFor(RM_WWN_STATUS_NON_VOLATILE_AT_REBOOT, RM_WWN_STATUS_NON_VOLATILE_AT_RESTART);
    }
    return {}; // from a damaged state file
}

Reading namesOfKind(const CTvnWWN& record, uint32_t kind)
{
    const bool runsVolatile = record.runningVolatile;
    switch (kind) {
    case RM_WWN_READ_VOLATILE:
        return runsVolatile ? Reading{record.volatileNames, RM_WWN_STATUS_IN_USE}
                            : Reading{std::nullopt, RM_WWN_STATUS_NO_NAMES};
    case RM_WWN_READ_NON_VOLATILE:
        return {record.nonVolatile, runsVolatile ? RM_WWN_STATUS_NOT_IN_USE : RM_WWN_STATUS_IN_USE};
    case RM_WWN_READ_FACTORY:
        return {record.original};
    case RM_WWN_READ_CURRENT:
        return {record.current, runsVolatile ? RM_WWN_STATUS_CURRENT_VOLATILE : RM_WWN_STATUS_CURRENT_NON_VOLATILE};
    default:
        return pendingNames(record);
    }
}

uint32_t capabilityWord(const CTvnWWN& record)
{
    return RM_WWN_CAN_CHANGE_NON_VOLATILE | (record.volatileSupported ? RM_WWN_CAN_CHANGE_VOLATILE : 0) |
           (record.rebootNeeded ? RM_WWN_REBOOT_NEEDED : 0) | (record.restartNeeded ? RM_WWN_RESTART_NEEDED : 0);
}

} // namespace

RM_STATUS CTvnWWNMgmt::WWNMgmtRead(HBA_NAME port, uint32_t kind, HBA_NAME* wwpn, HBA_NAME* wwnn, RM_WWN_STATUS* detail)
{
    return withRecord(port, {wwpn, wwnn, detail}, [&](CTvnWWN& record) -> RM_STATUS {
        *detail = RM_WWN_STATUS_NONE;
        if (!record.available)
            return RM_STATUS_ERROR_WWN_MGMT_NOT_AVAIL;
        if (kind >= kNamesNeeded.size())
            return RM_STATUS_OK;
        if (kind == RM_WWN_READ_VOLATILE && !record.volatileSupported)
            return RM_STATUS_ERROR_WWN_NOT_SUPPORTED;

        if (!record.initialized) {
            if (const RM_STATUS status = record.FillObject(kNamesNeeded[kind]); status != RM_STATUS_OK)
                return status;
        }
        if (kind == RM_WWN_READ_CONFIGURED) {
            // Another process may have made a change.
            record.FillObject(NameKind::Volatile);
            Resync(record);
        }

        const Reading reading = namesOfKind(record, kind);
        if (reading.names) {
            *wwpn = reading.names->wwpn;
            *wwnn = reading.names->wwnn;
        }
        *detail = reading.detail;
        return RM_STATUS_OK;
    });
}

RM_STATUS CTvnWWNMgmt::WWNMgmtGetCapability(HBA_NAME port, uint32_t* capability)
{
    return withRecord(port, {capability}, [&](const CTvnWWN& record) -> RM_STATUS {
        if (!record.available)
            return RM_STATUS_ERROR_WWN_MGMT_NOT_AVAIL;
        *capability = m_bReadOnly ? uint32_t{RM_WWN_READ_ONLY} : capabilityWord(record);
        return RM_STATUS_OK;
    });
}

RM_STATUS CTvnWWNMgmt::WWNMgmtAvailable(HBA_NAME port, uint32_t* version)
{
    return withRecord(port, {}, [&](const CTvnWWN& record) -> RM_STATUS {
        if (!record.available)
            return RM_STATUS_ERROR_WWN_MGMT_NOT_AVAIL;
        if (version != nullptr)
            *version = m_nMgmtVersion;
        return RM_STATUS_OK;
    });
}

} // namespace rized
