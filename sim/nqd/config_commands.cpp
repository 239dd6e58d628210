// JXI_CONFIG requests for the adapter's identity and settings.
#include "core/boards.h"
#include "core/encoding.h"
#include "model/product_data.h"
#include "nqd/jxi_config.h"

namespace sim {
namespace {

constexpr size_t kVersionWords = 8;

uint32_t portNumber(uint32_t number)
{
    return board(number).value("portNumber", board(number).at("portIndex").get<uint32_t>());
}

} // namespace

ConfigAnswer getFirmwareVersion(const ConfigRequest& request)
{
    const Json& self = board(request.board);
    request.putText(0, kVersionWords, self.at("firmwareVersion").get<std::string>());
    request.putText(kVersionWords, kVersionWords, self.at("flashFirmwareVersion").get<std::string>());
    return {.length = 64};
}

ConfigAnswer getBootVersions(const ConfigRequest& request)
{
    size_t word = 388 / 4;
    for (const char* image : {"universal", "x86", "efi", "fcode"}) {
        request.putText(word, kVersionWords, board(request.board).at("bootVersions").at(image).get<std::string>());
        word += kVersionWords;
    }
    return {.length = request.data.size_bytes()};
}

ConfigAnswer getPortNumber(const ConfigRequest& request)
{
    request.data[2] = portNumber(request.board);
    return {.length = 16};
}

ConfigAnswer getPortNames(const ConfigRequest& request)
{
    if (request.version != 1 || bitsOf(request.data[0], 1, 0) != 1)
        return kIllegalField;
    request.putText(0, 1, board(request.board).at("portNames").get<std::string>());
    return {.length = 4};
}

ConfigAnswer getBootConfig(const ConfigRequest& request)
{
    request.data[0] = board(request.board).at("bootConfig");
    return {.length = 4};
}

ConfigAnswer setBootConfig(const ConfigRequest& request)
{
    if (request.requestLength != 4 || bitsOf(request.data[0], 15, 8) != 1)
        return kIllegalField;
    editBoard(request.board)["bootConfig"] = bitsOf(request.data[0], 7, 0);
    return {};
}

ConfigAnswer getVpd(const ConfigRequest& request)
{
    if (!board(request.board).contains("vpd"))
        return {.status = JXI_STATUS_FAILED};
    const Bytes vpd = rawVpd(board(request.board));
    putBytes(request.bytes(), 0, vpd);
    return {.length = vpd.size()};
}

// PHY and interface type, flags, cable length and its limit, the speeds on offer and the one in use.
ConfigAnswer getPhyConfig(const ConfigRequest& request)
{
    request.data[0] = 0x0002'0001;
    request.data[1] = 0x0000'0003;
    request.data[2] = 0x0004'0005;
    request.data[3] = 0x0006'0000 | board(request.board).at("link").at("gigabits").get<uint32_t>();
    return {.length = 16};
}

ConfigAnswer setFeatures(const ConfigRequest& request)
{
    constexpr uint32_t kForwardErrorCorrection = 6;

    if (request.data[0] != kForwardErrorCorrection || request.data[1] != 4 || request.requestLength != 12 ||
        bitsOf(request.data[2], 5, 0) != portNumber(request.board))
        return kIllegalField;
    editBoard(request.board)["link"]["fec"] = bitsOf(request.data[2], 16, 16) != 0;
    return {};
}

ConfigAnswer readFruEeprom(const ConfigRequest& request)
{
    const Bytes eeprom = fruEeprom(board(request.board));
    const size_t length = request.data[0];
    const size_t offset = request.data[1];
    if (length > request.data.size_bytes() || offset + length > eeprom.size())
        return kIllegalField;

    putBytes(request.bytes(), 0, std::span{eeprom}.subspan(offset, length));
    return {.length = length};
}

} // namespace sim
