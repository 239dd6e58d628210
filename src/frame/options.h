// The options of rm.conf. They change only during start-up and are read without a lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace rized {

/// One option. The engines' threads go on reading the options while a later start-up reads the file again, so a word
/// is stored whole, and only with its final value.
template <typename T>
class OptionWord {
public:
    constexpr OptionWord(T value = 0) noexcept : value_{value} {}
    OptionWord(const OptionWord& other) noexcept : value_{other} {}
    OptionWord& operator=(const OptionWord& other) noexcept { return *this = T{other}; }
    OptionWord& operator=(T value) noexcept
    {
        value_.store(value, std::memory_order_relaxed);
        return *this;
    }
    operator T() const noexcept { return value_.load(std::memory_order_relaxed); }

private:
    std::atomic<T> value_;
};

struct OptionWords {
    OptionWord<uint32_t> DBG_MODE; ///< bits of Debug
    OptionWord<uint32_t> LOG_MODE; ///< bits of Log
    OptionWord<uint32_t> PARAM01;
    OptionWord<uint32_t> PARAM02;
    OptionWord<uint32_t> PARAM03;
    OptionWord<uint32_t> PARAM04;
    OptionWord<uint32_t> INSIZER;  ///< input size of the boot-parameter and dump mailbox reads
    OptionWord<uint32_t> OUTSIZER; ///< their output size
    OptionWord<uint32_t> INSIZEW;
    OptionWord<uint32_t> OUTSIZEW;
    OptionWord<uint8_t> FILLBYTE; ///< fills fresh configuration regions and boot parameters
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
