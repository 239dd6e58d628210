// The entry points for addresses and secure management.
#include "api/frames.h"
#include "base/text.h"
#include "frame/ip_text.h"
#include "frame/secure_mode.h"

#include <rized/ip_address.h>
#include <rized/security.h>

using namespace rized;

char* RM_IPtoStrA(const RM_IP_INFO* address, char* text)
{
    if (anyNull({address, text}))
        return nullptr;
    *text = '\0';
    guardedVoid([&] { copyText({text, RM_IP_TEXT_SIZE}, CRM_IPtoStrA(*address)); });
    return text;
}

wchar_t* RM_IPtoStrW(const RM_IP_INFO* /*address*/, wchar_t* text)
{
    if (text == nullptr)
        return nullptr;
    *text = L'\0';
    return text;
}

RM_STATUS RM_AuthenticateUser(const char* userName, const char* password, uint32_t* group)
{
    return SM_AuthenticateUser(userName, password, group);
}

RM_STATUS RM_GetSecureMgmtConfig(uint32_t* enabled)
{
    return direct({enabled}, [&] {
        *enabled = getSecureEnabled() ? 1 : 0;
        return RM_STATUS_OK;
    });
}
