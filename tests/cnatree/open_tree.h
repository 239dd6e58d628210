// The fixture of this folder: the management library, opened on a host with one converged adapter.
#pragma once

#include "cnatree/core.h"
#include "support/host.h"
#include "support/tree.h"

namespace rized::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// `tree` is laid over the adapter's field of that name.
inline void openTree(const Json& tree = Json::object())
{
    sim::installHost(adapters({{{"kind", "nerith"}, {"tree", tree}}}));
    std::string service;
    std::string hierarchy;
    ASSERT_EQ(MAL_QUNA_Init(service, hierarchy), 0U);
    sim::clearJournal();
}

// The actions and writes since the last call.
inline std::vector<std::string> takeChanges()
{
    std::vector<std::string> changes = treeChanges();
    sim::clearJournal();
    return changes;
}

} // namespace rized::test
