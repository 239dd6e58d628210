// The text of an IP address, as the log and the host list have it.
#pragma once

#include <rized/ip_address.h>

#include <string>

namespace rized {

/// Not the canonical IPv6 form, but the one in stored host lists: only the first run of zero words is compressed,
/// however short, and a run that reaches the end is followed by "0".
std::string CRM_IPtoStrA(const RM_IP_INFO& address);

} // namespace rized
