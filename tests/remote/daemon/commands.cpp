// The commands of the test daemon. It uses the library for the security checks only, and reads frames by itself.
// It keeps what it is sent in the current directory: files under "received/", and host names in "registered".
#include "commands.h"

#include "core/encoding.h"

#include <rized/security.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <map>

using namespace sim;

namespace {

constexpr size_t kHeaderSize = 104;
constexpr size_t kSecureHeaderSize = 240;

// The state of the one file transfer in progress. It outlives a single command, as receiveFile()
// gets the start and each fragment in separate frames.
std::string currentFile;
uint64_t nextFragment = 0;

// Needs the frame in wire order, before swapHeader() moves bytes 0 and 6. A frame too short to
// have byte 6 counts as having the plain header.
size_t headerSize(const Bytes& frame)
{
    return frame.size() > 6 && frame[0] == 3 && (frame[6] & 0x04) != 0 ? kSecureHeaderSize : kHeaderSize;
}

// Reverses each whole 4-byte word of the header on a little-endian host and does nothing on a
// big-endian one. A second call restores the first order.
void swapHeader(Bytes& frame, size_t size)
{
    for (size_t at = 0; std::endian::native == std::endian::little && at + 4 <= std::min(size, frame.size()); at += 4)
        std::reverse(&frame[at], &frame[at] + 4);
}

// The library gets the header in host order, while the rest of this code reads wire order, so the
// header is swapped before the call and back after it, whatever the status.
RM_STATUS checkSecurity(Bytes& frame)
{
    const size_t header = headerSize(frame);
    auto length = static_cast<uint32_t>(frame.size());
    swapHeader(frame, header);
    const RM_STATUS status = SM_EnforceSecurityServer(frame.data(), &length);
    // A changed length means that the security header was taken out, which leaves only the 104
    // bytes of the plain header to swap back.
    const bool stripped = length != frame.size();
    frame.resize(length);
    swapHeader(frame, stripped ? kHeaderSize : header);
    return status;
}

// The answer repeats up to 24 bytes of the request and is zero after them. Bytes 8 and 9, which
// held the command code, then say accepted; reject() overwrites them.
Bytes accept(const Bytes& request, size_t size)
{
    Bytes answer(size);
    std::copy_n(request.begin(), std::min<size_t>(request.size(), 24), answer.begin());
    putBig(answer, 8, 2, 0x8002);
    return answer;
}

Bytes reject(const Bytes& request, uint8_t reason, uint8_t vendorCode = 0)
{
    Bytes answer = accept(request, 116);
    putBig(answer, 8, 2, 0x8001);
    answer[13] = reason;
    answer[15] = vendorCode;
    return answer;
}

// The vendor code is one byte: 168 becomes 0x22 by the map, while 200 is not in it and stays 0xC8.
// The whole status follows at 112.
Bytes refuse(const Bytes& request, RM_STATUS status)
{
    const std::map<RM_STATUS, uint8_t> vendorCodes{{168, 0x22}, {181, 0x23}, {206, 0x0F}};
    Bytes answer = reject(request, 0xFF, vendorCodes.contains(status) ? vendorCodes.at(status) : status & 0xFF);
    putBig(answer, 112, 4, status);
    return answer;
}

// An offset past the end gives an empty text, and a text without a zero runs to the end of the
// frame.
std::string textAt(const Bytes& frame, size_t offset)
{
    const auto start = frame.begin() + static_cast<ptrdiff_t>(std::min(offset, frame.size()));
    return {start, std::find(start, frame.end(), 0)};
}

Bytes issueKey(const Bytes& request)
{
    Bytes answer = accept(request, 252);
    const RM_STATUS status = SM_GetSecureRequestKey(RM_REQUEST_KEY_ISSUE, &answer[248]);
    return status == 0 ? answer : refuse(request, status);
}

// Sends back the smaller of the two counts, with each byte inverted. A request with fewer bytes
// than it announces throws at at(), which answerCommand() turns into a refusal.
Bytes echo(const Bytes& request)
{
    const size_t count = std::min(getBig(request, 108, 4), getBig(request, 112, 4));
    Bytes answer = accept(request, 120 + count);
    for (size_t at = 120; at < answer.size(); ++at)
        answer[at] = static_cast<uint8_t>(~request.at(at));
    return answer;
}

Bytes receiveFile(const Bytes& request)
{
    // A 0 at 108 starts a file: it is created or emptied, and its fragments are then numbered from
    // 1.
    if (getBig(request, 108, 4) == 0) {
        std::filesystem::create_directories("received");
        currentFile = "received/" + textAt(request, 168);
        nextFragment = 1;
        return std::ofstream{currentFile} ? accept(request, 108) : refuse(request, 200);
    }
    // The size check keeps the start of the data, byte 136, within the request.
    if (getBig(request, 112, 4) != nextFragment++ || request.size() < 136)
        return refuse(request, 1);
    std::ofstream{currentFile, std::ios::app} << std::string{request.begin() + 136, request.end()};
    return accept(request, 108);
}

Bytes download(const Bytes& request)
{
    return std::filesystem::exists("received/" + textAt(request, 160)) ? accept(request, 112)
                                                                       : reject(request, 0xFF, 0x03);
}

// Its result is the size of the file.
Bytes diagDownload(const Bytes& request)
{
    const std::string file = "received/" + textAt(request, 136);
    if (!std::filesystem::exists(file))
        return refuse(request, 200);
    Bytes answer = accept(request, 116);
    putBig(answer, 108, 4, std::filesystem::file_size(file));
    return answer;
}

Bytes registerHost(const Bytes& request)
{
    // Opening the file empties it, so any number but 0 at 248 removes the registered name.
    std::ofstream{"registered"} << (getBig(request, 248, 4) == 0 ? textAt(request, 252) : "");
    return accept(request, 244);
}

Bytes listAddresses(const Bytes& request)
{
    // Two entries of 20 bytes follow the count, so the second starts at 252 + 20 = 272.
    Bytes answer = accept(request, 252 + 2 * 20);
    putBig(answer, 248, 4, 2);
    putBig(answer, 252, 4, 0xC0000201);
    putBig(answer, 272, 4, 0xC0000202);
    return answer;
}

Bytes execute(const Bytes& request)
{
    switch (getBig(request, 8, 2)) {
    case 0x123:
        return download(request);
    case 0x12C:
        return diagDownload(request);
    case 0x133:
        return receiveFile(request);
    case 0x151:
        return accept(request, 112);
    case 0x1FF:
        return echo(request);
    case 0x441:
        return issueKey(request);
    case 0x460:
        return registerHost(request);
    case 0x461:
        return listAddresses(request);
    default:
        return reject(request, 0x01);
    }
}

} // namespace

// Takes a copy of the frame, because the security check rewrites and may shorten it. A command
// runs only after that check returns 0.
Bytes answerCommand(Bytes frame)
{
    try {
        const RM_STATUS status = checkSecurity(frame);
        return status == 0 ? execute(frame) : refuse(frame, status);
    } catch (const std::exception&) { // the frame is shorter than its command needs
        return refuse(frame, 167);
    }
}
