// The fields that the dump and update commands share, and where the non-volatile parameters lie in a block.
#pragma once

#include "platform/mailbox.h"

namespace rized::block {

// Word numbers.
inline constexpr size_t kTypeWord = 1; ///< a dump or update type, and the two bits below
inline constexpr size_t kAddressWord = 3;
inline constexpr size_t kReasonWord = 3; ///< of a refused update
inline constexpr size_t kCountWord = 4;
inline constexpr size_t kDataWord = 5;

inline constexpr uint32_t kFieldsValid = 0x10;
inline constexpr uint32_t kUseExtension = 0x20; ///< the data travel in the extension buffer

// Byte offsets.
inline constexpr size_t kOffsetHalf = 8; ///< of a dump; an update has its length here
inline constexpr size_t kLengthHalf = 8;
inline constexpr size_t kRegionHalf = 10;
inline constexpr size_t kData = kDataWord * sizeof(uint32_t);

inline constexpr size_t kDataWords = MailboxCommand::kWords - kDataWord;
inline constexpr size_t kDataBytes = MailboxCommand::kSize - kData;

// The non-volatile parameters, a byte string at kData: port name, node name, preferred D_ID and hard AL_PA.
inline constexpr size_t kNvNamesSize = 16;
inline constexpr size_t kNvSize = 20;

} // namespace rized::block
