// The outstanding one-use keys, by the host that asked for each.
#include "remote/security/request_keys.h"

#include <algorithm>

namespace rized {

void RequestKeys::issue(const Asker& asker, const RequestKey& key)
{
    useUp(asker);
    if (holders_.size() == kCapacity)
        holders_.erase(holders_.begin());
    holders_.push_back({asker, key});
}

std::optional<RequestKey> RequestKeys::outstanding(const Asker& asker) const
{
    const auto holder = std::ranges::find(holders_, asker, &Holder::asker);
    return holder == holders_.end() ? std::nullopt : std::optional{holder->key};
}

void RequestKeys::useUp(const Asker& asker)
{
    std::erase_if(holders_, [&](const Holder& holder) { return holder.asker == asker; });
}

} // namespace rized
