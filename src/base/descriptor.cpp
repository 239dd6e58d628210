// Owners of file descriptors and C streams.
#include "base/descriptor.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace rized {
namespace {

// Repeats `transfer(done)` until `size` bytes have moved or it moves none.
template <typename Transfer>
std::optional<size_t> transferAll(size_t size, Transfer transfer)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t count = transfer(done);
        if (count == 0)
            break;
        if (count > 0)
            done += static_cast<size_t>(count);
        else if (errno != EINTR)
            return std::nullopt;
    }
    return done;
}

} // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    const Descriptor previous{std::exchange(number_, other.release())};
    return *this;
}

Descriptor::~Descriptor()
{
    // A caller that gives up on a descriptor still wants to know why.
    const int reason = errno;
    close();
    errno = reason;
}

Descriptor Descriptor::open(const std::string& path, int flags, mode_t mode)
{
    return Descriptor{::open(path.c_str(), flags | O_CLOEXEC, mode)};
}

bool Descriptor::close()
{
    return !*this || ::close(release()) == 0;
}

std::optional<size_t> Descriptor::read(ByteSpan room) const
{
    return transferAll(room.size(), [&](size_t done) { return ::read(number_, &room[done], room.size() - done); });
}

std::optional<size_t> Descriptor::readAt(uint64_t offset, ByteSpan room) const
{
    return transferAll(room.size(), [&](size_t done) {
        return ::pread(number_, &room[done], room.size() - done, static_cast<off_t>(offset + done));
    });
}

std::optional<std::string> Descriptor::readToEnd() const
{
    // Files under /proc and /sys, and pipes, do not know their size.
    std::string content;
    std::array<uint8_t, 16384> block;
    while (const auto count = read(block)) {
        content += charsOf(std::span{block}.first(*count));
        if (*count < block.size())
            return content;
    }
    return std::nullopt;
}

bool Descriptor::writeAll(ByteView data) const
{
    const auto write = [&](size_t done) { return ::write(number_, &data[done], data.size() - done); };
    return transferAll(data.size(), write) == data.size();
}

Stream openStream(const std::string& path, std::string_view mode)
{
    return Stream{std::fopen(path.c_str(), (std::string{mode} + 'e').c_str())};
}

bool closeStream(Stream stream)
{
    if (!stream)
        return true;
    const bool intact = std::ferror(stream.get()) == 0;
    return std::fclose(stream.release()) == 0 && intact;
}

} // namespace rized
