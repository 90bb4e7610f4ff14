// The whole clock drawn at known moments: its hands and dials land on the pixels the layout predicts.
#include "app/SimulatedForm.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace orvalde {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct ClockPicture {
    QImage image;
    Mat4 viewProjection;
};

ClockPicture DrawClockAt(const LocalDateTime& moment, const GlDialect& dialect = kOpenGl33Core) {
    SimulatedForm simulated(moment);
    TForm1& form = simulated.form;
    form.FormCreate();
    form.FormResize(kWidth, kHeight);
    OffscreenRenderer renderer(4, dialect);
    EXPECT_TRUE(renderer.IsValid()) << renderer.Error();
    ClockPicture picture;
    picture.image = renderer.Render(form.GLScene1, *form.Scene.Camera, kWidth, kHeight);
    const Frustum f = ProjectionFor(kWidth, kHeight, form.Scene.Camera->FocalLength(), form.Scene.Camera->DepthOfView);
    picture.viewProjection = PerspectiveMatrix(f) * form.Scene.Camera->ViewMatrix();
    form.FormDestroy();
    return picture;
}

QPoint PixelOf(const ClockPicture& picture, Vec3f world) {
    const Mat4& m = picture.viewProjection;
    const float w = m.at(3, 0) * world.x + m.at(3, 1) * world.y + m.at(3, 2) * world.z + m.at(3, 3);
    const Vec3f ndc = m.TransformPoint(world) * (1.f / w);
    return {int((ndc.x + 1.f) / 2.f * kWidth), int((1.f - ndc.y) / 2.f * kHeight)};
}

// Brightest warm pixel within a few pixels of a point: gold parts are bright with red well above blue.
bool GoldNear(const ClockPicture& picture, Vec3f world, int reach = 3) {
    const QPoint centre = PixelOf(picture, world);
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = centre + QPoint(dx, dy);
            if (!picture.image.rect().contains(p)) continue;
            const QColor c = picture.image.pixelColor(p);
            if (c.red() > 170 && c.red() > c.blue() + 60) return true;
        }
    }
    return false;
}

TEST(StaticClockImage, HandsPointAtTheStartTime) {
    const ClockPicture halfPast = DrawClockAt({2025, 6, 14, 7, 12, 30, 0, 0});
    ASSERT_FALSE(halfPast.image.isNull());
    const ClockPicture noon = DrawClockAt({2025, 6, 14, 7, 12, 0, 0, 0});
    ASSERT_FALSE(noon.image.isNull());

    // Half past twelve: the minute hand hangs down while the hour hand stands nine degrees past twelve
    // (the minutes count as hundredths of an hour); at noon both stand up.
    const Vec3f belowCentre{0.f, -5.f, 0.2f};
    const Vec3f aboveCentre{0.f, 5.f, 0.f};
    const Vec3f ninePastTwelve{5.f * 0.156434f, 5.f * 0.987688f, 0.f};
    EXPECT_TRUE(GoldNear(halfPast, belowCentre));
    EXPECT_TRUE(GoldNear(halfPast, ninePastTwelve));
    EXPECT_FALSE(GoldNear(halfPast, aboveCentre, 1));
    EXPECT_FALSE(GoldNear(noon, belowCentre));
    EXPECT_TRUE(GoldNear(noon, aboveCentre));
}

TEST(StaticClockImage, DialsStandAtTheirCornersWithTheirTicks) {
    const ClockPicture picture = DrawClockAt({2025, 6, 14, 7, 12, 30, 0, 0});
    ASSERT_FALSE(picture.image.isNull());
    // The long ticks of the seconds dial at 12, 3 and 9 o'clock, two units behind the face.
    EXPECT_TRUE(GoldNear(picture, {-8.f, -4.f, -2.f}));
    EXPECT_TRUE(GoldNear(picture, {-4.f, -8.f, -2.f}));
    EXPECT_TRUE(GoldNear(picture, {-12.f, -8.f, -2.f}));
    // Between the ticks, halfway to the dial's centre, the dial is open.
    EXPECT_FALSE(GoldNear(picture, {-8.f + 2.1f, -8.f + 2.1f, -2.f}, 1));
    // The year's digits on the month dial.
    EXPECT_TRUE(GoldNear(picture, {8.f - 1.5f + 0.3f, -8.f - 2.f + 0.4f, -2.2f}, 4));
}

TEST(StaticClockImage, EveryDialectDrawsTheSameClock) {
    const ClockPicture core = DrawClockAt({2026, 12, 16, 4, 10, 8, 37, 0});
    ASSERT_FALSE(core.image.isNull());
    for (const GlDialect& dialect : kGlDialects) {
        SCOPED_TRACE(dialect.Name());
        const ClockPicture picture = DrawClockAt({2026, 12, 16, 4, 10, 8, 37, 0}, dialect);
        EXPECT_EQ(picture.image.size(), core.image.size());
        if (picture.image.size() != core.image.size()) continue;
        // At most 0.5 % of the pixels may differ by more than 3 % (8 levels) in a colour channel.
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const QColor a = picture.image.pixelColor(x, y);
                const QColor b = core.image.pixelColor(x, y);
                const int d = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                        std::abs(a.blue() - b.blue())});
                if (d > 7) ++differing;
            }
        }
        EXPECT_LE(differing, kWidth * kHeight / 200);
    }
}

}  // namespace
}  // namespace orvalde
