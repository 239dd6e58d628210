// How the exported functions of the model find the object that does their work.
#pragma once

#include "frame/guarded.h"
#include "model/cna/manager.h"
#include "model/feature_list.h"

namespace rized {

/// Returns `body(manager)`, or `withoutManager` before the converged adapters have been discovered.
template <typename Body>
RM_STATUS withManager(RM_STATUS withoutManager, Body&& body)
{
    return guarded([&]() -> RM_STATUS {
        CTvnCNAMgmt* manager = gMainFeatureList.GetCNAMgmt();
        return manager != nullptr ? body(*manager) : withoutManager;
    });
}

/// The same with the usual status, RM_STATUS_ERROR_NOT_SUPPORTED.
template <typename Body>
RM_STATUS withManager(Body&& body)
{
    return withManager(RM_STATUS_ERROR_NOT_SUPPORTED, body);
}

/// The converged function with this name or board number; null also when there is no manager.
template <typename Key>
const CnaFunction* convergedFunction(Key key)
{
    const CTvnCNAMgmt* manager = gMainFeatureList.GetCNAMgmt();
    return manager != nullptr ? manager->GetCnaFunction(key) : nullptr;
}

inline ByteSpan callersRoom(void* buffer, uint32_t length)
{
    return {static_cast<uint8_t*>(buffer), length};
}

} // namespace rized
