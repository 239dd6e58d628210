// The iSCSI traces in the library log.
#include "cnaconfig/iscsi/debug_log.h"

#include "frame/log.h"

namespace rized {

void iSCSI_WriteDebugLog(const char* format, ...)
{
    if (!isTraced(Log::Iscsi))
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = vformatText(format, arguments);
    va_end(arguments);
    LogMessage(LogFp, text);
}

RM_STATUS reported(RM_STATUS status, const char* operation, const char* text, const char* tail)
{
    if (status != RM_STATUS_OK)
        iSCSI_WriteDebugLog("%s(): %s%d%s", operation, text, status, tail);
    return status;
}

RM_STATUS reportedByName(RM_STATUS status, const char* operation, const char* text, const char* tail)
{
    if (status != RM_STATUS_OK)
        iSCSI_WriteDebugLog("%s: %s%d%s", operation, text, status, tail);
    return status;
}

void logValue(const char* name, uint32_t value)
{
    iSCSI_WriteDebugLog("   %s = %u", name, value);
}

void logValue(const char* name, std::string_view value)
{
    iSCSI_WriteDebugLog("   %s = %.*s", name, static_cast<int>(value.size()), value.data());
}

} // namespace rized
