// What a converged adapter keeps as a whole: its event log, its personality and its stored settings.

#include "base/text.h"
#include "cnatree/firmware_logs.h"
#include "model/cna/adapter.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

/// The tree tells the end of the log, and an empty one, only by failing to read the next entry.
std::vector<EventLog_Entry> GetEventLogEntries(QunaTag controller)
{
    std::vector<EventLog_Entry> entries;
    // The cap bounds the loop even if the tree goes on answering, so a log is read up to
    // RM_CNA_EVENT_LOG_MAX_ENTRIES entries and no further.
    for (uint32_t index = 0; index < RM_CNA_EVENT_LOG_MAX_ENTRIES; ++index) {
        MalEventLogEntry read;
        if (MAL_GetEventLogEntry(controller, index, read) != RM_STATUS_OK)
            break;
        EventLog_Entry entry{
            .SequenceNumber = read.SequenceNumber, .TimeStamp = read.TimeStamp, .ErrorCode = read.ErrorCode};
        copyText(entry.Severity, read.Severity);
        copyText(entry.Description, read.Description);
        entries.push_back(entry);
    }
    return entries;
}

/// Leaves `index` alone when the name is not on the list.
void findPersonality(const std::vector<std::string>& available, const std::string& name, uint32_t& index)
{
    if (const auto match = std::ranges::find(available, name); match != available.end())
        index = static_cast<uint32_t>(match - available.begin());
}

} // namespace

// The caller gives its room in NumberOfEntries and gets back the number of entries read, whether
// or not they fit. With room for 10 and a log of 12, NumberOfEntries becomes 12, Entries stays
// untouched and the result is RM_STATUS_ERROR_MORE_DATA; a second call with room for 12 then
// copies them, unless the log has grown meanwhile. A log whose first entry cannot be read counts
// as empty and gives RM_STATUS_OK.
RM_STATUS CnaAdapter::GetEventLogs(_RM_CNA_EVENT_LOG& log) const
{
    const std::vector<EventLog_Entry> entries = GetEventLogEntries(m_WavebreakerTag);
    const uint32_t room = std::exchange(log.NumberOfEntries, entries.size());
    if (room < entries.size())
        return RM_STATUS_ERROR_MORE_DATA;
    std::ranges::copy(entries, static_cast<EventLog_Entry*>(log.Entries));
    return RM_STATUS_OK;
}

RM_STATUS CnaAdapter::ClearEventLogs() const
{
    return MAL_ClearEventLog(m_WavebreakerTag);
}

// A failed read leaves info as it came. Too little room changes NumberOfEntries alone, to the
// number needed, so that the caller can allocate and ask again.
RM_STATUS CnaAdapter::GetAdapterPersonalityInfo(RM_PersonalityInfo& info) const
{
    MalAdapterPersonalityInfo read;
    const RM_STATUS status = MAL_GetAdapterPersonalityInfo(m_WavebreakerTag, read);
    log_.entry("[GetAdapterPersonalityInfo] WaveTag= 0x", InHex{m_WavebreakerTag}, " .rmStatus= ", status);
    if (status != RM_STATUS_OK)
        return status;

    const std::vector<std::string>& available = read.AvailablePersonalities;
    const uint32_t room = std::exchange(info.NumberOfEntries, available.size());
    if (room < available.size()) {
        log_.entry(reportLines({
            {"Returning RM_STATUS_ERROR_MORE_DATA..."},
            {"    (in)pPersInfo->NumberOfEntries:", room},
            {"    (required)PersonalityProp.NumAvailPersonalities:", available.size()},
        }));
        return RM_STATUS_ERROR_MORE_DATA;
    }

    // Both are positions in the list of names written out below, counted from 0: with three names
    // available and the second one current, CurrentPersonalityInd becomes 1.
    findPersonality(available, read.CurrentPersonality, info.CurrentPersonalityInd);
    findPersonality(available, read.ConfiguredPersonality, info.ConfigPersonalityInd);
    log_.entry("    NumberOfEntries:", info.NumberOfEntries, "\n    CurrentPersonalityInd:", info.CurrentPersonalityInd,
               "\n    ConfigPersonalityInd:", info.ConfigPersonalityInd);

    RM_PersonalityEntry* entry = info.Entries;
    for (const std::string& name : available) {
        ByteWriter{writableBytesOf(entry->Name), ByteOrder::Host}.text(name, sizeof entry->Name);
        log_.entry("    Personality:", name);
        ++entry;
    }
    return RM_STATUS_OK;
}

RM_STATUS CnaAdapter::ChangeAdapterPersonality(std::string_view personality) const
{
    // A longer name is cut to kMalPersonalityLength - 1 characters, and both the adapter and the
    // log get the cut form.
    const std::string_view name = personality.substr(0, kMalPersonalityLength - 1);
    const RM_STATUS status = MAL_ChangeAdapterPersonality(m_WavebreakerTag, name);
    log_.entry("[ChangeAdapterPersonality] rmStatus= ", status, " .Personality= ", name);
    return status;
}

RM_STATUS CnaAdapter::EraseConfig() const
{
    return eraseForRestart(m_WavebreakerTag, "EraseAllConfiguration");
}

} // namespace rized
