// Monitors that overlap, as a laptop mirrored on a projector gives them: the clock's monitor is not
// hidden by the black cover of the other. The monitors are RandR monitors on a display of the test's
// own, so the other tests keep their single screen.
#include "tests/support/KeyboardCheck.h"
#include "tests/support/ProgramUnderTest.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace orvalde {
namespace {

// An Xvfb of its own, 2304x768, with a 1280x720 monitor and a 1024x768 one over it, both at 0,0, as
// `xrandr --setmonitor` makes them.
class MirroredDisplay {
public:
    MirroredDisplay() {
        // -displayfd picks a free display number and tells it on standard output once the server listens.
        // -noreset: the monitors would go with the last client, xrandr itself.
        xvfb_.start("sh", {"-c", "exec Xvfb -displayfd 1 -screen 0 2304x768x24 -nolisten tcp -noreset"});
        if (!xvfb_.waitForStarted() || !WaitFor([this] { return xvfb_.canReadLine(); }, 15000)) return;
        name_ = ":" + QString::fromLatin1(xvfb_.readLine()).trimmed();
        const QStringList left{"-d", name_, "--setmonitor", "LEFT", "1280/338x720/190+0+0", "screen"};
        const QStringList mirror{"-d", name_, "--setmonitor", "MIRROR", "1024/270x768/203+0+0", "none"};
        // The bare screen magenta, so that black there is a cover.
        const QStringList magenta{"-display", name_, "-solid", "#ff00ff"};
        if (QProcess::execute("xrandr", left) != 0 || QProcess::execute("xrandr", mirror) != 0 ||
            QProcess::execute("xsetroot", magenta) != 0)
            name_.clear();
    }
    ~MirroredDisplay() {
        xvfb_.terminate();
        xvfb_.waitForFinished();
    }

    // Empty when the display could not be made.
    QString Name() const { return name_; }

    // How many of the sampled pixels of the rectangle on the screen are black, and how many were sampled.
    std::pair<int, int> BlackPixels(int x, int y, int width, int height) const {
        xcb_connection_t* c = xcb_connect(name_.toLatin1().constData(), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        auto* image = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                             static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u),
            nullptr);
        int black = 0;
        int samples = 0;
        if (image != nullptr) {
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
            for (int row = 2; row < height; row += 8) {
                for (int column = 2; column < width; column += 8) {
                    black += (pixels[row * width + column] & 0xffffff) == 0 ? 1 : 0;
                    ++samples;
                }
            }
        }
        std::free(image);
        xcb_disconnect(c);
        return {black, samples};
    }

private:
    QProcess xvfb_;
    QString name_;
};

TEST(MirroredMonitors, TheClockIsOnTopOfTheOverlappingMonitorsCover) {
    MirroredDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb and xrandr are needed (tools/setup installs them)";
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display.Name());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("XDG_CONFIG_HOME", runtime.path());
    QProcess saver;
    saver.setProcessEnvironment(environment);
    saver.start(Program(), {"/s"});
    ASSERT_TRUE(saver.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return KeyboardGrabbedOn(display.Name().toLatin1().constData()); }, 30000))
        << "the saver never came up";

    // The clock's picture where both monitors show, never the black of a cover; below it, where only
    // the taller monitor reaches, the cover's black rather than the bare magenta screen.
    const auto clockShown = [&] {
        const auto [black, samples] = display.BlackPixels(0, 0, 1024, 720);
        return black * 10 < samples;
    };
    EXPECT_TRUE(WaitFor(clockShown, 30000)) << display.BlackPixels(0, 0, 1024, 720).first << " of "
                                            << display.BlackPixels(0, 0, 1024, 720).second << " samples black";
    const auto [black, samples] = display.BlackPixels(0, 720, 1024, 48);
    EXPECT_EQ(black, samples) << "the strip only the mirror shows is not covered";

    saver.terminate();
    EXPECT_TRUE(saver.waitForFinished(5000));
}

}  // namespace
}  // namespace orvalde
