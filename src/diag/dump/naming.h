// How dump files are named: HOST_ID_TIME and an extension, in the dump directory.
#pragma once

#include <rized/cna_tree.h>
#include <rized/status.h>
#include <rized/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace rized {

// The kinds of dump file, by extension.
inline constexpr const char* kTextFile = ".txt";
inline constexpr const char* kRecordFile = ".dmp";
inline constexpr const char* kAsicLogFile = ".cee";
inline constexpr const char* kFatFile = ".fat";
inline constexpr const char* kEfdFile = ".efd";
inline constexpr const char* kImageFile = ".bin";
inline constexpr const char* kCoreFile = ".core";
inline constexpr const char* kPartFile = ".part"; ///< follows kCoreFile while the dump is being written

/// At most 64 characters.
std::string Dump_GetHostName();

/// The controller's serial number as it stands, of at most 63 characters; nothing when it cannot be read.
std::optional<std::string> Dump_GetWQSerialNumber(QunaTag controller);
std::optional<std::string> Dump_GetCNASerialNumber(HBA_NAME function);

/// The id of a port's own dumps: its name in hexadecimal.
std::string portId(HBA_NAME port);

/// The id of an adapter's dumps: its serial number if that is all letters and digits, else "NO_SERIAL_NUM".
std::string serialNumberId(const std::optional<std::string>& serialNumber);

/// serialNumberId() of the serial number in the VPD.
std::string briskoId(HBA_NAME port);

/// The id of the dumps that start from a controller and not from a function: its serial number as it stands, unless
/// that would lead out of the dump directory.
std::string controllerId(const std::string& serialNumber);

/// The path of a new dump's files without their extension. Creates the dump directory; nothing when that fails.
std::optional<std::string> Dump_GenerateCnaFilenameBase(std::string_view id);

} // namespace rized
