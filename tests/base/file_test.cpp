// Root's own trees, and what the door opens, makes and replaces: a file must never be lost, nor opened where a member
// led root, nor made wider open than its road's mode.
#include "base/file.h"
#include "base/file_door.h"
#include "base/text.h"
#include "support/at_once.h"
#include "support/files.h"
#include "support/kernel_setting.h"

#include <gmock/gmock.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <stop_token>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace rized::test {
namespace {

using namespace std::literals;

TEST(ReplaceFile, KeepsTheLinkAndTheAccessRights)
{
    putFile("disk/settings", "old");
    shell(
        "chown 0:8 disk/settings; chmod 640 disk/settings; setfacl -m g:9:rw disk/settings; ln -s disk/settings link");
    const std::string rights = shell("getfacl -n disk/settings");

    ASSERT_TRUE(replaceFile("link", bytesOf("new"sv), 0666));
    EXPECT_EQ(fileText("disk/settings"), "new");
    EXPECT_EQ(shell("getfacl -n disk/settings"), rights);
}

TEST(ReplaceFile, OnAFullDiskLeavesTheOldContentAndNothingElse)
{
    putFile("disk/settings", "old");
    limitDisk("disk", 0);

    EXPECT_FALSE(replaceFile("disk/settings", bytesOf("new"sv), 0600));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(fileText("disk/settings"), "old");
    EXPECT_THAT(listDirectory("disk").value(), testing::ElementsAre(".ballast", "settings"));
}

TEST(ReadFile, TellsAnEmptyFileFromAnUnreadableOne)
{
    putFile("empty", "");
    putFile("long", std::string(40000, 'x'));
    EXPECT_EQ(readTextFile("empty"), "");
    EXPECT_EQ(readTextFile("long").value().size(), 40000U);
    EXPECT_FALSE(readTextFile("missing"));
    EXPECT_FALSE(readTextFile("."));
}

// What a member of a management group could leave under a name that root opens next.
struct Planted {
    const char* kind;
    const char* command;
    int reason;
};

constexpr Planted kPlanted[] = {
    {"a link", "ln -s target name && chown -h 4001 name", ELOOP},
    {"a link to nowhere", "ln -s missing name && chown -h 4001 name", ELOOP},
    {"a FIFO", "mkfifo name", EINVAL},
    {"a socket", "python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind(\"name\")'", EINVAL},
    {"a directory", "mkdir name", EINVAL},
    {"a device", "ln /dev/null name 2>/dev/null || mknod name c 1 3", EINVAL},
};

TEST(ThroughDoor, NoOtherKindIsOpenedReadOrWritten)
{
    for (const Planted& planted : kPlanted) {
        shell("rm -rf name target missing; echo secret >target; " + std::string{planted.command});
        for (const Purpose purpose : {Purpose::ReadForCaller, Purpose::Send, Purpose::CopyIn}) {
            EXPECT_FALSE(openThroughDoor(purpose, "name")) << planted.kind << " " << static_cast<int>(purpose);
            EXPECT_EQ(errno, planted.reason) << planted.kind;
        }
        EXPECT_FALSE(readThroughDoor("name")) << planted.kind;
        EXPECT_FALSE(appendThroughDoor("name", 0600)) << planted.kind;
        EXPECT_EQ(errno, planted.reason) << planted.kind;
        EXPECT_FALSE(createThroughDoor("name", 0600)) << planted.kind;
        EXPECT_EQ(errno, EEXIST) << planted.kind;
        EXPECT_EQ(fileText("target"), "secret\n") << planted.kind;
        EXPECT_FALSE(fileExists("missing")) << planted.kind;
    }
}

// The layout under "top", and what an open of "top/name" then finds. Links are root's unless they are a member's.
struct Layout {
    const char* what;
    const char* command;
    const char* content; // nullptr: refused
    int reason;
};

const Layout kLayouts[] = {
    {"a regular file", "mkdir top; echo file >top/name", "file\n", 0},
    {"root's link at the name", "mkdir top; ln -s ../target top/name", "secret\n", 0},
    {"two of root's links in a row", "mkdir top; ln -s ../second top/name; ln -s target second", "secret\n", 0},
    {"root's link as a directory", "mkdir real; echo real >real/name; ln -s real top", "real\n", 0},
    {"root's links all the way up to the kernel's limit",
     "mkdir top; ln -s l1 top/name; for i in $(seq 1 38); do ln -s l$((i + 1)) top/l$i; done; ln -s ../target top/l39",
     "secret\n", 0},
    {"one of root's links past the kernel's limit",
     "mkdir top; ln -s l1 top/name; for i in $(seq 1 39); do ln -s l$((i + 1)) top/l$i; done; ln -s ../target top/l40",
     nullptr, ELOOP},
    {"root's link in a circle", "mkdir top; ln -s name top/name", nullptr, ELOOP},
    {"a member's link at the name", "mkdir top; ln -s ../target top/name; chown -h 4001 top/name", nullptr, ELOOP},
    {"a member's link as a directory", "mkdir real; echo real >real/name; ln -s real top; chown -h 4001 top", nullptr,
     ELOOP},
    {"root's link to a member's link",
     "mkdir top; ln -s planted top/name; ln -s ../target top/planted; chown -h 4001 "
     "top/planted",
     nullptr, ELOOP},
    {"root's link through a member's directory link",
     "mkdir top real; echo real >real/name; ln -s ../way/name top/name; ln -s real way; chown -h 4001 way", nullptr,
     ELOOP},
    {"root's link given a second name", "mkdir top; ln -s ../target roots; ln -P roots top/name", nullptr, ELOOP},
    {"root's link to a FIFO", "mkdir top; mkfifo fifo; ln -s ../fifo top/name", nullptr, EINVAL},
    {"root's link to a device", "mkdir top; ln -s /dev/null top/name", nullptr, EINVAL},
    {"root's link to a directory", "mkdir top; ln -s .. top/name", nullptr, EINVAL},
    {"root's link to nowhere", "mkdir top; ln -s ../missing top/name", nullptr, ENOENT},
    {"a file on the way", "echo file >top", nullptr, ENOTDIR},
};

TEST(ThroughDoor, FollowsRootsLinksAndNoOneElses)
{
    const std::string here = std::filesystem::current_path();
    for (const Layout& layout : kLayouts) {
        shell("rm -rf ./*; echo secret >target; " + std::string{layout.command});
        for (const std::string& path : {"top/name"s, here + "/top/name"}) {
            const Descriptor file = openThroughDoor(Purpose::ReadForCaller, path).file;
            if (layout.content != nullptr) {
                EXPECT_EQ(file ? file.readToEnd() : std::nullopt, layout.content) << layout.what << " " << path;
            } else {
                EXPECT_FALSE(file) << layout.what << " " << path;
                EXPECT_EQ(errno, layout.reason) << layout.what << " " << path << ": " << std::strerror(errno);
            }
        }
    }
}

// Spellings of paths through root's links, which the walk must read as the kernel does.
constexpr const char* kSpellings[] = {"top/name",
                                      "./top/name",
                                      "top//name",
                                      "top/./name",
                                      "top/../top/name",
                                      "top/name/",
                                      "top/name/.",
                                      "deep/name",
                                      "deep/../name",
                                      "deep/../sub/../name",
                                      "deep/",
                                      "deep/..",
                                      "deep/../../target",
                                      "top/slashed/name",
                                      "top/slashed/../name",
                                      "slashedFile",
                                      "absolute/sub/name",
                                      "absolute/../target",
                                      "real/up",
                                      "real/up/",
                                      "dot/name",
                                      "dot/../target",
                                      "",
                                      ".",
                                      "..",
                                      "missing",
                                      "missing/",
                                      "target/",
                                      "target/name",
                                      "real/",
                                      "real/sub/../../top/name"};

// Where every link is root's, the walk must find what the kernel finds, from here and from the root: the kernel is the
// judge. Only a directory, which the kernel opens and the walk refuses, is told apart.
TEST(ThroughDoor, ThroughRootsLinksIsWhatTheKernelOpens)
{
    const std::string here = std::filesystem::current_path();
    shell("mkdir -p real/sub top; echo secret >target; echo real >real/name; echo sub >real/sub/name; "
          "ln -s ../target top/name; ln -s real/sub deep; ln -s ../real/sub/ top/slashed; ln -s target/ slashedFile; "
          "ln -s \"$PWD/real\" absolute; ln -s sub/../name real/up; ln -s real/. dot");
    for (const char* spelling : kSpellings) {
        for (const std::string& path :
             {std::string{spelling}, here + "/" + spelling, "/..//.." + here + "/" + spelling}) {
            const Descriptor kernels = Descriptor::open(path, O_RDONLY);
            const int kernelsReason = errno;
            struct stat facts {};
            const bool isDirectory = kernels && ::fstat(kernels.get(), &facts) == 0 && S_ISDIR(facts.st_mode);

            const Descriptor walked = openThroughDoor(Purpose::ReadForCaller, path).file;
            if (kernels && !isDirectory) {
                EXPECT_EQ(walked ? walked.readToEnd() : std::nullopt, kernels.readToEnd()) << '"' << path << '"';
            } else {
                EXPECT_FALSE(walked) << '"' << path << '"';
                EXPECT_EQ(errno, isDirectory ? EINVAL : kernelsReason)
                    << '"' << path << "\": " << std::strerror(errno) << " for " << std::strerror(kernelsReason);
            }
        }
    }
}

// Files are made, replaced and appended to only in a directory that the path reaches through root's links alone.
TEST(ThroughDoor, IsMadeOnlyWhereRootsLinksLead)
{
    shell("mkdir real; ln -s real roots; ln -s real members; chown -h 4001 members");
    EXPECT_TRUE(createThroughDoor("roots/new", 0600));
    EXPECT_TRUE(writeThroughDoor("roots/replaced", bytesOf("replaced"sv), 0600));
    EXPECT_TRUE(appendThroughDoor("roots/log", 0600).file.writeAll(bytesOf("logged"sv)));
    EXPECT_THAT(listDirectory("real").value(), testing::ElementsAre("log", "new", "replaced"));

    EXPECT_FALSE(createThroughDoor("members/new2", 0600));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_FALSE(writeThroughDoor("members/replaced", bytesOf("planted"sv), 0600));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_FALSE(appendThroughDoor("members/log", 0600));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_THAT(listDirectory("real").value(), testing::ElementsAre("log", "new", "replaced"));
    EXPECT_EQ(fileText("real/replaced"), "replaced");
    EXPECT_EQ(fileText("real/log"), "logged");
}

// What is handed to another host is the file at the name itself: root's link on the way is followed, and no link at
// the name, whoever made it.
TEST(ThroughDoor, AtTheNameIsNoLink)
{
    shell("mkdir real; echo file >real/file; ln -s file real/link; ln -s real roots; ln -s real members; "
          "chown -h 4001 members");
    shell("chmod 644 real/file");
    EXPECT_EQ(openThroughDoor(Purpose::Send, "roots/file").file.readToEnd(), "file\n");
    EXPECT_TRUE(openThroughDoor(Purpose::ReadForCaller, "roots/link"));
    for (const char* path : {"roots/link", "members/file"}) {
        EXPECT_FALSE(openThroughDoor(Purpose::Send, path)) << path;
        EXPECT_EQ(errno, ELOOP) << path;
    }
}

TEST(ThroughDoor, IsReadAppendedAndCreated)
{
    putFile("log", "one\n");
    ASSERT_TRUE(appendThroughDoor("log", 0600).file.writeAll(bytesOf("two\n"sv)));
    ASSERT_TRUE(appendThroughDoor("new", 0640).file.writeAll(bytesOf("three\n"sv)));
    EXPECT_EQ(readThroughDoor("log"), "one\ntwo\n");
    EXPECT_EQ(readThroughDoor("new"), "three\n");
    EXPECT_EQ(shell("stat -c %a new"), "640\n");

    // The open waits on no lease, but what it hands back blocks.
    EXPECT_EQ(::fcntl(openThroughDoor(Purpose::ReadForCaller, "log").file.get(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(::fcntl(appendThroughDoor("log", 0600).file.get(), F_GETFL) & (O_NONBLOCK | O_APPEND), O_APPEND);
    EXPECT_FALSE(readThroughDoor("absent"));
    EXPECT_EQ(errno, ENOENT);
}

// Where the kernel leaves hard links unprotected, a member can give any file of the host a second name in a directory
// that the groups may write. Root writes through no such name, and hands none to another host; it still reads one
// that the caller names, as an administrator may hard-link images.
TEST(ThroughDoor, WithASecondNameIsOnlyRead)
{
    shell("mkdir real; echo secret >shadow; ln shadow real/name; ln -s real roots");
    for (const char* path : {"real/name", "roots/name"}) {
        EXPECT_FALSE(appendThroughDoor(path, 0600)) << path;
        EXPECT_EQ(errno, EMLINK) << path;
        for (const Purpose purpose : {Purpose::Send, Purpose::GiveEntries, Purpose::TakeEntries}) {
            EXPECT_FALSE(openThroughDoor(purpose, path)) << path << " " << static_cast<int>(purpose);
            EXPECT_EQ(errno, EMLINK) << path << " " << static_cast<int>(purpose);
        }

        EXPECT_EQ(openThroughDoor(Purpose::ReadForCaller, path).file.readToEnd(), "secret\n") << path;
        EXPECT_EQ(readThroughDoor(path), "secret\n") << path;
    }
    EXPECT_EQ(fileText("shadow"), "secret\n");
}

// Root's link to a name that is missing leads the new file where it points, as the kernel would create it; a member's
// link, wherever it stands, leads it nowhere. Links are root's unless they are a member's.
struct Creation {
    const char* what;
    const char* command;
    const char* made; // where the file comes, or nullptr: refused
    int reason;
};

constexpr Creation kCreations[] = {
    {"no link", "", "top/name", 0},
    {"root's link", "ln -s ../real/new top/name", "real/new", 0},
    {"two of root's links", "ln -s ../real/second top/name; ln -s new real/second", "real/new", 0},
    {"root's link by its absolute path", "ln -s \"$PWD/real/new\" top/name", "real/new", 0},
    {"a member's link", "ln -s ../real/new top/name; chown -h 4001 top/name", nullptr, ELOOP},
    {"root's link to a member's link",
     "ln -s ../real/second top/name; ln -s new real/second; chown -h 4001 real/second", nullptr, ELOOP},
    {"root's link into a missing directory", "ln -s ../real/missing/new top/name", nullptr, ENOENT},
    {"root's link to a missing directory", "ln -s ../real/new/ top/name", nullptr, ENOENT},
};

TEST(ThroughDoor, IsCreatedWhereRootsLinksLead)
{
    for (const Creation& creation : kCreations) {
        shell("rm -rf ./*; mkdir top real; " + std::string{creation.command});
        const std::string links = shell("find . -type l -printf '%p %u %l\\n' | sort");
        Descriptor file = appendThroughDoor("top/name", 0640).file;
        if (creation.made != nullptr) {
            ASSERT_TRUE(file) << creation.what << ": " << std::strerror(errno);
            EXPECT_TRUE(file.writeAll(bytesOf("new"sv))) << creation.what;
            EXPECT_EQ(shell("stat -c '%F %a' "s + creation.made + "; cat " + creation.made), "regular file 640\nnew")
                << creation.what;
        } else {
            EXPECT_FALSE(file) << creation.what;
            EXPECT_EQ(errno, creation.reason) << creation.what << ": " << std::strerror(errno);
            EXPECT_EQ(shell("find . -type f"), "") << creation.what;
        }
        EXPECT_EQ(shell("find . -type l -printf '%p %u %l\\n' | sort"), links) << creation.what;
    }
}

TEST(WriteThroughDoor, PutsAFileWhereALinkWasAndLeavesItsTarget)
{
    putFile("target", "secret");
    shell("ln -s target name");
    ASSERT_TRUE(writeThroughDoor("name", bytesOf("new"sv), 0640));
    EXPECT_EQ(fileText("target"), "secret");
    EXPECT_EQ(shell("stat -c '%F %a' name"), "regular file 640\n");
    EXPECT_EQ(fileText("name"), "new");
}

// What stands at the name when root replaces it in a directory that the groups may write, and the rights of root's
// copy. The road asks for 0640, and a member may have moved any of root's files there.
struct Standing {
    const char* what;
    const char* command; // makes dir/name
    const char* rights;  // of the copy: owner, group and mode
};

constexpr Standing kStanding[] = {
    {"a member's file open to all, with an entry for another member",
     "echo mine >dir/name; chown 4001:4001 dir/name; chmod 666 dir/name; setfacl -m u:4002:rw dir/name", "0:0 640"},
    {"a member's set-user-ID file", "echo mine >dir/name; chown 4001:4001 dir/name; chmod 4755 dir/name", "0:0 640"},
    {"root's set-user-ID program with a second name", "echo program >program; chmod 4755 program; ln program dir/name",
     "0:0 640"},
    {"root's link to root's own file", "echo roots >target; chmod 644 target; ln -s ../target dir/name", "0:0 640"},
    {"nothing, in a directory whose default list names a member", "setfacl -d -m u:4001:rw dir", "0:0 640"},
    {"nothing, in a set-group-ID directory", "chgrp 8 dir; chmod 2777 dir", "0:0 640"},
    {"root's own file open to all, with a group entry",
     "echo roots >dir/name; chown 0:8 dir/name; chmod 666 dir/name; setfacl -m g:9:rw dir/name", "0:0 640"},
    {"root's own set-user-ID and set-group-ID file", "echo roots >dir/name; chown 0:8 dir/name; chmod 6755 dir/name",
     "0:0 640"},
    {"root's own file that only root may read", "echo roots >dir/name; chmod 600 dir/name", "0:0 600"},
    {"root's own file that no one may read", "echo roots >dir/name; chmod 0 dir/name", "0:0 0"},
};

// The copy is never more open than the road's mode: whatever stood there lends it no group and no entry, and only
// root's own regular file with one name may take bits away. So no member reads what root writes.
TEST(WriteThroughDoor, IsNeverMoreOpenThanTheRoadsMode)
{
    for (const Standing& standing : kStanding) {
        shell("rm -rf ./*; mkdir dir; " + std::string{standing.command});

        ASSERT_TRUE(writeThroughDoor("dir/name", bytesOf("root's"sv), 0640)) << standing.what;
        EXPECT_EQ(fileText("dir/name"), "root's") << standing.what;
        EXPECT_EQ(shell("stat -c '%u:%g %a' dir/name"), standing.rights + "\n"s) << standing.what;
        EXPECT_EQ(shell("getfacl --skip-base -cn dir/name"), "") << standing.what;
        EXPECT_EQ(
            shell(
                "setpriv --reuid=4001 --regid=4001 --clear-groups cat dir/name </dev/null 2>/dev/null || echo refused"),
            "refused\n")
            << standing.what;
        if (std::filesystem::exists("program")) {
            EXPECT_EQ(shell("stat -c '%a %h' program; cat program"), "4755 1\nprogram\n") << "its other name";
        }
        if (std::filesystem::exists("target")) {
            EXPECT_EQ(shell("stat -c '%a' target; cat target"), "644\nroots\n") << "the link's target";
        }
    }
}

// A copy of a file read earlier takes bits away only as the file that was read would: not as the file that stands at
// the name by then.
TEST(WriteCopyThroughDoor, IsNoMoreOpenThanTheFileThatWasRead)
{
    shell("mkdir dir; echo read >read; chmod 600 read; echo standing >dir/name; chmod 644 dir/name");
    struct stat read {};
    ASSERT_EQ(::stat("read", &read), 0);
    ASSERT_TRUE(writeCopyThroughDoor("dir/name", bytesOf("new"sv), 0644, read, Mark::WrittenHere));
    EXPECT_EQ(shell("stat -c '%u:%g %a' dir/name; cat dir/name"), "0:0 600\nnew");

    ASSERT_TRUE(writeCopyThroughDoor("dir/name", bytesOf("new"sv), 0644, std::nullopt, Mark::WrittenHere));
    EXPECT_EQ(shell("stat -c '%a' dir/name"), "644\n") << "none was read";

    shell("chmod 4777 read; setfacl -m u:4001:rw read");
    ASSERT_EQ(::stat("read", &read), 0);
    ASSERT_TRUE(writeCopyThroughDoor("dir/name", bytesOf("new"sv), 0640, read, Mark::WrittenHere));
    EXPECT_EQ(shell("stat -c '%u:%g %a' dir/name; getfacl --skip-base -cn dir/name"), "0:0 640\n")
        << "a file that was read adds nothing";
}

// Whether the file carries the mark that only root can set, by the kernel's own reading of it.
bool carriesTheMark(const std::string& path)
{
    char value = 0;
    return ::getxattr(path.c_str(), "trusted.rized.written", &value, sizeof value) == 1 && value == '1';
}

// Every file that the library writes in a folder of the groups carries the mark by which the transfer knows it there,
// whichever helper writes it; another file there carries none, and nor does what it writes anywhere else: in a folder
// of root's alone, or in one that every account may write, as /var/tmp, where a member could give it a second name in
// a folder of the groups'.
TEST(WrittenHere, EveryNewFileInTheGroupsFoldersIsMarked)
{
    struct stat read {};
    ASSERT_EQ(::stat(".", &read), 0);
    const std::pair<const char*, std::function<bool(const std::string&)>> writers[] = {
        {"a new file", [](const std::string& path) { return bool{createThroughDoor(path, 0600)}; }},
        {"a replacement", [](const std::string& path) { return bool{writeThroughDoor(path, bytesOf("new"sv), 0600)}; }},
        {"one of the install directory",
         [](const std::string& path) {
             return bool{writeThroughDoor(path, bytesOf("new"sv), 0600, Mark::WrittenHere, Lend::RootsOwnFile)};
         }},
        {"one made from a file read",
         [&](const std::string& path) {
             return bool{writeCopyThroughDoor(path, bytesOf("new"sv), 0600, read, Mark::WrittenHere)};
         }},
        {"a new log", [](const std::string& path) { return bool{appendThroughDoor(path, 0600)}; }},
        {"a new lock file", [](const std::string& path) { return bool{openThroughDoor(Purpose::Lock, path)}; }},
    };
    shell("mkdir dir roots tmp; chmod 775 dir; chmod 1777 tmp");
    for (const auto& [what, write] : writers) {
        for (const char* folder : {"dir", "roots", "tmp"}) {
            const std::string name = folder + "/name"s;
            shell("rm -f " + name);
            ASSERT_TRUE(write(name)) << what;
            EXPECT_EQ(carriesTheMark(name), folder == "dir"sv) << what << " in " << folder;
        }
    }

    putFile("dir/other", "not the library's");
    EXPECT_FALSE(carriesTheMark("dir/other"));
}

// The umask holds, whatever default access list the directory has; in /etc, root's own file still lends its rights.
TEST(WriteThroughDoor, TakesTheRoadsModeLessTheUmaskOverADefaultList)
{
    shell("mkdir dir; setfacl -d -m u::rwx,g::rwx,o::rwx,u:4001:rwx dir");
    const mode_t previous = ::umask(027);
    const bool replaced{writeThroughDoor("dir/name", bytesOf("new"sv), 0666)};
    const bool replacedInPlace = replaceFile("dir/other", bytesOf("new"sv), 0666);
    ::umask(previous);
    ASSERT_TRUE(replaced);
    ASSERT_TRUE(replacedInPlace);
    for (const char* name : {"dir/name", "dir/other"})
        EXPECT_EQ(shell("stat -c '%u:%g %a' "s + name + "; getfacl -cnp " + name),
                  "0:0 640\nuser::rw-\ngroup::r--\nother::---\n\n")
            << name;
}

// Runs a script of the member's, in a process of theirs, until it ends by itself or finds "stop" here; gives what it
// prints.
std::string asMember(const std::string& script)
{
    putFile("member.py", script);
    return shell(
        formatText("setpriv --reuid=%u --regid=%u --clear-groups python3 member.py </dev/null", kMemberId, kMemberId));
}

// A member who opens a temporary file as it is made could keep the descriptor and read what root writes into it,
// however narrow the final rights. The directory's default list would let the member in, and nothing stands at the
// name to lend its rights.
TEST(WriteThroughDoor, MakesNoTemporaryFileThatAMemberCanOpen)
{
    constexpr int kReplacements = 1500;
    shell("mkdir dir; chmod 777 dir; setfacl -d -m u:4001:rwx dir");
    std::string opened;
    std::thread member{[&] {
        opened = asMember(R"py(
import os
opened = tried = 0
while not os.path.exists("stop"):
    for name in os.listdir("dir"):
        if name.endswith(".tmp"):
            tried += 1
            try:
                os.close(os.open("dir/" + name, os.O_RDONLY | os.O_NONBLOCK))
                opened += 1
            except OSError:
                pass
print(opened, tried)
)py");
    }};
    int replaced = 0;
    for (int round = 0; round < kReplacements; ++round) {
        replaced += writeThroughDoor("dir/name", bytesOf("root's"sv), 0640) ? 1 : 0;
        ::unlink("dir/name");
    }
    putFile("stop", "");
    member.join();
    EXPECT_EQ(replaced, kReplacements);
    const std::vector<std::string_view> counts = splitWords(opened);
    ASSERT_EQ(counts.size(), 2U) << opened;
    EXPECT_EQ(counts[0], "0") << "of " << counts[1] << " temporary files that the member tried";
}

// The names of temporary files cannot be guessed, so those that a member made beforehand, in the form that they once
// had and in today's (twelve letters), neither hold the replacement up nor take what root writes. Today's include
// every name of one letter twelve times and names of letters drawn at random.
TEST(WriteThroughDoor, IsNotHeldUpByNamesThatAMemberMadeBeforehand)
{
    constexpr int kNames = 3000;
    constexpr int kOneLetterNames = 62;
    shell("mkdir dir; chmod 777 dir; echo secret >secret; chmod 600 secret");
    asMember(formatText(R"py(
import os, random, string
for n in range(%d):
    os.symlink("../secret", "dir/name.%d.%%d.tmp" %% n)
    os.mkfifo("dir/name.%d.%%d.part.tmp" %% n)
letters = string.ascii_letters + string.digits
for letter in letters:
    os.symlink("../secret", "dir/name.%%s.tmp" %% (letter * 12))
drawn = set()
while len(drawn) < %d:
    drawn.add("".join(random.choice(letters) for _ in range(12)))
for name in drawn:
    os.mkfifo("dir/name.%%s.tmp" %% name)
)py",
                        kNames, ::getpid(), ::getpid(), kNames - kOneLetterNames));

    EXPECT_TRUE(promptly([] { return writeThroughDoor("dir/name", bytesOf("root's"sv), 0600) ? 1U : 0U; }));
    EXPECT_EQ(shell("stat -c '%u %a' dir/name; cat dir/name"), "0 600\nroot's");
    EXPECT_EQ(shell("find dir -user 4001 -type l | wc -l; find dir -user 4001 -type p | wc -l; ls dir | wc -l"),
              formatText("%d\n%d\n%d\n", kNames + kOneLetterNames, 2 * kNames - kOneLetterNames, 3 * kNames + 1));
    EXPECT_EQ(shell("stat -c '%a' secret; cat secret"), "600\nsecret\n");
}

// The umask as the kernel tells it to the calling thread, and where it tells none, or one that cannot be read, the
// strictest, so that the copy is never more open than the umask would have left it.
TEST(WriteThroughDoor, TakesTheUmaskThatTheKernelTellsOrElseTheStrictest)
{
    const struct {
        const char* status; // of the thread
        const char* rights; // of the copy, of mode 0666
    } kTold[] = {
        {"Name:\tx\nUmask:\t0027", "640"},
        {"Name:\tx\nState:\tR (running)", "600"},
        {"Umask:\t", "600"},
        {"Umask:\t0o22", "600"},
    };
    shell("mkdir dir");
    for (const auto& told : kTold) {
        const KernelSetting status{"/proc/thread-self/status", told.status};
        ASSERT_TRUE(writeThroughDoor("dir/name", bytesOf("new"sv), 0666)) << told.status;
        EXPECT_EQ(shell("stat -c %a dir/name"), told.rights + "\n"s) << told.status;
    }
}

// The exit status of a child process that runs `call`, if it ends within half a minute; it is killed otherwise.
std::optional<int> exitOfChild(const std::function<int()>& call)
{
    constexpr int kPatience = 30'000; // ms
    std::array<int, 2> ends{};
    if (::pipe(ends.data()) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        ::_exit(call());
    }
    ::close(ends[1]);
    // The child's end closes when it exits.
    pollfd ended{.fd = ends[0], .events = POLLIN, .revents = 0};
    const bool inTime = ::poll(&ended, 1, kPatience) == 1;
    ::close(ends[0]);
    if (!inTime)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return inTime && WIFEXITED(status) ? std::optional{WEXITSTATUS(status)} : std::nullopt;
}

// The architecture whose system call numbers the filter below is written with; where no number is known here, the
// filter matches nothing, and its trial shows that.
#if defined(__x86_64__)
constexpr uint32_t kFilteredArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kFilteredArchitecture = AUDIT_ARCH_AARCH64;
#elif defined(__s390x__)
constexpr uint32_t kFilteredArchitecture = AUDIT_ARCH_S390X;
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr uint32_t kFilteredArchitecture = AUDIT_ARCH_PPC64;
#else
constexpr uint32_t kFilteredArchitecture = 0;
#endif

// Makes every exclusive creation of this process fail as though the name were taken. Whether it is in force, as an
// emulator may not pass a filter on, is tried on a name that is free.
bool takeEveryName()
{
    // The flags' low word, which a 32-bit load reaches at the higher address on a big-endian host.
    constexpr uint32_t kFlagsWord =
        offsetof(seccomp_data, args[2]) + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? sizeof(uint32_t) : 0);
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kFilteredArchitecture, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFlagsWord),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_EXCL, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EEXIST),
    };
    const sock_fprog program{.len = std::size(rules), .filter = rules};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return false;
    const Descriptor trial{::open("free", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    return !trial && errno == EEXIST;
}

// Should every name that is tried be taken, the replacement fails after its tries, rather than try without end. A
// filter stands for the member here: no member can take enough of the names.
TEST(WriteThroughDoor, FailsAfterItsTriesWhereEveryTemporaryNameIsTaken)
{
    constexpr int kNoFilter = 3;
    putFile("dir/name", "old");
    const std::optional<int> outcome = exitOfChild([] {
        if (!takeEveryName())
            return kNoFilter;
        errno = 0;
        return writeThroughDoor("dir/name", bytesOf("new"sv), 0600) ? 1 : errno == EEXIST ? 0 : 2;
    });
    if (outcome == kNoFilter)
        GTEST_SKIP() << "no system call filter takes effect here";
    EXPECT_EQ(outcome, 0) << "1: replaced, 2: another failure, none: still trying";
    EXPECT_EQ(shell("ls dir; cat dir/name"), "name\nold");
}

// Makes this process's changes of a file's owner, and its removals of names, fail, so that a replacement stops right
// after it has made and written its temporary file and leaves that file as it was created. Whether it is in force is
// tried on a name that stands.
bool keepTemporaryFilesAsCreated()
{
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kFilteredArchitecture, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchown, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchownat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_unlinkat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
    };
    const sock_fprog program{.len = std::size(rules), .filter = rules};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return false;
    return ::unlinkat(AT_FDCWD, "standing", 0) != 0 && errno == EPERM;
}

// The temporary file is created for root alone, whatever the road's mode and the directory's default list, and named
// with twelve letters beside the name.
TEST(WriteThroughDoor, CreatesItsTemporaryFileForRootAlone)
{
    constexpr int kNoFilter = 3;
    shell("mkdir dir; setfacl -d -m u:4001:rwx,g::rwx,o::rwx dir; touch standing");
    const std::optional<int> outcome = exitOfChild([] {
        if (!keepTemporaryFilesAsCreated())
            return kNoFilter;
        return writeThroughDoor("dir/name", bytesOf("root's"sv), 0666) ? 1 : 0;
    });
    if (outcome == kNoFilter)
        GTEST_SKIP() << "no system call filter takes effect here";
    ASSERT_EQ(outcome, 0);
    const std::optional<std::vector<std::string>> names = listDirectory("dir");
    ASSERT_TRUE(names && names->size() == 1U);
    EXPECT_THAT(names->front(), testing::MatchesRegex("name\\.[A-Za-z0-9]{12}\\.tmp"));
    EXPECT_EQ(shell("cd dir; stat -c '%u %a' *; cat *"), "0 600\nroot's");
}

// The temporary name leaves room for its letters, whatever the length of the name.
TEST(WriteThroughDoor, TakesTheLongestName)
{
    const std::string name = "dir/" + std::string(NAME_MAX, 'n');
    shell("mkdir dir");
    ASSERT_TRUE(writeThroughDoor(name, bytesOf("new"sv), 0600)) << std::strerror(errno);
    EXPECT_EQ(fileText(name), "new");
    EXPECT_EQ(listDirectory("dir")->size(), 1U);
}

// A log or a lock file that is missing is created exclusively, so a member who makes the name between the walk and the
// creation, as a link or a FIFO, makes it fail, never leads it through the link or holds it on the FIFO.
TEST(ThroughDoor, IsCreatedOnlyAsANewFileOfRootsWhileAMemberMakesTheName)
{
    constexpr int kRounds = 2000;
    shell("mkdir dir; chmod 777 dir; echo secret >secret; chmod 600 secret");
    std::thread member{[] {
        asMember(R"py(
import os
while not os.path.exists("stop"):
    for make in (lambda: os.symlink("../secret", "dir/name"), lambda: os.mkfifo("dir/name")):
        try:
            make()
            os.unlink("dir/name")
        except OSError:
            pass
)py");
    }};
    const std::pair<const char*, std::function<Descriptor()>> kOpens[] = {
        {"a log", [] { return appendThroughDoor("dir/name", 0600).file; }},
        {"a lock file", [] { return openThroughDoor(Purpose::Lock, "dir/name").file; }}};
    std::map<std::string, int> outcomes;
    promptly([&] {
        for (int round = 0; round < kRounds; ++round) {
            for (const auto& [what, open] : kOpens) {
                const Descriptor file = open();
                struct stat facts {};
                if (!file) {
                    ++outcomes[std::strerror(errno)];
                } else if (::fstat(file.get(), &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_uid == kRootId &&
                           facts.st_size == 0) {
                    ++outcomes["root's new file"];
                    ::unlink("dir/name");
                } else {
                    ADD_FAILURE() << what << " opened something else";
                }
            }
        }
        return 0U;
    });
    putFile("stop", "");
    member.join();
    for (const auto& [outcome, count] : outcomes) {
        EXPECT_THAT(outcome, testing::AnyOf("root's new file", std::strerror(ELOOP), std::strerror(EINVAL),
                                            std::strerror(EEXIST), std::strerror(ENOENT)))
            << count << " times";
    }
    EXPECT_EQ(shell("stat -c '%a' secret; cat secret"), "600\nsecret\n");
}

// A member swaps, over and over, a file of theirs and a second name, while root opens the first name. The second is a
// link of the member's to a file that only root may read, or for a replacement also a file of root's own. Whatever the
// moment of a swap, root never reaches the root-only file, nor mixes the rights of two files: the file that is checked
// is the file that is opened. Nothing here depends on when the swaps come, only on what each open reached.
class SwappedName : public testing::Test {
protected:
    static constexpr const char* kName = "race/a";
    static constexpr int kOpenRounds = 2000; // of each helper
    static constexpr int kReplacements = 1000;

    enum class Other { MembersLink, RootsFile };

    void SetUp() override
    {
        putFile("secret", "secret\n");
        shell("chmod 400 secret; mkdir race; touch entries; setfacl -m u:4002:rw entries");
        ASSERT_EQ(::stat("secret", &secret_), 0);
        memberEntries_.resize(XATTR_SIZE_MAX);
        const ssize_t size = ::getxattr("entries", kAccessList, memberEntries_.data(), memberEntries_.size());
        ASSERT_GT(size, 0) << std::strerror(errno);
        memberEntries_.resize(static_cast<size_t>(size));
        plant(Other::MembersLink);
        // Once by hand, so that the swaps are known to work on this file system.
        ASSERT_EQ(swap(), 0) << std::strerror(errno);
        swapper_ = std::jthread{[](const std::stop_token& stop) {
            while (!stop.stop_requested())
                swap();
        }};
    }

    void TearDown() override
    {
        swapper_ = {};
        EXPECT_EQ(shell("stat -c '%u:%g %a %h' secret; cat secret"), "0:0 400 1\nsecret\n");
    }

    static int swap() { return ::renameat2(AT_FDCWD, "race/a", AT_FDCWD, "race/b", RENAME_EXCHANGE); }

    // The member's file, open to all and with an entry for another member, and the other name, put back under the two
    // names whatever a swap or a replacement left there.
    void plant(Other other)
    {
        const Descriptor file{::open("race/file.new", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
        ASSERT_TRUE(file.writeAll(bytesOf("member's\n"sv)));
        ASSERT_EQ(::fchown(file.get(), kMemberId, kMemberId), 0);
        ASSERT_EQ(::fsetxattr(file.get(), kAccessList, memberEntries_.data(), memberEntries_.size(), 0), 0);
        ASSERT_EQ(::fstat(file.get(), &members_), 0);
        if (other == Other::MembersLink) {
            ASSERT_EQ(::symlink("../secret", "race/other.new"), 0);
            ASSERT_EQ(::lchown("race/other.new", kMemberId, kMemberId), 0);
        } else {
            const Descriptor roots{::open("race/other.new", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
            ASSERT_TRUE(roots.writeAll(bytesOf("root's own\n"sv)));
        }
        ASSERT_EQ(::rename("race/file.new", "race/a"), 0);
        ASSERT_EQ(::rename("race/other.new", "race/b"), 0);
    }

    // Whatever the moment of a swap, the name is the member's file or the member's link, so each open either reaches
    // that file or is refused as a link. Anything else is a fault, whether or not it is the secret.
    enum Reached { kMembersFile, kRefused, kSecret, kOther, kOutcomes };

    Reached reachedBy(const Descriptor& file) const
    {
        if (!file)
            return errno == ELOOP ? kRefused : kOther;
        struct stat facts {};
        if (::fstat(file.get(), &facts) != 0)
            return kOther;
        if (facts.st_dev == secret_.st_dev && facts.st_ino == secret_.st_ino)
            return kSecret;
        return facts.st_dev == members_.st_dev && facts.st_ino == members_.st_ino ? kMembersFile : kOther;
    }

    static Reached reachedBy(const std::optional<std::string>& content)
    {
        if (!content)
            return errno == ELOOP ? kRefused : kOther;
        if (*content == "secret\n")
            return kSecret;
        return *content == "member's\n" ? kMembersFile : kOther;
    }

    static constexpr const char* kAccessList = "system.posix_acl_access";
    struct stat secret_ {};
    struct stat members_ {};
    Bytes memberEntries_;
    std::jthread swapper_;
};

TEST_F(SwappedName, NoOpenReachesTheFileBehindTheMembersLink)
{
    struct Open {
        const char* helper;
        std::function<Reached()> reach;
        std::array<int, kOutcomes> outcomes{};
    };
    Open opens[] = {
        {"read for a caller", [&] { return reachedBy(openThroughDoor(Purpose::ReadForCaller, kName).file); }},
        {"read whole for a caller", [] { return reachedBy(readThroughDoor(kName)); }},
        {"send", [&] { return reachedBy(openThroughDoor(Purpose::Send, kName).file); }},
        {"copy in", [&] { return reachedBy(openThroughDoor(Purpose::CopyIn, kName).file); }},
        {"give entries", [&] { return reachedBy(openThroughDoor(Purpose::GiveEntries, kName).file); }},
        {"append", [&] { return reachedBy(appendThroughDoor(kName, 0600).file); }},
    };
    // The helpers take turns, so that each meets the swaps at every pace that the machine gives them.
    for (int round = 0; round < kOpenRounds; ++round) {
        for (Open& open : opens)
            ++open.outcomes.at(open.reach());
    }
    for (const Open& open : opens) {
        EXPECT_EQ(open.outcomes[kSecret], 0) << open.helper << ", of " << kOpenRounds << " opens";
        EXPECT_EQ(open.outcomes[kOther], 0) << open.helper << ", of " << kOpenRounds << " opens";
    }
}

// A copy that is lent nothing is the road's 0600, root's, in root's group and without entries. So is one lent the
// rights of root's own file here; any other rights came from the member's file or from the root-only file.
TEST_F(SwappedName, NoReplacementTakesTheRightsOfAnotherFile)
{
    int mixed = 0;
    int replaced = 0;
    for (int round = 0; round < kReplacements; ++round) {
        if (writeThroughDoor(kName, bytesOf("root's\n"sv), 0600)) {
            ++replaced;
            for (const char* name : {"race/a", "race/b"}) {
                const Descriptor file{::open(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
                struct stat facts {};
                if (!file || ::fstat(file.get(), &facts) != 0 || file.readToEnd() != "root's\n")
                    continue;
                const bool hasEntries = ::fgetxattr(file.get(), kAccessList, nullptr, 0) >= 0;
                mixed += facts.st_uid != kRootId || facts.st_gid != 0 || (facts.st_mode & 07777) != 0600 || hasEntries;
            }
        }
        plant(round % 2 == 0 ? Other::RootsFile : Other::MembersLink);
    }
    // A swap never takes the directory that the copy is renamed into, so every replacement is made.
    EXPECT_EQ(replaced, kReplacements);
    EXPECT_EQ(mixed, 0) << "of " << replaced << " replacements";
}

TEST(StreamOver, WritesTheFileAndClosesItsDescriptor)
{
    Descriptor file = createThroughDoor("new", 0600).file;
    const int number = file.get();
    Stream stream = streamOver(std::move(file), "w");
    ASSERT_TRUE(stream);
    EXPECT_GE(std::fputs("written", stream.get()), 0);
    EXPECT_TRUE(closeStream(std::move(stream)));
    EXPECT_EQ(fileText("new"), "written");
    EXPECT_EQ(::fcntl(number, F_GETFD), -1) << "still open";

    // A mode that the descriptor cannot serve gives no stream, and the descriptor is not left open.
    Descriptor readOnly = openThroughDoor(Purpose::ReadForCaller, "new").file;
    const int other = readOnly.get();
    EXPECT_FALSE(streamOver(std::move(readOnly), "w"));
    EXPECT_EQ(::fcntl(other, F_GETFD), -1) << "still open";
    EXPECT_FALSE(streamOver(Descriptor{}, "r"));
}

} // namespace
} // namespace rized::test
