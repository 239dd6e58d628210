// The pieces of a name: the host, the time, and an id from a port's name or an adapter's serial number.
#include "diag/dump/naming.h"

#include "base/clock.h"
#include "base/private_directory.h"
#include "base/text.h"
#include "cnaconfig/dump_directory.h"
#include "cnatree/controller.h"

#include <rized/model.h>

#include <sys/stat.h>
#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace rized {
namespace {

constexpr const char* kNoSerialNumber = "NO_SERIAL_NUM";
constexpr size_t kMaxNamePart = 64;
constexpr mode_t kDirectoryMode = 0744;

// Not isalnum(): the caller's locale must not change a file's name.
bool isLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string timeStamp()
{
    const std::tm now = clock::localTime();
    return formatText("%02d%02d%02d-%02d%02d%02d", now.tm_year % 100, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                      now.tm_min, now.tm_sec);
}

} // namespace

std::string Dump_GetHostName()
{
    utsname names{};
    return std::string{::uname(&names) == 0 ? fieldText(names.nodename).substr(0, kMaxNamePart) : "DEFAULTHostName"};
}

std::optional<std::string> Dump_GetWQSerialNumber(QunaTag controller)
{
    MalWQProperties properties;
    if (MAL_GetWQProperties(controller, properties) != RM_STATUS_OK)
        return std::nullopt;
    return properties.SerialNumber.substr(0, kMaxNamePart - 1);
}

std::optional<std::string> Dump_GetCNASerialNumber(HBA_NAME function)
{
    QunaTag controller = 0;
    QunaTag port = 0;
    if (TvnGetCNAPortDiscoConfigTags(function, &controller, &port) != RM_STATUS_OK)
        return std::nullopt;
    return Dump_GetWQSerialNumber(controller);
}

std::string portId(HBA_NAME port)
{
    return toHex(port.bytes, LetterCase::Lower);
}

std::string serialNumberId(const std::optional<std::string>& serialNumber)
{
    return serialNumber && std::ranges::all_of(*serialNumber, isLetterOrDigit) ? *serialNumber : kNoSerialNumber;
}

std::string briskoId(HBA_NAME port)
{
    std::array<char, kMaxNamePart> serialNumber{};
    if (TvnGetVpdSerialNumber(port, serialNumber.data(), serialNumber.size()) != RM_STATUS_OK)
        return kNoSerialNumber;
    return serialNumberId(std::string{fieldText(serialNumber)});
}

std::string controllerId(const std::string& serialNumber)
{
    return contains(serialNumber, "/") ? kNoSerialNumber : serialNumber;
}

std::optional<std::string> Dump_GenerateCnaFilenameBase(std::string_view id)
{
    // Whatever stands there already is left to the door: a member may have mounted a file system over the directory,
    // which may never answer, so it is not asked here.
    if (::mkdir(kDumpDirectory, kDirectoryMode) != 0 && errno != EEXIST)
        return std::nullopt;
    // A controller's dump is written in a private directory of root's in here first: what a call that ended without
    // its clean-up left, under whatever name a member gave it since, goes with the next dump.
    removeLeftPrivateDirectories(kDumpDirectory);
    return std::string{kDumpDirectory} + '/' + Dump_GetHostName() + '_' + std::string{id} + '_' + timeStamp();
}

} // namespace rized
