// Triple DES as peers speak it: up to three blocks pass the stages together, and neighbours exchange halves in between.
#include "remote/crypto/cipher.h"

#include "base/random_name.h"
#include "base/text.h"
#include "frame/guarded.h"
#include "frame/log.h"
#include "remote/crypto/des.h"
#include "remote/crypto/secrets.h"

#include <algorithm>

namespace rized {
namespace {

// Encrypts and decrypts login texts, CHAP secrets and plain buffers with three DES stages. The
// work of the entry points ends in cryptBytes, which picks the key by index, schedules the stages
// for one direction and runs the input through them in chunks of up to 24 bytes. Credentials get a
// random fill first, and texts and secrets are replaced in place. Nothing is kept between calls:
// cryptBytes reads its key anew.
constexpr size_t kBlockSize = 8;
constexpr size_t kChunkBlocks = 3;
constexpr size_t kChapSecretSize = 16;

using Stages = std::array<Des, 3>;

// Encryption runs encrypt, decrypt, encrypt with the first, second and third 8 bytes of the key;
// decryption undoes this from the last stage back. A mode other than RM_CIPHER_ENCRYPT decrypts.
Stages scheduleStages(const SharedKey& key, uint32_t mode)
{
    using enum CipherDirection;
    ByteReader keys{key, ByteOrder::Big};
    const uint64_t first = keys.u64();
    const uint64_t second = keys.u64();
    const uint64_t third = keys.u64();
    if (mode == RM_CIPHER_ENCRYPT)
        return {Des{first, Encrypt}, Des{second, Decrypt}, Des{third, Encrypt}};
    return {Des{third, Decrypt}, Des{second, Encrypt}, Des{first, Decrypt}};
}

// The second half of each block changes places with the first half of the next.
void exchangeHalves(std::span<uint64_t> blocks)
{
    // Swaps by XOR: with halves written as letters, AB CD EF becomes AC BE DF. The swapped pairs
    // do not overlap, so a second exchange restores the blocks and decryption can use the same
    // function.
    for (size_t i = 1; i < blocks.size(); ++i) {
        const uint64_t difference = static_cast<uint32_t>(blocks[i - 1] ^ blocks[i] >> 32U);
        blocks[i - 1] ^= difference;
        blocks[i] ^= difference << 32U;
    }
}

void cryptChunk(const Stages& stages, std::span<uint64_t> blocks)
{
    for (const Des& stage : stages) {
        // The exchange belongs between stages only, so a chunk of one block gets ordinary triple
        // DES.
        if (&stage != &stages.front())
            exchangeHalves(blocks);
        for (uint64_t& block : blocks)
            block = stage.apply(block);
    }
}

const char* keySetting(uint32_t keyIndex)
{
    switch (keyIndex) {
    case RM_CIPHER_KEY_DISK:
        return "diskRc4Key";
    case RM_CIPHER_KEY_CREDENTIALS:
        return "Credentials3DESKey";
    case RM_CIPHER_KEY_CHAP:
        return "chapRc4Key";
    default:
        return nullptr;
    }
}

RM_STATUS cryptBytes(uint32_t keyIndex, uint32_t mode, ByteView input, ByteSpan output)
{
    // Zero length passes this check and succeeds without output, provided the index is known and
    // the key can be read.
    if (input.size() % kBlockSize != 0) {
        trace(Log::Error, "error: encryption/decryption must be on 8 byte boundary; length = %zu.\n", input.size());
        return RM_STATUS_ERROR_ENCRYPTION;
    }
    const char* setting = keySetting(keyIndex);
    if (setting == nullptr) {
        trace(Log::Error, "RM_Encrypt: Error: bad key index passed into routine.\n");
        return RM_STATUS_ERROR_ENCRYPTION;
    }
    const std::optional<SharedKey> key = readSharedKey(setting);
    if (!key)
        return RM_STATUS_ERROR_ENCRYPTION;

    const Stages stages = scheduleStages(*key, mode);
    ByteReader reader{input, ByteOrder::Big};
    ByteWriter writer{output, ByteOrder::Big};
    // Each chunk is read whole before it is written, so input and output may be the same buffer. A
    // 32-byte user name makes one chunk of three blocks and one of a single block; both sides must
    // cut the data alike, from its start.
    while (reader.remaining() > 0) {
        std::array<uint64_t, kChunkBlocks> room{};
        const std::span<uint64_t> blocks{room.data(), std::min(kChunkBlocks, reader.remaining() / kBlockSize)};
        for (uint64_t& block : blocks)
            block = reader.u64();
        cryptChunk(stages, blocks);
        for (const uint64_t block : blocks)
            writer.u64(block);
    }
    return RM_STATUS_OK;
}

bool cryptField(uint32_t keyIndex, uint32_t mode, std::span<char> field, Log failureLog, const char* action)
{
    const RM_STATUS status = cryptBytes(keyIndex, mode, bytesOf(field), writableBytesOf(field));
    if (status != RM_STATUS_OK)
        trace(failureLog, "error: back from call to %s, status  = %x.\n", action, status);
    return status == RM_STATUS_OK;
}

bool encryptText(std::string_view text, std::span<char> block, Log failureLog)
{
    // The fill must come before the text, which it would otherwise overwrite; the bytes behind the
    // text then stay random.
    if (!fillFromRandomSource(writableBytesOf(block)))
        return false;
    copyText(block, text);
    return cryptField(RM_CIPHER_KEY_CREDENTIALS, RM_CIPHER_ENCRYPT, block, failureLog, "encrypt credentials");
}

bool decryptBlock(std::span<char> block)
{
    return cryptField(RM_CIPHER_KEY_CREDENTIALS, RM_CIPHER_DECRYPT, block, Log::Security, "decrypt credentials");
}

bool cryptChapSecret(uint32_t mode, std::span<char> secret, const char* action)
{
    return cryptField(RM_CIPHER_KEY_CHAP, mode, secret.first(kChapSecretSize), Log::Error, action);
}

} // namespace

bool fitsBlocks(const Credentials& credentials)
{
    // Strictly less, to leave the terminator a place: at most 31 chars of user name and 63 of
    // password.
    return credentials.userName.size() < sizeof(CredentialBlocks::userName) &&
           credentials.password.size() < sizeof(CredentialBlocks::password);
}

RM_STATUS encryptCredentials(const Credentials& credentials, CredentialBlocks& blocks)
{
    if (!fitsBlocks(credentials))
        return RM_STATUS_ERROR_BAD_CREDENTIALS;
    // The password is not tried when the user name fails. When the password fails, the user name's
    // block is already encrypted.
    const bool encrypted = encryptText(credentials.userName, blocks.userName, Log::Error) &&
                           encryptText(credentials.password, blocks.password, Log::Security);
    return encrypted ? RM_STATUS_OK : RM_STATUS_ERROR_ENCRYPTION;
}

RM_STATUS decryptCredentials(CredentialBlocks& blocks)
{
    return decryptBlock(blocks.userName) && decryptBlock(blocks.password) ? RM_STATUS_OK : RM_STATUS_ERROR_ENCRYPTION;
}

} // namespace rized

using namespace rized;

RM_STATUS RM_3DES_Crypt(uint32_t keyIndex, uint32_t mode, uint32_t length, const void* input, void* output)
{
    if (missingBuffer(input, length) || missingBuffer(output, length))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        return cryptBytes(keyIndex, mode, {static_cast<const uint8_t*>(input), length},
                          {static_cast<uint8_t*>(output), length});
    });
}

RM_STATUS encryptChapData(uint32_t mode, RM_AUTH_INFO* info)
{
    if (info == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        // A secret whose flag is 0 is left alone. If the initiator secret fails, the target secret
        // has already been changed in place.
        if (info->TargetSecretValid != 0 && !cryptChapSecret(mode, info->TargetSecret, "encrypt chap target secret"))
            return RM_STATUS_ERROR_ENCRYPTION;
        if (info->InitiatorSecretValid != 0 &&
            !cryptChapSecret(mode, info->InitiatorSecret, "encrypt chap initiator secret"))
            return RM_STATUS_ERROR_ENCRYPTION;
        return RM_STATUS_OK;
    });
}
