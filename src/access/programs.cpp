// The names of program types, and encoded revisions as texts.
#include "access/programs.h"

#include "base/text.h"

#include <array>

namespace rized {
namespace {

constexpr auto kTypeNames = std::to_array<std::string_view>({
    "Test Program",
    "Utility Program",
    "Functional Firmware",
    "Boot Bios Firmware ",
    "Configuration Data",
    "Sequencer Code",
    "JXI-1 Overlay",
    "JXI-2 Overlay",
    "Gasket",
    "Hardware Image",
    "Unknown",
    "JXI-3 Overlay",
    "Unused Space",
});

// The low nibble of a boot image's id.
constexpr unsigned kFcodeImage = 2;
constexpr unsigned kUniversalImage = 3;

/// Eight image ids that belong to one chip family, and the letter of each by its low three bits; '-' for none.
struct ImageGroup {
    uint8_t firstId;
    char family;
    std::string_view kinds;
};

constexpr auto kImageGroups = std::to_array<ImageGroup>({
    {0x00, 'J', "-BO-----"},
    {0x10, 'G', "-BOCLEE-"},
    {0x18, 'A', "-BOC-EPU"},
    {0x20, 'H', "-BOCLEP-"},
    {0x28, 'S', "-B---EPU"},
    {0x30, 'D', "-BOC-EP-"},
    {0x38, 'Q', "-BOC-EPU"},
    {0x40, 'P', "-BOCREP-"},
    {0x48, 'N', "-B---EPU"},
    {0x50, 'C', "-BOC-EP-"},
    {0x58, 'F', "-BOC-EPU"},
    {0x60, 'K', "-BOCREPU"},
    {0x70, 'T', "-BOC-EPU"},
    {0x78, 'O', "-BOCREPU"},
    {0x80, 'V', "-BOCREPU"},
    {0xA0, 'W', "-BOCREPU"},
    {0xC0, 'L', "-BOCREPU"},
    {0xE0, 'M', "-BOCREPU"},
});

/// The one id with a code of its own: the functional firmware of the first Jorunde adapters.
constexpr uint8_t kFirstFirmwareId = 0x80;

std::string imageCode(uint8_t id)
{
    if (id == kFirstFirmwareId)
        return "JF";
    for (const ImageGroup& group : kImageGroups) {
        const size_t kind = id - group.firstId;
        if (kind < group.kinds.size() && group.kinds[kind] != '-')
            return {group.family, group.kinds[kind]};
    }
    return "XX";
}

struct Revision {
    explicit Revision(uint32_t word)
        : major{revision::kMajor.of(word)}, minor{revision::kMinor.of(word)}, subMinor{revision::kSubMinor.of(word)},
          level{revision::kLevel.of(word)}, number{revision::kNumber.of(word)}
    {
    }

    uint32_t major;
    uint32_t minor;
    uint32_t subMinor;
    uint32_t level;
    uint32_t number;
};

std::string_view prefixOf(ProgramType type)
{
    switch (type) {
    case ProgramType::Functional:
        return "Load ";
    case ProgramType::Jxi1Overlay:
        return "JXI-1 Overlay ";
    case ProgramType::Jxi2Overlay:
        return "JXI-2 Overlay ";
    case ProgramType::Jxi3Overlay:
        return "JXI-3 Overlay ";
    default:
        return {};
    }
}

} // namespace

std::string_view GetProgramTypeString(ProgramId program)
{
    const ProgramType type = program.isFree() ? ProgramType::UnusedSpace : program.type();
    if (type > ProgramType::UnusedSpace)
        return "Unknown Program Type";

    const unsigned kind = ProgramId::kImageKind.of(program.word);
    if (type == ProgramType::BootBios && kind == kFcodeImage)
        return "Fcode Firmware ";
    if (type == ProgramType::BootBios && kind == kUniversalImage)
        return "Universal Firmware ";
    return kTypeNames[static_cast<size_t>(type)];
}

std::string GetVersionString(uint32_t word)
{
    constexpr std::string_view kLevelLetters = "nabx";
    const Revision revision{word};
    const char letter = kLevelLetters[revision.level];

    std::string text = formatText("%d.%d%d", revision.major, revision.minor, revision.subMinor);
    if (letter != 'x' || revision.number != 0)
        text += formatText("%c%d", letter, revision.number);
    return text;
}

std::optional<std::string> ShowEncodedRev(uint32_t word)
{
    const ProgramType type = ProgramId{word}.type();
    const Revision revision{word};
    if (type == ProgramType::Test && revision.major == 0 && revision.minor == 0 && revision.subMinor == 0)
        return std::nullopt;
    return std::string{prefixOf(type)} + ShowEncodedRevHelper(word);
}

std::string show_encoded_rev1(uint32_t word)
{
    return imageCode(ProgramId{word}.imageId()) + withCase(GetVersionString(word), LetterCase::Upper);
}

} // namespace rized
