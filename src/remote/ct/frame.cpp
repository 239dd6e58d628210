// The fields of a common-transport frame.
#include "remote/ct/frame.h"

#include <rized/remote.h>

#include <algorithm>
#include <array>

namespace rized::ct {
namespace {

constexpr uint32_t kMaximumResponseSize = 0x4000;

struct Preamble {
    uint8_t commandClass;
    uint8_t revision;
    uint8_t gsType;
    uint8_t gsSubtype;
    uint8_t options;
};

constexpr std::array kPreambles{
    Preamble{RM_CT_CLASS_MANAGEMENT, kRevisionGs3, 0x0A, 0x10, kOptionsGs3},
    Preamble{RM_CT_CLASS_SERVICE_1, kRevisionGs4, 0x01, 0x01, 0x3C},
    Preamble{RM_CT_CLASS_RAW_PAYLOAD, kRevisionGs4, 0xFA, 0x10, 0x20},
    Preamble{RM_CT_CLASS_NAME_SERVER, 1, 0xFC, 0x02, 0x00},
    Preamble{RM_CT_CLASS_SECURE_MANAGEMENT, kRevisionGs4, 0x0A, 0x10, kOptionsGs3 | kOptionSecurePreamble},
};

const Preamble* preambleOf(uint8_t commandClass)
{
    const auto* found = std::ranges::find(kPreambles, commandClass, &Preamble::commandClass);
    return found == kPreambles.end() ? nullptr : found;
}

size_t wordOf(Field field)
{
    return field.offset / kWordSize * kWordSize;
}

size_t shiftOf(Field field)
{
    return 8 * (kWordSize - field.offset % kWordSize - field.width);
}

uint32_t maskOf(Field field)
{
    return UINT32_MAX >> 8 * (kWordSize - field.width) << shiftOf(field);
}

} // namespace

uint32_t Frame::get(Field field) const
{
    return (ByteReader{bytes_, order_}.u32At(wordOf(field)) & maskOf(field)) >> shiftOf(field);
}

void Frame::set(Field field, uint32_t value) const
{
    const uint32_t others = get({wordOf(field)}) & ~maskOf(field);
    ByteWriter{bytes_, order_}.u32At(wordOf(field), others | (value << shiftOf(field) & maskOf(field)));
}

void Frame::getString(size_t offset, ByteSpan string) const
{
    for (uint8_t& byte : string)
        byte = static_cast<uint8_t>(get({offset++, 1}));
}

void Frame::setString(size_t offset, ByteView string) const
{
    for (const uint8_t byte : string)
        set({offset++, 1}, byte);
}

void Frame::writePreamble(uint8_t commandClass) const
{
    const Preamble* preamble = preambleOf(commandClass);
    if (preamble == nullptr)
        return;
    set(kRevision, preamble->revision);
    set(kGsType, preamble->gsType);
    set(kGsSubtype, preamble->gsSubtype);
    set(kOptions, preamble->options);
    set(kMaximumSize, kMaximumResponseSize);
}

bool Frame::hasServiceOf(uint8_t commandClass) const
{
    const Preamble* preamble = preambleOf(commandClass);
    return preamble != nullptr && get(kGsType) == preamble->gsType && get(kGsSubtype) == preamble->gsSubtype;
}

void swapWords(ByteSpan bytes, size_t size)
{
    if (!kHostIsBigEndian)
        reverseGroups(bytes.first(std::min(size, bytes.size())));
}

Bytes wireCopy(ByteView frame, size_t hostOrderSize)
{
    Bytes wire(roundUpToWords(frame.size()));
    copyBytes(wire, frame);
    swapWords(wire, hostOrderSize);
    return wire;
}

} // namespace rized::ct
