// Downloading files to board 0 of the simulated host, and looking at its flash.
#pragma once

#include "model/load_lists.h"
#include "support/files.h"
#include "support/firmware_images.h"
#include "support/host.h"

#include <rized/rized.h>

namespace rized::test {

using namespace images;
using sim::Words;
using testing::ElementsAre;
using testing::IsEmpty;

// Where the tests' images lie in flash, clear of the programs.
inline constexpr uint32_t kAwcBase = 0x100000;
inline constexpr uint32_t kBwcBase = 0x140000;
inline constexpr uint32_t kDwcBase = 0x180000;

// A new adapter's programs. They are all in use.
inline const Words kOrvelaPrograms{0x02782054, 0x07732054, 0x0B732054, 0x03795192};

// Verification reads the list from the VPD itself, a download from the driver; this sets both. It may be empty.
Json withVpdList(const std::string& kind, const std::string& list);
Json asPSeries(Json adapter);

void putInRepository(const std::string& name, const Bytes& content);

// Each puts the file into the repository and clears the journal first.
RM_STATUS download(const std::string& name, const Bytes& content);
RM_STATUS verify(const std::string& name, const Bytes& content);

Bytes flash(uint32_t offset, size_t size);

// The first id words in the load list, and the image of one of them.
Words programsInFlash();
Bytes imageInFlash(uint32_t id);

// The first words of the wake-up slots: firmware, boot BIOS, JXI-1, JXI-2, JXI-3, expansion ROM.
Words wakeupSlots();
void setWakeupWord(size_t index, uint32_t value);

// The first id word of the image in the expansion ROM; 0 for none.
uint32_t expansionRom();

sim::Match mailbox(uint8_t command);
sim::Fault refusal(uint16_t mailboxStatus, unsigned nth = 1, unsigned times = 1);

// Since the journal was cleared.
testing::AssertionResult flashIsUntouched();
size_t resets();

Bytes cutBy(Bytes bytes, size_t count);
Bytes flipped(Bytes bytes, size_t offset);

} // namespace rized::test
