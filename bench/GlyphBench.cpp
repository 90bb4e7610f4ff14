// Building the digits of the clock's typeface: the start-up cost of its texts and the triangles each digit costs a frame.
#include "GuiApplication.h"
#include "render/GlyphBuilder.h"
#include "render/GlyphTessellator.h"

#include <QFont>
#include <QGuiApplication>
#include <QRawFont>

#include <benchmark/benchmark.h>

#include <string>

namespace orvalde {
namespace {

// Fonts need a GUI application; without a display the offscreen platform still has them.
void EnsureFontApplication() {
    if (QGuiApplication::instance() == nullptr && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    EnsureGuiApplication();
}

const std::string kFamily = "Leckerli One";
const std::string kDigits = "0123456789";

void BM_TenDigitsFromAFreshSource(benchmark::State& state) {
    EnsureFontApplication();
    const bool bold = state.range(0) != 0;
    size_t triangles = 0;
    for (auto _ : state) {
        OutlineGlyphSource glyphs;
        triangles = 0;
        for (char c : kDigits) triangles += glyphs.GlyphFor(kFamily, bold, 0.5f, static_cast<uint8_t>(c)).mesh.TriangleCount();
    }
    state.counters["trianglesPerDigit"] = static_cast<double>(triangles) / kDigits.size();
}
BENCHMARK(BM_TenDigitsFromAFreshSource)->Arg(0)->Arg(1)->ArgNames({"bold"})->Unit(benchmark::kMillisecond);

void BM_TessellateOneDigit(benchmark::State& state) {
    EnsureFontApplication();
    QRawFont raw = QRawFont::fromFont(QFont(QString::fromStdString(kFamily)));
    raw.setPixelSize(raw.unitsPerEm());
    const QList<quint32> index = raw.glyphIndexesForString("8");
    const std::vector<OutlineContour> contours =
        FlattenPath(raw.pathForGlyph(index.front()), kGlyphFlatness * raw.unitsPerEm());
    for (auto _ : state) benchmark::DoNotOptimize(TessellateOutline(contours, 0.5f));
}
BENCHMARK(BM_TessellateOneDigit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvalde
