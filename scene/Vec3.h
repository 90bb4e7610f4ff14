#pragma once

#include <cmath>

namespace orvalde {

// Scene values are single precision; every coordinate, axis and size of the tree is a Vec3f.
struct Vec3f {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vec3f() = default;
    constexpr Vec3f(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    constexpr Vec3f operator+(Vec3f o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3f operator-(Vec3f o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3f operator-() const { return {-x, -y, -z}; }
    constexpr Vec3f operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3f&) const = default;

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

constexpr float Dot(Vec3f a, Vec3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr Vec3f Cross(Vec3f a, Vec3f b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Length(Vec3f v) { return std::sqrt(Dot(v, v)); }

inline Vec3f Normalized(Vec3f v) {
    const float len = Length(v);
    return len > 0.f ? v * (1.f / len) : v;
}

// Turns v about the unit axis by the angle, counter-clockwise seen from the axis tip, in single precision.
inline Vec3f RotateAbout(Vec3f v, Vec3f unitAxis, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return v * c + Cross(unitAxis, v) * s + unitAxis * (Dot(unitAxis, v) * (1.f - c));
}

constexpr double kPi = 3.14159265358979323846;

constexpr double DegreesToRadians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace orvalde
