// The keys of /etc/tavrinRMConfig with their defaults, and the port number of /etc/tavrinDiscConfig.
#include "frame/host_config.h"

#include "base/file.h"
#include "base/text.h"
#include "frame/guarded.h"
#include "frame/key_value_file.h"
#include "frame/log.h"
#include "frame/repository.h"

#include <rized/host_config.h>

#include <cstdlib>

namespace rized {
namespace {

// Reads and writes host-wide settings as key and value lines in one file, and takes the TCP port
// from a second file that it only reads. Each Setting goes through readSetting or writeSetting; a
// read may also write, because a missing or empty value is replaced by its default in the file.
// Nothing is cached, so each call goes back to the file. The exported functions refuse a null
// pointer and then work inside guarded(); the three path functions in the namespace have no such
// barrier, so their callers see exceptions.
constexpr const char* kDiscoveryConfigFile = "/etc/tavrinDiscConfig";
constexpr long kLowestTcpPort = 1024;

struct Setting {
    std::string_view key;
    std::string_view defaultValue; // empty: nothing is recorded
    // Added only to the message of a failed lookup, not to that of a failed write.
    const char* keyInMessages = "";
};

constexpr Setting kRepositoryDir{"RepositoryDir", "/usr/sbin/qvmanager/RMRepository"};
constexpr Setting kLogFilePath{"LogFilePath", "/usr/sbin/qvmanager/rm.log"};
constexpr Setting kConfFilePath{"ConfFilePath", "/usr/sbin/qvmanager/rm.conf"};
constexpr Setting kServerRemoteOperation{"ServerRemoteOperation", "disabled"};
constexpr Setting kManagementHost{"ManagementHost", "false", " for 'management_host' key"};
constexpr Setting kManagementHostAddress{"MngmtHostIpAddress", "", " for MngmtHostIpAddress key"};
constexpr Setting kExclusiveManagement{"ExclusiveHostMgmnt", "false", " for 'exclusive' key"};

// Whichever call failed, the caller gets this one status; only the printed message tells them
// apart.
RM_STATUS reportFailure(const char* caller, const char* function, const char* detail = "")
{
    rm_printf("%s call to %s failed%s\n", caller, function, detail);
    return RM_STATUS_ERROR_OPENING_RESOURCE;
}

RM_STATUS lookUp(std::string_view key, std::string& value)
{
    // The outcome of the creation is not looked at here; the status of the lookup decides.
    createKeyValueFile(kHostConfigFile);
    return getKeyValue(kHostConfigFile, key, value);
}

// `caller` opens the message of a failed lookup and, unless `writer` is given, that of a failed write.
RM_STATUS readSetting(const Setting& setting, std::string& value, const char* caller, const char* writer = nullptr)
{
    const RM_STATUS found = lookUp(setting.key, value);
    if (found == RM_STATUS_ERROR_OPENING_RESOURCE)
        return reportFailure(caller, "getKeyValue", setting.keyInMessages);
    // A setting without a default, such as the management host's address, succeeds with an empty
    // value and leaves the file's lines alone.
    if (!value.empty() || setting.defaultValue.empty())
        return RM_STATUS_OK;

    // A key that was found with an empty value already has its line, so that line is replaced;
    // otherwise the key is added.
    const auto record = found == RM_STATUS_OK ? replaceKeyValue : setKeyValue;
    if (record(kHostConfigFile, setting.key, setting.defaultValue) != RM_STATUS_OK)
        return reportFailure(writer != nullptr ? writer : caller, "setKeyValue");
    // Set only after the default is recorded, so a failed write leaves the value empty.
    value = setting.defaultValue;
    return RM_STATUS_OK;
}

RM_STATUS writeSetting(const Setting& setting, std::string_view value, const char* caller)
{
    std::string present;
    const RM_STATUS found = lookUp(setting.key, present);
    if (found == RM_STATUS_ERROR_OPENING_RESOURCE)
        return reportFailure(caller, "getKeyValue", setting.keyInMessages);

    // The present value itself does not matter, only whether the key was found.
    const bool hasLine = found == RM_STATUS_OK;
    if ((hasLine ? replaceKeyValue : setKeyValue)(kHostConfigFile, setting.key, value) != RM_STATUS_OK)
        return reportFailure(caller, hasLine ? "replaceKeyValue" : "setKeyValue");
    return RM_STATUS_OK;
}

RM_STATUS readFlag(const Setting& setting, uint32_t& flag, const char* caller, bool (*isOn)(std::string_view))
{
    // Cleared first, so that a failed lookup or an exception leaves the flag at 0. `isOn` sees the
    // recorded default too, when the file had no value.
    flag = 0;
    return guarded([&] {
        std::string value;
        const RM_STATUS status = readSetting(setting, value, caller);
        flag = status == RM_STATUS_OK && isOn(value) ? 1 : 0;
        return status;
    });
}

RM_STATUS writeFlag(const Setting& setting, uint32_t flag, const char* caller)
{
    // Any number but 0 is stored as "true", so a flag written as 5 reads back as 1.
    return guarded([&] { return writeSetting(setting, flag != 0 ? "true" : "false", caller); });
}

RM_STATUS readTcpPort(uint16_t& port)
{
    const auto content = readTextFile(kDiscoveryConfigFile);
    if (!content) {
        rm_printf("\ngetTcpPortNumber: error on OPEN of %s file.\n", kDiscoveryConfigFile);
        return RM_STATUS_ERROR_FILE_NOT_FOUND;
    }

    // This status stands when no line holds the key.
    RM_STATUS status = RM_STATUS_ERROR_READING_RESOURCE;
    for (const std::string_view line : splitLines(*content)) {
        if (!contains(line, "TcpSocketPortNumber"))
            continue;
        // A line with the key but no value still counts as found, and `port` keeps what it had.
        // The loop runs on, so of several valid lines the last one wins.
        status = RM_STATUS_OK;
        const auto pieces = splitWords(line, ":");
        if (pieces.size() < 2)
            continue;
        // Base 0 takes the prefixes of C: "0x1F90" is 8080 and "010000" is 4096. Text that is no
        // number gives 0, which the range check lets through. A number too large for long becomes
        // LONG_MAX and is refused.
        const long number = std::strtol(std::string{pieces[1]}.c_str(), nullptr, 0);
        if (number != 0 && (number < kLowestTcpPort || number > UINT16_MAX)) {
            rm_printf("Port number must be greater than 1023 and less than 65536.\n");
            return RM_STATUS_ERROR_EXCEEDS_MAXIMUM;
        }
        port = static_cast<uint16_t>(number);
    }
    return status;
}

} // namespace

RM_STATUS getRepository(std::string& directory)
{
    if (const RM_STATUS status = readSetting(kRepositoryDir, directory, "getRepository:"); status != RM_STATUS_OK)
        return status;

    // Only the host's tools use this one.
    std::string lastDirectory;
    // The default is the directory just found, so a host without this key gets it recorded. The
    // value read goes into a string of its own because the setting still views `directory`.
    if (const RM_STATUS status = readSetting({"LastFWDir", directory}, lastDirectory, "getRepository: 2nd");
        status != RM_STATUS_OK)
        return status;

    if (!createRepositoryDirectory(directory)) {
        rm_printf("getRepository: call to mkdir failed. repository is <%s>\n", directory.c_str());
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    }
    // Added only now, so the path recorded in the file has no closing slash while the caller can
    // append a file name directly.
    directory += '/';
    return RM_STATUS_OK;
}

RM_STATUS getLogFilePath(std::string& path)
{
    return readSetting(kLogFilePath, path, "getLogFilePath:", "getLogFileName:");
}

RM_STATUS getIniFilePath(std::string& path)
{
    return readSetting(kConfFilePath, path, "getIniFilePath:", "getIniFileName:");
}

} // namespace rized

using namespace rized;

RM_STATUS getServerOperatingMode(uint32_t* enabled)
{
    if (enabled == nullptr)
        return RM_STATUS_ERROR_ARG;
    // Only the exact word "enabled" switches this on; "true" or "Enabled" gives 0.
    return readFlag(kServerRemoteOperation, *enabled,
                    "getServerOperatingMode:", [](std::string_view value) { return value == "enabled"; });
}

RM_STATUS getManagementHostMode(uint32_t* isManagementHost)
{
    if (isManagementHost == nullptr)
        return RM_STATUS_ERROR_ARG;
    // The test is the reverse of the other flags': any value but the exact "false" counts as on,
    // so "no" gives 1.
    return readFlag(kManagementHost, *isManagementHost,
                    "getManagementHostMode:", [](std::string_view value) { return value != "false"; });
}

RM_STATUS setManagementHostMode(const uint32_t* isManagementHost)
{
    if (isManagementHost == nullptr)
        return RM_STATUS_ERROR_ARG;
    // A copy that differs in its message text. It needs no default, since writeSetting does not
    // use one.
    const Setting setting{.key = kManagementHost.key, .keyInMessages = " for 'management host' key"};
    return writeFlag(setting, *isManagementHost, "setManagementHostMode:");
}

RM_STATUS getExclusiveHostMgmnt(uint32_t* exclusive)
{
    if (exclusive == nullptr)
        return RM_STATUS_ERROR_ARG;
    return readFlag(kExclusiveManagement, *exclusive,
                    "getExclusiveHostMgmnt:", [](std::string_view value) { return value == "true"; });
}

RM_STATUS setExclusiveHostMgmnt(const uint32_t* exclusive)
{
    if (exclusive == nullptr)
        return RM_STATUS_ERROR_ARG;
    return writeFlag(kExclusiveManagement, *exclusive, "setExclusiveHostMgmnt:");
}

RM_STATUS getMgmntHostIpAddress(char* address)
{
    if (address == nullptr)
        return RM_STATUS_ERROR_ARG;
    // Emptied before the work starts, so the caller has a terminated string even after an
    // exception. The buffer must have room for RM_HOST_ADDRESS_SIZE bytes.
    address[0] = '\0';
    return guarded([&] {
        std::string value;
        const RM_STATUS status = readSetting(kManagementHostAddress, value, "getMgmntHostIpAddress:");
        copyText({address, RM_HOST_ADDRESS_SIZE}, value);
        return status;
    });
}

RM_STATUS setMgmntHostIpAddress(const char* address)
{
    if (address == nullptr)
        return RM_STATUS_ERROR_ARG;
    if (std::string_view{address}.size() > RM_HOST_ADDRESS_SIZE) {
        rm_printf("setMgmntHostIpAddress: ip address passed in = %s is too long.\n", address);
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    }
    return guarded([&] { return writeSetting(kManagementHostAddress, address, "setMgmntHostIpAddress:"); });
}

RM_STATUS getTcpPortNumber(uint16_t* port)
{
    if (port == nullptr)
        return RM_STATUS_ERROR_ARG;
    *port = RM_DEFAULT_TCP_PORT;
    // The default port is already in place, so when the file is missing or lacks the key, the
    // caller gets an error status together with that default.
    return guarded([&] { return readTcpPort(*port); });
}
