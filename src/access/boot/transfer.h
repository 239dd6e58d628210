// Copying a boot record for a host of the other byte order.
#pragma once

#include "base/bytes.h"

#include <rized/boot_params.h>

namespace rized {

enum class BootKind : uint32_t { X86 = 1, Efi = 2, OpenBoot = 3 };

/// Copies one record, and with `swap` reverses the bytes of its numbers. The reserved settings and OpenBoot's option M
/// stay as they are, which peers rely on. RM_STATUS_ERROR_ARG for an unknown kind, or when a side is too short for it.
RM_STATUS BFS_XfrBootParams(ByteSpan destination, ByteView source, BootKind kind, bool swap);

// The same with `swap`.
void BFS_XfrBootParamsX86(BootParamsX86& destination, const BootParamsX86& source);
void BFS_XfrBootParamsEFI(BootParamsEFI& destination, const BootParamsEFI& source);
void BFS_XfrBootParamsOB(BootParamsOB& destination, const BootParamsOB& source);

} // namespace rized
