# The configuration dialog's two link targets, fixed when the program is built.

# Stops the configure step when a link target cannot be handed on as it stands: a target holds at
# most 255 characters, counting the "mailto:" of the mail link, and nothing that ends a C++ string.
function(orvalde_check_link_targets contact homePage)
  string(LENGTH "mailto:${contact}" mailLength)
  if(mailLength GREATER 255)
    message(FATAL_ERROR "ContactAddress is too long: \"mailto:\" and the address make ${mailLength} "
                        "characters, and a link target holds at most 255.")
  endif()
  string(LENGTH "${homePage}" pageLength)
  if(pageLength GREATER 255)
    message(FATAL_ERROR "HomePageUrl is too long: ${pageLength} characters, and a link target holds at most 255.")
  endif()
  if(NOT contact MATCHES "^[^@\"\\\\ \t\r\n]+@[^@\"\\\\ \t\r\n]+$")
    message(FATAL_ERROR "ContactAddress must be one e-mail address (name@host, no spaces or quotes), not \"${contact}\".")
  endif()
  if(NOT homePage MATCHES "^https?://[^\"\\\\ \t\r\n]+$")
    message(FATAL_ERROR "HomePageUrl must be an http:// or https:// address without spaces or quotes, not \"${homePage}\".")
  endif()
endfunction()

# Run as a script (cmake -DContactAddress=... -DHomePageUrl=... -P), it only checks.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  orvalde_check_link_targets("${ContactAddress}" "${HomePageUrl}")
endif()
