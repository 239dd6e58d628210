// The sections on the flash configuration regions.
#include "access/regions.h"
#include "access/vpd.h"
#include "base/text.h"
#include "diag/dump/report.h"
#include "diag/dump/section.h"

#include <algorithm>

namespace rized {
namespace {

constexpr std::string_view kTitle = "Config Region Data";
constexpr size_t kRegionWords = 250;
constexpr size_t kWordsPerLine = 8;

std::string listWords(WordView words)
{
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += formatText("%s%08x, ", i != 0 && i % kWordsPerLine == 0 ? "\n " : "", words[i]);
    return text;
}

std::string decodeWakeupParameters(WordView words)
{
    size_t index = 0;
    const auto next = [&] { return formatText(" %08x", index < words.size() ? words[index++] : 0); };

    std::string text = "Initial Load:" + next();
    text += next();
    text += "\n Flags       :" + next();
    for (const char* label : {"Boot Bios ID", "JXI-1 ID", "JXI-2 ID", "JXI-3 ID", "JXI-4 ID", "E-Rom ID"}) {
        text += formatText("\n %-12s:", label) + next();
        text += next();
    }
    return text;
}

// The keywords end at the checksum's, whatever length the area declares.
std::string decodeReadOnlyArea(ByteReader area)
{
    std::string text;
    for (;;) {
        const std::string_view keyword = area.text(kVpdKeywordSize);
        const std::string_view value = area.text(area.u8());
        if (!area.ok() || keyword.empty() || keyword == kVpdChecksumKeyword)
            return text;
        text.append("\n ").append(keyword).append(": ").append(value);
    }
}

std::string decodeReadWriteKeyword(ByteReader& vpd)
{
    std::string text = "\n " + std::string{vpd.text(kVpdKeywordSize)} + ": ";
    return text + vpdDataText(vpd.bytes(vpd.u8()));
}

std::string decodeVpd(WordView words)
{
    Bytes bytes(words.size_bytes());
    ByteWriter stream{bytes, ByteOrder::Little};
    for (const uint32_t word : words)
        stream.u32(word);
    if (bytes.empty() || bytes.front() != kVpdIdentifierTag)
        return "Bad VPD Data";

    std::string text;
    for (ByteReader vpd{bytes, ByteOrder::Little};;) {
        const uint8_t tag = vpd.u8();
        const uint16_t length = vpd.u16();
        if (!vpd.ok())
            return text;

        if (tag == kVpdIdentifierTag) {
            text.append("Name: ").append(vpd.text(length));
        } else if (tag == kVpdReadOnlyTag) {
            text += decodeReadOnlyArea(vpd);
            vpd.skip(length);
        } else if (tag == kVpdReadWriteTag) {
            text += decodeReadWriteKeyword(vpd);
        } else {
            return text;
        }
    }
}

struct Region {
    uint32_t number;
    const char* name = "reserved";
    ByteOrder order = ByteOrder::Big; ///< of its words in the record file
    std::string (*decode)(WordView) = nullptr;
};

constexpr auto kNamedRegions = std::to_array<Region>({
    {0, "Non-volatile Params"},
    {4, "Wake-up Params", ByteOrder::Big, decodeWakeupParameters},
    {5, "PCI Config, Default"},
    {6, "PCI Config, Alternate 1"},
    {7, "PCI Config, Alternate 2"},
    {8, "Boot Params, x86, Basic", ByteOrder::Little},
    {9, "Boot Params, x86, Extended", ByteOrder::Little},
    {10, "Boot Params, EFI", ByteOrder::Little},
    {14, "VPD", ByteOrder::Big, decodeVpd},
    {15, "Diagnostic Trace"},
    {17, "Physical Environment NV Params"},
    {21, "Saved Wakeup Params"},
    {32, "IEEE Address"},
});

void Dump_ConfigRegion(uint32_t board, const Region& region, DumpSet& files)
{
    std::array<uint32_t, kRegionWords> buffer{};
    uint32_t size = 0;
    if (BFS_ReadConfigRegion(board, region.number, writableBytesOf(buffer), size) != RM_STATUS_OK)
        return;
    const WordView words = WordView{buffer}.first(std::min(size / sizeof(uint32_t), buffer.size()));

    const std::string item = formatText("Config Region %u: %s", region.number, region.name);
    const Legend legend{kTitle, item};
    Section{legend, listWords(words)}.write(files);
    Dump_WriteHostBlockToDmpFile(files.records.get(), words, SectionId::ConfigRegion, legend, region.order);
    if (region.decode != nullptr)
        Section{legend, region.decode(words)}.write(files);
}

} // namespace

void Dump_ConfigRegions(uint32_t board, DumpSet& files)
{
    if (isSet(Debug::DumpWithoutRegions))
        return;
    for (uint32_t number = 0; number <= kLastConfigRegion; ++number) {
        const auto* named = std::ranges::find(kNamedRegions, number, &Region::number);
        Dump_ConfigRegion(board, named != kNamedRegions.end() ? *named : Region{number}, files);
    }
}

} // namespace rized
