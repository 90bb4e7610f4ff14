#include "platform/PamPasswordCheck.h"

#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace orvalde {

namespace {

void FreeResponses(pam_response* responses, int count) {
    for (int i = 0; i < count; ++i) {
        if (responses[i].resp == nullptr) continue;
        WipeMemory(responses[i].resp, std::strlen(responses[i].resp));
        std::free(responses[i].resp);
    }
    std::free(responses);
}

int Converse(int count, const pam_message** messages, pam_response** reply, void* data) {
    if (count <= 0 || reply == nullptr) return PAM_CONV_ERR;
    const PasswordQuestion& ask = *static_cast<const PasswordQuestion*>(data);
    auto* responses = static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
    if (responses == nullptr) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const int style = messages[i]->msg_style;
        if (style != PAM_PROMPT_ECHO_OFF && style != PAM_PROMPT_ECHO_ON) continue;
        SecretText answer;
        if (!ask(messages[i]->msg != nullptr ? messages[i]->msg : "", answer)) {
            FreeResponses(responses, count);
            return PAM_CONV_ERR;
        }
        // PAM takes this copy and frees it; the secret buffer wipes itself on leaving scope.
        responses[i].resp = strndup(answer.CString(), answer.Size());
        if (responses[i].resp == nullptr) {
            FreeResponses(responses, count);
            return PAM_BUF_ERR;
        }
    }
    *reply = responses;
    return PAM_SUCCESS;
}

// Results that say the stack itself is broken or blind, whatever was typed: no answer could pass.
bool CannotCheck(int result) {
    switch (result) {
        case PAM_MODULE_UNKNOWN:
        case PAM_SYMBOL_ERR:
        case PAM_SERVICE_ERR:
        case PAM_ABORT:
        case PAM_BUF_ERR:
        case PAM_AUTHINFO_UNAVAIL:
        case PAM_USER_UNKNOWN: return true;
        default: return false;
    }
}

PasswordVerdict Unavailable(std::string* reason, std::string why) {
    if (reason != nullptr) *reason = std::move(why);
    return PasswordVerdict::Unavailable;
}

}  // namespace

PasswordVerdict CheckPasswordWithPam(const PamService& service, const std::string& user, const PasswordQuestion& ask,
                                     std::string* reason) {
    if (user.empty()) return Unavailable(reason, "user id " + std::to_string(::getuid()) + " has no account entry");
    const pam_conv conversation{&Converse, const_cast<PasswordQuestion*>(&ask)};
    pam_handle_t* handle = nullptr;
    const char* folder = service.configFolder.empty() ? nullptr : service.configFolder.c_str();
    const int started = pam_start_confdir(service.name.c_str(), user.c_str(), &conversation, folder, &handle);
    if (started != PAM_SUCCESS) {
        const std::string why = pam_strerror(handle, started);
        if (handle != nullptr) pam_end(handle, started);
        return Unavailable(reason, "PAM service \"" + service.name + "\": " + why);
    }
    const int result = pam_authenticate(handle, 0);
    const std::string why = pam_strerror(handle, result);
    pam_end(handle, result);
    if (result == PAM_SUCCESS) return PasswordVerdict::Right;
    if (CannotCheck(result)) return Unavailable(reason, why);
    return PasswordVerdict::Wrong;
}

std::string RunningUserName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
    return found->pw_name;
}

}  // namespace orvalde
