// The ciphers and digests. The multi-block values were computed with OpenSSL's DES and SHA-1.
#include "core/encoding.h"
#include "remote/crypto/anti_replay.h"
#include "remote/crypto/cipher.h"
#include "remote/crypto/des.h"
#include "secure_host.h"
#include "support/files.h"

#include <gmock/gmock.h>
#include <numeric>

namespace rized::test {
namespace {

// The loop advances by pieceSize, which must therefore not be 0. An empty message reaches finish()
// without any update().
std::string sha1(ByteView message, size_t pieceSize, Sha1Engine engine = Sha1Engine::Instructions)
{
    Sha1 hash{engine};
    for (size_t at = 0; at < message.size(); at += pieceSize)
        hash.update(message.subspan(at, std::min(pieceSize, message.size() - at)));
    return sim::toHex(hash.finish());
}

std::string sha1(std::string_view message, size_t pieceSize)
{
    return sha1(bytesOf(message), pieceSize);
}

// Every length around the edges of a block and of the padding, up to that of the anti-replay digest's message, in
// pieces that start and end anywhere in a block and in one piece of many blocks.
void expectOpenSslsDigests(Sha1Engine engine)
{
    // The product alone would repeat every 256 bytes, that is every four blocks. The quotient
    // shifts the pattern every 251 bytes, so blocks taken in the wrong order change the digest.
    Bytes message(124'000);
    for (size_t at = 0; at < message.size(); ++at)
        message[at] = static_cast<uint8_t>(at * 131 + at / 251);
    for (const size_t length :
         {0, 1, 55, 56, 63, 64, 65, 119, 120, 127, 128, 129, 191, 192, 4095, 4096, 123'999, 124'000}) {
        const ByteView part = ByteView{message}.first(length);
        // The openssl program reads the same bytes from a file. With -r it prints the digest
        // first, and its 40 hex digits are all that is kept.
        putFile("message", part);
        const std::string expected = shell("openssl sha1 -r message").substr(0, 40);
        // The piece size 37 shares no factor with the block size of 64, so its edges move through
        // every position in a block. The last size hashes the message in one call, and is raised
        // to 1 for the empty message.
        for (const size_t piece : {size_t{1}, size_t{37}, size_t{124}, std::max(length, size_t{1})})
            EXPECT_EQ(sha1(part, piece, engine), expected) << length << " bytes in pieces of " << piece;
    }
}

TEST(Sha1, GivesOpenSslsDigestsPortably)
{
    expectOpenSslsDigests(Sha1Engine::Portable);
}

TEST(Sha1, GivesOpenSslsDigestsOnTheProcessorsInstructions)
{
    // The instructions depend on the processor, so their absence skips the test instead of failing
    // it.
    if (!Sha1::hasEngine(Sha1Engine::Instructions))
        GTEST_SKIP() << "this processor has no SHA-1 instructions";
    expectOpenSslsDigests(Sha1Engine::Instructions);
}

TEST(Des, GivesThePublishedAnswers)
{
    const struct {
        uint64_t key, plain, cipher;
    } vectors[] = {
        {0x0123456789ABCDEF, 0x4E6F772069732074, 0x3FA40E8A984D4815},
        {0x0101010101010101, 0x8000000000000000, 0x95F8A5E5DD31D900},
        {0x8001010101010101, 0x0000000000000000, 0x95A8D72813DAA94D},
        {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x690F5B0D9A26939B},
    };
    // Both directions are compared with fixed values, as a fault common to both would cancel out
    // in a mere round trip.
    for (const auto& vector : vectors) {
        EXPECT_EQ(Des(vector.key, CipherDirection::Encrypt).apply(vector.plain), vector.cipher);
        EXPECT_EQ(Des(vector.key, CipherDirection::Decrypt).apply(vector.cipher), vector.plain);
    }

    // Rivest's chain of sixteen operations shows any single fault in the tables.
    uint64_t value = 0x9474B8E8C73BCA7D;
    // Each value serves as both key and data of the next step, so a wrong bit anywhere spreads to
    // the final value.
    for (int i = 0; i < 16; ++i)
        value = Des(value, i % 2 == 0 ? CipherDirection::Encrypt : CipherDirection::Decrypt).apply(value);
    EXPECT_EQ(value, 0x1B1A2DDB4C642438U);
}

TEST(Sha1, GivesThePublishedAnswersAndPadsAtEveryBoundary)
{
    // Padding adds one byte and an 8-byte length. 55 characters just fill a block, as 55 + 1 + 8 =
    // 64, while 56 and 63 spill into a second one and 64 leave the padding a block of its own.
    const std::pair<std::string, const char*> vectors[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1'000'000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
    };
    for (const auto& [message, digest] : vectors) {
        EXPECT_EQ(sha1(message, 1000), digest);
        EXPECT_EQ(sha1(message, 37), digest);
    }
}

TEST(AntiReplayDigest, IsOneHashOverAThousandBlocks)
{
    const RequestKey key{1, 2, 3, 4};
    // This must come before installKeys(), since it checks the answer while there is no key.
    EXPECT_FALSE(generateAntiReplayHash("adasecret", key)) << "there is no static key yet";

    installKeys();
    const auto digest = [&](const std::string& text) { return sim::toHex(generateAntiReplayHash(text, key).value()); };
    EXPECT_EQ(digest(""), "065e721b36c894cc8bb3f19e73d7fbeeb5d90bd9");
    EXPECT_EQ(digest("adasecret"), "0e7eca11b65ad425076d3006a8229f30fafb04b9");
    // 96 characters are the longest password that is accepted, and 97 give no digest.
    EXPECT_EQ(digest(std::string(96, 'x')), "8143eb22d6078c649c93b2114f4e1ee16b45c34f");
    EXPECT_FALSE(generateAntiReplayHash(std::string(97, 'x'), key));
}

TEST(Cipher, ExchangesHalvesWithinEachChunk)
{
    installKeys();
    // The chunk is 24 bytes, or three blocks. The plain bytes always count up from 0, yet the
    // results for 8 and 16 bytes are not the start of this one: a shorter chunk is arranged
    // differently. A full chunk comes out the same whatever follows it.
    const std::string chunk = "c375dae9f3cd4f28fc746a71214b67d12e7fa5c218b5d714";
    for (const std::string& expected :
         {std::string{"30329253bd296540"}, std::string{"6e0a448d7ac2fd7b0cb17b5217e36b58"}, chunk,
          chunk + "5d125f56b94184bb", chunk + "f809d9d740e5e181a5a8ba8329cbb778"}) {
        Bytes plain(expected.size() / 2);
        std::iota(plain.begin(), plain.end(), 0);
        Bytes data(plain.size());
        const auto size = static_cast<uint32_t>(data.size());
        ASSERT_EQ(RM_3DES_Crypt(2, 0, size, plain.data(), data.data()), 0U);
        EXPECT_EQ(sim::toHex(data), expected);
        // The second argument is 0 to encrypt and 1 to decrypt. Input and output are the same
        // buffer here, which the cipher must allow.
        ASSERT_EQ(RM_3DES_Crypt(2, 1, size, data.data(), data.data()), 0U);
        EXPECT_EQ(data, plain);
    }
}

TEST(Cipher, WritesNothingWithoutWholeBlocksAndAKey)
{
    installKeys();
    Bytes data(16, 0x55);
    const auto crypt = [&](uint32_t index, uint32_t length) {
        return RM_3DES_Crypt(index, 0, length, data.data(), data.data());
    };
    // A length of 0 succeeds without writing, while 12 is refused because it is not a multiple of
    // the 8-byte block.
    EXPECT_EQ(crypt(2, 0), 0U);
    EXPECT_EQ(crypt(2, 12), 176U);
    EXPECT_EQ(crypt(0, 8), 176U);
    EXPECT_EQ(crypt(4, 8), 176U);
    EXPECT_EQ(crypt(1, 8), 176U) << "its setting is missing";
    // 46 hex digits make 23 bytes, and the 48 digits further down make the 24 that are accepted.
    putFile("/etc/tavrinRMKeys", "diskRc4Key:" + std::string(46, '1') + "\n");
    EXPECT_EQ(crypt(1, 8), 176U) << "its setting is a byte short";
    // Checked once after all the refusals, and before the call that succeeds and changes the data.
    EXPECT_EQ(data, Bytes(16, 0x55));

    putFile("/etc/tavrinRMKeys", "diskRc4Key:" + std::string(48, '1') + "\n");
    // The new setting takes effect without any reload between the calls, so the failure before it
    // must not be remembered.
    EXPECT_EQ(crypt(1, 8), 0U);
}

TEST(Cipher, FillsEachLoginDifferentlyEvenAfterTheSameSeed)
{
    installKeys();
    CredentialBlocks blocks[2];
    for (CredentialBlocks& each : blocks) {
        // The same seed makes rand() repeat itself, so filler drawn from it would give equal
        // blocks for equal credentials.
        std::srand(1);
        ASSERT_EQ(encryptCredentials({"ada", std::string(63, 'p')}, each), 0U);
    }
    EXPECT_NE(blocks[0].userName, blocks[1].userName);
    ASSERT_EQ(decryptCredentials(blocks[0]), 0U);
    EXPECT_STREQ(blocks[0].userName.data(), "ada");
    EXPECT_EQ(blocks[0].password.data(), std::string(63, 'p'));

    // A name of 32 characters and a password of 64 are refused with 165, while the 63 characters
    // above still fit.
    EXPECT_EQ(encryptCredentials({std::string(32, 'u'), "p"}, blocks[0]), 165U);
    EXPECT_EQ(encryptCredentials({"u", std::string(64, 'p')}, blocks[0]), 165U);
}

TEST(Cipher, CoversSixteenBytesOfEachFlaggedChapSecret)
{
    RM_AUTH_INFO info{.InitiatorSecret = "0123456789abcdefTAIL", .TargetSecret = "0123456789abcdefTAIL"};
    EXPECT_EQ(encryptChapData(0, &info), 0U) << "no key is needed while no flag is set";
    info.TargetSecretValid = 1;
    EXPECT_EQ(encryptChapData(0, &info), 176U);

    installKeys();
    // These are 20 bytes: 16 encrypted ones, and then 5441494c, which is still the plain TAIL.
    const std::string encrypted = "65777c0e7937c3e5dcddb427d909efd25441494c";
    ASSERT_EQ(encryptChapData(0, &info), 0U);
    EXPECT_EQ(sim::toHex(bytesOf(info.TargetSecret).first(20)), encrypted);
    EXPECT_STREQ(info.InitiatorSecret, "0123456789abcdefTAIL");

    // Secret and flag move together, so the text encrypted as the target's is decrypted as the
    // initiator's. This shows that both fields are treated alike, and that the unflagged one is
    // again left alone.
    std::swap(info.InitiatorSecret, info.TargetSecret);
    std::swap(info.InitiatorSecretValid, info.TargetSecretValid);
    ASSERT_EQ(encryptChapData(1, &info), 0U);
    EXPECT_STREQ(info.InitiatorSecret, "0123456789abcdefTAIL");
    EXPECT_STREQ(info.TargetSecret, "0123456789abcdefTAIL");
}

} // namespace
} // namespace rized::test
