// Running other programs.
#include "base/process.h"

#include <gtest/gtest.h>

namespace rized::test {
namespace {

TEST(RunProgram, PassesArgumentsUntouched)
{
    EXPECT_EQ(runProgram({"echo", "$(id); *"}, Output::Capture).value().output, "$(id); *\n");
}

TEST(RunProgram, ReportsHowTheProgramEnded)
{
    EXPECT_EQ(runProgram({"sh", "-c", "exit 3"}).value().exitStatus, 3);
    EXPECT_EQ(runProgram({"sh", "-c", "kill -9 $$"}).value().exitStatus, 137);

    // Under an emulator the failure to start shows only as the child's status.
    const auto missing = runProgram({"no-such-program"});
    EXPECT_TRUE(!missing || missing->exitStatus == 127);
}

} // namespace
} // namespace rized::test
