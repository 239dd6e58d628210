// A board's configuration regions: a blob for each that is present, and a document that lists the missing ones.
#include "model/regions.h"

#include "core/boards.h"
#include "core/encoding.h"

namespace sim {
namespace {

const char* const kMissingRegions = "missing-regions";

std::string regionName(uint32_t number, uint32_t id)
{
    return format("region/%u/%u", number, id);
}

void markFound(uint32_t number, uint32_t id)
{
    if (regionIsMissing(number, id))
        editDocument(kMissingRegions).erase(regionName(number, id));
}

} // namespace

std::optional<Bytes> region(uint32_t number, uint32_t id)
{
    return blob(regionName(number, id));
}

bool regionIsMissing(uint32_t number, uint32_t id)
{
    const StateLock lock;
    return document(kMissingRegions).contains(regionName(number, id));
}

void setRegion(uint32_t number, uint32_t id, std::span<const uint8_t> content)
{
    const StateLock lock;
    setBlob(regionName(number, id), content);
    markFound(number, id);
}

void wipeRegion(uint32_t number, uint32_t id)
{
    const StateLock lock;
    removeBlob(regionName(number, id));
    markFound(number, id);
}

void loseRegion(uint32_t number, uint32_t id)
{
    const StateLock lock;
    removeBlob(regionName(number, id));
    editDocument(kMissingRegions)[regionName(number, id)] = true;
}

void installGivenRegions(uint32_t number)
{
    const Json given = board(number).value("regions", Json::object());
    for (const auto& entry : given.items()) {
        const auto id = static_cast<uint32_t>(std::stoul(entry.key()));
        if (entry.value() == "missing")
            loseRegion(number, id);
        else if (entry.value() == "uninitialised")
            wipeRegion(number, id);
        else
            setRegion(number, id, fromHex(entry.value().get<std::string>()));
    }
}

} // namespace sim
