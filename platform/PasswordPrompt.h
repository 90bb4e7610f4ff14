#pragma once

#include "platform/SecretText.h"

#include <memory>
#include <string>

namespace orvalde {

class DialogOverSaver;
class PasswordDialog;

// The password prompt over the window that has the keys: modal and top-most, with the system's question
// as its label and a notice above it where there is one. It stays up from the first question until it
// is destroyed, so that keys typed while the system checks an answer land in it and count for nothing,
// and it can tell a short message in the field's place ("Wrong password") before it goes.
class PasswordPrompt {
public:
    explicit PasswordPrompt(const std::string& notice = {});
    ~PasswordPrompt();
    PasswordPrompt(const PasswordPrompt&) = delete;
    PasswordPrompt& operator=(const PasswordPrompt&) = delete;

    // The typed text goes straight into answer and is shown as dots. False when dismissed, with answer
    // wiped. Answered, the prompt stays up and says it is checking, until the next call or its end.
    bool Ask(const std::string& question, SecretText& answer);
    // Shows message in the field's place for that long; keys typed meanwhile are dropped.
    void Tell(const std::string& message, int milliseconds);

private:
    std::unique_ptr<PasswordDialog> dialog_;
    // The cursor shows, and on Wayland the keys typed on the saver's windows go to the prompt.
    std::unique_ptr<DialogOverSaver> over_;
};

}  // namespace orvalde
