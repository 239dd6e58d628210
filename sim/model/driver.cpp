// The driver's parameters, and the files and scripts of its package.
#include "model/driver.h"

#include "core/boards.h"
#include "core/encoding.h"
#include "core/files.h"
#include "core/host_file.h"
#include "model/fabric.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace sim {
namespace {

// Puts the driver package's files on the host and works out the parameter values that boards take
// from such files. installDriver writes the scripts, the remote port directories and, for older
// drivers, a configuration file. reloadDriver reads the settings back into "parameterValues", and
// driverParameters lays those over the parameter table. Writing and reading both build their names
// with keyOf, so a change there reaches both sides.
constexpr const char* kConfLink = "/etc/tvfc.conf";
constexpr const char* kConfFile = "/usr/src/tvfc/tvfc.conf";

using Settings = std::map<std::string, uint32_t>;

const Json& parameterTable(uint32_t number)
{
    static const Json usual = readDataFile("driver/parameters.json");
    return board(number).contains("parameters") ? board(number).at("parameters") : usual;
}

bool hasConfFile(uint32_t number)
{
    // atoi stops at the first character that is no digit, so "7.4.1" gives 7 and "8.2" gives 8. A
    // missing version gives 0 and counts as older.
    return std::atoi(board(number).at("driver").value("version", "").c_str()) <= 7;
}

std::string keyOf(const Json& parameter, const std::string& instance = "")
{
    // A parameter "queue-depth" becomes tvfc_queue_depth, or tvfc1_queue_depth for instance "1".
    std::string key = "tvfc" + instance + "_" + parameter.at("name").get<std::string>();
    std::ranges::replace(key, '-', '_');
    return key;
}

std::string instanceOf(uint32_t number)
{
    return std::to_string(board(number).at("driver").value("instance", number));
}

// The list must not be empty, since its first board supplies the parameter table for all of them.
// The link must not exist yet either, or create_symlink throws.
void installConfFile(const std::vector<uint32_t>& boards)
{
    std::string text = "# The parameters of tvfc. An adapter whose value is -1 takes the global one.\n";
    for (const Json& parameter : parameterTable(boards.front())) {
        text +=
            format("\nint %s = %u;\n", keyOf(parameter).c_str(), static_cast<unsigned>(numberOf(parameter.at("def"))));
        for (const uint32_t number : boards)
            text += format("int %s = -1;\n", keyOf(parameter, instanceOf(number)).c_str());
    }
    writeFile(kConfFile, text);
    std::filesystem::create_symlink(kConfFile, kConfLink);
}

void installScript(const std::string& path, const std::string& body = "")
{
    // The shell cuts the directory from $0, so the log shows "ifup eth0" and not the whole path.
    // The body runs after the logging.
    writeScript(path, format("echo \"${0##*/}\" \"$@\" >>%s\n", kScriptLog) + body);
}

void installRemotePorts(uint32_t number)
{
    const Json* const fabric = fabricOf(number);
    if (fabric == nullptr)
        return;
    const unsigned host = board(number).value("scsiHost", number);
    unsigned port = 0;
    unsigned target = 0;
    // The port number counts all ports, the target number just those with LUNs. On host 1, ports
    // with, without and with LUNs give target1:0:0 under rport-1:0-0, nothing under rport-1:0-1
    // and target1:0:1 under rport-1:0-2.
    for (const Json& remote : fabric->value("ports", Json::array())) {
        std::string directory = format("/sys/class/fc_remote_ports/rport-%u:0-%u/device", host, port++);
        if (remote.contains("luns"))
            directory += format("/target%u:0:%u", host, target++);
        std::filesystem::create_directories(directory);
    }
}

// Every "key=value" or "key = value" outside the comments of a file.
void readSettings(const std::string& path, Settings& settings)
{
    // A file that cannot be read counts as empty and leaves the settings as they are.
    std::istringstream lines{readFile(path).value_or("")};
    for (std::string line; std::getline(lines, line);) {
        line = line.substr(0, line.find('#'));
        std::ranges::replace(line, '=', ' ');
        std::istringstream words{line};
        // A value is the word after a name: "int tvfc_x = 5;" yields tvfc_x and "5;", where
        // strtoll stops at the semicolon. The underscore test keeps the bare module name in
        // "options tvfc tvfc_x=5" from taking tvfc_x as its value.
        for (std::string word, previous; words >> word; previous = word) {
            if (previous.starts_with("tvfc") && previous.find('_') != std::string::npos)
                settings[previous] = static_cast<uint32_t>(std::strtoll(word.c_str(), nullptr, 0));
        }
    }
}

} // namespace

Json driverParameters(uint32_t number)
{
    const Json values = board(number).value("parameterValues", Json::object());
    // This is a copy, so adding "cur" leaves the shared table untouched.
    Json parameters = parameterTable(number);
    for (Json& parameter : parameters)
        parameter["cur"] = values.value(parameter.at("name").get<std::string>(), parameter.at("def"));
    return parameters;
}

uint32_t driverParameter(uint32_t number, const std::string& name)
{
    for (const Json& parameter : driverParameters(number)) {
        if (parameter.at("name") == name)
            return static_cast<uint32_t>(numberOf(parameter.at("cur")));
    }
    return 0;
}

void installDriver()
{
    // The host's network scripts, first in the PATH so that they hide the machine's own.
    installScript("/usr/local/sbin/ifdown");
    installScript("/usr/local/sbin/ifup");

    if (boardCount() == 0)
        return;
    installScript("/usr/sbin/qvmanager/scripts/tvfc-install");
    installScript("/usr/sbin/tvfc/lun_scan");
    installScript("/usr/sbin/qvmanager/get_udev_name", "echo \"disk/by-id/scsi-$1\"\n");
    // The shell's printf repeats its format while arguments remain, so this prints one line for
    // sdb and one for sdc.
    installScript("/usr/sbin/qvmanager/get_udev_name.pl", "printf '3%s:disk/by-id/scsi-%s\\n' sdb sdb sdc sdc\n");

    std::vector<uint32_t> older;
    for (uint32_t number = 0; number < boardCount(); ++number) {
        installRemotePorts(number);
        if (hasConfFile(number))
            older.push_back(number);
    }
    if (!older.empty())
        installConfFile(older);
}

void reloadDriver(Reboot)
{
    Settings confFile;
    Settings moduleOptions;
    readSettings(kConfLink, confFile);
    readSettings("/etc/modprobe.conf", moduleOptions);
    // Read last, so its settings replace those of the same name from modprobe.conf.
    readSettings("/etc/modprobe.d/tvn-tvfc.conf", moduleOptions);

    for (uint32_t number = 0; number < boardCount(); ++number) {
        const Settings& settings = hasConfFile(number) ? confFile : moduleOptions;
        Json values = Json::object();
        for (const Json& parameter : parameterTable(number)) {
            // The board's own setting goes first. A -1 was read as UINT32_MAX and means unset, so
            // with tvfc1_x = -1 and tvfc_x = 2 the board gets 2. If neither name is found, nothing
            // is stored and the default holds.
            auto setting = settings.find(keyOf(parameter, instanceOf(number)));
            if (setting == settings.end() || setting->second == UINT32_MAX)
                setting = settings.find(keyOf(parameter));
            if (setting != settings.end())
                values[parameter.at("name").get<std::string>()] = setting->second;
        }
        // The whole object is replaced, so values from before the reload that the files lack are
        // dropped.
        editBoard(number)["parameterValues"] = values;
        editBoard(number).erase("driverBindings");
    }
}

} // namespace sim
