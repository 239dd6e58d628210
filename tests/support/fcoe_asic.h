// A host whose boards 0 and 1 share an FCoE ASIC, and whose boards 2 and 3 have none.
#pragma once

#include "support/host.h"

namespace rized::test {

class FcoeAsic : public testing::Test {
protected:
    static constexpr uint32_t kReset = 0x80000001;
    static constexpr uint32_t kSetMode = 0x80000002;

    FcoeAsic()
    {
        startOn(adapters({"gorvik", "orvela"}));
        port = portName(0);
        plainPort = portName(2);
    }

    static Json asic(const char* field)
    {
        const sim::StateLock lock;
        return sim::board(0).at("asic").at(field);
    }

    static void setAsic(const char* field, const Json& value)
    {
        const sim::StateLock lock;
        sim::editBoard(0)["asic"][field] = value;
    }

    static void takeLinkDown()
    {
        const sim::StateLock lock;
        sim::editBoard(0)["link"]["up"] = false;
    }

    static void refuse(uint32_t opcode, sim::Fault fault = {})
    {
        fault.reply = {{"code", 5}};
        sim::failCalls({"NQD_SendPelkoCommand", {{"opcode", opcode}}}, fault);
    }

    // The opcodes since the last time of asking; a change of mode or a reset is named for what it leads to.
    static std::vector<std::string> commandsSent()
    {
        std::vector<std::string> commands;
        for (const Json& call : sim::journal({"NQD_SendPelkoCommand"})) {
            if (call.at("opcode") == kSetMode)
                commands.emplace_back(call.at("words").at(0) == 1 ? "maintenance" : "normal");
            else if (call.at("opcode") == kReset)
                commands.emplace_back(call.at("words").at(0) == 1 ? "golden" : "operational");
            else
                commands.push_back(call.at("opcode").dump());
        }
        sim::clearJournal();
        return commands;
    }

    HBA_NAME port{};
    HBA_NAME plainPort{};
};

} // namespace rized::test
