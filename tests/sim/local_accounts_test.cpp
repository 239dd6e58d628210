// What the tests that act as another account rely on besides the sandbox.
#include "base/descriptor.h"
#include "support/local_accounts.h"
#include "support/outsider.h"

#include <array>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace rized::test {
namespace {

// The tests may have been started at a terminal, where a command that reads its input would wait for a person. So
// what runs as another account reads end-of-file at once, and leaves the test's own input as it was.
TEST(LocalAccounts, CommandsGetNoInputOfTheTests)
{
    addLocalAccounts();
    std::array<int, 2> ends{};
    ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0);
    const Descriptor reader{ends[0]};
    ASSERT_EQ(::write(ends[1], "yes\n", 4), 4);
    ::close(ends[1]);
    const Descriptor input{::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3)};
    ASSERT_TRUE(input);
    ASSERT_EQ(::dup2(reader.get(), STDIN_FILENO), STDIN_FILENO);

    const bool member = userCan(kMember, "! read -r answer");
    const int outsider = asOutsider("! read -r answer");

    ASSERT_EQ(::dup2(input.get(), STDIN_FILENO), STDIN_FILENO);
    EXPECT_TRUE(member);
    EXPECT_EQ(outsider, 0);
    std::array<char, 8> left{};
    EXPECT_EQ(::read(reader.get(), left.data(), left.size()), 4) << "a command took the test's input";
}

} // namespace
} // namespace rized::test
