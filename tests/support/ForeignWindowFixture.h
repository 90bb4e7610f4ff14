#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace orvalde {

// A window of another program, on an X connection of its own, for the program under test to draw in.
class ForeignWindowFixture {
public:
    struct Shape {
        int x = 0;
        int y = 0;
        int width = 320;
        int height = 240;
        // The pixel the X server fills it with wherever nothing is drawn (0xRRGGBB on a 24-bit display).
        std::uint32_t background = 0xffffff;
        // As xev makes its own: a small black window of its own inside it, and the map and configure
        // requests of every other client's windows in it redirected to its owner, who ignores them.
        bool likeXev = false;
    };

    explicit ForeignWindowFixture(const Shape& shape) : x_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        id_ = xcb_generate_id(x_);
        const std::uint32_t attributes[] = {shape.background, shape.likeXev ? kXevEventMask : 0u};
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, id_, screen->root, static_cast<std::int16_t>(shape.x),
                          static_cast<std::int16_t>(shape.y), static_cast<std::uint16_t>(shape.width),
                          static_cast<std::uint16_t>(shape.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, attributes);
        if (shape.likeXev) {
            inner_ = xcb_generate_id(x_);
            xcb_create_window(x_, XCB_COPY_FROM_PARENT, inner_, id_, 10, 10, 50, 50, 4, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              screen->root_visual, XCB_CW_BACK_PIXEL, &screen->black_pixel);
            xcb_map_window(x_, inner_);
        }
        xcb_map_window(x_, id_);
        Sync();
    }
    // Its windows go with its connection.
    ~ForeignWindowFixture() { xcb_disconnect(x_); }
    ForeignWindowFixture(const ForeignWindowFixture&) = delete;
    ForeignWindowFixture& operator=(const ForeignWindowFixture&) = delete;

    std::uint32_t Id() const { return id_; }

    void Resize(int width, int height) {
        const std::uint32_t size[] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
        xcb_configure_window(x_, id_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        Sync();
    }

    void Destroy() {
        xcb_destroy_window(x_, id_);
        Sync();
    }

    // The windows directly inside it but its owner's own, as x, y, width, height; with mappedOnly, the
    // viewable ones alone.
    std::vector<QRect> Children(bool mappedOnly = false) {
        std::vector<QRect> found;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x_, xcb_query_tree(x_, id_), nullptr);
        if (tree == nullptr) return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            if (children[i] == inner_) continue;
            auto* attributes = xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, children[i]), nullptr);
            auto* geometry = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, children[i]), nullptr);
            const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            if (geometry != nullptr && (viewable || !mappedOnly))
                found.emplace_back(geometry->x, geometry->y, geometry->width, geometry->height);
            std::free(attributes);
            std::free(geometry);
        }
        std::free(tree);
        return found;
    }

    // What it shows on the screen, the windows inside it included.
    QImage Grab() const { return QGuiApplication::primaryScreen()->grabWindow(id_).toImage(); }

private:
    static constexpr std::uint32_t kXevEventMask =
        XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
        XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
        XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_VISIBILITY_CHANGE |
        XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
        XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;

    // Done by the server before the program under test hears of it.
    void Sync() { std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr)); }

    xcb_connection_t* x_;
    xcb_window_t id_ = 0;
    xcb_window_t inner_ = 0;
};

}  // namespace orvalde
