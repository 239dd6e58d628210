// Documents and blobs in files, with a cache that lasts until another process stores something.
#include "core/state.h"

#include "core/files.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace sim {
namespace {

// Holds this process's view of the shared state: the parsed documents, the names edited under the
// current lock and the generation they belong to. The outermost StateLock opens and locks the lock
// file and drops the documents if the generation there differs. load() then fills the cache on
// demand, and the last unlock writes the edited documents and raises the generation. Blobs bypass
// the cache and go straight to their files, under the same lock.
struct Cache {
    std::recursive_mutex mutex;
    // How many StateLocks are alive in the thread that holds the mutex; only the step from 0 to 1
    // and back touches the lock file.
    int depth = 0;
    int lockFile = -1;       // holds the generation
    uint64_t generation = 0; // rises with every store, by any process
    std::map<std::string, Json> documents;
    std::set<std::string> edited;
};

// Never destroyed: the library still calls the stand-ins while the process ends.
Cache& cache()
{
    static Cache& instance = *new Cache;
    return instance;
}

std::string dataDirectory()
{
    return std::string{kStateDirectory} + "/data/";
}

std::string pathOf(const char* kind, std::string_view name)
{
    std::string path = dataDirectory() + kind;
    // A '/' would start a directory. '%' is escaped too, so that different names get different
    // files: "board/0" becomes "board%2F0", and "board%2F0" becomes "board%252F0".
    for (const char character : name)
        path += character == '/' ? std::string{"%2F"} : character == '%' ? std::string{"%25"} : std::string{character};
    return path;
}

Json& load(const std::string& name)
{
    if (cache().depth == 0)
        throw std::logic_error{"the document " + name + " is used without a StateLock"};

    // A missing document is cached as an empty object as well. Loading another one does not move
    // the entries of a std::map, so references handed out earlier stay valid.
    const auto [entry, isNew] = cache().documents.try_emplace(name, Json::value_t::object);
    if (isNew) {
        if (const auto stored = readFile(pathOf("document-", name)))
            entry->second = Json::from_cbor(*stored);
    }
    return entry->second;
}

void announceChange(Cache& state)
{
    // File and cache now hold the same number, so this process keeps its documents while the
    // others drop theirs at their next outermost lock.
    ++state.generation;
    if (::pwrite(state.lockFile, &state.generation, sizeof state.generation, 0) < 0)
        std::perror("simulated host: cannot store the state");
}

void storeEdits(Cache& state)
{
    if (state.edited.empty() || state.lockFile < 0)
        return;
    for (const std::string& name : state.edited) {
        std::string encoded;
        Json::to_cbor(state.documents.at(name), encoded);
        writeFile(pathOf("document-", name), encoded);
    }
    state.edited.clear();
    announceChange(state);
}

} // namespace

StateLock::StateLock()
{
    Cache& state = cache();
    // Comes first because the mutex also guards the depth and the cache. It is recursive, so a
    // thread can nest its locks.
    state.mutex.lock();
    if (state.depth++ > 0)
        return;

    // Outside a sandbox there is no such directory, and the stand-ins show a host without adapters.
    state.lockFile = ::open((std::string{kStateDirectory} + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    while (::flock(state.lockFile, LOCK_EX) != 0 && errno == EINTR) {
    }
    uint64_t generation = 0;
    // A new lock file is empty and reads 0 bytes, which leaves the cache alone. Clearing is
    // possible only here, at the outermost lock, before references are handed out.
    if (::pread(state.lockFile, &generation, sizeof generation, 0) > 0 && generation != state.generation) {
        state.generation = generation;
        state.documents.clear();
    }
}

StateLock::~StateLock()
{
    Cache& state = cache();
    if (--state.depth == 0) {
        const int reason = errno; // some calls report through errno
        storeEdits(state);
        ::flock(state.lockFile, LOCK_UN); // closing is not enough when a forked child shares the descriptor
        ::close(state.lockFile);
        errno = reason;
    }
    state.mutex.unlock();
}

const Json& document(const std::string& name)
{
    return load(name);
}

Json& editDocument(const std::string& name)
{
    Json& content = load(name);
    cache().edited.insert(name);
    return content;
}

Json get(const std::string& name, const std::string& pointer)
{
    const StateLock lock;
    const Json::json_pointer place{pointer};
    // Returns a copy, which stays valid after the lock is gone.
    return document(name).contains(place) ? document(name).at(place) : Json{};
}

void set(const std::string& name, const std::string& pointer, Json value)
{
    const StateLock lock;
    editDocument(name)[Json::json_pointer{pointer}] = std::move(value);
}

void patch(const std::string& name, const Json& changes)
{
    const StateLock lock;
    editDocument(name).merge_patch(changes);
}

std::optional<Bytes> blob(const std::string& name)
{
    const StateLock lock;
    const auto content = readFile(pathOf("blob-", name));
    return content ? std::optional{Bytes(content->begin(), content->end())} : std::nullopt;
}

Bytes readBlob(const std::string& name, size_t offset, size_t size)
{
    const StateLock lock;
    Bytes data(size);
    // The vector starts as zeros and the read leaves the part beyond the end of the file alone, so
    // unwritten bytes come out as zero.
    readFileAt(pathOf("blob-", name), offset, data);
    return data;
}

void writeBlob(const std::string& name, size_t offset, std::span<const uint8_t> data)
{
    const StateLock lock;
    writeFileAt(pathOf("blob-", name), offset, {reinterpret_cast<const char*>(data.data()), data.size()});
}

void setBlob(const std::string& name, std::span<const uint8_t> data)
{
    const StateLock lock;
    // writeBlob does not shorten a file: 10 bytes written over a blob of 100 would keep the old 90
    // behind them.
    removeBlob(name);
    writeBlob(name, 0, data);
}

void removeBlob(const std::string& name)
{
    const StateLock lock;
    ::unlink(pathOf("blob-", name).c_str());
}

void eraseState()
{
    const StateLock lock;
    std::filesystem::remove_all(dataDirectory());
    cache().documents.clear();
    // Needed along with the documents: storeEdits looks up each edited name with at(), which would
    // throw for one that is gone.
    cache().edited.clear();
    // With no edits left, the unlock announces nothing, so the change is announced here. The lock
    // file lies beside the data directory and keeps its generation.
    announceChange(cache());
}

} // namespace sim
