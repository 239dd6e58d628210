// The console for the flash objects of Brisko adapters.
#include "dump_files.h"
#include "support/at_once.h"

#include <rized/rized.h>

#include <filesystem>

namespace rized::test {
namespace {

using namespace testing;

// What the command prints after the board's line, and then its status.
std::string run(uint32_t command, const char* object = nullptr, const char* file = nullptr, uint32_t board = 0)
{
    RM_STATUS status = 0;
    const std::string output = outputOf(
        [&] { status = LRM_BriskoTest(portName(board), command, object, file, nullptr, nullptr, nullptr, nullptr); });
    const std::string head = "NQD Board Number = " + std::to_string(board) + "\n\n";
    EXPECT_THAT(output, StartsWith(head));
    return output.substr(head.size()) + std::to_string(status);
}

TEST(ObjectConsole, WritesListsReadsAndDeletes)
{
    startOn(adapters({"brisko"}));
    putFile("in", "12345678");
    EXPECT_EQ(run(6, "/own/note", "in"), "Input FileName: in\nObjectName: /own/note\n0");
    EXPECT_EQ(run(1, "/own"), "ObjectCount for /own is 1\n0");
    EXPECT_EQ(run(2, "/own/note"), "ObjectSize for /own/note is 8\n0");
    EXPECT_THAT(run(4, "/own"), StartsWith("/own directory object count: 1\n\n"
                                           "\t/own/note:\tType: 0x0 (Normal)    bytes: 8    \tRevName: "));
    EXPECT_THAT(run(4, "/"), HasSubstr("\n\t/own:\tType: 0x1 (Directory) elements: 1 \tRevName: "));
    EXPECT_EQ(run(5, "/own/note", "out"),
              "Output FileName: out\nObjectName: /own/note\nObjectSize: 8 bytes\n8 bytes read\n8 bytes written\n0");
    EXPECT_EQ(fileText("out"), "12345678");
    EXPECT_THAT(run(5, "/own/note", "no/out"), EndsWith("ObjectSize: 8 bytes\nError opening file no/out:\n1"));
    // The output may lie in a directory that a management group may write, such as the dump directory, where a member
    // could also give a file a second name if the kernel leaves hard links unprotected.
    putFile("target", "secret");
    putLink("target", "link", kMemberId);
    shell("mkfifo fifo; ln target second");
    for (const std::string planted : {"link", "fifo", "second"}) {
        std::string output;
        promptly([&] {
            output = run(5, "/own/note", planted.c_str());
            return RM_STATUS_OK;
        });
        EXPECT_THAT(output, EndsWith("Error opening file " + planted + ":\n1"));
    }
    EXPECT_EQ(fileText("target"), "secret");
    putFile("mine", "earlier content");
    putLink("mine", "own", kRootId);
    EXPECT_THAT(run(5, "/own/note", "own"), EndsWith("8 bytes written\n0"));
    EXPECT_EQ(fileText("mine"), "12345678") << "through root's own link";
    // Root's link to a missing file leads the new file where it points, and a member's leads it nowhere.
    std::filesystem::create_directory("made");
    putLink("made/fresh", "fresh", kRootId);
    putLink("made/planted", "planted", kMemberId);
    EXPECT_THAT(run(5, "/own/note", "fresh"), EndsWith("8 bytes written\n0"));
    EXPECT_EQ(fileText("made/fresh"), "12345678");
    EXPECT_TRUE(std::filesystem::is_symlink("fresh"));
    EXPECT_THAT(run(5, "/own/note", "planted"), EndsWith("Error opening file planted:\n1"));
    EXPECT_FALSE(std::filesystem::exists("made/planted"));
    EXPECT_EQ(run(7, "/own/note"), "Deleting ObjectName: /own/note\n0");
    EXPECT_EQ(run(2, "/own/note"), "Error: Cannot find object: /own/note\n3");

    EXPECT_EQ(run(8), "0");
    EXPECT_THAT(run(3), AllOf(StartsWith("Size\t\tName\n256      \t/prg/sp_boot.prg\n"),
                              EndsWith("\n4096     \t/dbg/dump.bin\n\n0")));
}

TEST(ObjectConsole, ExplainsBadArguments)
{
    startOn(adapters({"brisko", "orvela"}));
    const std::string syntax = "\nSyntax: AdpCli BriskoTest <wwpn> ";
    const std::string longest(103, 'n');
    EXPECT_EQ(run(1), "Error:  Invalid ObjectName" + syntax + "1 <ObjectName>\n4");
    EXPECT_EQ(run(7, ""), "Error:  ObjectName not specified" + syntax + "7 <ObjectName>\n4");
    EXPECT_EQ(run(5, "/a"), "Error:  Output FileName not specified" + syntax + "5 <ObjectName> <Output FileName>\n4");
    EXPECT_EQ(run(4, longest.c_str()), "Error: ObjectName too big, limit 103\n4");
    EXPECT_EQ(run(2, longest.c_str()), "Error: Cannot find object: " + longest + "\n3");
    EXPECT_THAT(run(6, "/a", "missing"), EndsWith("Error writing /a: status 1\n1"));
    EXPECT_EQ(run(9), "4");
    EXPECT_EQ(run(3, nullptr, nullptr, 2), "2");
    EXPECT_EQ(LRM_BriskoTest(kUnknownPort, 3, "", "", "", "", "", ""), 5U);
}

} // namespace
} // namespace rized::test
