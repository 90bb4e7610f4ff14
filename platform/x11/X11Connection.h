#pragma once

struct xcb_connection_t;

namespace orvalde {

// Qt's own connection to the X server; none when there is no application or Qt runs on another platform.
xcb_connection_t* X11Connection();

}  // namespace orvalde
