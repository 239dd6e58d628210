// The outstanding one-use keys, by the host that asked for each.
#include "remote/security/request_keys.h"

#include "remote/addresses/ip_address.h"
#include "remote/oob/served_peer.h"

#include <algorithm>

namespace rized {
namespace {

// Keeps at most one outstanding key per asker, in order of issue. Peers are first reduced to an
// Asker, and issue, outstanding and useUp all find entries by comparing those. The class does no
// locking itself, so callers must serialize access.
constexpr uint8_t kIpv4 = 4;
constexpr uint8_t kIpv6 = 6;
constexpr size_t kIpv6PrefixSize = 8; // a /64

} // namespace

Asker Asker::of(const std::optional<RM_IP_INFO>& peer)
{
    Asker asker;
    if (!peer)
        return asker;
    asker.family = isIpv6(*peer) ? kIpv6 : kIpv4;
    const ByteView bytes = addressBytes(*peer);
    // IPv6 peers that differ only in their last 8 bytes become the same asker. The family keeps an
    // IPv4 address from equalling a prefix with the same bytes.
    std::ranges::copy(bytes.first(std::min(bytes.size(), kIpv6PrefixSize)), asker.address.begin());
    return asker;
}

Asker currentAsker()
{
    return Asker::of(oob::servedPeer());
}

void RequestKeys::issue(const Asker& asker, const RequestKey& key)
{
    // Removing the asker's old key first means that re-asking at 4096 entries leaves 4095, and
    // nobody else is evicted.
    useUp(asker);
    if (holders_.size() == kCapacity)
        holders_.erase(holders_.begin());
    holders_.push_back({asker, key});
    last_ = asker;
}

std::optional<RequestKey> RequestKeys::outstanding(const Asker& asker) const
{
    const auto holder = std::ranges::find(holders_, asker, &Holder::asker);
    return holder == holders_.end() ? std::nullopt : std::optional{holder->key};
}

std::optional<RequestKey> RequestKeys::lastIssued() const
{
    // There is no falling back: once the newest key is used up, this is empty even if older ones
    // are outstanding.
    return last_ ? outstanding(*last_) : std::nullopt;
}

void RequestKeys::useUp(const Asker& asker)
{
    if (last_ == asker)
        last_.reset();
    std::erase_if(holders_, [&](const Holder& holder) { return holder.asker == asker; });
}

std::vector<Asker> RequestKeys::holdersOf(const RequestKey& key) const
{
    std::vector<Asker> askers;
    for (const Holder& holder : holders_) {
        if (holder.key == key)
            askers.push_back(holder.asker);
    }
    return askers;
}

} // namespace rized
