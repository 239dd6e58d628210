// What an exported function's barrier makes of an exception, and what the log says of a refusal at the door.
#include "frame/door_refusal.h"
#include "frame/guarded.h"
#include "frame/log.h"
#include "frame/options.h"
#include "support/files.h"
#include "support/host.h"

#include <gmock/gmock.h>

#include <new>
#include <stdexcept>

namespace rized::test {
namespace {

using testing::HasSubstr;
using testing::Not;

void openErrorLog()
{
    setLogMode(static_cast<uint32_t>(Log::Error));
    loadOptions();
    OpenLogFile();
}

// The status stands for the exception, and the log keeps what it said; where room ran out nothing is made for it.
TEST(Guarded, LogsWhatAnExceptionSaidWhereItBecomesAStatus)
{
    openErrorLog();
    EXPECT_EQ(guarded([]() -> RM_STATUS { throw std::runtime_error{"the board map is torn"}; }), RM_STATUS_ERROR);
    EXPECT_EQ(guarded([]() -> RM_STATUS { throw std::length_error{"a list too long"}; }),
              RM_STATUS_ERROR_BUFFER_ALLOCATION);
    EXPECT_EQ(guarded([]() -> RM_STATUS { throw std::bad_alloc{}; }), RM_STATUS_ERROR_BUFFER_ALLOCATION);
    EXPECT_EQ(guardedOr(7, []() -> int { throw std::invalid_argument{"no such port"}; }), 7);
    const std::string log = logText();
    EXPECT_THAT(log, HasSubstr("Exception turned into a status: the board map is torn\n"));
    EXPECT_THAT(log, HasSubstr("Exception turned into a status: a list too long\n"));
    EXPECT_THAT(log, HasSubstr("Exception turned into a status: no such port\n"));
    EXPECT_THAT(log, Not(HasSubstr("bad_alloc")));
}

// Where a road turns the door's refusal into a status, the log says what stood at the name.
TEST(Guarded, LogsWhatTheDoorRefused)
{
    openErrorLog();
    shell("mkfifo fifo");
    const DoorFile door = openThroughDoor(Purpose::ReadForCaller, "fifo");
    ASSERT_FALSE(door);
    traceRefusal("fifo", door);
    EXPECT_THAT(logText(), HasSubstr("Refused fifo: no regular file\n"));
}

} // namespace
} // namespace rized::test
