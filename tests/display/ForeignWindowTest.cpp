// A window of another program that goes away while the program is still looking it up: it is then
// either not found, or found and seen going, so a preview never outlives its window.
#include "platform/x11/ForeignWindow.h"

#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <random>
#include <thread>

namespace orvalde {
namespace {

TEST(ForeignWindow, AWindowDestroyedWhileItIsLookedUpIsNotFoundOrSeenGoing) {
    // Its own connection, as the other program's; destroyed from another thread at a random moment.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    std::mt19937 random(15);
    std::uniform_int_distribution<int> microseconds(0, 1500);
    int found = 0;
    for (int attempt = 0; attempt < 300; ++attempt) {
        const xcb_window_t id = xcb_generate_id(other);
        xcb_create_window(other, XCB_COPY_FROM_PARENT, id, screen->root, 0, 0, 64, 48, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));  // made before it is looked up
        const auto delay = std::chrono::microseconds(microseconds(random));
        std::thread destroyer([&] {
            std::this_thread::sleep_for(delay);
            xcb_destroy_window(other, id);
            xcb_flush(other);
        });
        const std::unique_ptr<ForeignWindow> window = ForeignWindow::Find(id);
        destroyer.join();
        if (!window) continue;
        ++found;
        bool gone = false;
        window->OnDestroyed = [&] { gone = true; };
        EXPECT_TRUE(QTest::qWaitFor([&] { return gone; }, 3000)) << "window " << id << " went unseen, after "
                                                                  << delay.count() << " us";
    }
    EXPECT_GT(found, 0) << "no window was found before it went: the race was never run";
    xcb_disconnect(other);
}

}  // namespace
}  // namespace orvalde
