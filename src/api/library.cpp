// What the library tells about itself: status texts, versions and directories.
#include "api/frames.h"
#include "base/text.h"
#include "frame/guarded.h"
#include "frame/host_config.h"
#include "frame/log.h"
#include "frame/repository.h"
#include "frame/status_text.h"
#include "frame/version.h"
#include "model/quna_version.h"
#include "platform/nqd.h"

#include <rized/library.h>

#include <algorithm>
#include <array>

using namespace rized;

namespace {

static_assert(RM_NQD_VERSION_SIZE == NQD_LIB_VERSION_SIZE);

std::string ownVersion()
{
    return kLibraryVersion.text();
}

std::string nqdVersion()
{
    std::array<char, NQD_LIB_VERSION_SIZE> text{};
    NQD_GetLibVer(text.data());
    return std::string{fieldText(text)};
}

struct Component {
    uint32_t type;
    const char* label;
    std::string (*version)(); // null: not on this platform
};

constexpr auto kComponents = std::to_array<Component>({
    {RM_VERSION_FABRIVANT, "Fabrivant Version: ", ownVersion},
    {RM_VERSION_RIZED, "RIZED Version:     ", ownVersion},
    {RM_VERSION_DISCOVERY, "Discovery Version: ", ownVersion},
    {RM_VERSION_NQD_LIBRARY, "NQDlib Version:    ", nqdVersion},
    {RM_VERSION_QUNA_SERVICE, "QUNA Serv Version: ", Feature_GetQunaVersion},
    {RM_VERSION_QUNA_LIBRARY, "QUNA Lib Version:  ", nullptr},
    {RM_VERSION_AGENT, "RMAgent Version:   ", nullptr},
    {RM_VERSION_CORVANTIS, "Corvantis Version: ", [] { return std::string{"2.1a0"}; }},
});

// Copies all of the text or none of it.
bool copyWhole(std::span<char> room, std::string_view text)
{
    return text.size() < room.size() && copyText(room, text);
}

RM_STATUS copyVersion(uint32_t type, char* text, uint32_t* size)
{
    const auto* component = std::ranges::find(kComponents, type, &Component::type);
    if (component == kComponents.end())
        return RM_STATUS_ERROR_BAD_VERSION_TYPE;
    if (component->version == nullptr)
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    const std::string version = component->version();
    const bool copied = copyWhole({text, *size}, version);
    *size = static_cast<uint32_t>(version.size());
    if (!copied)
        return RM_STATUS_ERROR_BUFFER_OVERFLOW;
    traceLine(Log::Version, "RM_GetVersion OK: [%u] %s %s VerStrSize=%u returnedSize=%zu", type, component->label, text,
              *size, version.size());
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS RM_StatusString(int32_t status, char* buffer, uint32_t size)
{
    if (buffer == nullptr)
        return RM_STATUS_ERROR_ARG;
    buffer[0] = '\0';
    const auto text = statusText(static_cast<RM_STATUS>(status));
    if (!text)
        return RM_STATUS_ERROR_ARG;
    std::fill_n(buffer, size, '\0');
    text->copy(buffer, size);
    return RM_STATUS_OK;
}

RM_STATUS RM_GetVersion(uint32_t type, char* text, uint32_t* size)
{
    if (anyNull({text, size}))
        return RM_STATUS_ERROR_ARG;
    const RM_STATUS status = guarded([&] { return copyVersion(type, text, size); });
    if (status != RM_STATUS_OK)
        traceLine(Log::Version, "RM_GetVersion FAILED: error=%u VersType=%u", status, type);
    return status;
}

RM_STATUS LRM_GetAllVersions(char* versions)
{
    if (versions == nullptr)
        return RM_STATUS_ERROR_ARG;
    for (size_t index = 0; index < RM_VERSION_SLOTS; ++index) {
        const std::span<char> slot{versions + index * RM_VERSION_SLOT_SIZE, RM_VERSION_SLOT_SIZE};
        uint32_t size = RM_VERSION_SLOT_SIZE;
        if (RM_GetVersion(kComponents[index].type, slot.data(), &size) != RM_STATUS_OK || size == 0)
            copyText(slot, "Not Available");
    }
    return RM_STATUS_OK;
}

void RM_Revision(uint32_t* major, uint32_t* minor, uint8_t* build, uint32_t* revision)
{
    if (anyNull({major, minor, build, revision}))
        return;
    *major = kLibraryVersion.major;
    *minor = kLibraryVersion.minor;
    *build = static_cast<uint8_t>(kLibraryVersion.build);
    *revision = kLibraryVersion.revision;
}

RM_STATUS RM_GetNqdLibVer(char* text)
{
    if (text == nullptr)
        return RM_STATUS_ERROR_ARG;
    text[0] = '\0';
    NQD_GetLibVer(text);
    return RM_STATUS_OK;
}

RM_STATUS RM_QunaVersion(char* text, uint32_t size)
{
    return direct({text}, [&] {
        return copyWhole({text, size}, Feature_GetQunaVersion()) ? RM_STATUS_OK : RM_STATUS_ERROR_BUFFER_OVERFLOW;
    });
}

RM_STATUS RM_GetAppInstallDirA(char* directory, uint32_t size)
{
    if (directory == nullptr)
        return RM_STATUS_ERROR_ARG;
    return copyWhole({directory, size}, kInstallDir) ? RM_STATUS_OK : RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE;
}

RM_STATUS RM_ImportHBAFileUNIX(const char* path)
{
    return direct({path}, [&] { return importIntoRepository(path); });
}

RM_STATUS RM_ImportHBAFileA(const char* path)
{
    return RM_ImportHBAFileUNIX(path);
}
