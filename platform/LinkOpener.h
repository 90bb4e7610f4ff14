#pragma once

#include <string>

namespace orvalde {

// Hands a link (a web address, or "mailto:" and an address) to the user's browser or mail program.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Failures are not reported: a link nobody can open simply does nothing.
    virtual void OpenLink(const std::string& target) = 0;
};

}  // namespace orvalde
