// Reading and decoding the SFF-8472 pages of a port's optical transceiver.
#include "access/transceiver.h"

#include "access/regions.h"
#include "access/upcalls.h"
#include "base/text.h"
#include "frame/board_map.h"
#include "platform/chips.h"

#include <algorithm>

#include <rized/status.h>

namespace rized {
namespace {

constexpr uint32_t kDeviceA0 = 0xA0;
constexpr uint32_t kDeviceA2 = 0xA2;
constexpr size_t kHalfPage = RM_SFF_PAGE_SIZE / 2;

struct Field {
    size_t offset;
    size_t size;
};

// Page A0.
constexpr size_t kIdentifier = 0;
constexpr size_t kExtIdentifier = 1;
constexpr size_t kConnector = 2;
constexpr Field kWavelength{60, 2};
constexpr size_t kMonitoringType = 92;
constexpr uint8_t kHasDiagnostics = 0x40;

// Page A2.
constexpr Field kThresholds{0, 40};
constexpr Field kMeasurements{96, 10};

struct VendorFields {
    Field name, oui, partNumber, revision, serialNumber, dateCode;
};

constexpr VendorFields kVendorInA0{{20, 16}, {37, 3}, {40, 16}, {56, 4}, {68, 16}, {84, 8}};
/// Some makers repeat them in the free half of the diagnostics page.
constexpr VendorFields kVendorInA2{{128, 16}, {144, 3}, {147, 16}, {163, 4}, {167, 16}, {183, 6}};

/// A page in SFF-8472 order; zero where nothing was delivered.
struct Page {
    std::array<uint8_t, RM_SFF_PAGE_SIZE> bytes{};
    size_t delivered = 0;

    explicit operator bool() const { return delivered != 0; }
    ByteView operator[](Field field) const { return std::span{bytes}.subspan(field.offset, field.size); }
};

struct Pages {
    Page a0;
    Page a2;
};

Page delivered(Page page, size_t size, bool groupsReversed)
{
    page.delivered = size;
    if (groupsReversed)
        reverseGroups(page.bytes);
    return page;
}

Page dumpPage(uint32_t board, uint32_t device, bool groupsReversed)
{
    Page page;
    uint32_t bytes = 0;
    if (BFS_GenericDumpV2(board, kDumpTransceiver, device, page.bytes, bytes) != RM_STATUS_OK)
        return {};
    return delivered(page, RM_SFF_PAGE_SIZE, groupsReversed);
}

Pages readPages(uint32_t board)
{
    const uint32_t family = AdapterFamily(board);
    Page a0;
    Page a2;
    if (kGorvikIds.contains(family)) {
        if (CRM_GetGorvikSfpData(board, a0.bytes, a2.bytes) != RM_STATUS_OK)
            return {};
        return {delivered(a0, RM_SFF_PAGE_SIZE, false), delivered(a2, RM_SFF_PAGE_SIZE, false)};
    }

    if (isWavebreakerBoard(family) || isBriskoNICBoard(family)) {
        // Host-order words, the first byte in bits 7-0.
        if (CRM_GetIstrelmoorSfpData(board, std::span{a0.bytes}.first<kHalfPage>(),
                                     std::span{a2.bytes}.first<kHalfPage>()) != RM_STATUS_OK)
            return {};
        return {delivered(a0, kHalfPage, kHostIsBigEndian), delivered(a2, kHalfPage, kHostIsBigEndian)};
    }

    // A JXI-3 board delivers host-order words, the first byte in bits 31-24.
    const bool reversed = isBriskoFCBoard(family) || isBriskoFCoEBoard(family) || !kHostIsBigEndian;
    return {dumpPage(board, kDeviceA0, reversed), dumpPage(board, kDeviceA2, reversed)};
}

bool isPrintable(ByteView text)
{
    return std::ranges::all_of(text, [](uint8_t character) { return character >= ' ' && character <= '~'; });
}

/// A cage without a module can answer with noise. One bad text is taken for sloppy programming.
bool isPlausible(const Page& a0)
{
    const std::array texts{kVendorInA0.name, kVendorInA0.partNumber, kVendorInA0.revision, kVendorInA0.serialNumber};
    return std::ranges::count_if(texts, [&](Field text) { return !isPrintable(a0[text]); }) < 2;
}

void handOut(const Page& page, std::initializer_list<Field> numbers, SffPage room)
{
    copyBytes(room, page[{0, page.delivered}]);
    for (const Field field : numbers) {
        ByteReader reader{page[field], ByteOrder::Big};
        ByteWriter writer{room.subspan(field.offset, field.size), ByteOrder::Host};
        while (reader.remaining() != 0)
            writer.u16(reader.u16());
    }
}

void decodeIdentity(const Page& a0, LmsdInfo& info)
{
    info.Identifier = a0.bytes[kIdentifier];
    info.ExtIdentifier = a0.bytes[kExtIdentifier];
    info.Connector = a0.bytes[kConnector];
    info.Wavelength = ByteReader{a0[kWavelength], ByteOrder::Big}.u16();
}

/// The units are 1/256 degree, 100 microvolts, 2 microamperes and 0.1 microwatt.
void decodeMeasurements(const Page& a2, LmsdInfo& info)
{
    ByteReader values{a2[kMeasurements], ByteOrder::Big};
    info.Temperature = static_cast<int16_t>(values.u16()) / 256.0F;
    info.Vcc = values.u16() * 100.0F / 1000000.0F;
    info.TxBiasCurrent = values.u16() * 2.0F / 1000.0F;
    info.TxPower = values.u16() * 0.1F / 1000.0F;
    info.RxPower = values.u16() * 0.1F / 1000.0F;
}

void decodeVendor(const Page& page, const VendorFields& fields, LmsdInfo& info)
{
    const auto text = [&](Field field) { return fieldText(charsOf(page[field])); };
    info.VendorValid = 1;
    copyText(info.VendorName, text(fields.name));
    copyBytes(info.VendorOui, page[fields.oui]);
    copyText(info.VendorPN, text(fields.partNumber));
    copyText(info.VendorRev, text(fields.revision));
    copyText(info.VendorSN, text(fields.serialNumber));
    copyText(info.DateCode, text(fields.dateCode));
}

} // namespace

RM_STATUS BFS_ReadLmsd(uint32_t board, SffPage pageA0, SffPage pageA2, LmsdInfo& info)
{
    const auto [a0, a2] = readPages(board);
    if (!a0 && !a2)
        return RM_STATUS_ERROR;

    info.A0Valid = a0 && isPlausible(a0);
    info.DiagnosticsValid = a2 && (a0.bytes[kMonitoringType] & kHasDiagnostics) != 0;
    info.VendorValid = 0;
    if (info.A0Valid != 0) {
        handOut(a0, {kWavelength}, pageA0);
        decodeIdentity(a0, info);
        decodeVendor(a0, kVendorInA0, info);
    }
    if (a2) {
        handOut(a2, {kThresholds, kMeasurements}, pageA2);
        decodeMeasurements(a2, info);
        if (info.A0Valid == 0 && isPrintable(a2[kVendorInA2.name]))
            decodeVendor(a2, kVendorInA2, info);
    }
    return RM_STATUS_OK;
}

} // namespace rized
