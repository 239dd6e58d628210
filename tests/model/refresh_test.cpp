// When the cached properties of converged functions are read again, and what a refresh may change.
#include "frame/port_lock.h"
#include "model/cna/fcoe_port_attributes.h"
#include "questions.h"
#include "support/clock.h"

#include <thread>

namespace rized::test {
namespace {

bool refreshReads(HBA_NAME name, uint32_t scope = 10)
{
    sim::clearJournal();
    EXPECT_EQ(TvnRefreshCNAAttrs(name, scope), 0U);
    return sim::countCalls() > 0;
}

// Whether a refresh that follows another after `later` is served from the cache. The tests' clock keeps running, so a
// slow machine gets further tries.
bool cacheLasts(clock::Duration later)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        refresh(kNic0);
        shiftWallClock(later);
        if (!refreshReads(kNic0))
            return true;
    }
    return false;
}

TEST(Refresh, ReadsAFunctionAtMostEveryThreeSeconds)
{
    startOn(adapters({"nerith"}));
    EXPECT_TRUE(refreshReads(kNic0));
    EXPECT_TRUE(refreshReads(kNic1)) << "each function has its own age";
    EXPECT_TRUE(cacheLasts(1s));
    EXPECT_FALSE(cacheLasts(3s));
    EXPECT_FALSE(cacheLasts(-1h)) << "the clock was set back";

    refresh(kNic0);
    EXPECT_TRUE(refreshReads(kNic0, 4));
    EXPECT_TRUE(refreshReads(kNic0, 8));
    EXPECT_EQ(TvnRefreshCNAAttrs(kUnknownPort, 10), 1U);
}

TEST(Refresh, IsForcedOnceByAnyFunctionsQuestion)
{
    startOn(adapters({"nerith"}));
    // An unknown scope reads nothing, and so fails exactly when a read is due.
    refresh(kNic0);
    uint8_t first = 0;
    EXPECT_EQ(LRM_GetHBAFeatureList(kIscsi0, 1, &first), 0U);
    EXPECT_EQ(TvnRefreshCNAAttrs(kNic0, 3), 1U);
    EXPECT_TRUE(cacheLasts(0s));
}

TEST(Refresh, ReadsOnlyItsScope)
{
    startOn(adapters({"nerith"}));
    const auto changeAndRefresh = [](const std::string& value, uint32_t scope) {
        setTreeValue(kController + "/BIOSVersion", value);
        setTreeValue(kNic + "/IfName", value);
        setTreeValue(kNic + "/Driver/DriverName", value);
        advanceClock(3s);
        EXPECT_EQ(TvnRefreshCNAAttrs(kNic0, scope), 0U);
        return text(kNic0, 534) + "," + text(kNic0, 803) + "," + text(kNic0, 525);
    };
    EXPECT_EQ(changeAndRefresh("a", 1), "a,ens0f0,");
    EXPECT_EQ(changeAndRefresh("b", 2), "a,b,b");
    EXPECT_EQ(changeAndRefresh("c", 8), "a,b,b");
    EXPECT_EQ(changeAndRefresh("d", 10), "d,d,d");

    setTreeValue(kNic + "/NetworkBootConfiguration/NetworkBootState", "Enabled");
    refresh(kNic0);
    EXPECT_EQ(changeAndRefresh("e", 4), "e,e,d") << "a discovery read leaves the details of a full one";
    EXPECT_TRUE(hasNumbers(kNic0, {{532, 1}, {594, 3}}));
    EXPECT_EQ(text(kNic0, 593), "PXE");
}

TEST(Refresh, KeepsTheOldValuesAndTriesAgainAfterAFailure)
{
    startOn(adapters({"nerith"}));
    fillTree(kController, {{"ControllerStatus", "Dead"}, {"BIOSVersion", "new"}});
    EXPECT_EQ(TvnRefreshCNAAttrs(kNic0, 1), 1U);
    EXPECT_EQ(TvnRefreshCNAAttrs(kNic0, 4), 1U);
    EXPECT_EQ(text(kNic0, 534), "3.1.12");

    fillTree(kController, {{"ControllerStatus", "Alive"}, {"SerialNumber", "other"}, {"PCIExpressBusWidth", "x1"}});
    EXPECT_EQ(TvnRefreshCNAAttrs(kNic0, 1), 0U);
    EXPECT_TRUE(hasTexts(kNic0, {{534, "new"}, {515, "RZ41000001"}, {583, "x8"}}));
}

TEST(Refresh, NeverRenamesAFunction)
{
    startOn(adapters({"nerith"}));
    fillTree(kNic, {{"MACAddress", "02-00-00-00-00-01"}, {"PermanentMACAddress", "02-00-00-00-00-02"}});
    refresh(kNic0);
    EXPECT_TRUE(hasTexts(kNic0, {{804, "02-00-00-00-00-02"}, {817, "02-00-00-00-00-01"}}));
    HBA_NAME name{};
    EXPECT_EQ(TvnGetCNAHbaName(258, &name), 0U);
    EXPECT_EQ(name, kNic0);
}

TEST(Refresh, MayOverlapReadersAndOtherRefreshes)
{
    startOn(adapters({"nerith"}));
    setTreeValue(kTreePort + "/PhysicalLinkStatus", "Down");
    setTreeValue(kNic + "/LogicalLinkStatus", "Down");
    refresh(kNic0);
    sim::keepJournal(false);

    std::atomic<bool> done = false;
    std::thread reader{[&] {
        while (!done) {
            ASSERT_TRUE(hasTexts(kNic0, {{514, "Tavrin Corporation"}, {808, "WakeOnLan,FailOver"}, {848, "1Gb,10Gb"}}));
            std::this_thread::yield();
        }
    }};
    {
        std::vector<std::jthread> refreshers;
        for (const HBA_NAME name : {kNic0, kNic0, kFcoe0}) {
            refreshers.emplace_back([name] {
                for (int round = 0; round < 3; ++round) {
                    refresh(name);
                    EXPECT_EQ(number(kNic0, 802), 2);
                }
            });
        }
    }
    done = true;
    reader.join();
}

TEST(FcoePortAttributes, AreReadUnderTheSemaphoreWithOneRetry)
{
    startOn(adapters({"nerith", "orvela"}));
    shortenBlockingWaits();
    const auto read = [](HBA_NAME name) {
        HBA_PORTATTRIBUTES attributes{.PortState = 99};
        const RM_STATUS status = TVN_CNA_FCOE_GetPortAttributes(name, attributes);
        return std::pair{status, attributes.PortState};
    };
    const auto readAfter = [&](const sim::Fault& fault) {
        sim::failCalls({"HBA_GetAdapterPortAttributes"}, fault);
        return read(kFcoe0);
    };
    EXPECT_EQ(read(kFcoe0), std::pair(0U, 2U));
    EXPECT_EQ(read(portName(2)), std::pair(0U, 0U));
    EXPECT_EQ(read(kUnknownPort), std::pair(190U, 0U));
    EXPECT_EQ(readAfter({.status = 8}), std::pair(0U, 2U));
    EXPECT_EQ(readAfter({.status = 8, .times = 2}), std::pair(8U, 0U));
    EXPECT_EQ(readAfter({.status = 3}), std::pair(3U, 0U));
    {
        const PortLock held{kFcoe0};
        EXPECT_EQ(read(kFcoe0), std::pair(64U, 0U));
    }
    EXPECT_TRUE(nothingIsHeld());
}

} // namespace
} // namespace rized::test
