/*
 * Paints small RGBA pictures in code, picked by name. paint() matches the name, and a Painter
 * sizes and clears the caller's picture and then lays shapes on it one after another. A shape is a
 * point test with a bounding box: fill() samples the test over the box's pixels, and blend() mixes
 * the colour in by the share of the pixel covered. The order of the fills matters, because a later
 * shape goes over the earlier ones.
 */
#include "platform/desktop/ui/UiSpriteArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/core/Maths.h"

namespace {
// Channels run from 0 to 1 and the colour is not multiplied by its alpha; blend() relies on both.
struct Rgba {
    float r, g, b, a;
};

constexpr Rgba kWhite{1, 1, 1, 1};
// Being only 0.6 opaque, this does not restore the dark disc when painted over a white glyph: red
// becomes 0.08 * 0.6 + 1 * 0.4 = 0.448, a mid grey. The garage door and the camera lens get their
// tone this way.
constexpr Rgba kDisc{0.08f, 0.09f, 0.12f, 0.6f};  // under every round icon
constexpr Rgba kRed{0.85f, 0.15f, 0.12f, 1};
constexpr Rgba kBlue{0.15f, 0.35f, 0.9f, 1};

// Shapes are tests of a point in the picture's own units (x to the right, y down, 0..1 across its
// width and height / width down) with the box they lie in, so painting one visits only its pixels.
struct Shape {
    // Asked only for points in or just around the box below, so a box smaller than the shape would
    // cut it off, while a larger one only costs time.
    std::function<bool(float x, float y)> contains;
    float x0, y0, x1, y1;
};

Shape disc(float cx, float cy, float r) {
    return {[=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, cx - r, cy - r,
            cx + r, cy + r};
}
// Both radii belong to the ring, and the box follows the outer one. With r0 at 0 it would be a
// disc.
Shape ring(float cx, float cy, float r0, float r1) {
    return {[=](float x, float y) {
                const float d = Maths::hypot(x - cx, y - cy);
                return d >= r0 && d <= r1;
            },
            cx - r1, cy - r1, cx + r1, cy + r1};
}
Shape box(float x0, float y0, float x1, float y1) {
    return {[=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }, x0, y0, x1, y1};
}
Shape triangle(float ax, float ay, float bx, float by, float cx, float cy) {
    // Each side() is a cross product whose sign tells on which side of an edge the point lies. The
    // point is inside when the three signs agree, and both signs are accepted so the corners may
    // be given in either turning order; the two steering arrows, mirror images of each other,
    // depend on that. Points on an edge count as inside.
    return {[=](float x, float y) {
                auto side = [&](float px, float py, float qx, float qy) {
                    return (qx - px) * (y - py) - (qy - py) * (x - px);
                };
                const float d0 = side(ax, ay, bx, by), d1 = side(bx, by, cx, cy), d2 = side(cx, cy, ax, ay);
                return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
            },
            std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}), std::max({ay, by, cy})};
}
// A stroke from (ax, ay) to (bx, by), `half` thick on each side, with round ends.
Shape stroke(float ax, float ay, float bx, float by, float half) {
    // t is how far along the line the nearest point lies, and clamping it to 0..1 is what makes
    // the ends round. For a stroke from (0.5, 0.16) to (0.5, 0.26) with half = 0.03, the point
    // (0.5, 0.28) gives t = 1.2, clamped to 1, and lies 0.02 from the end, so it is inside. The
    // two ends must differ, as the squared length is the divisor.
    return {[=](float x, float y) {
                const float dx = bx - ax, dy = by - ay;
                const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                return Maths::hypot(x - ax - t * dx, y - ay - t * dy) <= half;
            },
            std::min(ax, bx) - half, std::min(ay, by) - half, std::max(ax, bx) + half, std::max(ay, by) + half};
}
// Part of a shape: where the angle about (cx, cy) lies between `from` and `to` degrees (0 to the
// right, growing clockwise on the screen).
Shape arc(Shape s, float cx, float cy, float from, float to) {
    // The old test is copied out first, because the new one calls it and then takes its place in
    // s. The box stays that of the whole shape.
    auto inside = s.contains;
    s.contains = [=](float x, float y) {
        // atan2 gives -180 to 180, so one turn is added to angles below `from`, which lets a range
        // run past 180 or 360. For 150 to 450, a point at 30 degrees becomes 390 and is inside,
        // while one at 100 becomes 460 and is outside. Only one turn is added, so `from` should
        // not lie below -180.
        float a = Maths::atan2(y - cy, x - cx) * 180 / std::numbers::pi_v<float>;
        if (a < from) a += 360;
        return a >= from && a <= to && inside(x, y);
    };
    return s;
}
Shape rounded(float x0, float y0, float x1, float y1, float r) {
    // Moves the point to the nearest spot of the rectangle shrunk by r and measures the distance
    // from there: zero in the middle, a circle test at the corners. std::clamp needs its low bound
    // not above its high one, so r may be at most half of the shorter side.
    return {[=](float x, float y) {
                const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
                return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
            },
            x0, y0, x1, y1};
}

// Holds a reference to the caller's picture, not pixels of its own, so a copy such as the one
// icon() returns goes on painting the same picture, which must outlive it.
class Painter {
public:
    Painter(UiSpriteArt::Picture& p, int w, int h) : p_(p) {
        p.width = w;
        p.height = h;
        // Zero alpha everywhere: what no shape covers stays transparent. The cast comes first so
        // the product is worked out in std::size_t.
        p.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    }
    // Paints `s` in `c` over what is there, its edges smoothed by 3 x 3 samples a pixel.
    Painter& fill(const Shape& s, Rgba c) {
        // y is scaled by the width too, which keeps circles round in pictures that are not square.
        const float unit = 1.0f / static_cast<float>(p_.width), pixels = static_cast<float>(p_.width);
        // The box is widened to whole pixels and clipped to the picture, so a shape may reach past
        // the edge without writing outside the buffer. The upper bounds are exclusive: the icons'
        // disc spans 0.03 to 0.97, which at 96 pixels visits columns 2 to 94.
        const int px0 = std::max(0, static_cast<int>(std::floor(s.x0 * pixels)));
        const int py0 = std::max(0, static_cast<int>(std::floor(s.y0 * pixels)));
        const int px1 = std::min(p_.width, static_cast<int>(std::ceil(s.x1 * pixels)) + 1);
        const int py1 = std::min(p_.height, static_cast<int>(std::ceil(s.y1 * pixels)) + 1);
        for (int py = py0; py < py1; ++py)
            for (int px = px0; px < px1; ++px) {
                int in = 0;
                // The samples sit at 1/6, 1/2 and 5/6 of the pixel each way. Five hits of nine
                // paint the pixel with 5/9 of the colour's alpha.
                for (int sy = 0; sy < 3; ++sy)
                    for (int sx = 0; sx < 3; ++sx)
                        in += s.contains((px + (sx + 0.5f) / 3) * unit, (py + (sy + 0.5f) / 3) * unit) ? 1 : 0;
                if (in) blend(px, py, c, c.a * static_cast<float>(in) / 9);
            }
        return *this;
    }

private:
    void blend(int x, int y, Rgba c, float a) {
        std::uint8_t* d = &p_.rgba[(static_cast<std::size_t>(y) * p_.width + x) * 4];
        // Source over destination with straight alpha: the colours are weighted by their alphas
        // and divided by the resulting one. White at a = 0.5 over the icon disc gives oa = 0.5 +
        // 0.6 * 0.5 = 0.8 and a red of about 0.654, stored as 167. The check for oa > 0 keeps a
        // fully transparent result from dividing by zero.
        const float da = d[3] / 255.0f, oa = a + da * (1 - a);
        auto mix = [&](std::uint8_t& v, float src) {
            const float out = oa > 0 ? (src * a + v / 255.0f * da * (1 - a)) / oa : 0;
            v = static_cast<std::uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255));
        };
        mix(d[0], c.r);
        mix(d[1], c.g);
        mix(d[2], c.b);
        d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }
    UiSpriteArt::Picture& p_;
};

// A pedal: a rounded plate with ridges across it; `h` is its height over its width.
void pedal(UiSpriteArt::Picture& out, float h, Rgba plate) {
    // The rounded height need not equal 96 * h exactly: 1.4 gives 134 rows for 134.4.
    Painter p(out, 96, static_cast<int>(std::lround(96 * h)));
    p.fill(rounded(0.04f, 0.04f, 0.96f, h - 0.04f, 0.16f), plate);
    // The ridges' radius is half their height, so their ends are round. A brake pedal with h =
    // 1.25 stops below 1.07 and gets five ridges, at 0.22, 0.42, 0.62, 0.82 and 1.02.
    for (float y = 0.22f; y < h - 0.18f; y += 0.2f) p.fill(rounded(0.18f, y, 0.82f, y + 0.07f, 0.035f), kWhite);
}

// A round icon: the dark disc and then its glyph.
Painter icon(UiSpriteArt::Picture& out) {
    Painter p(out, 96, 96);
    p.fill(disc(0.5f, 0.5f, 0.47f), kDisc);
    return p;
}
}  // namespace

// Names must match exactly, case included. `out` is resized only once a name has matched, so on
// false it is left as it was.
bool UiSpriteArt::paint(std::string_view name, Picture& out) {
    if (name == "arrow_left" || name == "arrow_right") {
        Painter p(out, 96, 96);
        p.fill(rounded(0.04f, 0.04f, 0.96f, 0.96f, 0.18f), kDisc);
        if (name == "arrow_left")
            p.fill(triangle(0.24f, 0.5f, 0.7f, 0.22f, 0.7f, 0.78f), kWhite);
        else
            p.fill(triangle(0.76f, 0.5f, 0.3f, 0.22f, 0.3f, 0.78f), kWhite);
    } else if (name == "pedal_gas") {
        pedal(out, 1.4f, {0.2f, 0.6f, 0.25f, 0.9f});
    } else if (name == "pedal_brake") {
        pedal(out, 1.25f, {0.7f, 0.18f, 0.15f, 0.9f});
    } else if (name == "handbrake") {
        // A P in a circle, the sign on the lever.
        icon(out)
            .fill(ring(0.5f, 0.5f, 0.36f, 0.42f), kRed)
            .fill(box(0.38f, 0.28f, 0.46f, 0.72f), kWhite)
            .fill(arc(ring(0.5f, 0.41f, 0.06f, 0.14f), 0.5f, 0.41f, -90, 90), kWhite)
            .fill(box(0.42f, 0.27f, 0.5f, 0.35f), kWhite)
            .fill(box(0.42f, 0.47f, 0.5f, 0.55f), kWhite);
    } else if (name == "pause") {
        icon(out).fill(box(0.34f, 0.28f, 0.44f, 0.72f), kWhite).fill(box(0.56f, 0.28f, 0.66f, 0.72f), kWhite);
    } else if (name == "help") {
        // The hook leaves out the angles from 90 to 150, its lower left. It ends straight down,
        // where the stem's box overlaps it.
        icon(out)
            .fill(arc(ring(0.5f, 0.38f, 0.08f, 0.16f), 0.5f, 0.38f, 150, 450), kWhite)
            .fill(box(0.46f, 0.5f, 0.54f, 0.62f), kWhite)
            .fill(disc(0.5f, 0.74f, 0.055f), kWhite);
    } else if (name == "garage") {
        // The walls start at 0.45, just above the roof's lower edge at 0.46, so no seam shows
        // between them.
        icon(out)
            .fill(triangle(0.2f, 0.46f, 0.5f, 0.2f, 0.8f, 0.46f), kWhite)
            .fill(box(0.27f, 0.45f, 0.73f, 0.76f), kWhite)
            .fill(box(0.37f, 0.55f, 0.63f, 0.76f), kDisc);
    } else if (name == "store") {
        // A shopping cart: its handle, its basket and two wheels, nothing like a house.
        icon(out)
            .fill(stroke(0.18f, 0.3f, 0.28f, 0.3f, 0.035f), kWhite)
            .fill(stroke(0.28f, 0.3f, 0.36f, 0.62f, 0.035f), kWhite)
            .fill(triangle(0.31f, 0.36f, 0.8f, 0.36f, 0.74f, 0.56f), kWhite)
            .fill(triangle(0.31f, 0.36f, 0.74f, 0.56f, 0.35f, 0.56f), kWhite)
            .fill(stroke(0.36f, 0.62f, 0.74f, 0.62f, 0.03f), kWhite)
            .fill(disc(0.4f, 0.72f, 0.055f), kWhite)
            .fill(disc(0.7f, 0.72f, 0.055f), kWhite);
    } else if (name == "camera") {
        // The lens is a larger disc with a smaller white one on top, which leaves a ring 0.05
        // wide.
        icon(out)
            .fill(rounded(0.2f, 0.36f, 0.8f, 0.74f, 0.06f), kWhite)
            .fill(box(0.38f, 0.28f, 0.56f, 0.38f), kWhite)
            .fill(disc(0.5f, 0.55f, 0.13f), kDisc)
            .fill(disc(0.5f, 0.55f, 0.08f), kWhite);
    } else if (name == "reset") {
        // A turning arrow: most of a circle and its head.
        icon(out)
            .fill(arc(ring(0.5f, 0.52f, 0.17f, 0.25f), 0.5f, 0.52f, -60, 230), kWhite)
            .fill(triangle(0.56f, 0.14f, 0.78f, 0.33f, 0.52f, 0.4f), kWhite);
    } else if (name == "siren") {
        // Red fills the whole upper half of the dome, then opaque blue covers its right quarter,
        // so the order of these two decides the colours.
        icon(out)
            .fill(arc(disc(0.5f, 0.6f, 0.22f), 0.5f, 0.6f, 180, 360), kRed)
            .fill(arc(disc(0.5f, 0.6f, 0.22f), 0.5f, 0.6f, 270, 360), kBlue)
            .fill(box(0.24f, 0.6f, 0.76f, 0.7f), kWhite)
            .fill(stroke(0.5f, 0.16f, 0.5f, 0.26f, 0.03f), kWhite)
            .fill(stroke(0.2f, 0.3f, 0.26f, 0.36f, 0.03f), kWhite)
            .fill(stroke(0.8f, 0.3f, 0.74f, 0.36f, 0.03f), kWhite);
    } else if (name == "clock") {
        Painter p(out, 64, 64);
        p.fill(disc(0.5f, 0.5f, 0.44f), kDisc)
            .fill(ring(0.5f, 0.5f, 0.36f, 0.44f), kWhite)
            .fill(stroke(0.5f, 0.5f, 0.5f, 0.24f, 0.04f), kWhite)
            .fill(stroke(0.5f, 0.5f, 0.68f, 0.58f, 0.04f), kWhite);
    } else if (name == "tachometer") {
        // The dial: a scale from the needle's rest (lower left) round to its top (right), red at the end.
        Painter p(out, 128, 128);
        // The red end is thicker than the white scale, reaching inward to 0.33 instead of 0.38.
        p.fill(disc(0.5f, 0.5f, 0.48f), kDisc)
            .fill(arc(ring(0.5f, 0.5f, 0.38f, 0.43f), 0.5f, 0.5f, 95, 320), kWhite)
            .fill(arc(ring(0.5f, 0.5f, 0.33f, 0.43f), 0.5f, 0.5f, 320, 360), kRed);
        // Nine ticks share the 265 degrees from 95 to 360 in steps of 33.125: i = 0 is at 95, i =
        // 4 at 227.5 and i = 8 at 360. They come after the red arc because the last two lie across
        // it.
        for (int i = 0; i <= 8; ++i) {
            const float a = (95 + i * 265.0f / 8) * std::numbers::pi_v<float> / 180;
            p.fill(stroke(0.5f + 0.3f * Maths::cos(a), 0.5f + 0.3f * Maths::sin(a), 0.5f + 0.37f * Maths::cos(a),
                          0.5f + 0.37f * Maths::sin(a), 0.012f),
                   kWhite);
        }
        p.fill(disc(0.5f, 0.5f, 0.06f), kWhite);
    } else if (name == "needle") {
        // The picture is six widths high, so the base at y = 3 falls on its middle row and the
        // lower half stays transparent.
        Painter p(out, 16, 96);
        p.fill(triangle(0.5f, 0.1f, 0.9f, 3.0f, 0.1f, 3.0f), kRed);
    } else if (name == "crashed" || name == "time_up") {
        // A warning banner: a sign and striped ends.
        const Rgba band = name == "crashed" ? kRed : Rgba{0.95f, 0.55f, 0.1f, 1};
        Painter p(out, 260, 80);
        // Heights are written as fractions of h to fit the width-based units: 0.5 * h is row 40 of
        // 80. Radii and stroke widths stay fractions of the width.
        const float h = 80.0f / 260;
        p.fill(rounded(0.01f, 0.02f * h, 0.99f, 0.98f * h, 0.04f), band);
        // Three stripes at each end, here from x = 0.04, 0.1 and 0.16, each leaning right by 0.04
        // towards the top.
        for (float x = 0.04f; x < 0.2f; x += 0.06f) p.fill(stroke(x, 0.85f * h, x + 0.04f, 0.15f * h, 0.012f), kWhite);
        for (float x = 0.8f; x < 0.96f; x += 0.06f) p.fill(stroke(x, 0.85f * h, x + 0.04f, 0.15f * h, 0.012f), kWhite);
        if (name == "crashed") {
            // The exclamation mark takes the band's own opaque colour, so it looks cut out of the
            // white sign.
            p.fill(triangle(0.5f, 0.12f * h, 0.64f, 0.88f * h, 0.36f, 0.88f * h), kWhite)
                .fill(box(0.49f, 0.35f * h, 0.51f, 0.65f * h), band)
                .fill(disc(0.5f, 0.76f * h, 0.013f), band);
        } else {
            p.fill(ring(0.5f, 0.5f * h, 0.09f, 0.11f), kWhite)
                .fill(stroke(0.5f, 0.5f * h, 0.5f, 0.24f * h, 0.01f), kWhite)
                .fill(stroke(0.5f, 0.5f * h, 0.56f, 0.6f * h, 0.01f), kWhite);
        }
    } else {
        return false;
    }
    return true;
}
