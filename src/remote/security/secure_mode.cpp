// Turning secure management on, as the host's configuration says.
#include "frame/secure_mode.h"

#include "frame/guarded.h"
#include "frame/host_config.h"
#include "frame/key_value_file.h"
#include "frame/log.h"
#include "remote/crypto/secrets.h"

#include <rized/security.h>

namespace rized {
namespace {

// Reads the secure management setting from the host's configuration file and publishes it in
// gSecureEnabled. SM_Init does this after seeding the random generator.
constexpr std::string_view kSetting = "SecureManagement";

RM_STATUS getSecurityMode_Lin(bool& enabled)
{
    enabled = false;
    createKeyValueFile(kHostConfigFile);
    std::string value;
    if (getKeyValue(kHostConfigFile, kSetting, value) != RM_STATUS_OK) {
        rm_printf("getServerSecurityMode: call to getKeyValue failed\n");
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    }
    // A missing value is written back as "disabled", so the file shows the setting afterwards;
    // value itself stays empty, which also means off.
    if (value.empty() && setKeyValue(kHostConfigFile, kSetting, "disabled") != RM_STATUS_OK) {
        rm_printf("getServerSecurityMode: call to setKeyValue failed\n");
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    }
    // Only this exact spelling turns it on: "Enabled" or "1" leaves it off.
    enabled = value == "enabled";
    return RM_STATUS_OK;
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS SM_Init()
{
    return guarded([] {
        seedRng();
        bool enabled = false;
        const RM_STATUS status = getSecurityMode_Lin(enabled);
        // Assigned on failure too, when enabled is still false.
        gSecureEnabled = enabled;
        return status;
    });
}
