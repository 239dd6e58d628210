// The flash file system: a document with the size of each object, and a blob with its content.
#include "model/object_store.h"

#include "core/encoding.h"

#include <map>

namespace sim {
namespace {

std::string catalogue(uint32_t board)
{
    return "objects/" + std::to_string(board);
}

// Hashed, because a path may be too long for the name of a blob.
std::string contentBlob(uint32_t board, const std::string& name)
{
    return format("object/%u/%zx", board, std::hash<std::string>{}(name));
}

} // namespace

std::optional<size_t> objectSize(uint32_t board, const std::string& name)
{
    const StateLock lock;
    const Json& sizes = document(catalogue(board));
    return sizes.contains(name) ? std::optional{sizes.at(name).get<size_t>()} : std::nullopt;
}

std::optional<Bytes> object(uint32_t board, const std::string& name)
{
    const StateLock lock;
    const auto size = objectSize(board, name);
    return size ? std::optional{readObject(board, name, 0, *size)} : std::nullopt;
}

Bytes readObject(uint32_t board, const std::string& name, size_t offset, size_t size)
{
    const StateLock lock;
    const size_t whole = objectSize(board, name).value();
    return readBlob(contentBlob(board, name), offset, std::min(size, whole - std::min(offset, whole)));
}

void setObject(uint32_t board, const std::string& name, std::span<const uint8_t> content)
{
    const StateLock lock;
    setBlob(contentBlob(board, name), content);
    editDocument(catalogue(board))[name] = content.size();
}

void appendToObject(uint32_t board, const std::string& name, std::span<const uint8_t> data)
{
    const StateLock lock;
    const size_t end = objectSize(board, name).value_or(0);
    writeBlob(contentBlob(board, name), end, data);
    editDocument(catalogue(board))[name] = end + data.size();
}

bool removeObject(uint32_t board, const std::string& name)
{
    const StateLock lock;
    removeBlob(contentBlob(board, name));
    return editDocument(catalogue(board)).erase(name) != 0;
}

std::optional<std::vector<DirectoryEntry>> listDirectory(uint32_t board, std::string directory)
{
    if (!directory.ends_with('/'))
        directory += '/';

    const StateLock lock;
    std::map<std::string, DirectoryEntry> found;
    for (const auto& item : document(catalogue(board)).items()) {
        if (!item.key().starts_with(directory))
            continue;
        const std::string rest = item.key().substr(directory.size());
        const std::string name = rest.substr(0, rest.find('/'));
        if (name == rest)
            found.insert({name, {name, false, item.value()}});
        else
            found[name] = {name, true, listDirectory(board, directory + name)->size()};
    }
    if (found.empty() && directory != "/")
        return std::nullopt;

    std::vector<DirectoryEntry> entries;
    for (const auto& [name, entry] : found)
        entries.push_back(entry);
    return entries;
}

void installObjects(uint32_t board)
{
    setObject(board, "/prg/sp_boot.prg", Bytes(256, 0xB0));
    setObject(board, "/prg/sp_common.prg", Bytes(2048, 0xC0));
    setObject(board, "/xrom/fc.xrom", Bytes(512, 0x55));
    setObject(board, kFirmwareDumpObject, {}); // empty until the firmware dumps
}

} // namespace sim
