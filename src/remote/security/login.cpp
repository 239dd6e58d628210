// Checking a user name and a password with PAM.
#include "remote/security/login.h"

#include "frame/guarded.h"
#include "frame/log.h"
#include "remote/security/groups.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <security/pam_appl.h>

namespace rized {
namespace {

// Authenticates a user name and password through PAM, then looks up the user's management group.
// Both entry points run the same two steps, authenticate and findGroup; logIn stores the
// credentials in between, while checkLogin stores nothing. PAM asks for the password by calling
// back into pamConversation, which receives it through the conversation's data pointer. The group
// is written only when both steps succeed.
constexpr const char* kPamService = "passwd";

// Guards lastLogin, so that currentLogin copies out a name and password that belong together.
std::mutex loginMutex;
Credentials lastLogin;

void discard(std::span<pam_response> answers)
{
    for (const pam_response& answer : answers) {
        if (answer.resp != nullptr)
            ::explicit_bzero(answer.resp, std::strlen(answer.resp));
        std::free(answer.resp);
    }
    std::free(answers.data());
}

// Answers every prompt with the password. PAM frees the answers.
int pamConversation(int count, const pam_message** messages, pam_response** responses, void* password)
{
    if (count <= 0)
        return PAM_CONV_ERR;
    const auto size = static_cast<size_t>(count);
    // Zeroed, so that a message that takes no answer, or one not reached before a failure, has a
    // null resp that discard can recognize.
    auto* answers = static_cast<pam_response*>(std::calloc(size, sizeof(pam_response)));
    if (answers == nullptr)
        return PAM_BUF_ERR;

    for (size_t i = 0; i < size; ++i) {
        if (messages[i]->msg_style != PAM_PROMPT_ECHO_OFF && messages[i]->msg_style != PAM_PROMPT_ECHO_ON)
            continue;
        // PAM releases each answer with free, so each prompt needs a malloc'ed copy of its own.
        answers[i].resp = ::strdup(static_cast<const char*>(password));
        if (answers[i].resp == nullptr) {
            discard({answers, size});
            return PAM_BUF_ERR;
        }
    }
    *responses = answers;
    return PAM_SUCCESS;
}

RM_STATUS refuse(RM_STATUS status, const char* reason, int result)
{
    trace(Log::Security, "\nauthenticateUser_Unix: %s.\nstatus = %x", reason, static_cast<unsigned>(result));
    return status;
}

RM_STATUS statusOfAuthentication(int result)
{
    switch (result) {
    case PAM_SUCCESS:
        trace(Log::Security, "\nauthenticateUser_Unix: Authentication success.\n");
        return RM_STATUS_OK;
    case PAM_AUTH_ERR:
        return refuse(RM_STATUS_ERROR_AUTHENTICATION_FAILED, "User failed PAM authentication", result);
    case PAM_USER_UNKNOWN:
        return refuse(RM_STATUS_ERROR_USER_UNKNOWN, "User Unknown to PAM authentication", result);
    case PAM_CRED_INSUFFICIENT:
        return refuse(RM_STATUS_ERROR_INSUFFICIENT_CREDENTIALS,
                      "application has insufficient privilege to make PAM authentication call", result);
    // Other PAM results, such as PAM_MAXTRIES, are reported like a wrong password; only the log
    // keeps the exact code.
    default:
        return refuse(RM_STATUS_ERROR_AUTHENTICATION_FAILED, "pam authenticate error", result);
    }
}

RM_STATUS authenticateUser_Unix(const Credentials& login)
{
    // PAM is given a pointer to the password, so login must stay unchanged until pam_end. The
    // const_cast only satisfies the void* field: pamConversation just reads through it.
    const pam_conv conversation{.conv = pamConversation, .appdata_ptr = const_cast<char*>(login.password.c_str())};
    pam_handle_t* session = nullptr;
    int result = ::pam_start(kPamService, login.userName.c_str(), &conversation, &session);
    if (result != PAM_SUCCESS)
        return refuse(static_cast<RM_STATUS>(result), "error on pam_start", result);

    // Without the flag, the usual "nullok" lets an account that has no password in with any.
    result = ::pam_authenticate(session, PAM_DISALLOW_NULL_AUTHTOK);
    RM_STATUS status = statusOfAuthentication(result);
    // A right password is not enough: an expired or barred account is turned away here, and result
    // then carries that code on to pam_end.
    if (status == RM_STATUS_OK) {
        result = ::pam_acct_mgmt(session, PAM_DISALLOW_NULL_AUTHTOK);
        if (result != PAM_SUCCESS)
            status = refuse(RM_STATUS_ERROR_AUTHENTICATION_FAILED, "account expired or not allowed", result);
    }

    // Every path after a successful pam_start comes through here to release the session. A failure
    // to end it is logged but does not change the verdict.
    if (const int ended = ::pam_end(session, result); ended != PAM_SUCCESS)
        trace(Log::Security, "\nauthenticateUser_Unix:pam_end failure.\nstatus = %x", static_cast<unsigned>(ended));
    return status;
}

RM_STATUS authenticate(const Credentials& login)
{
    if (login.userName.empty() || login.password.empty() || !fitsBlocks(login))
        return RM_STATUS_ERROR_BAD_CREDENTIALS;
    return authenticateUser_Unix(login);
}

RM_STATUS findGroup(const Credentials& login, uint32_t& group)
{
    const std::optional<uint32_t> found = getUserGroup(login.userName);
    if (!found)
        return RM_STATUS_ERROR_NOT_GROUP_MEMBER;
    group = *found;
    return RM_STATUS_OK;
}

// Takes its argument by value, so the strings are copied before the lock is taken and only moved
// under it.
void remember(Credentials login)
{
    const std::lock_guard lock{loginMutex};
    lastLogin = std::move(login);
}

} // namespace

RM_STATUS logIn(const Credentials& login, uint32_t& group)
{
    if (const RM_STATUS status = authenticate(login); status != RM_STATUS_OK)
        return status;
    // Comes before the group lookup: a user whom PAM accepts but who has no management group is
    // remembered too, although the caller gets RM_STATUS_ERROR_NOT_GROUP_MEMBER.
    remember(login);
    return findGroup(login, group);
}

RM_STATUS checkLogin(const Credentials& login, uint32_t& group)
{
    if (const RM_STATUS status = authenticate(login); status != RM_STATUS_OK)
        return status;
    return findGroup(login, group);
}

Credentials currentLogin()
{
    const std::lock_guard lock{loginMutex};
    return lastLogin;
}

} // namespace rized

using namespace rized;

RM_STATUS SM_AuthenticateUser(const char* userName, const char* password, uint32_t* group)
{
    if (anyNull({userName, password, group}))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] { return logIn({userName, password}, *group); });
}
