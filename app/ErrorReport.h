#pragma once

#include "platform/Platform.h"

#include <exception>
#include <string>

namespace orvalde {

// The text of an error box: a full stop is added only when the message's last character sorts after ".".
std::string ErrorBoxText(const std::string& message);

// Runs an event handler; an error leaving it is shown in an error box and the program goes on.
template <class Handler>
void ReportingErrors(Platform& platform, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        platform.ShowError(ErrorBoxText(error.what()));
    }
}

}  // namespace orvalde
