// Configuration region 18: the seed and the counter of a board's generated virtual-port names.
#pragma once

#include <rized/types.h>

namespace rized {

/// Stored in host order: only this host reads it back.
struct VPAutoGenRegion {
    HBA_NAME working_wwpn;
    HBA_NAME working_wwnn;
    uint16_t reserved1;
    uint16_t next_index;
};
static_assert(sizeof(VPAutoGenRegion) == 20);

/// The region of one board, by the road that its JXI level needs. `operation` begins each log line.
class NameRegion {
public:
    NameRegion(uint32_t board, const char* operation);

    /// Which answers of a read mean that the region was never written. The others are failures.
    enum class Blank {
        Never,
        Uninitialized,
        UninitializedOrEmpty,
    };

    /// RM_STATUS_OK, RM_STATUS_ERROR_REGION_NOT_INITIALIZED or RM_STATUS_ERROR_AUTOGEN_READ.
    RM_STATUS read(VPAutoGenRegion& content, Blank blank) const;

    /// RM_STATUS_OK or RM_STATUS_ERROR_AUTOGEN_WRITE.
    RM_STATUS write(const VPAutoGenRegion& content, int retries) const;

    void log(const char* heading, const VPAutoGenRegion& content) const;

private:
    uint32_t writeOnce(const VPAutoGenRegion& content) const;

    uint32_t board_;
    const char* operation_;
    bool jxi4_;
};

} // namespace rized
