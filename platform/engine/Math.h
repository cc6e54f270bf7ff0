#pragma once
// Small vector and rotation types for transforms and ray casts (left-handed, y up, z forward, degrees).

#include <cmath>
#include <cstring>
#include <type_traits>

namespace qel {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    constexpr float dot(Vec3 b) const { return x * b.x + y * b.y + z * b.z; }
    constexpr Vec3 cross(Vec3 b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
    float length() const { return std::sqrt(dot(*this)); }
    // A vector no longer than 1e-8 gives zero instead of a division by almost nothing, so callers
    // can't count on unit length.
    Vec3 normalized() const {
        float l = length();
        return l > 1e-8f ? *this * (1.0f / l) : Vec3{};
    }
    constexpr Vec3 scaled(Vec3 s) const { return {x * s.x, y * s.y, z * s.z}; }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.normalized();
        float h = degrees * 0.5f * 3.14159265358979f / 180.0f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Applied as z, then x, then y, the usual order for a yaw/pitch/roll camera.
    static Quat euler(Vec3 deg) {
        return angleAxis(deg.y, Vec3::up()) * angleAxis(deg.x, Vec3::right()) * angleAxis(deg.z, Vec3::forward());
    }
    // The rotation that turns forward onto dir with y up.
    static Quat lookRotation(Vec3 dir) {
        Vec3 d = dir.normalized();
        float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265358979f;
        float pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, d.y))) * 180.0f / 3.14159265358979f;
        return euler({pitch, yaw, 0});
    }
    friend Quat operator*(Quat a, Quat b) {
#if defined(__GNUC__) && (defined(__clang__) || __GNUC__ >= 12)
        // The four sums of four products side by side, each in the order and with the signs of the
        // plain form below, so the result is the same bit for bit (a NaN's sign aside).
        using Lanes = float __attribute__((vector_size(16)));
        const Lanes v{b.x, b.y, b.z, b.w};
        const Lanes bx = __builtin_shufflevector(v, -v, 3, 6, 1, 4);  // b.w, -b.z, b.y, -b.x
        const Lanes by = __builtin_shufflevector(v, -v, 2, 3, 4, 5);  // b.z, b.w, -b.x, -b.y
        const Lanes bz = __builtin_shufflevector(v, -v, 5, 0, 3, 6);  // -b.y, b.x, b.w, -b.z
        const Lanes r = a.w * v + a.x * bx + a.y * by + a.z * bz;
        return {r[0], r[1], r[2], r[3]};
#else
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
#endif
    }
    Vec3 rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = u.cross(v) * 2.0f;
        return v + t * w + u.cross(t);
    }
    Quat inverse() const { return {-x, -y, -z, w}; }
    // The angles euler() was given (pitch in -90..90, yaw and roll in -180..180).
    Vec3 eulerAngles() const {
        constexpr float deg = 180.0f / 3.14159265358979f;
        const Vec3 f = rotate(Vec3::forward()), r = rotate(Vec3::right()), u = rotate(Vec3::up());
        const float pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, -f.y)));
        if (std::fabs(f.y) > 0.9999f) {
            // Looking straight up or down: yaw and roll turn about the same axis; all of it is yaw.
            return {pitch * deg, std::atan2(-r.z, r.x) * deg, 0};
        }
        return {pitch * deg, std::atan2(f.x, f.z) * deg, std::atan2(r.y, u.y) * deg};
    }
    // The shortest-arc interpolation from a to b, t clamped to 0..1.
    static Quat slerp(Quat a, Quat b, float t) {
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        float wa = 1 - t, wb = t;
        if (d < 0.9995f) {
            const float theta = std::acos(d), s = std::sin(theta);
            wa = std::sin((1 - t) * theta) / s;
            wb = std::sin(t * theta) / s;
        }
        Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
        const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        return {q.x / n, q.y / n, q.z / n, q.w / n};
    }
};

// The point at fraction t (clamped to 0..1) from a to b.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return a + (b - a) * t;
}

// Bit for bit equal (-0 is not 0, a NaN equals the same NaN): what a memo of a pure function keys on.
template <class T>
bool sameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Quat::euler remembering its last angles, for per-frame code that sets the same angles frame after
// frame: the trigonometry runs when they change.
class EulerMemo {
public:
    Quat operator()(Vec3 degrees) {
        if (!valid_ || !sameBits(degrees, angles_)) {
            angles_ = degrees;
            rotation_ = Quat::euler(degrees);
            valid_ = true;
        }
        return rotation_;
    }

private:
    Vec3 angles_;
    Quat rotation_;
    bool valid_ = false;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // Left and top edges count as inside, the far edges don't: with x = 0 and width = 10, 0 is in
    // and 10 is out. Rectangles sharing an edge never both claim a point, and an empty one
    // contains nothing.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace qel
