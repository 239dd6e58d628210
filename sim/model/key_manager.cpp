// Installing the key-manager client library.
#include "model/key_manager.h"

#include "core/locations.h"
#include "core/state.h"
#include "platform/mgmt_client.h"

#include <filesystem>

namespace sim {

void installKeyManager()
{
    std::filesystem::remove(TVNSEC_LIBRARY_PATH);
    if (!document("host").contains("keyManager"))
        return;
    editDocument(kKeyManagerDocument) = document("host").at("keyManager");
    std::filesystem::create_symlink(buildPath("lib/libmgmtClient.so"), TVNSEC_LIBRARY_PATH);
}

} // namespace sim
