// What the closed libraries, the converged adapters' and the key manager's client, are given for a caller's file name,
// on every road that reaches them with one.
#include "base/descriptor.h"
#include "base/text.h"
#include "core/locations.h"
#include "frame/log.h"
#include "support/at_once.h"
#include "support/files.h"
#include "support/host.h"
#include "support/kernel_setting.h"
#include "support/local_accounts.h"
#include "support/outsider.h"
#include "support/pid_namespace.h"
#include "support/tree.h"

#include <rized/cna_tree.h>
#include <rized/converged.h>
#include <rized/key_manager.h>
#include <rized/model.h>
#include <rized/security.h>

#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rized::test {
namespace {

using testing::HasSubstr;

const HBA_NAME kVnTagNic = nameFrom("00007e010001");

// A flash image that the library takes: its length at byte 56, its version at byte 72.
std::string goodImage()
{
    std::string image(100, '\0');
    image[56] = 100;
    image.replace(72, 7, "3.9.1.2");
    return image;
}

RM_STATUS console(uint32_t command, const std::string& node, const std::string& file, const char* more = nullptr)
{
    const std::string tag = std::to_string(treeTag(node));
    return LRM_MalTest(kUnknownPort, command, tag.c_str(), file.c_str(), more, nullptr, nullptr, nullptr);
}

RM_STATUS byPath(const std::string& action, std::vector<std::string> arguments)
{
    std::vector<char*> texts;
    for (std::string& argument : arguments)
        texts.push_back(argument.data());
    uint32_t treeStatus = 0;
    return RM_DoQunaActionFromPath(action.c_str(), static_cast<uint32_t>(texts.size()), texts.data(), &treeStatus);
}

RM_STATUS provision(const std::string& path)
{
    rmvntagconfigInfo config{.Version = RM_VNTAG_CONFIG_VERSION};
    copyText(config.FilePath, path);
    return LRM_SetVNTagConfigInfo(kVnTagNic, &config);
}

// The model's own entry point, which takes the record as it stands.
RM_STATUS provisionInTheModel(const std::string& path)
{
    rmvntagconfigInfo config{.Version = RM_VNTAG_CONFIG_VERSION};
    copyText(config.FilePath, path);
    return TvnCNASetVNTagConfigInfo(kVnTagNic, &config);
}

enum class Use { Read, Write };

struct Road {
    const char* name;
    Use use;
    std::function<RM_STATUS(const std::string& path)> call;
    std::string content; // what a file that the library reads holds, or an excerpt of what it writes
};

const std::string kProfile = kController + "/PortDiscoveryAndConfiguration1/VNTagProfile0";

const std::vector<Road>& roads()
{
    static const std::string image = goodImage();
    static const std::string provisioning(200, 'v'); // of a size that the entry point takes
    static const std::vector<Road> all{
        {"console 23", Use::Read, [](auto& path) { return console(23, kController, path); }, image},
        {"console 24", Use::Write, [](auto& path) { return console(24, kController, path); }, "FAT data of"},
        {"console 405", Use::Write, [](auto& path) { return console(405, kController, path, "RAM"); }, "RAM ARM log"},
        {"console 409", Use::Write, [](auto& path) { return console(409, kController, path, "dead"); }, "core dump"},
        {"flash by path", Use::Read,
         [](auto& path) { return byPath(kController + "/UpgradeFlashROM", {"FileName=" + path}); }, image},
        {"FAT data by path", Use::Write,
         [](auto& path) { return byPath(kController + "/FATData/RetrieveFATData", {"filename=" + path}); },
         "FAT data of"},
        {"ARM log by path", Use::Write,
         [](auto& path) {
             return byPath(kController + "/ExtFATData/RetrieveARMLog", {"SnapshotMode=RAM", "FileName=" + path});
         },
         "RAM ARM log"},
        {"core dump by path", Use::Write,
         [](auto& path) { return byPath(kController + "/RetrieveQuadrilinkCoreDump", {"FileName=" + path}); },
         "core dump"},
        {"provisioning by path", Use::Read,
         [](auto& path) { return byPath(kProfile + "/ConfigureProvisionInfo", {"FileName=" + path}); }, "tags"},
        {"provisioning", Use::Read, provision, provisioning},
        {"provisioning in the model", Use::Read, provisionInTheModel, provisioning},
        {"policies applied", Use::Read, [](auto& path) { return LRM_ApplyPolicy(path.c_str()); }, "rotate=daily"},
        {"client configured", Use::Read, [](auto& path) { return LRM_ConfigureKeyManagerClient(path.c_str()); },
         "port=1"},
        {"server key installed", Use::Read, [](auto& path) { return LRM_InstallServerKeys(path.c_str()); }, "key"},
        {"LUN associated", Use::Read, [](auto& path) { return LRM_AssociateELun("mail", path.c_str()); }, "for one"},
        {"policies", Use::Write, [](auto& path) { return LRM_GetPolicyFile(path.c_str()); }, "rotate=daily"},
        {"client parameters", Use::Write, [](auto& path) { return LRM_GetKeyManagerClientParamsFile(path.c_str()); },
         "port=1"},
        {"LUN association", Use::Write, [](auto& path) { return LRM_ExportELunAssociation("mail", path.c_str()); },
         "for one"},
    };
    return all;
}

struct Plant {
    const char* what;
    void (*plant)(const std::string& name, const Road& road);
};

void openKeyManager()
{
    ASSERT_EQ(RM_CloseTvnSecLibrary(), 0U);
    ASSERT_EQ(RM_LoadTvnSecLibrary(), 0U);
}

void setUpHost()
{
    sim::installHost({{"extends", "key-manager"}, {"adapters", adapters({"istrelmoor", "nerith"})}});
    setLogMode(static_cast<uint32_t>(Log::Error));
    startLibrary();
    sim::clearJournal();
    ASSERT_EQ(RM_LoadTvnSecLibrary(), 0U);
    // What the key manager's client library writes out.
    for (const auto& [file, content] : {std::pair{"p", "rotate=daily"}, {"c", "port=1"}, {"a", "for one"}})
        putFile(file, content);
    ASSERT_EQ(LRM_ApplyPolicy("p") | LRM_ConfigureKeyManagerClient("c") | LRM_AssociateELun("mail", "a"), 0U);
}

// A member may write the folders where an administrator names a file, and leave a link or a FIFO at the name. The
// closed library opens the name itself, as root: it must get neither.
TEST(ClosedLibraries, NeverOpenACallersName)
{
    setUpHost();
    putFile("secret/victim", "root's alone");
    ASSERT_EQ(::chmod("secret", 0700) | ::chmod("secret/victim", 0600), 0);

    const Plant plants[] = {
        {"a member's link to a file of root's alone",
         [](const std::string& name, const Road&) { putLink("secret/victim", name, kMemberId); }},
        {"a member's FIFO",
         [](const std::string& name, const Road&) {
             ASSERT_EQ(::mkfifo(name.c_str(), 0666) | ::lchown(name.c_str(), kMemberId, kMemberId), 0);
         }},
        {"a file of root's", [](const std::string& name,
                                const Road& road) { putFile(name, road.use == Use::Write ? "old" : road.content); }},
    };
    for (const Road& road : roads()) {
        for (const Plant& plant : plants) {
            const std::string name = "named";
            std::filesystem::remove(name);
            plant.plant(name, road);
            const std::string where = std::string{road.name} + ", " + plant.what;

            const size_t logged = logText().size();
            std::future<RM_STATUS> call = std::async(std::launch::async, [&] { return road.call(name); });
            // The converged library serves one call at a time: a call that waits inside it stops every other one.
            const RM_STATUS queried = promptly([] {
                std::array<char, 256> value{};
                uint32_t size = value.size();
                uint32_t treeStatus = 0;
                return RM_GetQunaPropValFromPath((kController + "/SerialNumber").c_str(), value.data(), &size,
                                                 &treeStatus);
            });
            const RM_STATUS status = promptly([&] { return call.get(); });

            EXPECT_EQ(queried, 0U) << where;
            EXPECT_EQ(fileText("secret/victim"), "root's alone") << where;
            EXPECT_EQ(shell("ls -A secret"), "victim\n") << where;
            const bool readsAFileOfRoots = road.use == Use::Read && std::string{plant.what} == "a file of root's";
            if (road.use == Use::Write || readsAFileOfRoots) {
                EXPECT_EQ(status, 0U) << where;
            } else {
                EXPECT_NE(status, 0U) << where;
                EXPECT_THAT(logText().substr(logged), HasSubstr("Refused named: ")) << where << ": the log says why";
            }
            if (road.use == Use::Write) {
                struct stat facts {};
                ASSERT_EQ(::lstat(name.c_str(), &facts), 0) << where;
                EXPECT_TRUE(S_ISREG(facts.st_mode) && facts.st_uid == kRootId && facts.st_nlink == 1) << where;
                EXPECT_THAT(fileText(name), HasSubstr(road.content)) << where;
            }
            openKeyManager(); // whose failures are kept until then
        }
    }
    EXPECT_THAT(shell("ls -A"), testing::Not(HasSubstr(".private"))) << "no private directory is left";

    // Cut to fit its slot, the name would lead elsewhere.
    const std::string tooLong = std::string(200, 'd') + "/" + std::string(55, 'f');
    EXPECT_EQ(byPath(kController + "/FATData/RetrieveFATData", {"FileName=" + tooLong}), 4U);
}

// A member's link on the way to the name fails a written file, and rm.log says why; nothing is made where the link
// leads, not even a private directory.
TEST(ClosedLibraries, SayWhyAWrittenFileCannotBeMade)
{
    setUpHost();
    std::filesystem::create_directories("secret");
    ASSERT_EQ(::chmod("secret", 0700), 0);
    putLink("secret", "through", kMemberId);
    for (const Road& road : roads()) {
        if (road.use != Use::Write)
            continue;
        const size_t logged = logText().size();
        EXPECT_NE(road.call("through/written"), 0U) << road.name;
        EXPECT_THAT(logText().substr(logged), HasSubstr("Refused through/written: a link that root did not make"))
            << road.name;
        EXPECT_EQ(shell("ls -A secret"), "") << road.name;
        openKeyManager();
    }
}

// Whether the file carries the mark that only root can set, by the kernel's own reading of it.
bool carriesTheMark(const std::string& path)
{
    char value = 0;
    return ::getxattr(path.c_str(), "trusted.rized.written", &value, sizeof value) == 1 && value == '1';
}

// What a library writes reaches a folder of the groups as any new file of root's would: in root's group, without the
// entries of the folder's default access list, within the umask, and with the mark by which the transfer knows it.
TEST(ClosedLibraries, WriteNewFilesOfRoots)
{
    setUpHost();
    shell("mkdir shared; chgrp users shared; chmod 2777 shared; setfacl -d -m u:4001:rw,o::r shared");
    const mode_t previous = ::umask(077);
    for (const Road& road : roads()) {
        if (road.use != Use::Write)
            continue;
        std::filesystem::remove("shared/written");
        EXPECT_EQ(road.call("shared/written"), 0U) << road.name;
        EXPECT_EQ(shell("stat -c '%u:%g %a' shared/written; getfacl --skip-base -cn shared/written"), "0:0 600\n")
            << road.name;
        EXPECT_TRUE(carriesTheMark("shared/written")) << road.name;
        EXPECT_THAT(fileText("shared/written"), HasSubstr(road.content)) << road.name;
        openKeyManager();
    }
    ::umask(previous);
}

// What a library writes for a caller takes the name as any file that root writes there does: root's own file with one
// name at the name may only take bits away, so an administrator who left a file of root's alone there to receive the
// client's parameters does not find them open to every account. A member's file there lends nothing.
TEST(ClosedLibraries, LeaveRootsOwnFileAtTheNameNoMoreOpen)
{
    addLocalAccounts();
    setUpHost();
    const std::string dump = "/usr/sbin/qvmanager/Dump/";
    std::filesystem::create_directories(dump);
    std::filesystem::create_directories("/root/own");
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    struct Standing {
        const char* what;
        uid_t owner;
        const char* left; // the mode that the new file has
    };
    const Standing standing[] = {{"root's own file", kRootId, "600\n"}, {"a member's file", kMemberId, "644\n"}};
    for (const Road& road : roads()) {
        if (road.use != Use::Write)
            continue;
        for (const std::string& folder : {std::string{"/root/own/"}, dump}) {
            for (const Standing& file : standing) {
                const std::string name = folder + "written";
                const std::string where = std::string{road.name} + ", " + file.what + " in " + folder;
                putFile(name, "old");
                ASSERT_EQ(::chmod(name.c_str(), 0600) | ::chown(name.c_str(), file.owner, file.owner), 0);
                EXPECT_EQ(road.call(name), 0U) << where;
                EXPECT_EQ(shell("stat -c '%u %a' " + name), "0 " + std::string{file.left}) << where;
                EXPECT_THAT(fileText(name), HasSubstr(road.content)) << where;
                openKeyManager();
            }
        }
    }
}

// Where hard links are unprotected, a member may give any file of the host a name in a folder of the groups', and that
// name outlives the first once root writes a new file over it. A library is handed only what every account may read
// there; root's own file in a folder of root's goes as before. What a library writes carries the mark by which the
// transfer knows the library's own only inside the groups' folders: a file that only root may read, written
// elsewhere, would go on as the library's own from a second name that a member gave it there.
TEST(ClosedLibraries, TakeAndMarkOnlyWhatMayGoOnWhereHardLinksAreUnprotected)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    addLocalAccounts();
    setUpHost();
    const std::string dump = "/usr/sbin/qvmanager/Dump/";
    std::filesystem::create_directories(dump);
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    std::filesystem::create_directories("/root/own");

    for (const Road& road : roads()) {
        if (road.use == Use::Write) {
            for (const std::string& folder : {std::string{"/root/own/"}, dump}) {
                std::filesystem::remove(folder + "written");
                EXPECT_EQ(road.call(folder + "written"), 0U) << road.name << " in " << folder;
                EXPECT_EQ(carriesTheMark(folder + "written"), folder == dump) << road.name << " in " << folder;
                openKeyManager();
            }
            continue;
        }
        for (const mode_t mode : {0600, 0640, 0644}) {
            std::filesystem::remove(dump + "named");
            putFile("/root/original", road.content);
            ASSERT_EQ(::chmod("/root/original", mode), 0);
            std::filesystem::create_hard_link("/root/original", dump + "named");
            putFile("/root/original.new", "new");
            std::filesystem::rename("/root/original.new", "/root/original");
            const RM_STATUS status = road.call(dump + "named");
            if (mode == 0644) {
                EXPECT_EQ(status, 0U) << road.name << ", " << std::oct << mode;
            } else {
                EXPECT_NE(status, 0U) << road.name << ", " << std::oct << mode;
            }
            openKeyManager();
        }
        putFile("/root/own/file", road.content);
        ASSERT_EQ(::chmod("/root/own/file", 0600), 0);
        EXPECT_EQ(road.call("/root/own/file"), 0U) << road.name << ", root's own";
        openKeyManager();
    }
}

// Every account may write /tmp, and so fill it. The copy that the library reads stands where none but root can put
// anything, so a full /tmp changes nothing for it.
TEST(ClosedLibraries, CopiesNeedNoRoomThatAnotherAccountCanFill)
{
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    // The checkout and the build may lie under /tmp: the folders that hold them are bound in again from below.
    const Descriptor below = Descriptor::open("/tmp", O_PATH | O_DIRECTORY);
    ASSERT_TRUE(below);
    ASSERT_EQ(::mount("tmpfs", "/tmp", "tmpfs", 0, "size=256k,mode=1777"), 0);
    for (const std::string& tree : {sim::sourcePath(""), sim::buildPath("")}) {
        const std::filesystem::path inside = std::filesystem::path{tree}.lexically_normal().lexically_relative("/tmp");
        if (inside.empty() || *inside.begin() == ".." || *inside.begin() == ".")
            continue;
        const std::string top = inside.begin()->string();
        if (!std::filesystem::create_directory("/tmp/" + top))
            continue;
        const std::string from = formatText("/proc/self/fd/%d/", below.get()) + top;
        ASSERT_EQ(::mount(from.c_str(), ("/tmp/" + top).c_str(), nullptr, MS_BIND | MS_REC, nullptr), 0) << tree;
    }
    asOutsider("cat /dev/zero > /tmp/filler");
    ASSERT_EQ(asOutsider("echo x > /tmp/more"), 1) << "/tmp is full";

    startOn(adapters({"istrelmoor", "nerith"}));
    putFile("image", goodImage());
    putFile("tags", std::string(200, 'v'));
    EXPECT_EQ(console(23, kController, "image"), 0U);
    EXPECT_EQ(treeValue(kController + "/FirmwareVersionOnFlash"), "3.9.1.2");
    EXPECT_EQ(provision("tags"), 0U);
    EXPECT_EQ(treeValue(kProfile + "/ProvisionInfoLength"), "200");
    ::umount2("/tmp", MNT_DETACH);
}

// The names that the closed libraries are given lead to this process's own files in the /proc that it sees, whatever
// its PID namespace: a caller that `unshare --pid --fork` started, which sees the outer /proc, reads and writes as one
// from outside.
TEST(ClosedLibraries, TakeTheNamesOfACallerInAPidNamespaceOfItsOwn)
{
    setUpHost();
    putFile("image", goodImage());
    putFile("tags", std::string(200, 'v'));
    putFile("policy", "rotate=weekly");
    // What each call gives, by the code that the caller returns: 0 for all, else the first that failed.
    const auto calls = [] {
        if (console(23, kController, "image") != 0 || treeValue(kController + "/FirmwareVersionOnFlash") != "3.9.1.2")
            return 1;
        if (provision("tags") != 0 || treeValue(kProfile + "/ProvisionInfoLength") != "200")
            return 2;
        if (console(24, kController, "fat") != 0 || fileText("fat").find("FAT data of") == std::string::npos)
            return 3;
        if (LRM_ApplyPolicy("policy") != 0 || LRM_GetPolicyFile("policies") != 0 ||
            fileText("policies").find("rotate=weekly") == std::string::npos)
            return 4;
        return 0;
    };
    EXPECT_EQ(inPidNamespaceOfItsOwn([&] { return ::getpid() == 1 ? calls() : 99; }), 0);
    EXPECT_EQ(calls(), 0) << "and from outside";
}

} // namespace
} // namespace rized::test
