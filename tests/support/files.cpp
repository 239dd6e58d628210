// Files and output in a test's sandbox.
#include "support/files.h"

#include "base/process.h"
#include "base/text.h"
#include "core/encoding.h"
#include "core/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace rized::test {

void putFile(const std::string& path, std::string_view content)
{
    sim::writeFile(path, content);
}

void putFile(const std::string& path, ByteView content)
{
    sim::writeFile(path, charsOf(content));
}

void putLink(const std::string& target, const std::string& path, uid_t owner)
{
    const std::filesystem::path link{path};
    if (link.has_parent_path())
        std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(target, link);
    // lchown() changes the link itself and not its target, and the group -1 leaves the group as it
    // is. A failure ends only this function; the calling test goes on.
    ASSERT_EQ(::lchown(path.c_str(), owner, static_cast<gid_t>(-1)), 0) << path;
}

std::string fileText(const std::string& path)
{
    return sim::readFile(path).value_or("");
}

Bytes fileBytes(const std::string& path)
{
    const std::string text = fileText(path);
    return {text.begin(), text.end()};
}

Bytes hex(std::string_view digits)
{
    return sim::fromHex(digits);
}

std::string outputOf(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

std::string shell(const std::string& command)
{
    const auto result = runProgram({"/bin/sh", "-c", command}, Output::Capture);
    EXPECT_TRUE(result && result->exitStatus == 0) << command;
    // A command that fails still gives its output: the failure is recorded and the test goes on.
    return result ? result->output : "";
}

size_t peakMemory()
{
    const std::string status = fileText("/proc/self/status");
    const size_t field = status.find("VmHWM:");
    // The number follows a field name of 6 characters: stoul() skips the blanks and stops before
    // the unit, and 2048 kB becomes 2097152 bytes.
    return field == std::string::npos ? 0 : std::stoul(status.substr(field + 6)) * 1024;
}

size_t peakMemoryGrowthSince(size_t before)
{
    const size_t now = peakMemory();
    return now > before ? now - before : 0;
}

// The files are copied before the limit is set, as it is what the copy uses plus `room`: 8192
// bytes used and 4096 of room give 12288. The bind mount then hides the old directory, whose files
// remain beneath it. The path must hold no single quote, which would end the shell's quoting.
void limitDisk(const std::string& directory, size_t room)
{
    // A tmpfs cannot have the size 0, so it always holds one page of ballast.
    shell(formatText(R"sh(set -e; directory='%s'; disk=$(mktemp -d); mkdir -p "$directory"
        mount -t tmpfs disk $disk; cp -a "$directory/." $disk; echo > $disk/.ballast
        mount -o remount,size=$(($(df -B1 --output=used $disk | tail -n 1) + %zu)) $disk
        mount --bind $disk "$directory")sh",
                     directory.c_str(), room));
}

} // namespace rized::test
