// The JXI_CONFIG mailbox, which carries the configuration commands of a JXI-4 adapter. Its payload is a header and the
// request, and the adapter writes its answer over both.
#pragma once

#include "base/bytes.h"
#include "platform/mailbox.h"

#include <rized/types.h>

#include <string>
#include <string_view>

namespace rized {

struct JxiConfigRequest {
    uint8_t opcode = 0;
    uint8_t subsystem = JXI_SUBSYSTEM_COMMON;
    uint8_t version = 0;
    uint8_t selector = 0;
    uint32_t requestLength = 0;
    /// The size of a payload that lies behind the mailbox; 0 for one embedded in it.
    uint32_t externalSize = 0;
    /// The size of the area behind the mailbox through which an embedded command moves its data.
    uint32_t hostBufferSize = 0;
    uint32_t timeout = 100;
    uint32_t retries = 1;
};

class JxiConfigCommand {
public:
    /// The room for request data in an embedded payload.
    static constexpr size_t kEmbeddedDataSize = 216;

    explicit JxiConfigCommand(const JxiConfigRequest& request);

    // Word `index` of the request or the answer, counted from the end of the header.
    uint32_t data(size_t index) const { return block_.word(dataWord() + index); }
    void setData(size_t index, uint32_t value) { block_.setWord(dataWord() + index, value); }

    /// A byte string that begins with word `index`.
    ByteSpan dataBytes(size_t index, size_t length);

    /// The text in a field of `size` bytes that begins with word `index`, cut to leave room for a terminator.
    std::string text(size_t index, size_t size) const;
    void setText(size_t index, std::string_view text);

    ByteSpan hostBuffer() { return block_.bytes(MailboxCommand::kSize, request_.hostBufferSize); }

    void send(uint32_t board);

    // What each layer made of it.
    uint32_t libraryStatus() const { return libraryStatus_; }
    uint32_t mailboxStatus() const { return block_.status(); }
    uint32_t status() const;
    uint32_t additionalStatus() const;

    uint32_t responseLength() const;
    uint32_t actualResponseLength() const;

    /// No layer reported anything.
    bool succeeded() const;

    /// The outcome as SC_ProcessJxiConfigResponseStatus judges it.
    RM_STATUS result() const;

    /// Logs the outcome when the access library failed.
    void traceFailure(const char* function, const char* command) const;

private:
    static constexpr size_t kLargestPayload = 1040;
    static constexpr size_t kHeaderWords = 4;

    size_t headerWord() const;
    size_t dataWord() const { return headerWord() + kHeaderWords; }

    JxiConfigRequest request_;
    MailboxBlock<MailboxCommand::kSize + kLargestPayload> block_{MBX_JXI_CONFIG};
    uint32_t libraryStatus_ = 0;
};

/// Judges an answer. Some failures count as success: those that only say that there was nothing to change, and those
/// of which the command's own header knows nothing.
RM_STATUS SC_ProcessJxiConfigResponseStatus(uint32_t libraryStatus, uint32_t mailboxStatus, uint32_t status,
                                            uint32_t additionalStatus);

} // namespace rized
