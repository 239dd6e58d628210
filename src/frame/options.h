// The options of rm.conf. They change only during start-up and are read without a lock.
#pragma once

#include <cstdint>
#include <string>

namespace rized {

struct OptionWords {
    uint32_t DBG_MODE = 0; ///< bits of Debug
    uint32_t LOG_MODE = 0; ///< bits of Log
    uint32_t PARAM01 = 0;
    uint32_t PARAM02 = 0;
    uint32_t PARAM03 = 0;
    uint32_t PARAM04 = 0;
    uint32_t INSIZER = 0;  ///< input size of the boot-parameter and dump mailbox reads
    uint32_t OUTSIZER = 0; ///< their output size
    uint32_t INSIZEW = 0;
    uint32_t OUTSIZEW = 0;
    uint8_t FILLBYTE = 0; ///< fills fresh configuration regions and boot parameters
};

extern OptionWords Options;

/// The bits of DBG_MODE.
enum class Debug : uint32_t {
    DumpWithoutRegions = 0x10,
    DumpWithoutMemory = 0x20,
    DumpWithoutInterface = 0x40,
    IgnoreAsicModeErrors = 0x100,  ///< a failed SetMode or Reset of the FCoE ASIC counts as success
    AsicDownloadViaGolden = 0x800, ///< the ASIC is reset to its golden firmware and gets no SetMode
    RebuildBootRegions = 0x1000,
};

inline bool isSet(Debug bit)
{
    return (Options.DBG_MODE & static_cast<uint32_t>(bit)) != 0;
}

/// Gives the sizes and FILLBYTE their defaults, then reads the configured options file. The other words keep their
/// values unless the file sets them.
void loadOptions();

/// Reads one options file into Options. What is wrong with the file is reported on standard output.
void ProcessIniFile(const std::string& path);

} // namespace rized
