#pragma once

#include "platform/SecretText.h"

#include <functional>
#include <string>

namespace orvalde {

// The answer of the system's password check: Unavailable when the check cannot start.
enum class PasswordVerdict { Right, Wrong, Unavailable };

// A PAM service; configFolder empty means the system's own (/etc/pam.d).
struct PamService {
    std::string name;
    std::string configFolder;
};

// Asked each time PAM wants a secret, with PAM's own prompt text; false when the user dismissed it.
using PasswordQuestion = std::function<bool(const std::string& prompt, SecretText& answer)>;

// Authenticates user with the service. Every answer is wiped as soon as PAM has its copy, which PAM
// wipes in turn; a dismissed question or any refusal is Wrong. Unavailable, with PAM's words for why in
// reason, when no answer could count: no user, no service, a module that cannot be loaded or reached,
// a user the modules do not know.
PasswordVerdict CheckPasswordWithPam(const PamService& service, const std::string& user, const PasswordQuestion& ask,
                                     std::string* reason = nullptr);

// The login name of the user running the program; empty when it cannot be found.
std::string RunningUserName();

}  // namespace orvalde
