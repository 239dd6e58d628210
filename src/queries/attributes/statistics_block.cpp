// The statistics block in both numberings.
#include "access/readings.h"
#include "base/bytes.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "platform/nqd_link.h"
#include "queries/attributes/builders.h"
#include "queries/attributes/port_kind.h"
#include "queries/attributes/rows.h"
#include "queries/port_exchange.h"

#include <rized/model.h>

namespace rized {
namespace {

/// The counters of the HBA API, and those that only the adapter has. One whose read failed is zero.
struct Counters : HBA_PORTSTATISTICS {
    HBA_INT64 originatedExchanges;
    HBA_INT64 respondedExchanges;
    HBA_INT64 txSequences;
    HBA_INT64 rxSequences;
    HBA_INT64 txKilobytes;
    HBA_INT64 rxKilobytes;
    HBA_INT64 linkInfo;
    HBA_INT64 activeRpis;
    HBA_INT64 activeXris;
    HBA_INT64 portBusyFrames;
    HBA_INT64 fabricBusyFrames;
    HBA_INT64 primitiveSequenceTimeouts;
    HBA_INT64 elasticBufferOverruns;
    HBA_INT64 arbitrationTimeouts;
};

struct Counter {
    HBA_INT64 Counters::*value;
    AttrId id;
    AttrId fdmiId;
};

using Numbering = AttrId Counter::*;

constexpr auto kApiCounters = std::to_array<Counter>({
    {&Counters::SecondsSinceLastReset, RM_ATTR_STAT_SECONDS_SINCE_RESET, RM_FDMI_STAT_SECONDS_SINCE_RESET},
    {&Counters::TxFrames, RM_ATTR_STAT_TX_FRAMES, RM_FDMI_STAT_TX_FRAMES},
    {&Counters::RxFrames, RM_ATTR_STAT_RX_FRAMES, RM_FDMI_STAT_RX_FRAMES},
    {&Counters::TxWords, RM_ATTR_STAT_TX_WORDS, RM_FDMI_STAT_TX_WORDS},
    {&Counters::RxWords, RM_ATTR_STAT_RX_WORDS, RM_FDMI_STAT_RX_WORDS},
    {&Counters::LIPCount, RM_ATTR_STAT_LIP_COUNT, RM_FDMI_STAT_LIP_COUNT},
    {&Counters::NOSCount, RM_ATTR_STAT_NOS_COUNT, RM_FDMI_STAT_NOS_COUNT},
    {&Counters::ErrorFrames, RM_ATTR_STAT_ERROR_FRAMES, RM_FDMI_STAT_ERROR_FRAMES},
    {&Counters::DumpedFrames, RM_ATTR_STAT_DUMPED_FRAMES, RM_FDMI_STAT_DUMPED_FRAMES},
    {&Counters::LinkFailureCount, RM_ATTR_STAT_LINK_FAILURES, RM_FDMI_STAT_LINK_FAILURES},
    {&Counters::LossOfSyncCount, RM_ATTR_STAT_LOSS_OF_SYNC, RM_FDMI_STAT_LOSS_OF_SYNC},
    {&Counters::LossOfSignalCount, RM_ATTR_STAT_LOSS_OF_SIGNAL, RM_FDMI_STAT_LOSS_OF_SIGNAL},
    {&Counters::PrimitiveSeqProtocolErrCount, RM_ATTR_STAT_PRIMITIVE_SEQUENCE_ERRORS,
     RM_FDMI_STAT_PRIMITIVE_SEQUENCE_ERRORS},
    {&Counters::InvalidTxWordCount, RM_ATTR_STAT_INVALID_TX_WORDS, RM_FDMI_STAT_INVALID_TX_WORDS},
    {&Counters::InvalidCRCCount, RM_ATTR_STAT_INVALID_CRCS, RM_FDMI_STAT_INVALID_CRCS},
});

constexpr auto kTrafficCounters = std::to_array<Counter>({
    {&Counters::originatedExchanges, RM_ATTR_STAT_ORIGINATED_EXCHANGES, RM_FDMI_STAT_ORIGINATED_EXCHANGES},
    {&Counters::respondedExchanges, RM_ATTR_STAT_RESPONDED_EXCHANGES, RM_FDMI_STAT_RESPONDED_EXCHANGES},
    {&Counters::txSequences, RM_ATTR_STAT_TX_SEQUENCES, RM_FDMI_STAT_TX_SEQUENCES},
    {&Counters::rxSequences, RM_ATTR_STAT_RX_SEQUENCES, RM_FDMI_STAT_RX_SEQUENCES},
    {&Counters::txKilobytes, RM_ATTR_STAT_TX_KILOBYTES, RM_FDMI_STAT_TX_KILOBYTES},
    {&Counters::rxKilobytes, RM_ATTR_STAT_RX_KILOBYTES, RM_FDMI_STAT_RX_KILOBYTES},
});

constexpr auto kExtendedCounters = std::to_array<Counter>({
    {&Counters::linkInfo, RM_ATTR_STAT_LINK_INFO, RM_FDMI_STAT_LINK_INFO},
    {&Counters::activeRpis, RM_ATTR_STAT_ACTIVE_RPIS, RM_FDMI_STAT_ACTIVE_RPIS},
    {&Counters::activeXris, RM_ATTR_STAT_ACTIVE_XRIS, RM_FDMI_STAT_ACTIVE_XRIS},
    {&Counters::portBusyFrames, RM_ATTR_STAT_P_BSY_FRAMES, RM_FDMI_STAT_P_BSY_FRAMES},
    {&Counters::fabricBusyFrames, RM_ATTR_STAT_F_BSY_FRAMES, RM_FDMI_STAT_F_BSY_FRAMES},
    {&Counters::primitiveSequenceTimeouts, RM_ATTR_STAT_PRIMITIVE_SEQUENCE_TIMEOUTS,
     RM_FDMI_STAT_PRIMITIVE_SEQUENCE_TIMEOUTS},
    {&Counters::elasticBufferOverruns, RM_ATTR_STAT_ELASTIC_BUFFER_OVERRUNS, RM_FDMI_STAT_ELASTIC_BUFFER_OVERRUNS},
    {&Counters::arbitrationTimeouts, RM_ATTR_STAT_ARBITRATION_TIMEOUTS, RM_FDMI_STAT_ARBITRATION_TIMEOUTS},
});

constexpr std::array kBaseTCounters{
    asked<readCnaCounter>(RM_ATTR_STAT_MDI_PLL_EVENTS),  asked<readCnaCounter>(RM_ATTR_STAT_MDI_LINK_UP_TIME),
    asked<readCnaCounter>(RM_ATTR_STAT_EMI_EVENTS),      asked<readCnaCounter>(RM_ATTR_STAT_PHY_FRAMES),
    asked<readCnaCounter>(RM_ATTR_STAT_MDI_CRC8_ERRORS),
};

enum StatusWord : size_t {
    kActiveCountsWord = 1,
    kTxSequencesWord = 6,
    kRxSequencesWord,
    kOriginatedWord,
    kRespondedWord,
    kPortBusyWord,
    kFabricBusyWord,
};

enum LinkErrorWord : size_t { kSequenceTimeoutsWord = 7, kOverrunsWord, kArbitrationTimeoutsWord };

constexpr HBA_INT64 kWordsPerKilobyte = 256;

struct Request {
    const char* caller;
    Numbering numbering;
    bool extended;
    bool withErrorFrames;
};

void appendCounters(AttrBlockWriter& block, const Request& request, const Counters& counters,
                    std::span<const Counter> table)
{
    for (const Counter& counter : table) {
        if (request.withErrorFrames || counter.id != RM_ATTR_STAT_ERROR_FRAMES)
            appendValue(block, counter.*request.numbering, counters.*counter.value);
    }
}

/// False when the port is busy.
bool getAddlHbaStatistics(HBA_NAME port, HBA_HANDLE handle, Counters& counters)
{
    const int board = TvnGetBoardNumber(port);
    const TracedPortLock lock{port, __func__, handle};
    if (!lock)
        return false;

    if (StatusCounters words{}; ReadStatus(board, words, /*clear=*/false) == RM_STATUS_OK) {
        counters.activeXris = kHighHalf.of(words[kActiveCountsWord]);
        counters.activeRpis = kLowHalf.of(words[kActiveCountsWord]);
        counters.txSequences = words[kTxSequencesWord];
        counters.rxSequences = words[kRxSequencesWord];
        counters.originatedExchanges = words[kOriginatedWord];
        counters.respondedExchanges = words[kRespondedWord];
        counters.portBusyFrames = words[kPortBusyWord];
        counters.fabricBusyFrames = words[kFabricBusyWord];
    }
    if (LinkErrorCounters words{}; ReadLinkStatus(board, words) == RM_STATUS_OK) {
        counters.primitiveSequenceTimeouts = words[kSequenceTimeoutsWord];
        counters.elasticBufferOverruns = words[kOverrunsWord];
        counters.arbitrationTimeouts = words[kArbitrationTimeoutsWord];
    }
    if (NqdLinkInfo link{}; GetLinkInfo(board, &link) == NQD_OK)
        counters.linkInfo = link.linkEventTag;
    return true;
}

/// `whole` tells whether the adapter's own counters could be asked for; without them the block ends early.
RM_STATUS appendFibreChannelCounters(AttrBlockWriter& block, HBA_NAME port, const Request& request, bool& whole)
{
    Counters counters{};
    HBA_HANDLE handle = 0;
    {
        PortExchange exchange{port, request.caller};
        if (const RM_STATUS status = exchange.read(counters); status != RM_STATUS_OK)
            return status;
        handle = exchange.handle();
    }
    appendCounters(block, request, counters, kApiCounters);

    whole = !block.overflowed() && getAddlHbaStatistics(port, handle, counters);
    if (whole) {
        counters.txKilobytes = counters.TxWords / kWordsPerKilobyte;
        counters.rxKilobytes = counters.RxWords / kWordsPerKilobyte;
        appendCounters(block, request, counters, kTrafficCounters);
        if (request.extended)
            appendCounters(block, request, counters, kExtendedCounters);
    }
    return block.status();
}

} // namespace

RM_STATUS buildPortStatistics(HBA_NAME port, AttrBlockWriter& block, bool extended)
{
    if (capabilityRefused(port, RM_FEATURE_STATISTICS))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    const IdentifiedPort identified = identifyAndRefresh(port, RM_REFRESH_ALL);
    if (identified.status != RM_STATUS_OK)
        return identified.status;
    const bool baseT = hasCapability(port, RM_FEATURE_IZ_10GBASE_T);

    if (speaksFibreChannel(identified.kind)) {
        const Request request{__func__, &Counter::id, extended, !baseT};
        bool whole = false;
        if (const RM_STATUS status = appendFibreChannelCounters(block, port, request, whole); !whole)
            return status;
    }
    if (baseT)
        appendRows(block, port, kBaseTCounters);
    return block.status();
}

RM_STATUS buildFdmiStatistics(HBA_NAME port, AttrBlockWriter& block, bool extended)
{
    bool whole = false;
    return appendFibreChannelCounters(block, port, {"buildPortStatistics2", &Counter::fdmiId, extended, true}, whole);
}

} // namespace rized
