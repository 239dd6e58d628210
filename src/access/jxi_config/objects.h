// The flash file system of a JXI-4 adapter, which keeps firmware, VPD, boot code and dumps as named objects.
//
// Every operation gives RM_STATUS_ERROR_ARG for an empty or overlong name, RM_STATUS_ERROR_NOT_SUPPORTED when the
// driver cannot carry the commands, kNoSuchObject, or RM_STATUS_ERROR for any other failure.
#pragma once

#include "base/bytes.h"

#include <rized/status.h>

#include <array>
#include <span>
#include <string_view>

namespace rized {

inline constexpr size_t kMaxObjectName = 103;
inline constexpr size_t kMaxDirectoryName = 102;

inline constexpr RM_STATUS kNoSuchObject = RM_STATUS_ERROR_INVALID_HANDLE;

// A write that succeeded, and what it takes for the new content to run.
inline constexpr RM_STATUS kWrittenNeedsReboot = 0xFFE80000;
inline constexpr RM_STATUS kWrittenNeedsReset = 0xFFE90000;

/// The objects that an adapter is known to keep.
inline constexpr auto quickList = std::to_array<std::string_view>({
    "/prg/srb.prg",      "/prg/sp_boot.prg",  "/prg/sp_common.prg", "/prg/sp_fc3.prg",  "/prg/sp_fc4.prg",
    "/prg/sp_ntr.prg",   "/prg/sp_fbt.prg",   "/prg/sp_diags.prg",  "/prg/ulp_fc3.prg", "/prg/ulp_fc4.prg",
    "/prg/ulp_ntr.prg",  "/prg/ulp_fbt.prg",  "/prg/ulp_diags.prg", "/prg/wol.prg",     "/vpd/fc_pf.vpd",
    "/vpd/fc_bf.vpd",    "/vpd/fc_vf.vpd",    "/vpd/ntr_pf.vpd",    "/vpd/ntr_bf.vpd",  "/vpd/ntr_vf.vpd",
    "/vpd/iscsi_pf.vpd", "/vpd/iscsi_bf.vpd", "/vpd/iscsi_vf.vpd",  "/xrom/fc.xrom",    "/xrom/ntr.xrom",
    "/xrom/iscsi.xrom",  "/dbg/dump.bin",
});

/// The adapter may send other values.
enum class ObjectType : uint32_t { Normal = 0, Directory = 1, Linked = 2 };

/// As the adapter sends it: the texts need not be terminated.
struct DirectoryEntry {
    uint32_t flags;
    uint32_t size; ///< bytes of an object, elements of a directory, the handle of a link
    std::array<char, 24> name;
    std::array<char, 128> revision;

    static constexpr WordField kTypeField{29, 3};

    ObjectType type() const { return static_cast<ObjectType>(kTypeField.of(flags)); }
};
static_assert(sizeof(DirectoryEntry) == 160);

RM_STATUS JXI_CFG_GetObjectListCount(uint32_t board, std::string_view directory, uint32_t& count);

/// With too little room, gives RM_STATUS_ERROR_MORE_DATA and the directory's count.
RM_STATUS JXI_CFG_ListObjects(uint32_t board, std::span<DirectoryEntry> entries, std::string_view directory,
                              uint32_t& count);

RM_STATUS JXI_CFG_GetObjectSize(uint32_t board, std::string_view name, uint32_t& size);

/// The buffer is whole words long. With too little room, or none, gives RM_STATUS_ERROR_MORE_DATA and the object's
/// size in `bytesRead`.
RM_STATUS JXI_CFG_ReadObject(uint32_t board, std::string_view name, ByteSpan buffer, uint32_t& bytesRead);

/// Data that is not whole words long gives RM_STATUS_ERROR_INCOMP_IMAGE. A complete write gives RM_STATUS_OK,
/// kWrittenNeedsReboot or kWrittenNeedsReset; a failed one is not undone. Without `flag` the adapter is sent an option
/// bit that the library has no use for.
RM_STATUS JXI_CFG_WriteObject(uint32_t board, std::string_view name, ByteView data, uint32_t& written,
                              bool flag = true);

RM_STATUS JXI_CFG_DeleteObject(uint32_t board, std::string_view name);

} // namespace rized
