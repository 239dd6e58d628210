// The sandbox as a host with secure management, and the test daemon on it.
#pragma once

#include "support/peer.h"

#include <rized/types.h>

namespace rized::test {

// Every account has this password.
inline constexpr const char* kPassword = "secret";

// The port of the simulated fabric that the daemon serves in band.
inline constexpr HBA_NAME kDaemonPort{{0x2f, 0x00, 0x2a, 0x4c, 0x00, 0x00, 0x0c, 0x01}};

void installKeys();

// The four groups and the PAM service, with "ada" in qvmadmin and "ursula" in qvmuser.
void installAccounts();

// `shadow` is the account's line of /etc/shadow after its name; by default one with kPassword.
void addUser(const std::string& name, unsigned id, const std::string& shadow = {});
void addGroup(const std::string& name, unsigned id, const std::string& members = {});
extern const std::string kPasswordHash;

// Keys, accounts, the setting, and SM_Init for this process.
void enableSecurity();
void logInAs(const char* user, const char* password = kPassword);

// Runs until it goes out of scope.
class Daemon {
public:
    // `program` is the command that starts it; by default the daemon of this build. `options` follow its arguments.
    explicit Daemon(const Arguments& program = {}, const Arguments& options = {});

private:
    Child process_;
};

} // namespace rized::test
