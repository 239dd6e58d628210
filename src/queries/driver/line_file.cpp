// Reading, matching and replacing the driver's configuration files.
#include "queries/driver/line_file.h"

#include "base/descriptor.h"
#include "base/file.h"
#include "base/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rized {
namespace {

constexpr mode_t kNewFileMode = 0644;

std::mutex gDriverFiles;

bool copyOwnerAndMode(const std::string& from, const Descriptor& to)
{
    struct stat rights {};
    if (::stat(from.c_str(), &rights) != 0)
        return true;
    return ::fchown(to.get(), rights.st_uid, rights.st_gid) == 0 && ::fchmod(to.get(), rights.st_mode & ALLPERMS) == 0;
}

} // namespace

std::optional<Lines> readLines(const std::string& path)
{
    const auto content = readTextFile(path);
    if (!content)
        return std::nullopt;
    const auto lines = splitLines(*content);
    return Lines(lines.begin(), lines.end());
}

std::string joinLines(const Lines& lines)
{
    std::string content;
    for (const std::string& line : lines) {
        if (!content.empty() && content.back() != '\n')
            content += '\n';
        content += line;
    }
    return content;
}

bool IsCommentLine(std::string_view line)
{
    return trimLeft(line, kBlanks).starts_with('#');
}

std::string_view keyOf(std::string_view line)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || IsCommentLine(line))
        return {};
    const auto words = splitWords(line.substr(0, equals), kBlanks);
    return words.empty() ? std::string_view{} : words.back();
}

bool isPerAdapterKey(std::string_view key, std::string_view prefix, std::string_view suffix)
{
    return key.size() > prefix.size() + suffix.size() && key.starts_with(prefix) && key.ends_with(suffix) &&
           parseUnsigned(key.substr(prefix.size(), key.size() - prefix.size() - suffix.size()));
}

std::string withValue(std::string_view line, std::string_view value)
{
    return std::string{line.substr(0, line.find('=') + 1)}.append(value).append(";\n");
}

bool writeWorkFile(const std::string& path, std::string_view content, const std::string& original)
{
    Descriptor file = Descriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC, kNewFileMode);
    return file && copyOwnerAndMode(original, file) && file.writeAll(bytesOf(content)) && ::fsync(file.get()) == 0 &&
           file.close();
}

bool swapInWorkFile(const std::string& path, const std::string& work, const std::string& backup)
{
    if (::rename(path.c_str(), backup.c_str()) != 0)
        return false;
    if (::rename(work.c_str(), path.c_str()) == 0)
        return true;
    ::rename(backup.c_str(), path.c_str());
    return false;
}

DriverFilesLock::DriverFilesLock() : threads_{gDriverFiles}, processes_{"driverFiles"} {}

} // namespace rized
