// Filling a board's record from the adapter, and its text form.
#include "wwn/record.h"

#include "frame/board_map.h"
#include "frame/chip_class.h"
#include "frame/wwn_text.h"
#include "platform/chips.h"
#include "platform/mailbox_codes.h"

namespace rized {
namespace {

uint32_t readNames(const CTvnWWN& record, WwnReadMode mode, WwnPair& names)
{
    return ReadAdapterWWN(record.board, mode, names.wwpn, names.wwnn);
}

uint32_t fillOriginal(CTvnWWN& record)
{
    const uint32_t result = readNames(record, TVN_READ_WWN_DEFAULT, record.original);
    record.originalValid = result == 0;
    return result;
}

uint32_t fillNonVolatile(CTvnWWN& record)
{
    uint32_t result = readNames(record, TVN_READ_WWN_NON_VOLATILE, record.nonVolatile);
    if (result != 0 && record.originalValid) {
        // An adapter whose names were never changed may have none in flash.
        record.nonVolatile = record.original;
        result = 0;
    }
    record.nonVolatileValid = result == 0;
    return result;
}

// These chips have volatile names even when the driver does not say so.
bool chipHasVolatileNames(int board)
{
    return IsPCIExpressUsingBoardNum(board) >= ChipClass::Lirrow || isHalvaneBoard(AdapterFamily(board));
}

uint32_t fillVolatile(CTvnWWN& record)
{
    WwnPair names;
    const uint32_t result = readNames(record, TVN_READ_WWN_VOLATILE, names);
    if (result != 0) {
        record.volatileValid = false;
    } else if (record.volatileSupported || chipHasVolatileNames(static_cast<int>(record.board))) {
        record.volatileNames = names;
        record.volatileSupported = true;
        record.volatileValid = true;
    }
    return result;
}

struct NameSource {
    NameKind kind;
    uint32_t (*fill)(CTvnWWN&);
};

constexpr std::array kNameSources{
    NameSource{NameKind::Manufacturer, fillOriginal},
    NameSource{NameKind::NonVolatile, fillNonVolatile},
    NameSource{NameKind::Volatile, fillVolatile},
};

} // namespace

RM_STATUS CTvnWWN::FillObject(NameKind kind)
{
    uint32_t last = 0;
    bool failed = false;
    for (const NameSource& source : kNameSources) {
        if (kind == NameKind::All || kind == source.kind) {
            last = source.fill(*this);
            failed = failed || last != 0;
        }
    }
    if (failed || kind == NameKind::All)
        initialized = !failed;
    return statusOfAdapterResult(last);
}

void CTvnWWN::VolatileTraining()
{
    if (current != nonVolatile) {
        volatileNames = current;
        volatileValid = true;
        volatileSupported = true;
    } else if (ChangeAdapterWWN(board, {}, {}, TVN_WRITE_WWN_VOLATILE) == 0) {
        volatileSupported = true;
    }
}

bool CTvnWWN::CheckExisting(HBA_NAME wwpn) const
{
    return wwpn == current.wwpn || wwpn == nonVolatile.wwpn || wwpn == volatileNames.wwpn || wwpn == original.wwpn;
}

bool CTvnWWN::CheckFormat(const WwnPair& names)
{
    const auto usable = [](HBA_NAME name) { return !isZero(name) && !allBytesAre(name.bytes, 0xFF); };
    return usable(names.wwpn) && usable(names.wwnn);
}

RM_STATUS statusOfAdapterResult(uint32_t result)
{
    switch (result) {
    case 0:
        return RM_STATUS_OK;
    case MAILBOX_STATUS_OVERHEAT:
        return RM_STATUS_ERROR_ADAPTER_STOPPED;
    case MAILBOX_STATUS_DRIVER_ERROR:
        return RM_STATUS_ERROR_MAILBOX_FAILED;
    case MAILBOX_STATUS_BUSY_RETRY:
    case MAILBOX_STATUS_DRIVER_BUSY:
        return RM_STATUS_ERROR_MAILBOX_BUSY;
    case MAILBOX_STATUS_TIMEOUT:
        return RM_STATUS_ERROR_MAILBOX_TIMEOUT;
    default:
        return RM_STATUS_ERROR;
    }
}

std::string toString(const CTvnWWN& record)
{
    const auto truth = [](bool value) { return value ? "true" : "false"; };
    const std::pair<const char*, std::string> lines[] = {
        {"Board:         ", std::to_string(record.board)},
        {"Current WWPN:  ", wwnText(record.current.wwpn)},
        {"Current WWNN:  ", wwnText(record.current.wwnn)},
        {"Config. Type:  ", std::to_string(static_cast<uint32_t>(record.pending))},
        {"Config. WWPN:  ", wwnText(record.configured.wwpn)},
        {"Config. WWNN:  ", wwnText(record.configured.wwnn)},
        {"Non-vol.WWPN:  ", wwnText(record.nonVolatile.wwpn)},
        {"Non-vol.WWNN:  ", wwnText(record.nonVolatile.wwnn)},
        {"Manufac.WWPN:  ", wwnText(record.original.wwpn)},
        {"Manufac.WWNN:  ", wwnText(record.original.wwnn)},
        {"Vol. Support:  ", truth(record.volatileSupported)},
        {"Vol. Running:  ", truth(record.runningVolatile)},
        {"Volat.  WWPN:  ", wwnText(record.volatileNames.wwpn)},
        {"Volat.  WWNN:  ", wwnText(record.volatileNames.wwnn)},
    };

    std::string text;
    for (const auto& [label, value] : lines)
        text += label + value + '\n';
    return text;
}

} // namespace rized
