// What an adapter or its transceiver delivers.
#include "access/vpd.h"
#include "core/encoding.h"
#include "diag/dump/adapter_state.h"
#include "model/adapter_memory.h"
#include "model/dump_table.h"
#include "model/product_data.h"
#include "model/regions.h"
#include "platform/mailbox_codes.h"
#include "support/host.h"
#include "target.h"

#include <rized/rized.h>

namespace rized::fuzz {
namespace {

using namespace test;

constexpr uint8_t kBoards = 2;
constexpr std::array<uint32_t, 4> kBootRegions{0, 8, 9, 10};
constexpr size_t kDumpTableSeedSize = 40;
constexpr unsigned kMemoryReads = 32;

// Board 0 is read through mailboxes, board 1 through JXI_CONFIG.
Json startBoards()
{
    startOn(adapters({{{"kind", "orvela"}, {"ports", 1}}, {{"kind", "brisko"}, {"ports", 1}}}));
    return sim::get(sim::boardDocument(0));
}

std::string digitsAt(ByteView bytes, size_t offset, size_t limit)
{
    const ByteView rest = bytes.subspan(std::min(offset, bytes.size()));
    return sim::toHex(rest.first(std::min(limit, rest.size())));
}

void feedVpd(uint8_t, Bytes bytes)
{
    vpdEntries(bytes);
    if (CRM_ConvertVPD(bytes) == RM_STATUS_OK)
        vpdEntries(bytes);
}

void feedFru(uint8_t choice, const Bytes& bytes)
{
    const uint32_t board = choice % kBoards;
    sim::set(sim::boardDocument(board), "/fru", digitsAt(bytes, 0, RM_VPD_BUFFER_SIZE));
    Bytes list(RM_VPD_BUFFER_SIZE);
    uint32_t length = RM_VPD_BUFFER_SIZE;
    LRM_GetVPDV2(portName(board), RM_VPD_KIND_FRU, list.data(), &length);
}

Seeds transceiverSeeds()
{
    const Json board = startBoards();
    Bytes pages = sim::transceiverPage(board, sim::kSerialIdPage).value();
    const Bytes diagnostics = sim::transceiverPage(board, sim::kDiagnosticsPage).value();
    pages.insert(pages.end(), diagnostics.begin(), diagnostics.end());
    return seedsFor(kBoards, pages);
}

void feedTransceiver(uint8_t choice, const Bytes& pages)
{
    const uint32_t board = choice % kBoards;
    sim::patch(sim::boardDocument(board), {{"transceiver",
                                            {{"a0", digitsAt(pages, 0, RM_SFF_PAGE_SIZE)},
                                             {"a2", digitsAt(pages, RM_SFF_PAGE_SIZE, RM_SFF_PAGE_SIZE)}}}});
    SffData data{};
    uint32_t size = sizeof data;
    LRM_GetSffData(portName(board), &data, &size);
}

template <typename Params>
void readAndWriteBack(RM_STATUS (*read)(HBA_NAME, Params*), RM_STATUS (*write)(HBA_NAME, const Params*))
{
    const auto params = std::make_unique<Params>();
    if (read(portName(0), params.get()) == RM_STATUS_OK)
        write(portName(0), params.get());
}

void useBootParams(uint8_t kind)
{
    if (kind == 0)
        readAndWriteBack(LRM_GetBootParamsX86, LRM_SetBootParamsX86);
    else if (kind == 1)
        readAndWriteBack(LRM_GetBootParamsEFI, LRM_SetBootParamsEFI);
    else
        readAndWriteBack(LRM_GetBootParamsOB, LRM_SetBootParamsOB);
}

// A choice is a kind of boot code and a region.
Seeds bootSeeds()
{
    startBoards();
    Seeds seeds;
    for (uint8_t choice = 0; choice < 3 * kBootRegions.size(); ++choice) {
        useBootParams(choice % 3);
        seeds.push_back(seed(choice, sim::region(0, kBootRegions[choice / 3]).value_or(Bytes{})));
    }
    return seeds;
}

void feedBootRegion(uint8_t choice, const Bytes& bytes)
{
    sim::setRegion(0, kBootRegions[choice / 3 % kBootRegions.size()], bytes);
    useBootParams(choice % 3);
}

Seeds dumpTableSeeds()
{
    startBoards();
    return seedsFor(1, sim::readMemory(0, sim::kDumpTableAddress, kDumpTableSeedSize));
}

// Only the table and the memory that it lists: the rest of a dump reads nothing that the table decides, and would
// take most of each input's time. The files are the null device, so that they do not grow from input to input.
void feedDumpTable(uint8_t, const Bytes& table)
{
    static DumpSet files{.text = openStream("/dev/null", "w"), .records = openStream("/dev/null", "w")};
    // Each read is a mailbox of 24 words. One entry can ask for 16 MB, and past a few dozen reads an area shows
    // nothing new.
    sim::clearFaults();
    sim::failCalls({"", {{"command", MBX_DUMP}}}, {.nth = kMemoryReads, .times = sim::kAlways});
    sim::writeMemory(0, sim::kDumpTableAddress, table);
    Dump_HbaDump(0, files);
}

const bool kAdded = addTargets({
    {"vpd", [] { return seedsFor(1, sim::rawVpd(startBoards())); }, feedVpd},
    {"fru", [] { return seedsFor(kBoards, sim::fruEeprom(startBoards())); }, feedFru},
    {"transceiver", transceiverSeeds, feedTransceiver},
    {"boot-regions", bootSeeds, feedBootRegion},
    {"dump-table", dumpTableSeeds, feedDumpTable},
});

} // namespace
} // namespace rized::fuzz
