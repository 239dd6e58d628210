// Files that the library shares with administrators and other programs.
#include "support/files.h"

#include "frame/key_value_file.h"
#include "frame/options.h"
#include "frame/secret_settings.h"
#include "queries/driver/conf_file.h"
#include "queries/driver/modprobe_file.h"
#include "queries/driver/parameter_list.h"
#include "remote/wire.h"
#include "support/host.h"
#include "target.h"
#include "wwn/state_file.h"

#include <rized/rized.h>

namespace rized::fuzz {
namespace {

using namespace test;

// Gives the library altered versions of files that it reads from disk. Each target pairs a
// function that starts a host and returns seeds with one that puts the mutated bytes at the
// expected path and calls the library's reader or writer on them. Some seeds are what the library
// left in the file, others are literal text. As a writer may change the file, every run first puts
// its content there again.
constexpr const char* kNameFile = "/usr/sbin/qvmanager/RMRepository/wwnmgmt.dat";
constexpr const char* kHostList = "/usr/sbin/qvmanager/hbahosts.lst";
constexpr const char* kSettings = "/etc/tavrinRMConfig";

Seeds nameSeeds()
{
    startOn(adapters({"orvela"}));
    RM_WWN_STATUS detail{};
    LRM_ChangeWWN(portName(0), nameFrom("2000000000000001"), nameFrom("2000000000000002"), 1, &detail);
    return seedsFor(1, fileBytes(kNameFile));
}

void feedNames(uint8_t choice, const Bytes& content)
{
    static LogFile log;
    putFile(kNameFile, content);
    // The next line indexes two records unchecked, so ReadExecute has to return at least two
    // whatever the file holds.
    std::vector<CTvnWWN> records = ReadExecute(2, log);
    mergeStoredState(records[0], records[1], log);
    static_cast<void>(WriteExecute(records, choice % 2, log)); // whether it was stored does not matter here
}

// The choices 0, 1 and 2 match the three branches of feedConfiguration, so each starts from
// content in its own format.
Seeds configurationSeeds()
{
    startOn(adapters({"orvela"}));
    return {seed(0, bytesOf(std::string_view{"LOG_MODE=0x8000 / all\nINSIZER=32\nREMOTE_HBA_WWPN=1\n"})),
            seed(1, fileBytes(kSettings)), seed(2, bytesOf("diskRc4Key: " + std::string(48, 'a') + "\n"))};
}

void feedConfiguration(uint8_t choice, const Bytes& content)
{
    if (choice % 3 == 0) {
        // Options is global: without the restore, settings from one input would carry over to the
        // next, and a failure might not repeat from its input alone.
        const OptionWords before = Options;
        putFile("/tmp/rm.conf", content);
        ProcessIniFile("/tmp/rm.conf");
        Options = before;
    } else if (choice % 3 == 1) {
        uint32_t flag = 0;
        putFile(kSettings, content);
        SM_Init();
        getManagementHostMode(&flag);
        setExclusiveHostMgmnt(&flag);
    } else {
        std::array<uint8_t, 8> block{};
        putFile(kSecretSettingsFile, content);
        // The encrypted block is thrown away; the call is there to make the library use the key
        // file.
        RM_3DES_Crypt(RM_CIPHER_KEY_DISK, RM_CIPHER_ENCRYPT, block.size(), block.data(), block.data());
    }
}

// An odd choice changes the parameter for all ports.
uint32_t permanently(uint8_t choice)
{
    // Choice 3 gives both flags, choice 2 only the permanent one.
    return RM_DP_SET_PERMANENT | (choice % 2 != 0 ? RM_DP_SET_GLOBAL : 0);
}

// The file's own reader and writers, without the public calls, which first build the port's whole attribute block
// (through dozens of mailboxes) to learn which file the driver uses.
struct DriverLayout {
    RM_STATUS (*read)(HBA_NAME, DriverParamList&);
    RM_STATUS (*setGlobal)(HBA_NAME, std::string_view);
    RM_STATUS (*setOne)(HBA_NAME, std::string_view);
};

Target linuxDriverFile(const std::string& name, const Json& adapter, const std::string& path, const std::string& sample,
                       const DriverLayout& layout)
{
    // Both lambdas capture by value because the target list keeps them after these reference
    // parameters are gone.
    const auto prepare = [=] {
        startOn(adapters({adapter}));
        return seedsFor(2, bytesOf(sample));
    };
    const auto run = [=](uint8_t choice, const Bytes& content) {
        putFile(path, content);
        DriverParamList list;
        // Reads first, while the file still holds the input, because the setter may rewrite it.
        layout.read(portName(0), list);
        const auto set = choice % 2 != 0 ? layout.setGlobal : layout.setOne;
        set(portName(0), "nodev-tmo=16");
    };
    return {name, prepare, run};
}

void feedSolarisFile(uint8_t choice, const Bytes& content)
{
    putFile("/etc/driver/drv/tvrns.conf", content);
    uint32_t count = 0;
    GetDriverParamsGlobalSolaris(portName(0), &count);
    SetDriverParamSolaris(portName(0), "nodev-tmo=16", permanently(choice));
}

Seeds hostListSeeds()
{
    startOn(adapters({"orvela"}));
    // The same two addresses that feedHostList uses, so its changes can hit existing entries.
    CRM_AddOrReplaceHostInHostFile(ipAddress("192.0.2.1"), "first");
    CRM_AddOrReplaceHostInHostFile(ipAddress("2001:db8::1"), "second");
    return seedsFor(4, fileBytes(kHostList));
}

void feedHostList(uint8_t choice, const Bytes& content)
{
    putFile(kHostList, content);
    // Bit 0 picks the change and bit 1 the address: 0 adds the IPv4 host, 1 removes it, 2 adds the
    // IPv6 host, 3 removes it.
    const auto change = choice % 2 == 0 ? CRM_AddOrReplaceHostInHostFile : CRM_RemoveHostInHostFile;
    change(ipAddress(choice % 4 < 2 ? "192.0.2.1" : "2001:db8::1"), "first");
}

const bool kAdded = addTargets({
    {"pending-names", nameSeeds, feedNames},
    {"configuration", configurationSeeds, feedConfiguration},
    linuxDriverFile("driver-conf", {{"kind", "orvela"}, {"driver", {{"version", "7.4.0"}}}}, "/usr/src/tvfc/tvfc.conf",
                    "# note\nint tvfc_nodev_tmo = 40; /* max 0xff */\nint tvfc0_nodev_tmo=8;\n",
                    {GetDriverParamsGlobalLinuxV1, SdpLinuxPermGlobalV1, SdpLinuxPermSpecific}),
    linuxDriverFile("driver-modprobe", "orvela", "/etc/modprobe.d/tvn-tvfc.conf",
                    "# Tavrin tvfc options\noptions tvfc tvfc_nodev_tmo=40 tvfc0_nodev_tmo=0x8\n",
                    // A modprobe file holds no per-adapter options.
                    {GetDriverParamsGlobalLinuxV2, SdpLinuxPermGlobalV2, SdpLinuxPermGlobalV2}),
    {"driver-solaris",
     [] {
         startOn("solaris");
         return seedsFor(2, bytesOf(std::string_view{"nodev-tmo=40; # max 0xff\ntvrns1-nodev-tmo=5;\n"}));
     },
     feedSolarisFile},
    {"host-list", hostListSeeds, feedHostList},
});

} // namespace
} // namespace rized::fuzz
