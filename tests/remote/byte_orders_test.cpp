// Hosts of different byte order. Only an emulated build has these tests; its partner is this machine's release build.
#include "core/locations.h"
#include "secure_host.h"

#include <gtest/gtest.h>

namespace rized::test {
namespace {

std::string nativeProgram(const std::string& name)
{
    return sim::sourcePath("build/release/bin/" + name);
}

TEST(ByteOrders, ANativeClientCommandsTheEmulatedDaemon)
{
    enableSecurity();
    const Daemon daemon;
    EXPECT_TRUE(Child({nativeProgram("remote_tests"), kPeerOption, "SecuredClient"}).succeeded());
}

TEST(ByteOrders, AnEmulatedClientCommandsTheNativeDaemon)
{
    enableSecurity();
    const Daemon daemon{{nativeProgram("remote_daemon")}};
    EXPECT_TRUE(runPeer("SecuredClient"));
}

} // namespace
} // namespace rized::test
