// The peer whose request the calling thread is serving.
#include "remote/oob/served_peer.h"

#include <utility>

namespace rized::oob {
namespace {

thread_local std::optional<RM_IP_INFO> served;

} // namespace

ServedPeer::ServedPeer(const RM_IP_INFO& peer) : previous_{std::exchange(served, peer)} {}

ServedPeer::~ServedPeer()
{
    served = previous_;
}

std::optional<RM_IP_INFO> servedPeer()
{
    return served;
}

} // namespace rized::oob
