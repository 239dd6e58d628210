// Files of key and value lines, the settings kept in them, and the firmware repository.
#include "frame/host_config.h"
#include "frame/key_value_file.h"
#include "frame/repository.h"
#include "frame/secret_settings.h"
#include "support/files.h"

#include <rized/host_config.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <thread>
#include <unistd.h>

namespace rized::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConfig = "/etc/tavrinRMConfig";

TEST(KeyValueFile, OnlyTheWholeKeyMatches)
{
    putFile("file", ":empty\nRepo:short\nno colon\nRepositoryDirs:long\nRepositoryDir:a:b\nRepositoryDir:second\n");
    std::string value;
    EXPECT_EQ(getKeyValue("file", "RepositoryDir", value), 0U);
    EXPECT_EQ(value, "a:b");
    EXPECT_EQ(getKeyValue("file", "Repository", value), 199U);
    EXPECT_EQ(value, "");
    EXPECT_EQ(getKeyValue("missing", "Repo", value), 200U);

    EXPECT_EQ(replaceKeyValue("file", "RepositoryDir", "new"), 0U);
    EXPECT_EQ(fileText("file"),
              ":empty\nRepo:short\nno colon\nRepositoryDirs:long\nRepositoryDir:new\nRepositoryDir:new\n");
}

TEST(KeyValueFile, WritersKeepEveryLineWhole)
{
    for (const auto write : {setKeyValue, replaceKeyValue}) {
        putFile("file", "a:no line feed");
        EXPECT_EQ(write("file", "k", "x\nSecureManagement:disabled"), 200U);
        EXPECT_EQ(write("file", "k", std::string(253, 'x')), 200U);
        EXPECT_EQ(fileText("file"), "a:no line feed");

        EXPECT_EQ(write("file", "k", std::string(252, 'x')), 0U);
        EXPECT_EQ(fileText("file"), "a:no line feed\nk:" + std::string(252, 'x') + "\n");
        EXPECT_EQ(write("no/such/directory", "k", "v"), 200U);
    }
}

TEST(KeyValueFile, AFullDiskLeavesTheOldContent)
{
    putFile("small/file", "k:old\n");
    limitDisk("small", 0);
    EXPECT_EQ(replaceKeyValue("small/file", "k", "new"), 200U);
    EXPECT_EQ(fileText("small/file"), "k:old\n");
    EXPECT_EQ(std::distance(fs::directory_iterator{"small"}, {}), 2) << "the file and the ballast of the disk";

    // A line appended across the end of the file's last page is only partly written before the disk is full.
    const std::string filled(static_cast<size_t>(::getpagesize()) - 3, 'x');
    putFile("full/appended", "k:" + filled.substr(3) + "\n");
    limitDisk("full", 0);
    EXPECT_EQ(setKeyValue("full/appended", "next", "value"), 200U);
    EXPECT_EQ(fileText("full/appended"), "k:" + filled.substr(3) + "\n");
}

TEST(HostConfig, DefaultsAreRecordedOnce)
{
    fs::create_directories("/usr/sbin/qvmanager");
    putFile(kConfig, "RepositoryDir:\n");
    for (int round = 0; round < 2; ++round) {
        std::string path;
        EXPECT_EQ(getRepository(path), 0U);
        EXPECT_EQ(path, "/usr/sbin/qvmanager/RMRepository/");
        EXPECT_TRUE(fs::is_directory(path));
        EXPECT_EQ(getLogFilePath(path), 0U);
        char address[RM_HOST_ADDRESS_SIZE] = "stale";
        EXPECT_EQ(getMgmntHostIpAddress(address), 0U);
        EXPECT_STREQ(address, "");
        EXPECT_EQ(fileText(kConfig), "RepositoryDir:/usr/sbin/qvmanager/RMRepository\n"
                                     "LastFWDir:/usr/sbin/qvmanager/RMRepository\n"
                                     "LogFilePath:/usr/sbin/qvmanager/rm.log\n");
    }
}

TEST(HostConfig, EachFlagReadsItsOwnWords)
{
    const struct {
        RM_STATUS (*get)(uint32_t*);
        const char* content;
        uint32_t flag;
    } cases[] = {
        {getServerOperatingMode, "", 0},
        {getServerOperatingMode, "ServerRemoteOperation:enabled\n", 1},
        {getServerOperatingMode, "ServerRemoteOperation:true\n", 0},
        {getManagementHostMode, "", 0},
        {getManagementHostMode, "ManagementHost:maybe\n", 1},
        {getExclusiveHostMgmnt, "ExclusiveHostMgmnt:maybe\n", 0},
        {getExclusiveHostMgmnt, "ExclusiveHostMgmnt:true\n", 1},
    };
    for (const auto& row : cases) {
        putFile(kConfig, row.content);
        uint32_t flag = 7;
        EXPECT_EQ(row.get(&flag), 0U);
        EXPECT_EQ(flag, row.flag) << row.content;
    }
}

TEST(HostConfig, SettersKeepOneLineForAKey)
{
    const uint32_t on = 5;
    const uint32_t off = 0;
    EXPECT_EQ(setManagementHostMode(&on), 0U);
    EXPECT_EQ(setMgmntHostIpAddress("fe80::1"), 0U);
    EXPECT_EQ(setExclusiveHostMgmnt(&on), 0U);
    EXPECT_EQ(setManagementHostMode(&off), 0U);
    EXPECT_EQ(outputOf([] { EXPECT_EQ(setMgmntHostIpAddress("a\nManagementHost:true"), 200U); }),
              "setMgmntHostIpAddress: call to replaceKeyValue failed\n");
    EXPECT_EQ(fileText(kConfig), "ManagementHost:false\nMngmtHostIpAddress:fe80::1\nExclusiveHostMgmnt:true\n");
}

TEST(HostConfig, AnUnreadableFileIsReported)
{
    fs::create_directory(kConfig);
    uint32_t flag = 1;
    EXPECT_EQ(outputOf([&] { EXPECT_EQ(getManagementHostMode(&flag), 200U); }),
              "getManagementHostMode: call to getKeyValue failed for 'management_host' key\n");
    EXPECT_EQ(flag, 0U);
}

// The administrators may write the settings' file, and make it a sparse one of any size.
TEST(HostConfig, AFileTooLargeIsReportedUnread)
{
    putFile(kConfig, "ManagementHost:true\n");
    ASSERT_EQ(::truncate(kConfig, off_t{1} << 30), 0);
    uint32_t flag = 1;
    const size_t before = peakMemory();
    EXPECT_EQ(outputOf([&] { EXPECT_EQ(getManagementHostMode(&flag), 200U); }),
              "getManagementHostMode: call to getKeyValue failed for 'management_host' key\n");
    EXPECT_LT(peakMemoryGrowthSince(before), size_t{32} << 20U);
    EXPECT_EQ(flag, 0U);
}

TEST(HostConfig, TcpPort)
{
    uint16_t port = 0;
    outputOf([&] { EXPECT_EQ(getTcpPortNumber(&port), 178U); });
    EXPECT_EQ(port, 23333);

    const struct {
        const char* content;
        RM_STATUS status;
        uint16_t port;
    } cases[] = {
        {"Other:5000\n", 199, 23333},
        {"TcpSocketPortNumber\n", 0, 23333},
        {"TcpSocketPortNumber: 0x400\n", 0, 1024},
        {"TcpSocketPortNumber:0\n", 0, 0},
        {"TcpSocketPortNumber:2000\nTcpSocketPortNumber:65535", 0, 65535},
        {"TcpSocketPortNumber:2000\nTcpSocketPortNumber:1023\n", 107, 2000},
        {"TcpSocketPortNumber:65536\n", 107, 23333},
    };
    for (const auto& row : cases) {
        putFile("/etc/tavrinDiscConfig", row.content);
        outputOf([&] { EXPECT_EQ(getTcpPortNumber(&port), row.status) << row.content; });
        EXPECT_EQ(port, row.port) << row.content;
    }
}

TEST(SecretSettings, AKeyMustHaveExactlyItsLength)
{
    std::array<uint8_t, 2> key{};
    EXPECT_FALSE(readSecretKey("good", key));

    putFile("/etc/tavrinRMKeys", "good: 0aFf\r\nshort:0a\nlong:0a0b0c\nwrong:0xff\nempty:\n");
    for (const char* name : {"short", "long", "wrong", "empty", "absent"}) {
        ASSERT_TRUE(readSecretKey("good", key));
        EXPECT_THAT(key, testing::ElementsAre(0x0A, 0xFF));
        EXPECT_FALSE(readSecretKey(name, key)) << name;
        EXPECT_THAT(key, testing::Each(0));
    }
}

// The text of the file is kept between uses, so every way in which the file can change must be seen at the next one:
// written over in place with the same length (at once, and once the file has stood for a while), put in place by
// another file, and taken away.
TEST(SecretSettings, FollowEveryChangeOfTheFile)
{
    const auto write = [](const char* value) {
        std::ofstream{"/etc/tavrinRMKeys", std::ios::in | std::ios::out} << "AntiReplayStaticKey:" << value << "\n";
    };
    putFile("/etc/tavrinRMKeys", "AntiReplayStaticKey:aaaa\n");
    EXPECT_EQ(readSecretSetting("AntiReplayStaticKey"), "aaaa");
    write("bbbb");
    EXPECT_EQ(readSecretSetting("AntiReplayStaticKey"), "bbbb") << "written over at once";

    // The file system's clock moves on since the file was written; no program can set a file's change time.
    std::this_thread::sleep_for(std::chrono::seconds{3});
    EXPECT_EQ(readSecretSetting("AntiReplayStaticKey"), "bbbb");
    write("cccc");
    EXPECT_EQ(readSecretSetting("AntiReplayStaticKey"), "cccc") << "written over once it had stood";
    EXPECT_EQ(readSecretSetting("AntiReplayStaticKey"), "cccc");

    putFile("/etc/tavrinRMKeys.new", "AntiReplayStaticKey:dddd\n");
    std::filesystem::rename("/etc/tavrinRMKeys.new", "/etc/tavrinRMKeys");
    EXPECT_EQ(readSecretSetting("AntiReplayStaticKey"), "dddd") << "put in its place";
    std::filesystem::remove("/etc/tavrinRMKeys");
    EXPECT_EQ(readSecretSetting("AntiReplayStaticKey"), std::nullopt) << "taken away";
}

TEST(Repository, NamesLoseTheirDirectoryAndBlanks)
{
    clientRepository = "/repo/";
    const std::string longName(5000, 'n');
    const std::pair<std::string, std::string> cases[] = {
        {"/a dir/my new image.all", "/repo/my_new_image.all"},
        {"a.b/c d", "/repo/c_d"},
        {"../../x y.z z.a b", "/repo/x_y.z_z.a b"},
        {".a b", "/repo/.a b"},
        {longName, "/repo/" + longName},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(GenerateRepositoryNameUNIX(path), name);
}

} // namespace
} // namespace rized::test
