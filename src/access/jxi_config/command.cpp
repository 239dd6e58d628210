// Building, sending and judging a JXI_CONFIG mailbox.
#include "access/jxi_config/command.h"

#include "base/bytes.h"
#include "frame/log.h"
#include "platform/nqd.h"

#include <rized/status.h>

namespace rized {
namespace {

// Words of the mailbox.
constexpr size_t kFormWord = 1;
constexpr size_t kPayloadLengthWord = 2;
constexpr size_t kEmbeddedPayloadWord = 6;
constexpr size_t kDescriptorLengthWord = 8; // the access library fills in the address before it

constexpr uint32_t kEmbedded = 0x1;
constexpr uint32_t kOneDescriptor = 1U << 3;
constexpr uint32_t kEmbeddedPayloadSize = 232;

// Words of the payload's header, as sent and as answered.
constexpr WordField kSelector{24, 8};
constexpr WordField kSubsystem{8, 8};
constexpr WordField kOpcode{0, 8};
constexpr size_t kRequestLengthWord = 2;
constexpr size_t kVersionWord = 3;
constexpr size_t kStatusWord = 1;
constexpr WordField kStatus{0, 8};
constexpr WordField kAdditionalStatus{8, 8};
constexpr size_t kResponseLengthWord = 2;
constexpr size_t kActualLengthWord = 3;

/// Texts have the first character of each word in bits 7-0. Converts either way.
void SwapString(ByteSpan text)
{
    if constexpr (kHostIsBigEndian)
        reverseGroups(text);
}

} // namespace

JxiConfigCommand::JxiConfigCommand(const JxiConfigRequest& request) : request_{request}
{
    const bool embedded = request.externalSize == 0;
    block_.setWord(kFormWord, embedded ? kEmbedded : kOneDescriptor);
    block_.setWord(kPayloadLengthWord, embedded ? kEmbeddedPayloadSize : request.externalSize);
    if (!embedded)
        block_.setWord(kDescriptorLengthWord, request.externalSize);

    block_.setWord(headerWord(), kSelector.place(request.selector) | kSubsystem.place(request.subsystem) |
                                     kOpcode.place(request.opcode));
    block_.setWord(headerWord() + kRequestLengthWord, request.requestLength);
    block_.setWord(headerWord() + kVersionWord, request.version);
}

size_t JxiConfigCommand::headerWord() const
{
    return request_.externalSize == 0 ? kEmbeddedPayloadWord : MailboxCommand::kWords;
}

ByteSpan JxiConfigCommand::dataBytes(size_t index, size_t length)
{
    return block_.bytes((dataWord() + index) * sizeof(uint32_t), length);
}

std::string JxiConfigCommand::text(size_t index, size_t size) const
{
    const ByteView packed = block_.bytes((dataWord() + index) * sizeof(uint32_t), size);
    Bytes field{packed.begin(), packed.end()};
    SwapString(field);
    return std::string{ByteReader{field, ByteOrder::Host}.text(size - 1)};
}

void JxiConfigCommand::setText(size_t index, std::string_view text)
{
    const ByteSpan field = dataBytes(index, (text.size() / sizeof(uint32_t) + 1) * sizeof(uint32_t));
    ByteWriter{field, ByteOrder::Host}.text(text, field.size());
    SwapString(field);
}

void JxiConfigCommand::send(uint32_t board)
{
    const size_t size = MailboxCommand::kSize + request_.externalSize + request_.hostBufferSize;
    libraryStatus_ =
        NQD_IssueMboxWithRetryV2(board, block_.data(), size / sizeof(uint32_t), request_.retries, request_.timeout);
}

uint32_t JxiConfigCommand::status() const
{
    return kStatus.of(block_.word(headerWord() + kStatusWord));
}

uint32_t JxiConfigCommand::additionalStatus() const
{
    return kAdditionalStatus.of(block_.word(headerWord() + kStatusWord));
}

uint32_t JxiConfigCommand::responseLength() const
{
    return block_.word(headerWord() + kResponseLengthWord);
}

uint32_t JxiConfigCommand::actualResponseLength() const
{
    return block_.word(headerWord() + kActualLengthWord);
}

bool JxiConfigCommand::succeeded() const
{
    return libraryStatus_ == NQD_OK && mailboxStatus() == MAILBOX_STATUS_SUCCESS && status() == JXI_STATUS_SUCCESS;
}

RM_STATUS JxiConfigCommand::result() const
{
    return SC_ProcessJxiConfigResponseStatus(libraryStatus_, mailboxStatus(), status(), additionalStatus());
}

void JxiConfigCommand::traceFailure(const char* function, const char* command) const
{
    if (libraryStatus_ != NQD_OK)
        trace(Log::Firmware, "[%s]Error issuing %s: nqdStatus x%04x, rsp status x%04x, rsp additionalStatus x%04x\n",
              function, command, libraryStatus_, status(), additionalStatus());
}

RM_STATUS SC_ProcessJxiConfigResponseStatus(uint32_t libraryStatus, uint32_t mailboxStatus, uint32_t status,
                                            uint32_t additionalStatus)
{
    const bool noChange = additionalStatus == JXI_ADDITIONAL_NO_CHANGE;
    bool accepted = status == JXI_STATUS_SUCCESS || noChange;
    if (libraryStatus == NQD_OK)
        return accepted ? RM_STATUS_OK : RM_STATUS_ERROR_MAILBOX_FAILED;

    if (libraryStatus != NQD_MBOX_ERROR || mailboxStatus == MAILBOX_STATUS_SUCCESS ||
        mailboxStatus == MAILBOX_STATUS_FAILURE)
        accepted = false;
    else if (mailboxStatus == MAILBOX_STATUS_CONFIG_FAILED)
        accepted = status == JXI_STATUS_FAILED && noChange;
    return accepted ? RM_STATUS_OK : RM_STATUS_ERROR_INTERNAL_CALL;
}

} // namespace rized
