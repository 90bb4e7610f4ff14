// Writes the clock's hand and moon meshes as 3D Studio files: make_meshes HAND.3ds MOON.3ds
#include "assets/tools/Writer3ds.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace orvalde {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One closed solid; pieces may overlap, since only their surfaces are drawn.
struct Piece {
    std::vector<Vec3f> vertices;
    std::vector<std::array<uint16_t, 3>> faces;

    uint16_t Add(Vec3f v) {
        vertices.push_back(v);
        return static_cast<uint16_t>(vertices.size() - 1);
    }
    void Tri(size_t a, size_t b, size_t c) {
        if (a == b || b == c || a == c) return;
        faces.push_back({static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)});
    }
};

double SignedVolume(const Piece& p) {
    double v = 0;
    for (const auto& f : p.faces) v += Dot(p.vertices[f[0]], Cross(p.vertices[f[1]], p.vertices[f[2]]));
    return v / 6.0;
}

// Every build ends here: a solid wound inside out is turned to face outward.
Piece Outward(Piece p) {
    if (SignedVolume(p) < 0)
        for (auto& f : p.faces) std::swap(f[1], f[2]);
    return p;
}

// Closed loops joined band by band; capStart/capEnd close the first and last loop around a centre.
Piece Loft(const std::vector<std::vector<Vec3f>>& loops, bool wrap, const Vec3f* capStart, const Vec3f* capEnd) {
    Piece p;
    const size_t n = loops[0].size();
    std::vector<std::vector<uint16_t>> ids;
    for (const auto& loop : loops) {
        ids.emplace_back();
        for (const Vec3f& v : loop) ids.back().push_back(p.Add(v));
    }
    const size_t bands = wrap ? loops.size() : loops.size() - 1;
    for (size_t i = 0; i < bands; ++i) {
        const auto& a = ids[i];
        const auto& b = ids[(i + 1) % loops.size()];
        for (size_t j = 0; j < n; ++j) {
            const size_t k = (j + 1) % n;
            p.Tri(a[j], a[k], b[k]);
            p.Tri(a[j], b[k], b[j]);
        }
    }
    if (capStart) {
        const uint16_t c = p.Add(*capStart);
        for (size_t j = 0; j < n; ++j) p.Tri(c, ids.front()[(j + 1) % n], ids.front()[j]);
    }
    if (capEnd) {
        const uint16_t c = p.Add(*capEnd);
        for (size_t j = 0; j < n; ++j) p.Tri(c, ids.back()[j], ids.back()[(j + 1) % n]);
    }
    return Outward(std::move(p));
}

// The bevelled cross-section of every hand part: flat faces at ±halfThick, a short wall at ±wall.
struct Section {
    float halfThick = 0.3f;
    float wall = 0.1f;
    float bevel = 0.2f;
};

// A flat part symmetric about local Z, pointed at both ends: halfWidth[k] at z[k], zero at the ends.
Piece Blade(const std::vector<float>& z, const std::vector<float>& halfWidth, Section s, float turn = 0.f,
            Vec3f at = {}) {
    const size_t last = z.size() - 1;
    auto place = [&](float x, float y, float zz) {
        const float c = std::cos(turn), sn = std::sin(turn);
        return Vec3f{x * c + zz * sn, y, -x * sn + zz * c} + at;
    };
    Piece p;
    // Four outlines, top face to bottom face; each runs up the right side and back down the left.
    const float heights[4] = {s.halfThick, s.wall, -s.wall, -s.halfThick};
    std::vector<std::vector<uint16_t>> right(4), left(4);
    for (int r = 0; r < 4; ++r) {
        const bool face = r == 0 || r == 3;
        for (size_t k = 0; k <= last; ++k) {
            const float w = face ? std::max(halfWidth[k] - s.bevel, 0.3f * halfWidth[k]) : halfWidth[k];
            right[r].push_back(p.Add(place(w, heights[r], z[k])));
            left[r].push_back((k == 0 || k == last) ? right[r].back() : p.Add(place(-w, heights[r], z[k])));
        }
    }
    for (int r = 0; r < 3; ++r) {
        for (size_t k = 0; k < last; ++k) {
            p.Tri(right[r][k], right[r + 1][k], right[r + 1][k + 1]);
            p.Tri(right[r][k], right[r + 1][k + 1], right[r][k + 1]);
            p.Tri(left[r][k], left[r][k + 1], left[r + 1][k + 1]);
            p.Tri(left[r][k], left[r + 1][k + 1], left[r + 1][k]);
        }
    }
    for (size_t k = 0; k < last; ++k) {
        p.Tri(right[0][k], right[0][k + 1], left[0][k + 1]);
        p.Tri(right[0][k], left[0][k + 1], left[0][k]);
        p.Tri(right[3][k + 1], right[3][k], left[3][k]);
        p.Tri(right[3][k + 1], left[3][k], left[3][k + 1]);
    }
    return Outward(std::move(p));
}

// A round part: a blade whose half-width follows a circle of the radius.
Piece Disc(float radius, Section s, int steps, Vec3f at = {}) {
    std::vector<float> z, w;
    for (int k = 0; k <= steps; ++k) {
        const float a = kPi * static_cast<float>(k) / static_cast<float>(steps);
        z.push_back(-radius * std::cos(a));
        w.push_back(radius * std::sin(a));
    }
    return Blade(z, w, s, 0.f, at);
}

// A pierced elliptical ring in the X-Z plane: the bevelled section swept once around.
Piece Ring(Vec3f centre, float rx, float rz, float band, Section s, int steps) {
    const float bev = std::min(s.bevel, 0.4f * band);
    const std::pair<float, float> profile[] = {
        {0.f - bev, s.halfThick}, {0.f, s.wall}, {0.f, -s.wall}, {-bev, -s.halfThick},
        {-band + bev, -s.halfThick}, {-band, -s.wall}, {-band, s.wall}, {-band + bev, s.halfThick},
    };
    std::vector<std::vector<Vec3f>> loops;
    for (int i = 0; i < steps; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(steps);
        loops.emplace_back();
        for (const auto& [dr, y] : profile)
            loops.back().push_back(centre + Vec3f{(rx + dr) * std::sin(a), y, (rz + dr) * std::cos(a)});
    }
    return Loft(loops, true, nullptr, nullptr);
}

void Append(Object3ds& object, const Piece& p) {
    const auto base = static_cast<uint16_t>(object.vertices.size());
    object.vertices.insert(object.vertices.end(), p.vertices.begin(), p.vertices.end());
    for (const auto& f : p.faces)
        object.faces.push_back({static_cast<uint16_t>(f[0] + base), static_cast<uint16_t>(f[1] + base),
                                static_cast<uint16_t>(f[2] + base)});
}

// Pivot at the origin, pointing along +Z to about 23, tail to about -3, flat in X-Z, 0.6 thick.
Object3ds Hand() {
    const Section body{0.3f, 0.1f, 0.22f};
    const Section fine{0.26f, 0.09f, 0.1f};
    const Section boss{0.36f, 0.14f, 0.25f};
    Object3ds hand{"Hand", {}, {}};
    // The blade tapers from the boss to the pierced ring and runs into its lower band.
    Append(hand, Blade({0.3f, 1.2f, 4.f, 8.f, 11.5f, 13.2f, 13.75f}, {0.f, 0.42f, 0.34f, 0.26f, 0.22f, 0.24f, 0.f}, body));
    Append(hand, Ring({0, 0, 14.8f}, 1.15f, 1.5f, 0.3f, body, 32));
    // A slim lozenge splits the ring's opening in two, as on pierced antique hands.
    Append(hand, Blade({13.4f, 14.8f, 16.2f}, {0.f, 0.2f, 0.f}, fine));
    Append(hand, Ring({0.6f, 0, 12.95f}, 0.36f, 0.36f, 0.16f, fine, 16));
    Append(hand, Ring({-0.6f, 0, 12.95f}, 0.36f, 0.36f, 0.16f, fine, 16));
    // A small loop on the blade near the boss.
    Append(hand, Ring({0, 0, 3.4f}, 0.5f, 0.62f, 0.16f, fine, 16));
    // Spade above the ring, drawing out into the needle that reaches the hour marks.
    Append(hand, Blade({16.0f, 16.6f, 17.2f, 17.8f, 18.4f, 19.2f, 20.5f, 22.f, 23.f},
                       {0.f, 0.62f, 0.72f, 0.58f, 0.3f, 0.15f, 0.11f, 0.07f, 0.f}, body));
    // Boss at the pivot with a raised cap.
    Append(hand, Disc(1.05f, boss, 16));
    Append(hand, Disc(0.45f, Section{0.45f, 0.3f, 0.15f}, 10));
    // Short tail ending in a round counterweight.
    Append(hand, Blade({-2.1f, -1.6f, -0.6f, 0.2f}, {0.f, 0.26f, 0.3f, 0.f}, body));
    Append(hand, Ring({0, 0, -2.35f}, 0.62f, 0.62f, 0.26f, body, 20));
    return hand;
}

struct Crater { float x, z, radius, depth; };

// How far a crater pushes the surface in (+Y), with a low rim just outside its bowl.
float CraterDent(float x, float z) {
    static const Crater craters[] = {
        {0.32f, 0.22f, 0.3f, 0.055f}, {-0.42f, -0.28f, 0.24f, 0.045f}, {-0.12f, 0.55f, 0.17f, 0.03f},
        {0.48f, -0.45f, 0.2f, 0.04f}, {-0.6f, 0.22f, 0.14f, 0.025f},  {0.1f, -0.2f, 0.13f, 0.025f},
        {-0.18f, -0.68f, 0.12f, 0.022f},
    };
    float dent = 0.f;
    for (const Crater& c : craters) {
        const float d = std::hypot(x - c.x, z - c.z) / c.radius;
        if (d < 1.f) dent += c.depth * (1.f - d * d);
        const float rim = (d - 1.1f) / 0.3f;
        dent -= 0.3f * c.depth * std::exp(-rim * rim);
    }
    return dent;
}

// Radius 1 in X-Z, domed toward -Y with craters, a flat back at +Y.
Object3ds Moon() {
    const int rings = 16, steps = 48;
    const float dome = 0.5f, back = 0.08f;
    std::vector<std::vector<Vec3f>> loops;
    for (int i = 1; i <= rings; ++i) {
        const float r = static_cast<float>(i) / rings;
        loops.emplace_back();
        for (int j = 0; j < steps; ++j) {
            const float a = 2.f * kPi * static_cast<float>(j) / steps;
            const float x = r * std::sin(a), z = r * std::cos(a);
            // Craters fade out toward the edge so the rim stays round.
            const float fade = std::min(1.f, (1.f - r) * 6.f);
            loops.back().push_back({x, -dome * std::sqrt(1.f - r * r) + fade * CraterDent(x, z), z});
        }
    }
    loops.emplace_back();
    for (const Vec3f& v : loops[rings - 1]) loops.back().push_back({v.x, back, v.z});
    const Vec3f pole{0.f, -dome + CraterDent(0.f, 0.f), 0.f};
    const Vec3f backCentre{0.f, back, 0.f};
    Object3ds moon{"Moon", {}, {}};
    Append(moon, Loft(loops, false, &pole, &backCentre));
    return moon;
}

// Each piece must be closed: every edge used once in each direction.
bool Closed(const Object3ds& o) {
    std::map<std::pair<uint16_t, uint16_t>, int> edges;
    for (const auto& f : o.faces)
        for (int k = 0; k < 3; ++k) ++edges[{f[k], f[(k + 1) % 3]}];
    for (const auto& [e, count] : edges) {
        const auto back = edges.find({e.second, e.first});
        if (count != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}

}  // namespace

bool Check(const Object3ds& o) {
    Vec3f lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vec3f& v : o.vertices)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    std::printf("%s: %zu vertices, %zu triangles, x %.2f..%.2f y %.2f..%.2f z %.2f..%.2f\n", o.name.c_str(),
                o.vertices.size(), o.faces.size(), lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
    if (!Closed(o)) {
        std::fprintf(stderr, "%s is not a closed, consistently wound surface\n", o.name.c_str());
        return false;
    }
    return true;
}

}  // namespace orvalde

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_meshes HAND.3ds MOON.3ds\n");
        return 2;
    }
    const orvalde::Object3ds hand = orvalde::Hand();
    const orvalde::Object3ds moon = orvalde::Moon();
    if (!orvalde::Check(hand) || !orvalde::Check(moon)) return 1;
    try {
        orvalde::Write3dsFile(argv[1], std::span(&hand, 1));
        orvalde::Write3dsFile(argv[2], std::span(&moon, 1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
