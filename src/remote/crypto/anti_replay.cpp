// The digest that ties a login to the one-use key of one command.
#include "remote/crypto/anti_replay.h"

#include "frame/log.h"
#include "remote/crypto/secrets.h"

namespace rized {
namespace {

constexpr size_t kMaxCredentialsLength = 96;
constexpr size_t kTrailingZeros = 4;
constexpr int kBlockCopies = 1000;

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
    ByteWriter block{room, ByteOrder::Big};
    block.bytes(bytesOf(credentials));
    block.bytes(key);
    block.bytes(ByteView{*staticKey}.subspan(key.size()));
    block.zeros(kTrailingZeros);

    Sha1 hash;
    for (int copy = 0; copy < kBlockCopies; ++copy)
        hash.update(block.written());
    return hash.finish();
}

} // namespace rized
