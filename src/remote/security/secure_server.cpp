// The server's side of secure management: the one-use keys, and the check of each received command.
// Until its digest matches, a frame is the word of anyone who can reach the daemon.
#include "base/random_name.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "frame/guarded.h"
#include "frame/log.h"
#include "frame/secure_mode.h"
#include "remote/crypto/anti_replay.h"
#include "remote/ct/commands.h"
#include "remote/security/login.h"
#include "remote/security/request_keys.h"
#include "remote/security/secure_preamble.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace rized {
namespace {

std::mutex keyMutex;
RequestKeys outstandingKeys; // under keyMutex

// Takes the same time wherever the two differ.
bool isSameDigest(const Sha1Digest& left, const Sha1Digest& right)
{
    unsigned difference = 0;
    for (size_t i = 0; i < left.size(); ++i)
        difference |= static_cast<unsigned>(left[i] ^ right[i]);
    return difference == 0;
}

// The copies of a decrypted login made here leave nothing of it in freed memory.
void wipe(std::string& text)
{
    ::explicit_bzero(text.data(), text.size());
}

RM_STATUS checkForm(ct::Frame frame)
{
    if (frame.get(ct::kRevision) != ct::kRevisionGs4) {
        trace(Log::Security, "\nSM_EnforceSecurityServer: Failed authentication; active GS3 command.\n");
        return RM_STATUS_ERROR_INSUFFICIENT_CREDENTIALS;
    }
    if (frame.size() < ct::kSecureHeaderSize)
        return RM_STATUS_ERROR_CT_FORMAT;
    if (frame.get(kSecuredFlag) == 0) {
        trace(Log::Security, "\nSM_EnforceSecurityServer: Failed authentication; unsecure GS4 command.\n");
        return RM_STATUS_ERROR_INSUFFICIENT_CREDENTIALS;
    }
    if (!frame.hasPreambleOption()) {
        trace(Log::Security, "\nSM_EnforceSecurityServer: ERROR: vendor specific preamble not present on gs4.\n");
        return RM_STATUS_ERROR_CT_FORMAT;
    }
    return RM_STATUS_OK;
}

// Leaves the digest and the decrypted blocks in the frame as plain byte strings, where a daemon may look for them.
RM_STATUS readProof(ct::Frame frame, Sha1Digest& digest, Credentials& login)
{
    CredentialBlocks blocks;
    const ScopeExit wipeBlocks{[&] { ::explicit_bzero(&blocks, sizeof blocks); }};
    frame.getString(kDigestOffset, digest);
    frame.getString(kCredentialsOffset, writableBytesOf(blocks));
    if (const RM_STATUS status = decryptCredentials(blocks); status != RM_STATUS_OK) {
        trace(Log::Security, "\nSM_EnforceSecurityServer: ERROR: Failure to decrypt credentials.\nstatus=%08x", status);
        return status;
    }
    frame.payload().bytesAt(kDigestOffset, digest);
    frame.payload().bytesAt(kCredentialsOffset, bytesOf(blocks));

    login.userName.assign(fieldText(blocks.userName)); // in place, so that no temporary copy is left unwiped
    login.password.assign(fieldText(blocks.password));
    return fitsBlocks(login) ? RM_STATUS_OK : RM_STATUS_ERROR_BAD_CREDENTIALS;
}

// The keys that may have made the digest, with their askers. In the server's callback the asker's own, so that no
// peer can spend another host's key, and the one that the daemon's own threads share, for a daemon that gives out keys
// there. On any other thread, where the daemon may check what its callback took in, any outstanding key: the frame
// names the one that it was made with, which spares a check the digests of thousands, and the one given out last is
// tried as well, as for a peer that fills in that field with something else.
std::vector<std::pair<Asker, RequestKey>> candidateKeys(const Asker& asker, const RequestKey& claimed)
{
    std::vector<std::pair<Asker, RequestKey>> candidates;
    if (asker != Asker{}) {
        for (const Asker& holder : {asker, Asker{}}) {
            if (const std::optional<RequestKey> key = outstandingKeys.outstanding(holder))
                candidates.emplace_back(holder, *key);
        }
        return candidates;
    }
    for (const Asker& holder : outstandingKeys.holdersOf(claimed))
        candidates.emplace_back(holder, claimed);
    const std::optional<RequestKey> last = outstandingKeys.lastIssued();
    const std::optional<Asker> lastAsker = outstandingKeys.lastAsker();
    const auto isLast = [&](const std::pair<Asker, RequestKey>& candidate) { return candidate.first == lastAsker; };
    if (last && std::ranges::none_of(candidates, isLast))
        candidates.emplace_back(*lastAsker, *last);
    return candidates;
}

// A match uses the key up.
RM_STATUS verifyAntiReplayHash(const Sha1Digest& received, const RequestKey& claimed, const Credentials& login)
{
    const Asker asker = currentAsker();
    const std::lock_guard lock{keyMutex};
    const std::vector<std::pair<Asker, RequestKey>> candidates = candidateKeys(asker, claimed);
    std::string proven = login.userName + login.password;
    const ScopeExit wipeProven{[&] { wipe(proven); }};
    const auto digestWith = [&](const RequestKey& key) { return generateAntiReplayHash(proven, key); };
    const auto first = digestWith(candidates.empty() ? RequestKey{} : candidates.front().second);
    if (!first) {
        trace(Log::Security, "\nSM_EnforceSecurityServer: ERROR: Failure to hash anti-replay data.\nstatus=%08x",
              RM_STATUS_ERROR_BAD_CREDENTIALS);
        return RM_STATUS_ERROR_BAD_CREDENTIALS;
    }

    // The digest itself stays out of the log, which every group can read: it is valid while the key is outstanding.
    trace(Log::Security, "\nSM_EnforceSecurityServer: here is calculated digest = .\n");
    size_t matched = 0;
    for (; matched < candidates.size(); ++matched) {
        const auto expected = matched == 0 ? first : digestWith(candidates[matched].second);
        if (expected && isSameDigest(received, *expected))
            break;
    }
    if (matched == candidates.size()) {
        trace(Log::Security, "\nSM_EnforceSecurityServer: ERROR: anti replay digest mismatch.\n");
        return RM_STATUS_ERROR_DIGEST_MISMATCH;
    }
    trace(Log::Security, "\nSM_EnforceSecurityServer: anti replay digest match.\n");
    outstandingKeys.useUp(candidates[matched].first);
    return RM_STATUS_OK;
}

RM_STATUS authorize(const Credentials& login)
{
    // Not before the digest has matched: anyone can put the password block of an overheard command in the place of the
    // name, and would then find it decrypted in the log.
    trace(Log::Security, "\nVIVeriva EnforceSec: here is decrypted un = %s.\n", printableText(login.userName).c_str());

    uint32_t group = 0;
    if (const RM_STATUS status = checkLogin(login, group); status != RM_STATUS_OK) {
        trace(Log::Security, "\nSM_EnforceSecurityServer: Failed authentication.\nstatus=%08x", status);
        return status;
    }
    if (group != RM_GROUP_LOCAL_ADMIN && group != RM_GROUP_ADMIN) {
        trace(Log::Security, "\nSM_EnforceSecurityServer: User Group insufficient privilege.\ngroup # = %u", group);
        return RM_STATUS_ERROR_INSUFFICIENT_CREDENTIALS;
    }
    trace(Log::Security, "\nSM_EnforceSecurityServer: SUCCESS authentication.\n");
    return RM_STATUS_OK;
}

RM_STATUS checkSecuredCommand(ct::Frame frame)
{
    Sha1Digest digest{};
    Credentials login;
    const ScopeExit wipeLogin{[&] {
        wipe(login.userName);
        wipe(login.password);
    }};
    RM_STATUS status = checkForm(frame);
    if (status == RM_STATUS_OK)
        status = readProof(frame, digest, login);
    RequestKey claimed{};
    frame.getString(kRequestKeyOffset, claimed);
    if (status == RM_STATUS_OK)
        status = verifyAntiReplayHash(digest, claimed, login);
    return status == RM_STATUS_OK ? authorize(login) : status;
}

// Returns the new length.
size_t convertGs4ToGs3(ct::Frame frame)
{
    std::ranges::copy(frame.bytes().subspan(ct::kSecureHeaderSize), frame.bytes().begin() + ct::kHeaderSize);
    frame.set(ct::kRevision, ct::kRevisionGs3);
    frame.set(ct::kOptions, ct::kOptionsGs3);
    return frame.size() - ct::kSecurePreambleSize;
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS SM_GetSecureRequestKey(uint32_t mode, uint8_t key[RM_REQUEST_KEY_SIZE])
{
    if (key == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        if (!getSecureEnabled())
            return RM_STATUS_ERROR_SECURE_MGMT_DISABLED;

        // In the server's callback each asker has a key of its own. Elsewhere the daemon's threads share one, and what
        // is read back is the key given out last, also one that the callback gave.
        const Asker asker = currentAsker();
        const std::lock_guard lock{keyMutex};
        if (mode != RM_REQUEST_KEY_READ) {
            RequestKey fresh{};
            if (!fillFromRandomSource(fresh))
                return RM_STATUS_ERROR;
            outstandingKeys.issue(asker, fresh);
        }
        const std::optional<RequestKey> current =
            asker == Asker{} ? outstandingKeys.lastIssued() : outstandingKeys.outstanding(asker);
        copyBytes({key, RM_REQUEST_KEY_SIZE}, current.value_or(RequestKey{}));
        return RM_STATUS_OK;
    });
}

RM_STATUS SM_EnforceSecurityServer(void* frame, uint32_t* length)
{
    if (length == nullptr || missingBuffer(frame, *length))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        if (!getSecureEnabled())
            return RM_STATUS_OK;
        const ct::Frame command{{static_cast<uint8_t*>(frame), *length}};
        if (command.size() < ct::kPreambleSize)
            return RM_STATUS_ERROR_CT_FORMAT;
        const uint32_t code = command.get(ct::kCode);
        if (!ct::isActiveGsCommand(code))
            return RM_STATUS_OK;

        const RM_STATUS status = checkSecuredCommand(command);
        if (status == RM_STATUS_OK && !ct::keepsSecurePreamble(code))
            *length = static_cast<uint32_t>(convertGs4ToGs3(command));
        return status;
    });
}
