// The download key that a Dravik adapter holds.
#include "firmware/flash/adapter_keys.h"

#include "access/board_state.h"
#include "access/mailbox.h"
#include "firmware/check/known_keys.h"
#include "firmware/results.h"
#include "frame/log.h"
#include "platform/nqd.h"

namespace rized {
namespace {

// The block of MBX_SECURITY.
constexpr size_t kSubCommandByte = 4;
constexpr uint8_t kZeroize = 5;
constexpr uint8_t kGetKekId = 12;
constexpr uint8_t kSetKek = 13;

constexpr size_t kReplyIdOffset = 12;

// Words are four bytes here, so word 4 begins at byte 16 and the two key words end at byte 24,
// where the wrapped key begins. That leaves the wrapped key 40 bytes before the id at byte 64.
constexpr size_t kKeyFormatWord = 2;
constexpr uint32_t kKeyFormat = 0x00010220;
constexpr size_t kIdLengthHalf = 12;
constexpr size_t kKeyWordCountByte = 14;
constexpr size_t kWrappedLengthByte = 15;
constexpr size_t kKeyWordsWord = 4;
constexpr size_t kWrappedKeyOffset = 24;
constexpr size_t kIdOffset = 64;

constexpr uint32_t kTimeout = 6000;

// Fills in the sub-command alone; a caller with operands must add them before it issues the block.
MailboxCommand securityRequest(uint8_t subCommand)
{
    MailboxCommand block{MBX_SECURITY};
    block.setByte(kSubCommandByte, subCommand);
    return block;
}

void noteFailure(const char* caller, uint32_t board, uint32_t result, const MailboxCommand& reply)
{
    trace(Log::Firmware, "[%s] NQD_IssueMboxWithRetry (Board %d): returnStat %d, mbxCommand= 0x%x, mbxStatus=0x%x\n",
          caller, board, result, reply.command(), reply.status());
    recordFailure(reply);
}

// The reply comes back in the block that held the request, so a caller reads its answer there
// after success. MAILBOX_STATUS_NO_SECURITY is kept apart as RM_STATUS_ERROR_NOT_SUPPORTED because
// authenticate lets that one pass; other failures become kKeyFailure.
RM_STATUS issueKekRequest(const char* caller, uint32_t board, MailboxCommand& block)
{
    constexpr uint32_t kRequestSize = 31;
    constexpr uint32_t kReplySize = 124;
    constexpr uint32_t kRetries = 10;

    const uint32_t result = NQD_IssueMboxWithRetry(board, block.data(), kRequestSize, kReplySize, kRetries, kTimeout);
    if (result == NQD_OK)
        return RM_STATUS_OK;
    noteFailure(caller, board, result, block);
    return block.status() == MAILBOX_STATUS_NO_SECURITY ? RM_STATUS_ERROR_NOT_SUPPORTED : kKeyFailure;
}

// Sets kekId only when the command succeeds; on failure the caller's string keeps its old content.
RM_STATUS GetDownloadKekId(uint32_t board, std::string& kekId)
{
    MailboxCommand block = securityRequest(kGetKekId);
    const RM_STATUS status = issueKekRequest("GetKEK_ID", board, block);
    if (status == RM_STATUS_OK)
        kekId = ByteReader{block.bytes(kReplyIdOffset, kMaxKekIdLength), ByteOrder::Host}.text(kMaxKekIdLength);
    return status;
}

RM_STATUS SetDownloadKek(uint32_t board, const DownloadKek& kek)
{
    // The request carries keyWord2 ahead of keyWord1. The count byte below is taken from this
    // array, so it follows the number of words sent.
    const std::array keyWords{kek.keyWord2, kek.keyWord1};

    MailboxCommand block = securityRequest(kSetKek);
    block.setWord(kKeyFormatWord, kKeyFormat);
    block.setHalf(kIdLengthHalf, static_cast<uint16_t>(kek.id.size()));
    block.setByte(kKeyWordCountByte, keyWords.size());
    block.setByte(kWrappedLengthByte, sizeof kek.wrappedKey);
    block.setWords(kKeyWordsWord, keyWords);
    block.setBytes(kWrappedKeyOffset, kek.wrappedKey);
    block.setBytes(kIdOffset, bytesOf(std::string_view{kek.id}));
    return issueKekRequest("SetKEK", board, block);
}

// `failure` is the verb phrase of the traced sentence, such as "verify the set". The status goes
// back unchanged, so that authenticate can still tell an absent command from a failed one.
RM_STATUS readHeldKek(uint32_t board, std::string& kekId, const char* failure)
{
    const RM_STATUS status = GetDownloadKekId(board, kekId);
    if (status == RM_STATUS_ERROR_NOT_SUPPORTED)
        trace(Log::Always, "[ProcessKEK] ERROR: GetDownloadKekId command not supported.\n");
    else if (status != RM_STATUS_OK)
        trace(Log::Always, "[ProcessKEK] ERROR: Failed to %s KEK ID string.\n", failure);
    return status;
}

/// The keys to set, in order, to get from the held one to row `target`. Nothing when the chain does not lead there.
std::optional<std::span<const DownloadKek>> updatePath(const KekTable& table, std::string_view held, size_t target)
{
    // Searches backwards from the target for the held key. With target 3 and the held key in row
    // 1, rows 3 and 2 do not match, row 1 matches at steps = 2, and the result is rows 2 and 3. A
    // key already at the target matches at steps = 0 and gives an empty span. A key in a row after
    // the target is not found, since the chain only leads forward. The bound on steps keeps the
    // unsigned index from wrapping below row 0.
    for (size_t steps = 0; steps <= target; ++steps) {
        if (table[target - steps].isNamedBy(held))
            return std::span{table}.subspan(target - steps + 1, steps);
    }
    return std::nullopt;
}

// Sets the keys in table order, then reads the id back, so success rests on what the adapter
// reports and not on the set commands alone.
RM_STATUS followPath(uint32_t board, std::span<const DownloadKek> path, std::string_view kekId)
{
    trace(Log::Firmware, "[ProcessKEK] UPDATE PATH FOUND\n[ProcessKEK] PERFORM UPDATE STEPS\n");
    for (const DownloadKek& kek : path) {
        const RM_STATUS status = SetDownloadKek(board, kek);
        if (status == RM_STATUS_ERROR_NOT_SUPPORTED)
            trace(Log::Always, "[ProcessKEK] ERROR: SetDownloadKek command not supported.\n");
        else if (status != RM_STATUS_OK)
            trace(Log::Firmware, "[ProcessKEK] ERROR: Failed to update download KEK. SET_KEK failure.\n");
        // Keys set before the failure stay in the adapter. A later ProcessKek reads the held key
        // afresh and so continues from there.
        if (status != RM_STATUS_OK)
            return status;
    }

    trace(Log::Firmware, "[ProcessKEK] HBA UPDATED TO TARGET KEK\n[ProcessKEK] VERIFY KEK UPDATE BY READING KEK ID\n");
    std::string held;
    if (const RM_STATUS status = readHeldKek(board, held, "verify the set"); status != RM_STATUS_OK)
        return status;
    return held == kekId ? RM_STATUS_OK : kKeyFailure;
}

// The common part of the three Authenticate functions, which differ only in how they find the
// signature. A bad signature returns before the adapter is asked anything and before the job is
// marked.
RM_STATUS authenticate(DownloadJob& job, const ImageSignature& signature)
{
    if (signature.status != RM_STATUS_OK)
        return signature.status;
    // Set ahead of the key exchange, so the mark stands whatever ProcessKek returns, also for an
    // adapter without the key commands.
    job.zeroize = true;
    const RM_STATUS status = ProcessKek(job.board, signature.kekId);
    return status == RM_STATUS_ERROR_NOT_SUPPORTED ? RM_STATUS_OK : status;
}

} // namespace

RM_STATUS ProcessKek(uint32_t board, std::string_view kekId)
{
    // The target is looked up before any command is sent, so an unreadable table or an unknown id
    // leaves the adapter untouched.
    const std::optional<KekTable> table = readKekTable();
    const std::optional<size_t> target = table ? findKek(*table, kekId) : std::nullopt;
    if (!table || !target) {
        trace(Log::Firmware, "[ProcessKEK] Error: Target KEK ID for download was not known.\n");
        return kKeyFailure;
    }

    trace(Log::Firmware, "[ProcessKEK] TARGET KEK FOUND\n[ProcessKEK] READ INITIAL HBA DOWNLOAD KEK\n");
    std::string held;
    if (const RM_STATUS status = readHeldKek(board, held, "get the board"); status != RM_STATUS_OK)
        return status;

    trace(Log::Firmware,
          "[ProcessKEK] INITIAL HBA DOWNLOAD KEK READ\n[ProcessKEK] CALCULATE UPDATE PATH TO REACH TARGET KEK\n");
    const auto path = updatePath(*table, held, *target);
    // No path and an empty path are different answers: the first means that the target cannot be
    // reached from the held key, the second that it is already held.
    if (!path) {
        trace(Log::Firmware, "[ProcessKEK] ERROR: Could not find a valid path to the required download KEK.  "
                             "HBA may need to be zeroized.\n");
        return kKeyFailure;
    }
    if (path->empty()) {
        trace(Log::Firmware,
              "[ProcessKEK] HBA already has the required download KEK, no SET KEK operation required!\n");
        return RM_STATUS_OK;
    }
    return followPath(board, *path, kekId);
}

RM_STATUS AuthenticateAWC(DownloadJob& job, const AifImage& image)
{
    return authenticate(job, signatureOfAwc(job.file, image));
}

RM_STATUS AuthenticateFWC(DownloadJob& job, const AifImage& image)
{
    return authenticate(job, signatureOfFwc(job.file, image));
}

RM_STATUS AuthenticatePRG(DownloadJob& job, const PrgImage& image)
{
    return authenticate(job, signatureOfPrg(job.file, image));
}

RM_STATUS ZeroizeSecurityData(uint32_t board)
{
    MailboxCommand block = securityRequest(kZeroize);
    // Sent without retries, unlike the key requests, which allow ten.
    const uint32_t result = issueThroughDriver(board, block, {.retries = 0, .timeout = kTimeout});

    // The adapter may restart before it answers, so a time-out is no failure.
    if (result != NQD_OK && result != MAILBOX_STATUS_TIMEOUT)
        noteFailure(__func__, board, result, block);
    // The adapter's state decides the result, even after a traced failure. In finishDownload,
    // RM_STATUS_ERROR_DOWNLOAD_IN_PROGRESS counts as success and skips the reset, whereas
    // RM_STATUS_OK on a Fibre Channel board leads to one.
    return GetAdapterState(board) == kAdapterReady ? RM_STATUS_ERROR_DOWNLOAD_IN_PROGRESS : RM_STATUS_OK;
}

} // namespace rized
