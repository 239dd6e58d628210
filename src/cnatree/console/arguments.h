// The arguments of a console command.
#pragma once

#include "cnatree/values.h"

namespace rized {

/// Six texts, numbered from 1, each of which can also be read as a number. The first is the tag of a node.
class ConsoleArguments {
public:
    explicit ConsoleArguments(const std::array<const char*, 6>& texts) : texts_{texts} {}

    /// Empty when it is absent.
    [[nodiscard]] std::string text(size_t position) const;
    /// Decimal, or hexadecimal after "0x"; 0 when the text begins with no number.
    [[nodiscard]] uint32_t number(size_t position) const;
    /// Decimal only.
    [[nodiscard]] uint32_t decimal(size_t position) const { return parseTreeDecimal(text(position)); }
    [[nodiscard]] QunaTag tag() const { return number(1); }

    // These leave the address alone when the text is empty, and are false when it is malformed.
    [[nodiscard]] bool optionalAddress(size_t position, MalIPv4Bytes& address) const;
    [[nodiscard]] bool optionalAddress(size_t position, MalMacBytes& address) const;

    /// The second argument picks one entry of a table, or all of them with -1.
    [[nodiscard]] bool selectsAll() const { return number(2) == UINT32_MAX; }
    [[nodiscard]] bool selects(size_t entry) const { return selectsAll() || number(2) == entry; }

private:
    std::array<const char*, 6> texts_;
};

/// Four decimal numbers joined by dots; anything else is "Parameter Value Invalid".
RM_STATUS MAL_StrToIpAddress(MalIPv4Bytes& address, std::string_view text);
/// Six hexadecimal bytes joined by dashes, in 17 characters.
RM_STATUS MAL_StrToMacAddress(MalMacBytes& address, std::string_view text);

} // namespace rized
