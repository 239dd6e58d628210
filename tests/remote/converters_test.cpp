// The converters of the converged-adapter records, against their wire layouts written out by byte offset.
#include "base/bytes.h"

#include <rized/remote_records.h>

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>

namespace rized::test {
namespace {

// The destination is filled with this value before a conversion, so a byte that the converter
// leaves alone still shows it. The test pattern, 1, 2 and then 0x20 to 0x3E, never contains it, so
// a copied byte cannot pass for an untouched one.
constexpr uint8_t kStale = 0x15;

// A run of numbers of one width. Width 1 is a copy, and width 0 one byte that is zeroed.
struct Stretch {
    // The run covers width * count bytes from the offset on: {0, 4, 2} is two 4-byte numbers in
    // bytes 0 to 7. With width 0 the count has no effect.
    size_t offset, width, count = 1;
};
using Wire = std::vector<Stretch>;

// Repeats a part at each offset, which is added to the offsets within the part. The address's {16,
// 2} placed at 8 becomes {24, 2}, so layouts can be nested.
Wire at(std::initializer_list<size_t> offsets, const Wire& part)
{
    Wire runs;
    for (const size_t offset : offsets) {
        for (const Stretch& run : part)
            runs.push_back({offset + run.offset, run.width, run.count});
    }
    return runs;
}

// The order of the operands matters where runs overlap, because applied() lets a later run
// overwrite an earlier one.
Wire operator+(Wire left, const Wire& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// A text that has no end within its field.
Wire cut(size_t offset, size_t size)
{
    // The last byte must come out as zero although the source has none there: cut(24, 256) copies
    // bytes 24 to 278 and zeroes byte 279.
    return {{offset, 1, size - 1}, {offset + size - 1, 0}};
}

struct Case {
    const char* name;
    size_t size;
    std::function<void(void*, const void*)> convert;
    Wire runs;
};

// Hides the record type, so that one table can hold the converters of all records. The parameter
// types come from the converter's own signature, and the plain int arguments of the table are cast
// to them.
template <typename Record, typename... Parameters, typename... Arguments>
auto call(void (*converter)(Record*, const Record*, Parameters...), Arguments... arguments)
{
    return [=](void* to, const void* from) {
        converter(static_cast<Record*>(to), static_cast<const Record*>(from), static_cast<Parameters>(arguments)...);
    };
}

std::vector<Case> cases()
{
    // All 20 bytes are copied first, and then bytes 16 and 17 are written again in mirrored order
    // as one number.
    const Wire ip{{0, 1, 20}, {16, 2}};
    const Wire head{{0, 4, 2}};
    const Wire portal = ip + Wire{{20, 2}, {22, 1, 2}};
    const Wire id = Wire{{0, 1}, {4, 4}} + at({12}, ip);
    const Wire connection = at({0, 20, 40}, ip) + Wire{{60, 4, 3}, {72, 2}, {74, 1, 2}, {76, 4, 2}};
    const Wire statistics = Wire{{0, 4, 6}, {280, 4}} + cut(24, 256);
    const Wire options{{0, 4, 4}, {16, 1, 8}};
    const Wire auth{{0, 1, 1544}, {0, 4}};
    // Byte 72 lies between the runs and is in none of them, so the converter must leave it as it
    // was.
    const Wire nic = Wire{{0, 1, 8}, {68, 2, 2}, {73, 1, 7}} + at({8, 28, 48}, ip);
    // Bytes 24 to 39 are left out here and in the next layout, and must stay untouched.
    const Wire groups{{0, 4, 6}, {40, 4, 18}};
    const Wire tlv{{0, 4, 6}, {40, 4, 60}};
    const Wire module = at({0, 20, 40, 60}, {{0, 4, 3}, {12, 1, 8}}) + Wire{{80, 1, 32}};
    Wire modules{{0, 4, 5}, {20, 1, 32}};
    // The modules start at 20 + 32 = 52 and take 112 bytes each, which ends the record at 52 + 64
    // * 112 = 7220.
    for (size_t index = 0; index < 64; ++index)
        modules = modules + at({52 + index * 112}, module);

    // The extra arguments choose what travels. An empty SessionList has room for one entry, but
    // only its first 8 bytes may change. The QoS arguments 0, 1 convert bytes 0 to 3 alone, 1, 1
    // convert bytes 0 to 7, and 1, 2 convert bytes 0 to 3 and 8 to 11.
    return {
        {"IpInfo", 20, call(swap_IpInfo), ip},
        {"iSCSITarget", 513, call(swap_iSCSITarget), {{0, 1, 512}}},
        {"iSCSITargetInfo", 524, call(swap_iSCSITargetInfo), {{0, 1, 512}, {516, 2, 3}, {522, 1, 2}}},
        {"TargetPortal", 24, call(swap_TargetPortal), portal},
        {"TargetPortalList", 80, call(swap_TargetPortalList, 2), head + at({8, 32}, portal)},
        {"SendTargetPortalList", 48, call(swap_SendTargetPortalList, 2), head + at({8, 28}, ip)},
        {"DefaultLoginOptions", 29, call(swap_InitiatorDefaultLoginOptions), {{0, 1, 29}, {4, 4, 5}}},
        {"SessionId", 32, call(swap_iSCSI_SessionId), id},
        {"SessionList", 72, call(swap_SessionList, 2), head + at({8, 40}, id)},
        {"empty SessionList", 40, call(swap_SessionList, 0), head},
        {"ConnectionInfo", 84, call(swap_ConnectionInfo), connection},
        {"SessionStatistics", 284, call(swap_SessionStatistics), statistics},
        {"SessionLoginOptions", 24, call(swap_SessionLoginOptions), options},
        {"SessionInfo", 668, call(swap_SessionInfo),
         options + at({24}, statistics) + at({308}, connection) + cut(410, 256) +
             Wire{{392, 8}, {400, 4, 2}, {408, 2}, {666, 1, 2}}},
        {"LunList", 32, call(swap_LunList, 3), {{0, 4, 8}}},
        {"LunProps", 1516, call(swap_LunProps),
         head + at({8, 264, 520, 776, 1032}, cut(0, 256)) + cut(1288, 226) + Wire{{1514, 2}}},
        {"LoginInfo", 4, call(swap_LoginInfo), {{0, 1, 4}}},
        {"AuthInfo", 1544, call(swap_AuthInfo), auth},
        {"SendTargetPortalProperties", 1572, call(swap_SendTargetPortalProperties),
         ip + at({24}, auth) + Wire{{20, 1, 4}, {1568, 4}}},
        {"InitiatorProperties", 2316, call(swap_InitiatorProperties), Wire{{0, 1, 772}} + at({772}, auth)},
        {"NicConfig", 80, call(swap_NicConfig), nic},
        {"NicConfigIPv6", 164, call(swap_NicConfigIPv6), nic + Wire{{81, 1, 2}, {84, 1, 80}}},
        {"QoS of no version", 12, call(swap_QoSInfo, 0, 1), {{0, 2, 2}}},
        {"QoS of a NIC", 12, call(swap_QoSInfo, 1, 1), {{0, 2, 4}}},
        {"QoS of an initiator", 12, call(swap_QoSInfo, 1, 2), {{0, 2, 2}, {8, 2, 2}}},
        {"RouteTableEntry", 52, call(swap_RouteTableEntry), {{0, 4}, {4, 1, 48}}},
        {"PortStatistics", 1305, call(swap_PortStatistics),
         Wire{{0, 4, 22}} + at({88, 344, 600}, cut(0, 256)) + at({856, 1081}, cut(0, 224))},
        {"CeeDcbx", 24, call(swap_CeeDcbx), {{0, 4, 4}}},
        {"CeeLldp", 40, call(swap_CeeLldp), {{0, 4, 6}}},
        {"PgFeature", 24, call(swap_CnaCeePgFeature), {{0, 4, 6}}},
        {"PgBandwidth", 32, call(swap_CnaCeePgBandwidth), {{0, 4, 8}}},
        {"PriorityBmp", 32, call(swap_CnaCeePriorityBmp), {{0, 4, 8}}},
        {"PgSettings", 112, call(swap_CnaCeePgSettings), groups},
        {"PFC", 28, call(swap_CnaCeePFC), {{0, 4, 7}}},
        {"CeeTlv", 280, call(swap_CeeTlv), tlv},
        {"CeeParams", 1520, call(swap_CeeParams),
         Wire{{0, 4, 6}, {40, 4, 4}} + at({64, 124, 184}, {{0, 4, 7}}) + at({244, 368, 492}, groups) +
             at({616, 912, 1208}, tlv)},
        {"FcfConnectList", 88, call(swap_FcoeFcfConnectList), Wire{{0, 1, 60}} + at({4, 32}, {{0, 4}, {4, 2}})},
        {"FcfList", 1112, call(swap_FcoeFcfList, 2), head + at({8, 560}, {{0, 1, 552}, {22, 2}, {540, 4}, {546, 2}})},
        {"LogModule", 112, call(swap_WQ_EventLogConfigDataModule), module},
        {"LogModules", 7220, call(swap_WQ_EventLogConfigDataAll), modules},
    };
}

// Builds the expected bytes on top of the given result. Runs read from the source and not from the
// result, so a number laid over a copied stretch is mirrored once. A run past the end of the
// record throws through at().
Bytes applied(const Wire& runs, const Bytes& source, Bytes result)
{
    for (const Stretch& run : runs) {
        // The loop below makes no pass for width 0, so its remainders never divide by zero.
        if (run.width == 0)
            result.at(run.offset) = 0;
        for (size_t byte = 0; byte < run.width * run.count; ++byte) {
            // Mirrors a byte within its own number: for width 4, byte 5 belongs to the number at 4
            // and is taken from 4 + (3 - 1) = 6. For width 1 it is the byte itself.
            const size_t mirrored = byte - byte % run.width + (run.width - 1 - byte % run.width);
            result.at(run.offset + byte) = source.at(run.offset + (kHostIsBigEndian ? byte : mirrored));
        }
    }
    return result;
}

TEST(Converters, WriteJustTheBytesThatTravel)
{
    for (const Case& each : cases()) {
        SCOPED_TRACE(each.name);
        // No byte is zero or stale, byte 1 counts two connect entries, and byte 512 has no flag that travels.
        Bytes source(each.size);
        for (size_t index = 0; index < source.size(); ++index)
            source[index] = static_cast<uint8_t>(index < 2 ? index + 1 : 0x20 + index % 31);

        Bytes destination(each.size, kStale);
        each.convert(destination.data(), source.data());
        // This fails for a byte that should travel and does not, and also for one written outside
        // the runs.
        EXPECT_EQ(destination, applied(each.runs, source, Bytes(each.size, kStale)));

        // Source and destination are the same record here, so a converter that overwrites a byte
        // before reading it is found out. Bytes outside the runs keep their source values.
        Bytes inPlace = source;
        each.convert(inPlace.data(), inPlace.data());
        EXPECT_EQ(inPlace, applied(each.runs, source, source));
    }
}

// The fields that a caller does not name in the source are zero, while the whole destination is
// stale, so what was written can be told from what was left.
template <typename Record>
Record convertedOntoStale(void (*converter)(Record*, const Record*), const Record& source)
{
    Record destination;
    std::ranges::fill(writableBytesOf(destination), kStale);
    converter(&destination, &source);
    return destination;
}

TEST(Converters, ShortTextsAndFlagsLeaveTheRestAsEachRecordRequires)
{
    // The name is zeroed after its end. Of the flags 0xE0 only 0xC0 arrives, and the other bits of
    // the destination stay: 0x15 | 0xC0 = 0xD5.
    const auto target = convertedOntoStale(swap_iSCSITarget, {.TargetISCSIName = "a\0b", .flags = 0xE0});
    EXPECT_EQ(std::string(target.TargetISCSIName, 3), std::string("a\0\0", 3));
    EXPECT_EQ(target.flags, 0xD5);

    // Here the end of the text is written, but the bytes after it stay stale.
    const auto lun = convertedOntoStale(swap_LunProps, {.LUNSize = "a\0b"});
    EXPECT_EQ(std::string(lun.LUNSize, 3), std::string("a\0\x15", 3));

    // Here not even the terminating zero is written, only the characters before it.
    const auto module = convertedOntoStale(swap_WQ_EventLogConfigDataModule, {.ModuleName = "a\0b"});
    EXPECT_EQ(std::string(module.ModuleName, 3), "a\x15\x15");

    // With the flag at 0 nothing from byte 80 on may be written, though the same converter fills
    // most of that range when the flag is set.
    const auto nic = convertedOntoStale(swap_NicConfigIPv6, {.IPv6Enabled = 0});
    EXPECT_TRUE(allBytesAre(bytesOf(nic).subspan(80), kStale));
}

} // namespace
} // namespace rized::test
