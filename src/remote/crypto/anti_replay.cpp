// The digest that ties a login to the one-use key of one command.
#include "remote/crypto/anti_replay.h"

#include "base/scope_exit.h"
#include "frame/log.h"
#include "remote/crypto/secrets.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace rized {
namespace {

constexpr size_t kMaxCredentialsLength = 96;
constexpr size_t kTrailingZeros = 4;
constexpr int kBlockCopies = 1000;
constexpr size_t kCopiesInARun = Sha1::kBlockSize; // so many copies of any length make whole blocks

} // namespace

std::optional<Sha1Digest> generateAntiReplayHash(std::string_view credentials, const RequestKey& key)
{
    if (credentials.size() > kMaxCredentialsLength) {
        trace(Log::Security, "error: bad length for credentials passed in  = %zu.\n", credentials.size());
        return std::nullopt;
    }
    const std::optional<SharedKey> staticKey = readSharedKey("AntiReplayStaticKey");
    if (!staticKey)
        return std::nullopt;

    // The one-use key takes the place of the first bytes of the static one.
    std::array<uint8_t, kMaxCredentialsLength + sizeof(SharedKey) + kTrailingZeros> room{};
    std::array<uint8_t, room.size() * kCopiesInARun> run; // NOLINT(cppcoreguidelines-pro-type-member-init)
    // The login is in every copy: none stays behind.
    const ScopeExit wipe{[&] {
        ::explicit_bzero(room.data(), room.size());
        ::explicit_bzero(run.data(), run.size());
    }};
    ByteWriter block{room, ByteOrder::Big};
    block.bytes(bytesOf(credentials));
    block.bytes(key);
    block.bytes(ByteView{*staticKey}.subspan(key.size()));
    block.zeros(kTrailingZeros);

    // The copies go to the digest a run at a time: a run of kCopiesInARun fills whole blocks, which it takes where they
    // lie, and the digest is the same as of one copy after another.
    const ByteView one = block.written();
    for (size_t copy = 0; copy < kCopiesInARun; ++copy)
        copyBytes(ByteSpan{run}.subspan(copy * one.size()), one);
    Sha1 hash;
    for (int left = kBlockCopies; left > 0; left -= static_cast<int>(kCopiesInARun)) {
        const size_t copies = std::min<size_t>(static_cast<size_t>(left), kCopiesInARun);
        hash.update(ByteView{run}.first(copies * one.size()));
    }
    return hash.finish();
}

} // namespace rized
