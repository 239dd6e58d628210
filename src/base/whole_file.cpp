// Reading into memory, whole, a file that a caller named.
#include "base/whole_file.h"

#include <array>
#include <cerrno>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace rized {
namespace {

std::optional<FileContent> fail(int reason)
{
    errno = reason;
    return std::nullopt;
}

} // namespace

std::optional<FileContent> readWholeFile(const Descriptor& file)
{
    struct stat facts {};
    if (!file || ::fstat(file.get(), &facts) != 0)
        return std::nullopt;
    if (!S_ISREG(facts.st_mode))
        return fail(EINVAL);
    if (facts.st_size < 0 || static_cast<uint64_t>(facts.st_size) > kMostReadWhole)
        return fail(EFBIG);

    const auto size = static_cast<size_t>(facts.st_size);
    std::unique_ptr<uint8_t[]> content;
    try {
        content = std::make_unique_for_overwrite<uint8_t[]>(size);
    } catch (const std::bad_alloc&) {
        return fail(ENOMEM);
    }
    const std::optional<size_t> count = file.readAt(0, {content.get(), size});
    if (!count)
        return std::nullopt;
    // One byte more shows a file that grew while it was read.
    std::array<uint8_t, 1> beyond{};
    const std::optional<size_t> more = file.readAt(size, beyond);
    if (!more)
        return std::nullopt;
    if (*count != size || *more != 0)
        return fail(EIO);
    return FileContent{std::move(content), size};
}

} // namespace rized
