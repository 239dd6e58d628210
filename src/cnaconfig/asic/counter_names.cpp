// Most counters are a block of the chip with one of a few lists of events.
#include "cnaconfig/asic/counter_names.h"

#include <initializer_list>
#include <string_view>

namespace rized {
namespace {

using Words = std::vector<std::string_view>;

/// Every prefix with every suffix, joined by "_".
struct Run {
    Words prefixes;
    Words suffixes;
};

std::vector<std::string> expand(std::initializer_list<Run> runs)
{
    std::vector<std::string> names;
    for (const Run& run : runs) {
        for (const std::string_view prefix : run.prefixes) {
            for (const std::string_view suffix : run.suffixes)
                names.push_back(std::string{prefix}.append("_").append(suffix));
        }
    }
    return names;
}

} // namespace

std::vector<std::string> asicCounterNames()
{
    const Words queue{"cecount", "dropacl", "dropovr", "droprunt", "poperr", "pusherr", "truncovr", "uecount"};
    const Words ethernet{"dropovr", "droprunt", "truncovr"};
    const Words ethernetHalf{"cecount", "dropacl", "poperr", "pusherr", "uecount"};
    const Words ingress{"cecount",     "n0_dropovr", "n0_truncovr", "n1_dropovr",
                        "n1_truncovr", "poperr",     "pusherr",     "uecount"};
    const Words memory{"cecount", "uecount"};
    return expand({
        {{"eq_cputx0", "eq_cputx1"}, queue},
        {{"eq_eth0"}, ethernet},
        {{"eq_eth0a", "eq_eth0b"}, ethernetHalf},
        {{"eq_eth1"}, ethernet},
        {{"eq_eth1a", "eq_eth1b"}, ethernetHalf},
        {{"eq_fc0", "eq_fc1"}, queue},
        {{"eq_fl", "eq_pkt_buf"}, memory},
        {{"iq_cpurx0", "iq_cpurx1"}, ingress},
        {{"iq_cputx"}, {"cecount", "dropovr", "droprunt", "poperr", "pusherr", "truncovr", "uecount"}},
        {{"iq_eth0a", "iq_eth0b", "iq_eth1a", "iq_eth1b", "iq_fc0", "iq_fc1"}, ingress},
        {{"iq_fl"}, memory},
        {{"iq_n0", "iq_n1"}, queue},
        {{"iq_pkt_buf", "iq_rc", "misc_mmem"}, memory},
        {{"net_eg0", "net_eg1"},
         {"learn_req_drop", "pkt_drop_cmd", "pkt_drop_lifcfg_invalid", "pkt_drop_lifmap_no_hit", "pkt_drop_src_bind"}},
        {{"net_ig0", "net_ig1"},
         {"fwd_lookup_no_hit", "pkt_drop_fc_multicast", "pkt_drop_invalid_fc_lif", "pkt_null_pif"}},
        {{"host10gbe_port0", "host10gbe_port1", "dce_port0", "dce_port1"},
         {"rx_pause_cfc", "rx_pause_pfc", "tx_pause_cfc", "tx_pause_pfc"}},
    });
}

std::vector<std::string> ethernetCounterNames()
{
    const Words traffic{"pkt_lt64", "pkt_64",   "pkt_65",   "pkt_128",  "pkt_256",    "pkt_512",   "pkt_1024",
                        "pkt_1519", "pkt_2048", "pkt_4096", "pkt_8192", "pkt_gt9216", "pkt_total", "octet_sok",
                        "pkt_ok",   "ucast",    "mcast",    "bcast",    "vlan"};
    return expand({
        {{"tx"}, traffic},
        {{"tx"}, {"pause", "priority_pause", "frame_error"}},
        {{"rx"}, traffic},
        {{"rx"},
         {"oversize", "toolong", "discard", "undersize", "fragment", "crc_err", "inrange_err", "jabber", "pause",
          "priority_pause"}},
    });
}

std::vector<std::string> fibreChannelCounterNames()
{
    const Words classes{"rx_class_2", "rx_class_3", "rx_class_F", "rx_class_other",
                        "tx_class_2", "tx_class_3", "tx_class_F", "tx_class_other"};
    return expand({{classes, {"frames"}}, {classes, {"words"}}, {classes, {"frames_bad"}}});
}

std::vector<std::string> lifCounterNames()
{
    const Words directions{"eg", "ig"};
    return expand({{directions, {"pkt_count"}},
                   {directions, {"byte_count"}},
                   {directions, {"error_count"}},
                   {directions, {"drop_count"}}});
}

} // namespace rized
