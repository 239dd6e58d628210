// The sandbox as a host with secure management, and the test daemon on it.
#include "secure_host.h"

#include "base/file.h"
#include "base/text.h"
#include "core/encoding.h"
#include "core/locations.h"
#include "support/clock.h"
#include "support/files.h"
#include "wire.h"

#include <rized/security.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace rized::test {
namespace {

void appendLine(const std::string& path, const std::string& line)
{
    putFile(path, fileText(path) + line + "\n");
}

Arguments daemonCommand(Arguments program, const Arguments& options)
{
    if (program.empty())
        program = commandFor(sim::buildPath("bin/remote_daemon"));
    program.insert(program.end(), {std::to_string(kPort), sim::toHex(kDaemonPort.bytes)});
    program.insert(program.end(), options.begin(), options.end());
    return program;
}

} // namespace

// Few rounds, because an emulated PAM is slow.
const std::string kPasswordHash =
    "$6$rounds=1000$testsalt$slpivkRfje8E6f.0OZMSXefN5XrADWsZZCBUrDyjXwJIcV/q8adL.lj/IWQL4N55auFQvPxh7vRL7tq9.FGtk/";

void installKeys()
{
    putFile("/etc/tavrinRMKeys", "Credentials3DESKey:0123456789abcdef23456789abcdef01456789abcdef0123\n"
                                 "chapRc4Key:A1B2C3D4E5F60718293A4B5C6D7E8F90FEDCBA9876543210\n"
                                 "AntiReplayStaticKey:404142434445464748494a4b4c4d4e4f5051525354555657\n");
    ::chmod("/etc/tavrinRMKeys", 0600);
}

void addUser(const std::string& name, unsigned id, const std::string& shadow)
{
    appendLine("/etc/passwd", formatText("%s:x:%u:100::/:/bin/false", name.c_str(), id));
    appendLine("/etc/shadow", name + ":" + (shadow.empty() ? kPasswordHash + ":::::::" : shadow));
}

void addGroup(const std::string& name, unsigned id, const std::string& members)
{
    appendLine("/etc/group", formatText("%s:x:%u:%s", name.c_str(), id, members.c_str()));
}

void installAccounts()
{
    putFile("/etc/nsswitch.conf", "passwd: files\ngroup: files\nshadow: files\nhosts: files\n");
    putFile("/etc/pam.d/other", "auth required pam_deny.so\naccount required pam_deny.so\n");
    putFile("/etc/pam.d/passwd", "auth required pam_unix.so nullok nodelay\naccount required pam_unix.so\n");
    putFile("/etc/passwd", "root:x:0:0::/root:/bin/sh\n");
    putFile("/etc/shadow", "root:*:::::::\n");
    putFile("/etc/group", "root:x:0:\nusers:x:100:\n");
    addUser("ada", 2001);
    addUser("ursula", 2002);
    addGroup("qvmlocaluser", 3001);
    addGroup("qvmuser", 3002, "ursula");
    addGroup("qvmlocaladmin", 3003);
    addGroup("qvmadmin", 3004, "ada");
}

void enableSecurity()
{
    installKeys();
    installAccounts();
    appendLine("/etc/tavrinRMConfig", "SecureManagement:enabled");
    ASSERT_EQ(SM_Init(), 0U);
}

void logInAs(const char* user, const char* password)
{
    uint32_t group = 0;
    ASSERT_EQ(SM_AuthenticateUser(user, password, &group), 0U);
}

Daemon::Daemon(const Arguments& program, const Arguments& options) : process_{daemonCommand(program, options)}
{
    if (!eventually([] { return fileExists("daemon-ready"); }))
        throw std::runtime_error{"the daemon did not start"};
    std::remove("daemon-ready");
}

} // namespace rized::test
