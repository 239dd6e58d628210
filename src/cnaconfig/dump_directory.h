// The dump directory as callers see it: its name, its files, and how many of them each adapter keeps.
#pragma once

#include <rized/dumps.h>
#include <rized/status.h>

#include <span>

namespace rized {

inline constexpr const char* kDumpDirectory = "/usr/sbin/qvmanager/Dump";
inline constexpr const char* kPreferencesFile = "/etc/tavrinRMPref";
inline constexpr const char* kRetentionKey = "DumpFileRetentionCount";
inline constexpr uint32_t kDefaultRetention = 10;

/// Creates a missing preferences file with the default. A file without the line gives the count 0.
RM_STATUS CRM_GetDumpRetentionCount(uint32_t& count);

/// The count becomes the file's only line.
RM_STATUS CRM_SetDumpRetentionCount(uint32_t count);

RM_STATUS CRM_GetDumpDirectoryA(std::span<char> directory);

/// Stores up to `room` names, passing over the first `skip` files. The list's count word receives the number of all.
RM_STATUS CRM_GetDumpFileNames(RM_DUMP_FILE_LIST& list, uint32_t room, uint32_t skip, uint32_t& stored);

} // namespace rized
