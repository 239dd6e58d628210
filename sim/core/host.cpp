// Bringing the simulated host up, and rebooting it: the one place that knows every part of the model.
#include "core/host.h"

#include "core/boards.h"
#include "core/calls.h"
#include "core/daemons.h"
#include "core/encoding.h"
#include "core/files.h"
#include "core/firmware_files.h"
#include "core/host_file.h"
#include "model/board_state.h"
#include "model/driver.h"
#include "model/hba_listing.h"
#include "model/key_manager.h"
#include "model/tree/controllers.h"

#include <filesystem>
#include <unistd.h>

namespace sim {
namespace {

// Replaces the simulated host with a described one, and reboots it. Both run a table of steps in a
// fixed order under one state lock. installHost first stores the description as the document
// "host", from which steps such as installFiles and startDaemons read what to set up.
void installFiles()
{
    const Json& host = document("host");
    const std::string name = host.at("hostName");
    if (::sethostname(name.data(), name.size()) != 0)
        throw std::runtime_error{"cannot give the host the name " + name};

    // The sandbox starts as a copy of the machine, which may have an installation of its own.
    for (const std::string path : host.at("absent"))
        std::filesystem::remove_all(path);
    // Runs after the removals, so a path in both lists ends up as a fresh, empty directory.
    for (const std::string path : host.at("directories"))
        std::filesystem::create_directories(path);
    for (const auto& file : host.at("files").items())
        writeFile(file.key(), file.value().get<std::string>());
    for (const auto& image : host.at("images").items()) {
        const Bytes file = programFile(static_cast<uint32_t>(numberOf(image.value().at("program"))));
        writeFile(image.key(), {reinterpret_cast<const char*>(file.data()), file.size()});
    }
}

void startDaemons()
{
    for (const std::string name : document("host").at("daemons"))
        startDaemon(name);
}

// Each runs under the state lock, in this order.
constexpr void (*kInstallSteps[])() = {
    installFiles,  installBoards,     installAdapters,          installDriver,
    installHbaApi, installKeyManager, tree::installControllers, startDaemons,
};

// Linux keeps named POSIX semaphores and shared memory as files in this directory. The kind is
// ignored and is taken only to fit the table of steps.
void clearSemaphores(Reboot)
{
    for (const auto& entry : std::filesystem::directory_iterator{"/dev/shm"})
        std::filesystem::remove(entry.path());
}

constexpr void (*kRebootSteps[])(Reboot) = {
    clearSemaphores,
    rebootAdapters,
    reloadDriver,
    tree::rebootControllers,
};

} // namespace

void installHost(const Json& host)
{
    // Has to come before any change, because the steps rename the host and delete paths. The state
    // directory is the sign of a sandbox.
    if (!std::filesystem::exists(kStateDirectory))
        throw std::runtime_error{"this would change the machine's own files; start it through ./dev run"};
    // A faulty description throws here, while the old host is still whole.
    Json description = describeHost(host);

    const StateLock lock;
    // A copy, because stopDaemon writes to this document while the loop walks through it. The
    // daemons must stop before eraseState, which discards their process ids.
    const Json daemons = document("daemons");
    for (const auto& daemon : daemons.items())
        stopDaemon(daemon.key());
    eraseState();

    editDocument("host") = std::move(description);
    for (const auto step : kInstallSteps)
        step();
    keepJournal(true);
}

void reboot(Reboot kind)
{
    // Held across all steps, so whoever waits for the lock does not find a host that is half
    // rebooted.
    const StateLock lock;
    for (const auto step : kRebootSteps)
        step(kind);
}

} // namespace sim
