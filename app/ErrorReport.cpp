/*
 * Ends error texts with a full stop: "Failed" gains one, "Failed!" does not.
 */
#include "app/ErrorReport.h"

namespace orvalde {

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + ".";
    }
    return message;
}

}  // namespace orvalde
