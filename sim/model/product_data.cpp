// VPD, the FRU EEPROM and the SFF-8472 pages.
#include "model/product_data.h"

#include "core/boards.h"
#include "core/encoding.h"
#include "model/adapter_memory.h"
#include "model/object_store.h"
#include "model/regions.h"

#include <numeric>

#include <algorithm>

namespace sim {
namespace {

constexpr uint8_t kIdentifierTag = 0x82;
constexpr uint8_t kReadOnlyTag = 0x90;
constexpr uint8_t kEndTag = 0x78;

constexpr size_t kVpdObjectHeader = 140;
constexpr size_t kVpdObjectTrailer = 4;

void appendResource(Bytes& vpd, uint8_t tag, std::string_view content)
{
    vpd.insert(vpd.end(), {tag, static_cast<uint8_t>(content.size()), static_cast<uint8_t>(content.size() >> 8)});
    vpd.insert(vpd.end(), content.begin(), content.end());
}

uint8_t sumOf(std::span<const uint8_t> bytes)
{
    return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0U));
}

void putPadded(Bytes& data, size_t offset, size_t width, std::string text, char padding = ' ')
{
    text.resize(width, padding);
    putBytes(data, offset, Bytes(text.begin(), text.end()));
}

Bytes serialIdPage(const Json& module)
{
    Bytes page(256);
    putBytes(page, 0, fromHex("03 04 07")); // an SFP with an LC connector
    putPadded(page, 20, 16, module.at("vendor"));
    putBytes(page, 37, fromHex(module.at("oui").get<std::string>()));
    putPadded(page, 40, 16, module.at("partNumber"));
    putPadded(page, 56, 4, module.at("revision"));
    putBig(page, 60, 2, numberOf(module.at("wavelength")));
    page[63] = sumOf(std::span{page}.first(63));
    putPadded(page, 68, 16, module.at("serialNumber"));
    putPadded(page, 84, 8, module.at("dateCode"));
    page[92] = 0x68; // has diagnostics, calibrated inside
    page[95] = sumOf(std::span{page}.subspan(64, 31));
    return page;
}

Bytes diagnosticsPage(const Json& module)
{
    Bytes page(256);
    // High and low alarm, high and low warning, for each of the five readings.
    putBytes(
        page, 0,
        fromHex(
            "5a00 f600 5500 fb00  9088 7148 8ca0 7530  2134 01f4 1b58 03e8  2710 01f5 1f07 03e8  312d 0064 1f07 009e"));
    size_t offset = 96;
    for (const char* reading : {"temperature", "voltage", "bias", "transmitPower", "receivePower"}) {
        putBig(page, offset, 2, numberOf(module.at(reading)));
        offset += 2;
    }
    return page;
}

} // namespace

Bytes rawVpd(const Json& owner)
{
    Json keywords = {{"SN", owner.at("serialNumber")},
                     {"V1", owner.at("description")},
                     {"V2", owner.at("model")},
                     {"V4", std::to_string(owner.value("portIndex", 0))}};
    keywords.merge_patch(owner.at("vpd").at("keywords"));

    std::string fields;
    for (const auto& keyword : keywords.items()) {
        const std::string value = keyword.value();
        fields += keyword.key() + static_cast<char>(value.size()) + value;
    }
    fields += {'R', 'V', 1, 0};

    Bytes vpd;
    appendResource(vpd, kIdentifierTag, owner.at("description").get<std::string>());
    appendResource(vpd, kReadOnlyTag, fields);
    vpd.back() = static_cast<uint8_t>(-sumOf(vpd)); // "RV" makes the sum zero
    vpd.push_back(kEndTag);
    vpd.resize((vpd.size() + 3) & ~size_t{3});
    return vpd;
}

Bytes fruEeprom(const Json& owner)
{
    Bytes eeprom(1536);
    putPadded(eeprom, 60, 12, owner.at("model"));
    putPadded(eeprom, 72, 12, "FRU-4410");
    putPadded(eeprom, 84, 12, owner.at("serialNumber"));
    putPadded(eeprom, 96, 4, "TAVR");
    putPadded(eeprom, 107, 4, "2611");
    putPadded(eeprom, 270, 128, owner.at("description"), '\0');
    putPadded(eeprom, 1030, 36, owner.at("firmwareVersion"), '\0');
    putPadded(eeprom, 1066, 36, owner.at("firmwareVersion").get<std::string>() + " (second ASIC)", '\0');
    putBytes(eeprom, 0, fromHex(owner.value("fru", "")));
    return eeprom;
}

std::optional<Bytes> transceiverPage(const Json& owner, uint32_t page)
{
    const Json module = owner.value("transceiver", Json{});
    if (module.is_null() || (page != kSerialIdPage && page != kDiagnosticsPage))
        return std::nullopt;

    Bytes bytes = page == kSerialIdPage ? serialIdPage(module) : diagnosticsPage(module);
    putBytes(bytes, 0, fromHex(module.value(page == kSerialIdPage ? "a0" : "a2", "")));
    return bytes;
}

void installVpd(uint32_t number)
{
    const Json& self = board(number);
    if (!self.contains("vpd"))
        return;

    // The region travels as words in PCI order, so a big-endian host sees its groups reversed.
    Bytes vpd = rawVpd(self);
    Words words = wordsOf(vpd);
    std::ranges::transform(words, words.begin(), [](uint32_t word) { return __builtin_bswap32(word); });
    setRegion(number, kVpdRegion, hostImageOf(words));
    if (self.contains("vpdObject")) {
        vpd.insert(vpd.begin(), kVpdObjectHeader, 0);
        vpd.insert(vpd.end(), kVpdObjectTrailer, 0xFF);
        setObject(number, self.at("vpdObject"), vpd);
    }
}

} // namespace sim
