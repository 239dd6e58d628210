// The entry points for persistent bindings and node information.
#include <rized/bindings.h>

#include "api/frames.h"
#include "queries/bindings/driver_bindings.h"
#include "queries/bindings/settings.h"
#include "queries/bindings/stored_bindings.h"
#include "queries/driver/driver_type.h"

using namespace rized;

namespace {

constexpr PortChecks kMapsTargets{.capability = RM_FEATURE_TARGET_MAP};

/// A source that does not exist reads nothing, and the call ends with the status of its capability question.
RM_STATUS statusOfUnknownSource(HBA_NAME port)
{
    uint32_t value = 0;
    return _IntGetHBAFeature(port, RM_FEATURE_TARGET_MAP, &value);
}

RM_STATUS setBindings(HBA_NAME port, uint32_t flags, HBA_FCPBINDING2& bindings)
{
    // A flag without a meaning asks for both parts.
    std::optional<RM_STATUS> immediate;
    if ((flags & ~uint32_t{RM_BINDING_SET_PERSISTENT}) != 0)
        immediate = SetPersistentBindingsImmediate(port, bindings);

    std::optional<RM_STATUS> persistent;
    if ((flags & ~uint32_t{RM_BINDING_SET_IMMEDIATE}) != 0) {
        const OpenAdapter adapter{port};
        if (!adapter)
            return RM_STATUS_ERROR_ILLEGAL_WWN;
        persistent = Tvn_SetPersistentBindingV2(adapter.handle(), port, bindings);
    }

    if (immediate == RM_STATUS_ERROR_TARGET_MODE || persistent == RM_STATUS_ERROR_TARGET_MODE)
        return RM_STATUS_ERROR_TARGET_MODE;
    if (flags == 0 || immediate == RM_STATUS_OK || persistent == RM_STATUS_OK)
        return RM_STATUS_OK;
    return RM_STATUS_ERROR_SET_PBIND_FAILED;
}

} // namespace

RM_STATUS LRM_GetPersistentBinding(HBA_NAME port, uint32_t source, HBA_FCPBINDING2* bindings)
{
    const auto read = [&](const OpenAdapter& adapter) {
        if (source == RM_BINDING_SOURCE_STORED)
            return Tvn_GetPersistentBindingV2(adapter.handle(), port, *bindings);
        return source == RM_BINDING_SOURCE_DRIVER ? GetCurrentPersistentBindings(port, *bindings)
                                                  : statusOfUnknownSource(port);
    };
    return onPort(port, {.refuseTargetMode = true, .required = {bindings}, .capability = RM_FEATURE_TARGET_MAP}, read);
}

RM_STATUS LRM_SetPersistentBinding(HBA_NAME port, uint32_t flags, HBA_FCPBINDING2* bindings)
{
    return guarded([&] {
        const RM_STATUS status = PortChecks{.required = {bindings}, .capability = RM_FEATURE_TARGET_MAP}.run(port);
        return status == RM_STATUS_OK ? setBindings(port, flags, *bindings) : status;
    });
}

RM_STATUS LRM_RemovePersistentBinding(HBA_NAME port, HBA_FCPBINDING2* bindings)
{
    return onPort(port, {.required = {bindings}, .capability = RM_FEATURE_TARGET_MAP}, [&](const OpenAdapter& adapter) {
        return Tvn_RemovePersistentBinding(adapter.handle(), port, *bindings);
    });
}

RM_STATUS LRM_RemoveAllPersistentBindings(HBA_NAME port)
{
    return onPort(port, kMapsTargets,
                  [&](const OpenAdapter& adapter) { return Tvn_RemoveAllPersistentBindings(adapter.handle(), port); });
}

RM_STATUS LRM_GetBindingCapability(HBA_NAME port, uint32_t* capabilities)
{
    return direct({capabilities}, [&] {
        return onPort(port, kMapsTargets, [&](const OpenAdapter& adapter) {
            return Tvn_GetBindingCapability(adapter.handle(), port, *capabilities);
        });
    });
}

RM_STATUS LRM_GetBindingSupport(HBA_NAME port, uint32_t source, uint32_t* support)
{
    return direct({support}, [&] {
        return onPort(port, kMapsTargets, [&](const OpenAdapter&) {
            if (source == RM_BINDING_SOURCE_STORED)
                return GetLinuxBindingSupport();
            return source == RM_BINDING_SOURCE_DRIVER ? GetCurrentBindingSupport(port, *support)
                                                      : statusOfUnknownSource(port);
        });
    });
}

RM_STATUS LRM_SetBindingSupport(HBA_NAME port, uint32_t support)
{
    return onPort(port, kMapsTargets, [&](const OpenAdapter& adapter) {
        uint32_t type = 0;
        if (GetDriverType(port, type) != RM_STATUS_OK)
            return RM_STATUS_ERROR_GET_DRIVER_TYPE;
        if (type >= RM_DRIVER_SOLARIS_TVFC && type <= RM_DRIVER_SOLARIS_TVNFC)
            return SetLinuxBindingSupport(port, support);
        return Tvn_SetBindingSupport(adapter.handle(), port, support);
    });
}

RM_STATUS LRM_GetAllNodeInfo(HBA_NAME port, HBA_FCPBINDING2* nodes)
{
    return onPort(port, {.required = {nodes}, .capability = RM_FEATURE_TARGET_MAP},
                  [&](const OpenAdapter&) { return GetAllNodeInfo(port, *nodes); });
}

RM_STATUS LRM_GetRangeValue(HBA_NAME port, uint32_t* range)
{
    return direct({range}, [&] {
        return onPort(port, {}, [&](const OpenAdapter&) {
            return GetRangeValue(port, std::span<uint32_t, RM_RANGE_WORDS>{range, RM_RANGE_WORDS});
        });
    });
}

RM_STATUS LRM_AutoPBConfigure(HBA_NAME /*port*/, uint32_t /*setting*/)
{
    return RM_STATUS_ERROR_NOT_SUPPORTED;
}

RM_STATUS LRM_AutoPBState(HBA_NAME /*port*/, uint32_t* state)
{
    if (state == nullptr)
        return RM_STATUS_ERROR_ARG;
    *state = RM_AUTO_PB_NOT_SUPPORTED;
    return RM_STATUS_OK;
}
