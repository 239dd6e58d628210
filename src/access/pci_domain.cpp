// A port's PCI domain, which only the name of its directory under the driver tells.
#include "access/pci_config.h"
#include "base/file.h"
#include "base/text.h"

#include <algorithm>

namespace rized {
namespace {

constexpr const char* kDriverDirectory = "/sys/bus/pci/drivers/tvfc/";

std::vector<std::string> entriesOf(const std::string& directory)
{
    return listDirectory(directory).value_or(std::vector<std::string>{});
}

/// Kernels have kept the file in each of these places.
std::string portNameOf(const std::string& function, const std::string& host)
{
    const std::string device = kDriverDirectory + function + "/" + host;
    for (const std::string& parent : {device + "/fc_host/", device + "/fc_host:", std::string{"/sys/class/fc_host/"},
                                      std::string{"/sys/class/scsi_host/"}}) {
        if (auto text = readTextFile(parent + host + "/port_name"))
            return *text;
    }
    return {};
}

} // namespace

uint32_t GetDomainNumber(HBA_NAME port)
{
    const std::string wanted = "0x" + toHex(port.bytes, LetterCase::Lower);
    for (const std::string& function : entriesOf(kDriverDirectory)) {
        const size_t colon = function.find(':');
        const auto domain = parseUnsigned(function.substr(0, colon), 16);
        if (colon == std::string::npos || !domain)
            continue;

        const auto hasPort = [&](const std::string& entry) {
            return entry.starts_with("host") && portNameOf(function, entry).starts_with(wanted);
        };
        if (std::ranges::any_of(entriesOf(kDriverDirectory + function), hasPort))
            return *domain;
    }
    return kNoPciDomain;
}

} // namespace rized
