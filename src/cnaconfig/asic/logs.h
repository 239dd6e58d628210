// The text logs and the panic log of the FCoE ASIC. Whatever counts and sizes the ASIC names, only what lies inside
// the reply is taken. Each command gives RM_STATUS_ERROR when it fails, and RM_STATUS_ERROR_MALLOC, with nothing sent,
// when there is no room for its reply.
#pragma once

#include "cnaconfig/asic/commands.h"

#include <functional>
#include <optional>
#include <string>

namespace rized {

struct PelkoLogDescriptor {
    uint16_t LogId = 0;
    uint16_t Entries = 0;
    uint16_t Size = 0; ///< of one entry
    std::string Name;
};

struct PelkoLogEntry {
    uint32_t index = 0; ///< its place in the ring
    std::string text;
};

/// The filled entries of a ring, oldest first.
using PelkoLogEntries = std::vector<PelkoLogEntry>;

/// Type and the registers hold the ASIC's bytes, unconverted on every host.
struct PelkoPanicLog {
    uint32_t Type = 0;
    uint32_t RegsEpc = 0;
    uint32_t RegsCp0Cause = 0;
    uint32_t RegsCp0Stat = 0;
    std::array<uint32_t, 32> RegsGp{};
    uint16_t LogPresent = 0;
    uint16_t NumEntries = 0;
    uint16_t EntrySize = 0;
    uint16_t headEntry = 0;
    PelkoLogEntries entries;
};

/// Runs once the room for the reply is taken, just before the command goes out, so that a console announces only a
/// command that is sent.
using PelkoBeforeSending = std::function<void()>;

RM_STATUS CRM_PelkoCmd_GetLogConfig(uint32_t board, const PelkoConfigInfo& config,
                                    std::vector<PelkoLogDescriptor>& logs,
                                    const PelkoBeforeSending& beforeSending = {});

/// `index` is the place of `log` in the list of CRM_PelkoCmd_GetLogConfig.
RM_STATUS CRM_PelkoCmd_GetLogData(uint32_t board, uint32_t index, const PelkoLogDescriptor& log,
                                  PelkoLogEntries& entries, const PelkoBeforeSending& beforeSending = {});

/// Succeeds with an empty `log` when the reply is too short for the registers.
RM_STATUS CRM_PelkoCmd_GetPanicLog(uint32_t board, const PelkoConfigInfo& config, std::optional<PelkoPanicLog>& log,
                                   const PelkoBeforeSending& beforeSending = {});

} // namespace rized
