// Reading and writing the region of the generated names.
#include "wwn/vport/name_region.h"

#include "access/mailbox.h"
#include "access/regions.h"
#include "frame/log.h"
#include "frame/wwn_text.h"
#include "platform/mailbox_codes.h"
#include "platform/nqd.h"

#include <rized/attribute_ids.h>
#include <rized/model.h>
#include <rized/status.h>

namespace rized {
namespace {

constexpr uint32_t kRegion = 18;

bool runsJxi4(uint32_t board)
{
    uint32_t level = 0;
    return TvnGetFCAttrInt32ByBoardNum(board, RM_ATTR_JXI_LEVEL, &level) == RM_STATUS_OK && level >= kJxi4Level;
}

} // namespace

NameRegion::NameRegion(uint32_t board, const char* operation)
    : board_{board}, operation_{operation}, jxi4_{runsJxi4(board)}
{
}

RM_STATUS NameRegion::read(VPAutoGenRegion& content, Blank blank) const
{
    content = {};
    uint32_t length = sizeof content;
    const uint32_t result = jxi4_ ? NQD_IssueDumpMBox(board_, kDumpRegion, 0, kRegion, 0, &content, &length)
                                  : BFS_ReadConfigRegion(board_, kRegion, writableBytesOf(content), length);
    if (result == 0)
        return RM_STATUS_OK;

    const bool uninitialized = result == (jxi4_ ? NQD_DUMP_NOT_INITIALIZED : RM_STATUS_ERROR_REGION_NOT_INITIALIZED);
    const bool empty = jxi4_ && result == NQD_DUMP_EMPTY;
    if ((uninitialized && blank != Blank::Never) || (empty && blank == Blank::UninitializedOrEmpty))
        return RM_STATUS_ERROR_REGION_NOT_INITIALIZED;

    traceStamped(Log::Error, "%s, %s Error %d ", operation_, jxi4_ ? "NQD_IssueDumpMBox" : "BFS_ReadConfigRegion",
                 result);
    return RM_STATUS_ERROR_AUTOGEN_READ;
}

RM_STATUS NameRegion::write(const VPAutoGenRegion& content, int retries) const
{
    const char* const call = jxi4_ ? "NQD_IssueUpdateCfgMBox" : "BFS_WriteConfigRegion";
    log("Writing Config Region", content);

    uint32_t result = writeOnce(content);
    for (int retry = 0; result != 0 && retry < retries; ++retry) {
        traceStamped(Log::Error, "%s, Retrying %s %d...\n", operation_, call, retry);
        result = writeOnce(content);
    }
    if (result == 0)
        return RM_STATUS_OK;

    traceStamped(Log::Error, "%s, %s Error %d ", operation_, call, result);
    return RM_STATUS_ERROR_AUTOGEN_WRITE;
}

uint32_t NameRegion::writeOnce(const VPAutoGenRegion& content) const
{
    uint32_t answer = 0;
    return jxi4_ ? NQD_IssueUpdateCfgMBox(board_, kUpdateWrite, kRegion, &content, sizeof content, &answer)
                 : BFS_WriteConfigRegion(board_, kRegion, bytesOf(content));
}

void NameRegion::log(const char* heading, const VPAutoGenRegion& content) const
{
    if (!isTraced(Log::Error))
        return;
    traceStamped(Log::Error, "%s, VPAutoGen %s for Board %d:", operation_, heading, board_);
    traceStamped(Log::Error, "%s, VPAutoGen working_wwpn: %s", operation_, wwnText(content.working_wwpn).c_str());
    traceStamped(Log::Error, "%s, VPAutoGen working_wwnn: %s", operation_, wwnText(content.working_wwnn).c_str());
    traceStamped(Log::Error, "%s, VPAutoGen next_index: %4x", operation_, content.next_index);
    traceStamped(Log::Error, "%s, VPAutoGen reserved1: %4x", operation_, content.reserved1);
}

} // namespace rized
