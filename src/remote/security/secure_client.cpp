// Securing an outgoing command: fetching the server's one-use key, and adding the proof.
#include "remote/ct/upcalls.h"

#include "frame/guarded.h"
#include "frame/log.h"
#include "remote/ct/exchange.h"
#include "remote/ct/transaction_id.h"
#include "remote/security/login.h"
#include "remote/security/secure_preamble.h"

#include <rized/remote.h>

#include <cstdlib>

namespace rized {
namespace {

// Turns an outgoing command into one that the server's security check can accept.
// RequestAntiReplayKeyFromServer fetches a one-use key, and addProof then writes into the frame a
// digest over login and key, the encrypted login, the key itself and the secured flag. The login
// comes from currentLogin, so logIn has to succeed beforehand. GS3 commands have no room for the
// proof and are first rebuilt in the larger GS4 layout.
constexpr uint32_t kKeyRequestSize = 268;
constexpr uint32_t kKeyRequestTimeoutSeconds = 30;
constexpr size_t kKeyRequestPortOffset = 248;
constexpr size_t kIssuedKeyOffset = 248;

// Builds the GS4 frame in a buffer of its own and leaves gs3 untouched. The payload moves from
// behind the GS3 header to behind the longer secure header, and the gap between stays zero until
// addProof fills it.
RM_STATUS convertGs3ToGs4(ct::Frame gs3, Bytes& gs4)
{
    // A GS3 frame that already claims a preamble is refused, since a second one would be put in
    // front of its payload.
    if (gs3.hasPreambleOption()) {
        trace(Log::Security, "\nSM_FormatSecurityClient: ERROR: vendor specific preamble present on gs3.");
        return RM_STATUS_ERROR_CT_CONVERSION;
    }
    if (gs3.size() < ct::kHeaderSize) {
        trace(Log::Security, "\nSM_FormatSecurityClient: ERROR: command size less than required.size=%08zx",
              gs3.size());
        return RM_STATUS_ERROR_CT_CONVERSION;
    }
    try {
        gs4.assign(gs3.size() + ct::kSecurePreambleSize, 0);
    } catch (const std::bad_alloc&) {
        trace(Log::Security, "\nSM_FormatSecurityClient: ERROR: malloc failed.");
        return RM_STATUS_ERROR;
    }

    const ct::Frame frame{gs4};
    frame.writePreamble(RM_CT_CLASS_SECURE_MANAGEMENT);
    // The command code is carried over because the receiver uses it to decide whether the frame
    // needs checking.
    frame.set(ct::kCode, gs3.get(ct::kCode));
    frame.payload().bytesAt(ct::kSecureHeaderSize, gs3.bytes().subspan(ct::kHeaderSize));
    return RM_STATUS_OK;
}

RM_STATUS addProof(ct::Frame frame, const RequestKey& key)
{
    if (frame.size() < ct::kSecureHeaderSize)
        return RM_STATUS_ERROR_CT_FORMAT;

    // One copy serves both the digest and the encrypted blocks, so a logIn on another thread
    // cannot make them disagree.
    const Credentials login = currentLogin();
    const std::optional<Sha1Digest> digest = generateAntiReplayHash(login.userName + login.password, key);
    if (!digest) {
        trace(Log::Security, "\nSM_FormatSecurityClient: ERROR: back from generateAntiReplayHash.status=%08x",
              RM_STATUS_ERROR_BAD_CREDENTIALS);
        return RM_STATUS_ERROR_BAD_CREDENTIALS;
    }
    CredentialBlocks blocks;
    if (const RM_STATUS status = encryptCredentials(login, blocks); status != RM_STATUS_OK) {
        trace(Log::Security, "\nSM_FormatSecurityClient: Failure to encrypt credentials.\nstatus=%08x", status);
        return status;
    }

    // The frame is first written here, after everything that can fail, so an error leaves it as it
    // was.
    frame.setString(kDigestOffset, *digest);
    frame.setString(kCredentialsOffset, bytesOf(blocks));
    frame.setString(kRequestKeyOffset, key);
    frame.set(kSecuredFlag, 1);
    return RM_STATUS_OK;
}

RM_STATUS readIssuedKey(const ct::Response& response, RequestKey& key)
{
    const ct::Frame answer = response.frame();
    // The size is checked as well as the accept code, so that a short answer is not read past its
    // end: it must reach 248 bytes plus the length of a key.
    if (answer.get(ct::kCode) == ct::kAccept && answer.size() >= kIssuedKeyOffset + key.size()) {
        trace(Log::Security, "\nRequestAntiReplayKeyFromServer: rSize=%08x", response.length);
        answer.getString(kIssuedKeyOffset, key);
        return RM_STATUS_OK;
    }
    // The server's own reason is passed on when it gives one; a vendor code of zero falls through
    // to the general status.
    if (answer.isVendorReject() && answer.get(ct::kVendorCode) != 0)
        return answer.get(ct::kVendorCode);
    return RM_STATUS_ERROR_REQUEST_KEY_UNAVAILABLE;
}

} // namespace

RM_STATUS RequestAntiReplayKeyFromServer(const ct::Target& target, RequestKey& key)
{
    traceLine(Log::Security, "RequestAntiReplayKeyFromServer:");
    ct::Exchange exchange{RM_CT_CLASS_SECURE_MANAGEMENT, kKeyRequestSize, ct::kOutOfBandResponseSize};
    exchange.begin(ct::Command::RequestKey);
    exchange.request().payload().bytesAt(kKeyRequestPortOffset, target.port.bytes);
    exchange.request().set(ct::kTransactionId, gTransactionId - 1); // it repeats the last id instead of taking one

    ct::Response response{.room = exchange.responseRoom()};
    const RM_STATUS status = ct::sendCommand(target, exchange.request(), response, kKeyRequestTimeoutSeconds);
    trace(Log::Security, "\nRequestAntiReplayKeyFromServer: After call IssueMgmtCmd: rmStatus=%08x, rSize=%08x", status,
          response.length);
    return status != RM_STATUS_OK ? status : readIssuedKey(response, key);
}

// Leaves command itself unchanged in both forms, so the same command can be secured again with
// another key. A frame that is not GS3 is copied as it stands.
RM_STATUS makeSecuredCopy(ct::Frame command, const RequestKey& key, Bytes& secured)
{
    if (command.get(ct::kRevision) != ct::kRevisionGs3) {
        secured.assign(command.bytes().begin(), command.bytes().end());
    } else if (const RM_STATUS status = convertGs3ToGs4(command, secured); status != RM_STATUS_OK) {
        trace(Log::Security, "\nSM_FormatSecurityClient: ERROR: back from gs3 conversion to gs4.status=%08x", status);
        return status;
    }
    return addProof(ct::Frame{secured}, key);
}

} // namespace rized

using namespace rized;

RM_STATUS SM_FormatSecurityClient(void** frame, uint32_t* length, const uint8_t key[RM_REQUEST_KEY_SIZE])
{
    if (anyNull({frame, length, key}) || missingBuffer(*frame, *length))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        const ct::Frame command{{static_cast<uint8_t*>(*frame), *length}};
        RequestKey requestKey{};
        copyBytes(requestKey, {key, RM_REQUEST_KEY_SIZE});
        // Such a frame already has room for the proof, so it is secured in place and the caller's
        // pointer and length stay the same.
        if (command.get(ct::kRevision) != ct::kRevisionGs3)
            return addProof(command, requestKey);

        Bytes secured;
        if (const RM_STATUS status = makeSecuredCopy(command, requestKey, secured); status != RM_STATUS_OK)
            return status;
        // The length goes back through a uint32_t, hence the limit. The allocation may be longer
        // than the reported length, with zeros in the padding. The caller owns this buffer and
        // releases it with free; the one passed in is not freed here.
        void* copy = secured.size() > UINT32_MAX ? nullptr : std::calloc(ct::roundUpToWords(secured.size()), 1);
        if (copy == nullptr)
            return RM_STATUS_ERROR;
        std::ranges::copy(secured, static_cast<uint8_t*>(copy));
        *frame = copy;
        *length = static_cast<uint32_t>(secured.size());
        return RM_STATUS_OK;
    });
}
