// The SCSI targets on the fabric.
#include "model/scsi.h"

#include "core/encoding.h"

#include <algorithm>

namespace sim {
namespace {

constexpr uint32_t kBlockSize = 512;

struct Sense {
    uint8_t key;
    uint8_t code;
};
constexpr Sense kNotReady{0x02, 0x04};
constexpr Sense kUnknownCommand{0x05, 0x20};
constexpr Sense kUnknownLun{0x05, 0x25};

ScsiAnswer checkCondition(Sense sense)
{
    return {.sense = {0x70, 0, sense.key, 0, 0, 0, 0, 10, 0, 0, 0, 0, sense.code, 0, 0, 0, 0, 0}};
}

Bytes inquiryData(const Json& lun)
{
    Bytes data{lun.value("deviceType", uint8_t{0}), 0, 5, 2, 31, 0, 0, 0};
    std::ranges::copy(format("%-8s%-16.16s0100", "SIMULATE", lun.value("product", "").c_str()),
                      std::back_inserter(data));
    return data;
}

// The short form shows all ones for a last block that does not fit it.
Bytes capacityData(const Json& lun, size_t addressWidth, size_t size)
{
    const uint64_t last = numberOf(lun.at("blocks")) - 1;
    Bytes data(size);
    putBig(data, 0, addressWidth, addressWidth == 4 ? std::min<uint64_t>(last, UINT32_MAX) : last);
    putBig(data, addressWidth, 4, lun.value("blockSize", kBlockSize));
    return data;
}

Bytes lunList(const Json& luns)
{
    Bytes data(8 + 8 * luns.size());
    putBig(data, 0, 4, 8 * luns.size());
    for (size_t index = 0; index < luns.size(); ++index)
        putBig(data, 8 + 8 * index, 8, lunValue(luns[index].at("number")));
    return data;
}

} // namespace

ScsiAnswer runScsiCommand(const Json& target, uint32_t number, uint8_t operation)
{
    const Json& luns = target.at("luns");
    if (target.value("checkCondition", false))
        return checkCondition(kNotReady);
    if (operation == kReportLuns)
        return {.data = lunList(luns)};

    const auto lun =
        std::find_if(luns.begin(), luns.end(), [&](const Json& each) { return each.at("number") == number; });
    if (lun == luns.end())
        return checkCondition(kUnknownLun);
    if (lun->value("checkCondition", false))
        return checkCondition(kNotReady);

    if (operation == kInquiry)
        return {.data = inquiryData(*lun)};
    if (operation == kReadCapacity10 && lun->contains("blocks"))
        return {.data = capacityData(*lun, 4, 8)};
    if (operation == kReadCapacity16 && lun->contains("blocks"))
        return {.data = capacityData(*lun, 8, 32)};
    return checkCondition(kUnknownCommand);
}

} // namespace sim
