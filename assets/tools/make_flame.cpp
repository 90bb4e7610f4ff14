// Renders the bronze fractal flame behind the clock: make_flame PICTURE_A.jpg PICTURE_B.jpg
// Picture A is 400 x 300, picture B the same picture at 800 x 600; both baseline JPEG.
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// One map of the flame: an affine step, then a blend of nonlinear variations.
struct FlameMap {
    double a, b, c, d, e, f;  // x' = a x + b y + c, y' = d x + e y + f
    double linear, sinusoidal, spherical, swirl, horseshoe, bent;
    double weight;
    double colour;  // position in the palette, 0 dark brown to 1 pale gold
};

const FlameMap kMaps[] = {
    {0.62, -0.41, 0.18, 0.39, 0.60, -0.05, 0.55, 0.0, 0.25, 0.2, 0.0, 0.0, 0.34, 0.15},
    {-0.35, 0.52, -0.42, -0.48, -0.31, 0.24, 0.2, 0.5, 0.0, 0.0, 0.3, 0.0, 0.22, 0.45},
    {0.44, 0.06, -0.55, -0.09, 0.47, 0.58, 0.4, 0.0, 0.0, 0.0, 0.0, 0.6, 0.18, 0.7},
    {0.27, -0.72, 0.35, 0.70, 0.28, 0.31, 0.3, 0.0, 0.7, 0.0, 0.0, 0.0, 0.16, 0.95},
    {-0.51, 0.18, 0.06, 0.12, 0.55, -0.62, 0.6, 0.0, 0.0, 0.4, 0.0, 0.0, 0.10, 0.3},
};

struct Point { double x, y; };

Point Vary(const FlameMap& m, Point p) {
    const double x = m.a * p.x + m.b * p.y + m.c;
    const double y = m.d * p.x + m.e * p.y + m.f;
    const double r2 = x * x + y * y + 1e-12;
    const double r = std::sqrt(r2);
    Point q{m.linear * x, m.linear * y};
    q.x += m.sinusoidal * std::sin(x);
    q.y += m.sinusoidal * std::sin(y);
    q.x += m.spherical * x / r2;
    q.y += m.spherical * y / r2;
    const double s = std::sin(r2), c = std::cos(r2);
    q.x += m.swirl * (x * s - y * c);
    q.y += m.swirl * (x * c + y * s);
    q.x += m.horseshoe * (x - y) * (x + y) / r;
    q.y += m.horseshoe * 2.0 * x * y / r;
    q.x += m.bent * (x >= 0 ? x : 2 * x);
    q.y += m.bent * (y >= 0 ? y : y / 2);
    return q;
}

struct Rgb { double r, g, b; };

// Dark brown through bronze and gold to pale gold.
Rgb Palette(double t) {
    static const Rgb stops[] = {
        {0.16, 0.07, 0.02}, {0.45, 0.22, 0.07}, {0.72, 0.45, 0.16}, {0.95, 0.74, 0.32}, {1.0, 0.93, 0.68},
    };
    t = std::clamp(t, 0.0, 1.0) * 4.0;
    const int i = std::min(3, static_cast<int>(t));
    const double u = t - i;
    return {stops[i].r + (stops[i + 1].r - stops[i].r) * u, stops[i].g + (stops[i + 1].g - stops[i].g) * u,
            stops[i].b + (stops[i + 1].b - stops[i].b) * u};
}

// The engine's sequence is fixed by the standard, unlike the library's distributions.
class Random {
public:
    double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
private:
    std::mt19937_64 engine_{20240917};
};

constexpr int kWidth = 1600, kHeight = 1200;  // rendered at twice picture B, then averaged down

struct Histogram {
    std::vector<double> count, r, g, b;
    Histogram() : count(kWidth * kHeight), r(kWidth * kHeight), g(kWidth * kHeight), b(kWidth * kHeight) {}
};

Histogram Render(long iterations) {
    Histogram h;
    Random random;
    double total = 0;
    for (const FlameMap& m : kMaps) total += m.weight;
    Point p{random.Unit() * 2 - 1, random.Unit() * 2 - 1};
    double colour = 0.5;
    // The view window: the flame's dense core lands left of the centre.
    const double left = -1.55, top = -1.25, scale = kWidth / 3.3;
    for (long i = 0; i < iterations; ++i) {
        double pick = random.Unit() * total;
        const FlameMap* m = &kMaps[0];
        for (const FlameMap& candidate : kMaps) {
            m = &candidate;
            if ((pick -= candidate.weight) < 0) break;
        }
        p = Vary(*m, p);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > 1e6 || std::abs(p.y) > 1e6) {
            p = {random.Unit() * 2 - 1, random.Unit() * 2 - 1};
            continue;
        }
        colour = (colour + m->colour) / 2;
        if (i < 20) continue;  // the first points have not reached the attractor yet
        const int px = static_cast<int>((p.x - left) * scale);
        const int py = static_cast<int>((p.y - top) * scale);
        if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
        const size_t at = static_cast<size_t>(py) * kWidth + px;
        const Rgb c = Palette(colour);
        h.count[at] += 1;
        h.r[at] += c.r;
        h.g[at] += c.g;
        h.b[at] += c.b;
    }
    return h;
}

// Where the picture is lit: a flare left of the centre and a glow along the lower edge.
double Light(double u, double v) {
    const double fx = u - 0.4, fy = v - 0.46;
    const double flare = 2.6 * std::exp(-(fx * fx + fy * fy) / 0.01);
    const double lower = 1.2 * std::exp(-(1.0 - v) * (1.0 - v) / 0.015);
    return 0.28 + flare + lower;
}

std::vector<double> ToneMap(const Histogram& h) {
    double peak = 1;
    for (double c : h.count) peak = std::max(peak, c);
    const double logPeak = std::log1p(peak);
    const double gamma = 2.2;
    std::vector<double> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t at = static_cast<size_t>(y) * kWidth + x;
            const double n = h.count[at];
            if (n <= 0) continue;
            // Lone hits would speckle the dark ground, so thin areas fade out.
            const double alpha = std::pow(std::log1p(n) / logPeak, 1.0 / gamma) * n / (n + 2.0);
            const double light = Light((x + 0.5) / kWidth, (y + 0.5) / kHeight);
            // Strong light also pales the colour toward gold.
            const double pale = std::clamp((light - 0.6) / 2.5, 0.0, 0.7);
            const Rgb gold = Palette(1.0);
            const double k = alpha * light;
            rgb[at * 3 + 0] = k * (h.r[at] / n * (1 - pale) + gold.r * pale);
            rgb[at * 3 + 1] = k * (h.g[at] / n * (1 - pale) + gold.g * pale);
            rgb[at * 3 + 2] = k * (h.b[at] / n * (1 - pale) + gold.b * pale);
        }
    }
    return rgb;
}

// Box average by an integer factor, then to bytes.
std::vector<uint8_t> Shrink(const std::vector<double>& rgb, int factor) {
    const int w = kWidth / factor, h = kHeight / factor;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                double sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += rgb[((static_cast<size_t>(y) * factor + dy) * kWidth + x * factor + dx) * 3 + ch];
                const double v = std::clamp(sum / (factor * factor), 0.0, 1.0);
                out[(static_cast<size_t>(y) * w + x) * 3 + ch] = static_cast<uint8_t>(std::lround(v * 255));
            }
    return out;
}

bool WriteJpeg(const std::string& path, const std::vector<uint8_t>& rgb, int w, int h) {
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Baseline, not progressive: no TJFLAG_PROGRESSIVE.
    const int failed = tjCompress2(handle, rgb.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_444, 90, TJFLAG_ACCURATEDCT);
    bool ok = failed == 0;
    if (ok) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ok = f && std::fwrite(jpeg, 1, size, f) == size;
        if (f) ok = std::fclose(f) == 0 && ok;
    } else {
        std::fprintf(stderr, "%s\n", tjGetErrorStr2(handle));
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_flame PICTURE_A.jpg PICTURE_B.jpg\n");
        return 2;
    }
    const std::vector<double> rgb = ToneMap(Render(60'000'000));
    if (!WriteJpeg(argv[1], Shrink(rgb, 4), kWidth / 4, kHeight / 4)) return 1;
    if (!WriteJpeg(argv[2], Shrink(rgb, 2), kWidth / 2, kHeight / 2)) return 1;
    return 0;
}
