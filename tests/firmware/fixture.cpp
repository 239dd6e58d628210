// Downloading files to board 0 of the simulated host, and looking at its flash.
#include "firmware/fixture.h"

#include "model/regions.h"

namespace rized::test {

// These helpers carry a file through the repository into a library call on board 0 and then read
// the simulated flash, load list and wake-up block directly, without going through the library.
// Downloads and verifications clear the journal just before the call, so the counts of mailboxes
// and resets cover the latest one only.
Json withVpdList(const std::string& kind, const std::string& list)
{
    return {{"kind", kind}, {"vpd", {{"programTypes", list}, {"keywords", {{"V3", list}}}}}};
}

Json asPSeries(Json adapter)
{
    adapter["vpd"]["keywords"]["VG"] = "1014";
    return adapter;
}

void putInRepository(const std::string& name, const Bytes& content)
{
    putFile("/usr/sbin/qvmanager/RMRepository/" + name, content);
}

RM_STATUS download(const std::string& name, const Bytes& content)
{
    putInRepository(name, content);
    sim::clearJournal();
    return LRM_DownloadFirmware(portName(0), name.c_str(), 0);
}

RM_STATUS verify(const std::string& name, const Bytes& content)
{
    putInRepository(name, content);
    sim::clearJournal();
    return RM_VerifyFirmwareA({}, portName(0), name.c_str());
}

Bytes flash(uint32_t offset, size_t size)
{
    return sim::readMemory(0, sim::kFlashBase + offset, size);
}

Words programsInFlash()
{
    Words ids;
    for (const sim::Program& program : sim::flashPrograms(0))
        ids.push_back(program.id[0]);
    return ids;
}

Bytes imageInFlash(uint32_t id)
{
    for (const sim::Program& program : sim::flashPrograms(0)) {
        if (program.id[0] == id)
            return sim::readMemory(0, program.address, program.size);
    }
    // An empty result means that the program is not in the list.
    return {};
}

Words wakeupSlots()
{
    const Words block = sim::wakeupParameters(0);
    // These indexes into the block are the ones that setWakeupWord takes: 3 is the boot BIOS and
    // 13 the expansion ROM.
    return {block[0], block[3], block[5], block[7], block[9], block[13]};
}

void setWakeupWord(size_t index, uint32_t value)
{
    Words block = sim::wakeupParameters(0);
    // An index outside the block throws instead of writing past it.
    block.at(index) = value;
    sim::setRegion(0, sim::kWakeupRegion, sim::hostImageOf(block));
}

uint32_t expansionRom()
{
    const Json id = sim::get("flash/0", "/expansionRom");
    return id.is_null() ? 0 : id[0].get<uint32_t>();
}

sim::Match mailbox(uint8_t command)
{
    return {"", {{"command", command}}};
}

sim::Fault refusal(uint16_t mailboxStatus, unsigned nth, unsigned times)
{
    return {.status = {}, .nth = nth, .times = times, .reply = {{"mailboxStatus", mailboxStatus}}};
}

testing::AssertionResult flashIsUntouched()
{
    // Reads do not count as touching flash; only these commands and a reset do.
    for (const uint8_t command : Bytes{0x01, 0x1B, 0x1C, 0x1D, 0x81, 0x9C}) {
        if (sim::countCalls(mailbox(command)) != 0)
            return testing::AssertionFailure() << "mailbox " << int{command} << " was sent";
    }
    return resets() == 0 ? testing::AssertionSuccess() : testing::AssertionFailure() << "the adapter was reset";
}

size_t resets()
{
    return sim::countCalls({"NQD_ResetAdapter"});
}

Bytes cutBy(Bytes bytes, size_t count)
{
    // The count must not exceed the size, as the unsigned difference would wrap to a huge length.
    bytes.resize(bytes.size() - count);
    return bytes;
}

Bytes flipped(Bytes bytes, size_t offset)
{
    // One bit changes and the length stays the same, so only a check of the content can notice it.
    bytes.at(offset) ^= 0x40;
    return bytes;
}

} // namespace rized::test
