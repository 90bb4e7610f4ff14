#pragma once

#include "platform/SecretText.h"

#include <string>

namespace orvalde {

// A modal, top-most prompt for a password over the window that has the keys, with the system's question
// as its label; the typed text goes straight into answer and is shown as dots. False when dismissed,
// with answer wiped.
bool AskPassword(const std::string& question, SecretText& answer);

}  // namespace orvalde
