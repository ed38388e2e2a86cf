// Menu art: the sound, rate and share buttons, and under Sprites/ui the reward, other-games,
// play, lock, check mark, score badge and treat icons plus the white, tintable button
// and panel shapes.
#include <array>
#include <cmath>

#include "bakers.h"
#include "canvas.h"
#include "sdf.h"

namespace bake {
namespace {

const Rgba kTeaRed = rgb8(196, 58, 40);
const Rgba kCream = rgb8(255, 248, 234);

// A round glossy button filling the canvas: drop shadow, darker lip, body
// lit from above, a soft highlight.
void roundButton(Canvas& cv, Rgba colour, vec2 c = {0.5f, 0.49f}, float r = 0.44f) {
    auto disc = [&](vec2 p) { return sdf::circle(p, c, r); };
    // Layers go from back to front, here and in the other icons: a later fill covers the earlier
    // ones.
    cv.shadow(disc, {0, 0.025f}, 0.03f, Rgba(0, 0, 0, 0.35f));
    // The lip is the disc moved 0.012 down, and the body below is 0.012 smaller. Their edges meet
    // at the top, and the lip shows 0.024 at the bottom.
    cv.fill([&](vec2 p) { return sdf::circle(p, c + vec2(0, 0.012f), r); }, Rgba(colour.rgb() * 0.62f, 1));
    cv.fillWith([&](vec2 p) { return sdf::circle(p, c, r - 0.012f); }, [&](vec2 p) {
        // t runs from 0 at the disc's top to 1 at its bottom, so the brightness falls from 1.12 to
        // 0.84.
        float t = (p.y - (c.y - r)) / (2 * r);
        return Rgba(colour.rgb() * (1.12f - 0.28f * t), 1);
    });
    cv.fill([&](vec2 p) { return sdf::ellipse(p, c - vec2(0, r * 0.52f), {r * 0.62f, r * 0.3f}); },
            Rgba(1, 1, 1, 0.16f));
}

// A white stroke drawn with a faint darker edge so it reads on any body colour.
template <class Sdf>
void whiteShape(Canvas& cv, Sdf&& d) {
    // Subtracting from the sample point moves the shape down by 0.012. The cream copy painted next
    // leaves only that lower edge dark. d is called for both layers, so it is passed as it stands
    // and not forwarded.
    cv.fill([&](vec2 p) { return d(p - vec2(0, 0.012f)); }, Rgba(0, 0, 0, 0.22f));
    cv.fill(d, kCream);
}

float speaker(vec2 p) {
    // The corners must follow the outline in order, because polygon() joins each one to its
    // neighbour and the last to the first.
    const std::array<vec2, 4> cone{vec2{0.36f, 0.42f}, vec2{0.52f, 0.28f}, vec2{0.52f, 0.70f}, vec2{0.36f, 0.56f}};
    float body = sdf::box(p, {0.31f, 0.49f}, {0.07f, 0.075f}, 0.015f);
    // Taking 0.012 off a distance grows the shape by that much and rounds its corners. The icons
    // use this for soft corners and for dark outlines.
    float horn = sdf::polygon(p, cone) - 0.012f;
    return std::min(body, horn);
}

void soundButtons(Output& out) {
    {
        Canvas cv(128, 128, 3);
        roundButton(cv, kTeaRed);
        whiteShape(cv, [](vec2 p) {
            float d = speaker(p);
            // Direction 0 faces right, away from the horn. Both waves share one centre, and 0.75
            // radians opens the inner one about 43 degrees to each side.
            d = std::min(d, sdf::arc(p, {0.50f, 0.49f}, 0.11f, 0.025f, 0, 0.75f));
            d = std::min(d, sdf::arc(p, {0.50f, 0.49f}, 0.20f, 0.025f, 0, 0.8f));
            return d;
        });
        out.png("Sprites/button_sound_on", cv);
    }
    {
        Canvas cv(128, 128, 3);
        roundButton(cv, rgb8(128, 108, 98));
        whiteShape(cv, [](vec2 p) {
            float d = speaker(p);
            // The two strokes have mirrored ends and cross at (0.68, 0.49), level with the
            // button's centre.
            d = std::min(d, sdf::segment(p, {0.60f, 0.40f}, {0.76f, 0.58f}, 0.03f));
            d = std::min(d, sdf::segment(p, {0.60f, 0.58f}, {0.76f, 0.40f}, 0.03f));
            return d;
        });
        out.png("Sprites/button_sound_off", cv);
    }
}

// Rate and share, in the sound buttons' style: a five-pointed star and the
// share glyph (three dots joined by two strokes), white on the tea-red button.
void rateAndShareButtons(Output& out) {
    {
        Canvas cv(128, 128, 3);
        roundButton(cv, kTeaRed);
        std::array<vec2, 10> star{};
        for (std::size_t i = 0; i < star.size(); ++i) {
            // The first point is straight up, since y grows downwards, and each step turns 36
            // degrees. Even points are tips and odd ones notches: i = 5 lands straight down, on a
            // notch.
            const float a = -sdf::kPi / 2 + static_cast<float>(i) * sdf::kPi / 5;
            const float r = i % 2 == 0 ? 0.27f : 0.115f;
            // The star reaches 0.27 up but only about 0.218 down (0.27 times cos 36°). Its centre
            // therefore sits 0.015 below the button's, which evens out the margins.
            star[i] = vec2(0.5f, 0.505f) + r * vec2(std::cos(a), std::sin(a));
        }
        whiteShape(cv, [&](vec2 p) { return sdf::polygon(p, star) - 0.012f; });
        out.png("Sprites/button_rate", cv);
    }
    {
        Canvas cv(128, 128, 3);
        roundButton(cv, kTeaRed);
        const vec2 top{0.63f, 0.32f}, middle{0.36f, 0.49f}, bottom{0.63f, 0.66f};
        whiteShape(cv, [&](vec2 p) {
            float d = std::min(sdf::segment(p, middle, top, 0.025f), sdf::segment(p, middle, bottom, 0.025f));
            // The dots are wider than the strokes and cover their ends, so the glyph reads as one
            // piece.
            for (vec2 c : {top, middle, bottom}) d = std::min(d, sdf::circle(p, c, 0.075f));
            return d;
        });
        out.png("Sprites/button_share", cv);
    }
}

// A wrapped present with a small play badge: watch a video, get a gift.
void rewardButton(Output& out) {
    Canvas cv(128, 128, 3);
    const Rgba box = rgb8(214, 64, 58), ribbon = rgb8(250, 200, 70);
    auto body = [](vec2 p) { return sdf::box(p, {0.46f, 0.62f}, {0.27f, 0.22f}, 0.04f); };
    auto lid = [](vec2 p) { return sdf::box(p, {0.46f, 0.38f}, {0.32f, 0.08f}, 0.035f); };
    auto bowL = [](vec2 p) { return sdf::ring(p, {0.36f, 0.22f}, 0.075f, 0.028f); };
    auto bowR = [](vec2 p) { return sdf::ring(p, {0.56f, 0.22f}, 0.075f, 0.028f); };
    // This union serves the shadow alone: the parts cast one shadow together instead of darkening
    // each other where they overlap.
    auto all = [&](vec2 p) { return std::min(std::min(body(p), lid(p)), std::min(bowL(p), bowR(p))); };
    cv.shadow(all, {0.01f, 0.03f}, 0.03f, Rgba(0, 0, 0, 0.35f));
    cv.fill([&](vec2 p) { return std::min(bowL(p), bowR(p)) - 0.012f; }, Rgba(ribbon.rgb() * 0.6f, 1));
    cv.fill([&](vec2 p) { return std::min(bowL(p), bowR(p)); }, ribbon);
    cv.fill([&](vec2 p) { return body(p) - 0.012f; }, Rgba(box.rgb() * 0.55f, 1));
    // The body spans y 0.40 to 0.84, so the factor goes from 1.1 down to about 0.95. The lid,
    // painted later, starts brighter at 1.25 and stands out in front.
    cv.fillWith(body, [&](vec2 p) { return Rgba(box.rgb() * (1.1f - 0.35f * (p.y - 0.4f)), 1); });
    // The band has the same half height as the body, 0.22, so it ends flush with it. The lid's
    // outline and fill then cover its top.
    cv.fill([](vec2 p) { return sdf::box(p, {0.46f, 0.62f}, {0.05f, 0.22f}); }, ribbon);
    cv.fill([&](vec2 p) { return lid(p) - 0.012f; }, Rgba(box.rgb() * 0.55f, 1));
    cv.fillWith(lid, [&](vec2 p) { return Rgba(box.rgb() * (1.25f - 0.6f * (p.y - 0.3f)), 1); });
    cv.fill([](vec2 p) { return sdf::box(p, {0.46f, 0.38f}, {0.055f, 0.08f}); }, ribbon);
    cv.fill([](vec2 p) { return sdf::circle(p, {0.46f, 0.27f}, 0.045f); }, Rgba(ribbon.rgb() * 0.85f, 1));
    // The play badge in the lower right corner.
    const vec2 b{0.76f, 0.74f};
    cv.shadow([&](vec2 p) { return sdf::circle(p, b, 0.17f); }, {0, 0.015f}, 0.02f, Rgba(0, 0, 0, 0.35f));
    cv.fill([&](vec2 p) { return sdf::circle(p, b, 0.17f); }, kCream);
    cv.fill([&](vec2 p) { return sdf::circle(p, b, 0.135f); }, rgb8(46, 150, 90));
    // The corners are placed so that their average, not their bounding box, falls near b: (-0.045
    // - 0.045 + 0.075) / 3 = -0.005 in x. A play triangle centred by its box would look shifted to
    // the left.
    const std::array<vec2, 3> tri{b + vec2(-0.045f, -0.07f), b + vec2(0.075f, 0), b + vec2(-0.045f, 0.07f)};
    cv.fill([&](vec2 p) { return sdf::polygon(p, tri) - 0.008f; }, kCream);
    out.png("Sprites/ui/reward_button", cv);
}

// The other-games button: a three by three grid of small coloured tiles.
void gamesGrid(Output& out) {
    Canvas cv(128, 128, 3);
    const std::array<Rgba, 9> colours{rgb8(226, 88, 52), rgb8(250, 186, 60), rgb8(40, 160, 166),
                                      rgb8(46, 96, 176), rgb8(196, 58, 40), rgb8(112, 176, 80),
                                      rgb8(150, 80, 160), rgb8(240, 130, 150), rgb8(250, 214, 110)};
    // half is (0.27 - 0.035) / 2 = 0.1175, so neighbouring tiles keep a gap of 0.035 and the whole
    // grid is 0.775 wide.
    const float cell = 0.27f, gap = 0.035f, half = (cell - gap) * 0.5f;
    for (int i = 0; i < 9; ++i) {
        // The remainder gives the column and the quotient the row, each shifted to -1, 0 or 1
        // around the middle tile. For i = 5 that is column 1, row 0, so the centre is (0.77,
        // 0.49).
        vec2 c{0.5f + (static_cast<float>(i % 3) - 1) * cell, 0.49f + (static_cast<float>(i / 3) - 1) * cell};
        auto tile = [&](vec2 p) { return sdf::box(p, c, {half, half}, 0.045f); };
        cv.shadow(tile, {0, 0.015f}, 0.015f, Rgba(0, 0, 0, 0.3f));
        cv.fillWith(tile, [&](vec2 p) {
            // t is -1 at the tile's top edge and 1 at its bottom, so the brightness falls from
            // 1.22 to 0.94.
            float t = (p.y - c.y) / half;
            return Rgba(colours[static_cast<std::size_t>(i)].rgb() * (1.08f - 0.14f * t), 1);
        });
        cv.fill([&](vec2 p) { return sdf::box(p, c - vec2(0, half * 0.55f), {half * 0.7f, half * 0.22f}, 0.02f); },
                Rgba(1, 1, 1, 0.2f));
    }
    out.png("Sprites/ui/pexa_games", cv);
}

// White, so the scene can tint it: a pill-cornered button with a grey lip.
void plainButton(Output& out) {
    Canvas cv(256, 96, 3);
    // With the width as 1, the height is 96 / 256 = 0.375; vertical positions are taken from it,
    // not from 1.
    const float ay = cv.aspect();
    auto shape = [&](vec2 p, float lift) {
        // A positive lift moves the shape up. The body is lifted 0.004 and the lip lowered 0.008,
        // so 0.012 of grey shows below. The corner radius 0.12 must stay under the half height,
        // 0.1875 - 0.05 = 0.1375, or the box loses its shape.
        return sdf::box(p, {0.5f, ay * 0.5f - lift}, {0.47f, ay * 0.5f - 0.05f}, 0.12f);
    };
    cv.shadow([&](vec2 p) { return shape(p, -0.01f); }, {0, 0.006f}, 0.012f, Rgba(0, 0, 0, 0.25f));
    cv.fill([&](vec2 p) { return shape(p, -0.008f); }, Rgba(0.78f, 0.78f, 0.78f, 1));
    cv.fillWith([&](vec2 p) { return shape(p, 0.004f); }, [&](vec2 p) {
        float t = p.y / ay;
        return Rgba(vec3(1.0f - 0.06f * t), 1);
    });
    out.png("Sprites/ui/button", cv);
}

// White rounded panel with a soft shadow, tintable.
void panel(Output& out) {
    Canvas cv(256, 256, 2);
    auto shape = [](vec2 p) { return sdf::box(p, {0.5f, 0.49f}, {0.45f, 0.45f}, 0.12f); };
    cv.shadow(shape, {0, 0.012f}, 0.035f, Rgba(0, 0, 0, 0.3f));
    // The grey copy is 0.004 larger all round and leaves a thin rim that keeps the panel's edge
    // visible under any tint.
    cv.fill([&](vec2 p) { return shape(p) - 0.004f; }, Rgba(0.86f, 0.86f, 0.86f, 1));
    cv.fillWith(shape, [](vec2 p) { return Rgba(vec3(1.0f - 0.05f * p.y), 1); });
    out.png("Sprites/ui/panel", cv);
}

// The score badge: a gold medallion with a tea-red centre for white digits.
void badge(Output& out) {
    Canvas cv(128, 128, 3);
    const vec2 c{0.5f, 0.49f};
    auto disc = [&](vec2 p) { return sdf::circle(p, c, 0.45f); };
    cv.shadow(disc, {0, 0.02f}, 0.03f, Rgba(0, 0, 0, 0.35f));
    // Scalloped gold edge: sixteen bumps.
    cv.fillWith([&](vec2 p) {
        vec2 q = p - c;
        float a = std::atan2(q.y, q.x);
        // The edge radius swings between 0.412 and 0.448 with the angle. The factor 16 must be a
        // whole number, or the outline would break where atan2 jumps from pi to -pi.
        return glm::length(q) - (0.43f + 0.018f * std::cos(16 * a));
    }, [&](vec2 p) {
        float t = (p.y - 0.05f) / 0.9f;
        return Rgba(mix3(rgb8(255, 214, 96).rgb(), rgb8(200, 130, 30).rgb(), t), 1);
    });
    cv.fill([&](vec2 p) { return sdf::ring(p, c, 0.35f, 0.012f); }, Rgba(0.55f, 0.32f, 0.08f, 0.5f));
    cv.fillWith([&](vec2 p) { return sdf::circle(p, c, 0.32f); }, [&](vec2 p) {
        // t covers the centre disc's own height, 0.64, so the full colour range falls inside it.
        float t = (p.y - (c.y - 0.32f)) / 0.64f;
        return Rgba(mix3(rgb8(220, 84, 48).rgb(), rgb8(150, 36, 22).rgb(), t), 1);
    });
    cv.fill([&](vec2 p) { return sdf::ellipse(p, c - vec2(0, 0.17f), {0.22f, 0.1f}); }, Rgba(1, 1, 1, 0.14f));
    out.png("Sprites/ui/badge", cv);
}

// The treat the player collects, as the menu counts points in it: a cube of rose lokum seen
// from above a corner, its top dusted white with sugar, its sides less so.
void treat(Output& out) {
    Canvas cv(128, 128, 3);
    // The three faces share the corner (0.5, 0.45) and meet along common edges; move a shared
    // corner in every array that holds it.
    const std::array<vec2, 4> top{vec2{0.5f, 0.15f}, vec2{0.85f, 0.30f}, vec2{0.5f, 0.45f}, vec2{0.15f, 0.30f}};
    const std::array<vec2, 4> left{vec2{0.15f, 0.30f}, vec2{0.5f, 0.45f}, vec2{0.5f, 0.86f}, vec2{0.15f, 0.70f}};
    const std::array<vec2, 4> right{vec2{0.5f, 0.45f}, vec2{0.85f, 0.30f}, vec2{0.85f, 0.70f}, vec2{0.5f, 0.86f}};
    // The returned lambda refers to the array and does not copy it, so the array must outlive it;
    // never pass a temporary. Growing each face by 0.02 makes neighbours overlap and closes the
    // seams.
    auto face = [](const std::array<vec2, 4>& f) { return [&f](vec2 p) { return sdf::polygon(p, f) - 0.02f; }; };
    auto whole = [&](vec2 p) { return std::min({face(top)(p), face(left)(p), face(right)(p)}); };
    cv.shadow(whole, {0, 0.025f}, 0.03f, Rgba(0, 0, 0, 0.35f));
    const vec3 rose = rgb8(226, 96, 128).rgb(), sugar = rgb8(252, 246, 244).rgb();
    cv.fill([&](vec2 p) { return whole(p) - 0.012f; }, Rgba(rose * 0.5f, 1));
    cv.fill(face(left), Rgba(mix3(rose * 0.92f, sugar, 0.18f), 1));
    cv.fill(face(right), Rgba(mix3(rose * 0.74f, sugar, 0.12f), 1));
    // The top goes last, so its edge wins where the grown faces overlap.
    cv.fill(face(top), Rgba(mix3(rose, sugar, 0.5f), 1));
    // Sugar grains: a jittered grid, thick on the top face, sparse on the sides.
    for (int gy = 0; gy < 14; ++gy)
        for (int gx = 0; gx < 14; ++gx) {
            // A fixed hash of the cell gives the same grains on each bake. The products are signed
            // until the cast: 13 * 73856093 fits an int, but a gx of 30 would overflow.
            const unsigned h = static_cast<unsigned>(gx * 73856093) ^ static_cast<unsigned>(gy * 19349663);
            // Two separate parts of the hash shift the grain by less than one cell in x and y. For
            // gx = 1, gy = 0 the remainders are 2 and 8, so c is about (0.161, 0.105), outside the
            // cube and skipped below.
            const vec2 c{0.1f + 0.06f * (static_cast<float>(gx) + static_cast<float>(h % 97) / 97.0f),
                         0.1f + 0.06f * (static_cast<float>(gy) + static_cast<float>((h / 97) % 89) / 89.0f)};
            // The centre must lie 0.01 inside the grown face, so a grain of radius 0.012 sticks
            // out by 0.002 at most.
            const bool onTop = face(top)(c) < -0.01f;
            if (!onTop && (face(left)(c) > -0.01f && face(right)(c) > -0.01f)) continue;
            // On the sides only grains whose hash divides by 3 stay.
            if (!onTop && h % 3 != 0) continue;
            cv.fill([&](vec2 p) { return sdf::circle(p, c, 0.012f); }, Rgba(sugar, onTop ? 0.9f : 0.7f));
        }
    out.png("Sprites/ui/treat", cv);
}

// A brass padlock.
void lock(Output& out) {
    Canvas cv(128, 128, 3);
    const Rgba brass = rgb8(226, 172, 60), steel = rgb8(170, 170, 178);
    auto shackle = [](vec2 p) {
        // The arc faces up and spans a quarter turn each way, so it ends at x 0.33 and 0.67,
        // exactly where the legs begin.
        float arcD = sdf::arc(p, {0.5f, 0.40f}, 0.17f, 0.045f, -sdf::kPi / 2, sdf::kPi / 2);
        // The legs run to y 0.52, past the body's top at 0.45; the body is painted later and hides
        // their round ends.
        float legs = std::min(sdf::segment(p, {0.33f, 0.40f}, {0.33f, 0.52f}, 0.045f),
                              sdf::segment(p, {0.67f, 0.40f}, {0.67f, 0.52f}, 0.045f));
        return std::min(arcD, legs);
    };
    auto body = [](vec2 p) { return sdf::box(p, {0.5f, 0.65f}, {0.28f, 0.2f}, 0.06f); };
    cv.shadow([&](vec2 p) { return std::min(shackle(p), body(p)); }, {0, 0.025f}, 0.03f, Rgba(0, 0, 0, 0.35f));
    cv.fill([&](vec2 p) { return shackle(p) - 0.012f; }, Rgba(steel.rgb() * 0.5f, 1));
    // Steel is shaded from left to right and brass from top to bottom, so both look lit from the
    // upper left.
    cv.fillWith(shackle, [&](vec2 p) { return Rgba(steel.rgb() * (1.15f - 0.4f * (p.x - 0.3f)), 1); });
    cv.fill([&](vec2 p) { return body(p) - 0.012f; }, Rgba(brass.rgb() * 0.5f, 1));
    cv.fillWith(body, [&](vec2 p) { return Rgba(brass.rgb() * (1.2f - 0.55f * (p.y - 0.45f)), 1); });
    auto hole = [](vec2 p) {
        return std::min(sdf::circle(p, {0.5f, 0.62f}, 0.05f), sdf::segment(p, {0.5f, 0.62f}, {0.5f, 0.73f}, 0.022f));
    };
    cv.fill(hole, rgb8(70, 44, 16));
    out.png("Sprites/ui/lock", cv);
}

// The in-use marker: a white check mark on a green disc.
void selected(Output& out) {
    Canvas cv(128, 128, 3);
    roundButton(cv, rgb8(46, 158, 92));
    // The ring covers radii 0.412 to 0.448 and so hides the button's own rim at 0.44.
    cv.fill([](vec2 p) { return sdf::ring(p, {0.5f, 0.49f}, 0.43f, 0.018f); }, kCream);
    whiteShape(cv, [](vec2 p) {
        // Both strokes share the point (0.44, 0.64), where their round ends form a smooth elbow.
        return std::min(sdf::segment(p, {0.30f, 0.50f}, {0.44f, 0.64f}, 0.05f),
                        sdf::segment(p, {0.44f, 0.64f}, {0.71f, 0.35f}, 0.05f));
    });
    out.png("Sprites/ui/selected", cv);
}

// Play: a cream triangle with rounded corners on an orange disc.
void play(Output& out) {
    Canvas cv(128, 128, 3);
    roundButton(cv, rgb8(232, 110, 40));
    const std::array<vec2, 3> tri{vec2{0.41f, 0.33f}, vec2{0.67f, 0.49f}, vec2{0.41f, 0.65f}};
    // Growing by 0.035 gives the rounded corners; the corners in tri are therefore set in from the
    // final outline.
    whiteShape(cv, [&](vec2 p) { return sdf::polygon(p, tri) - 0.035f; });
    out.png("Sprites/ui/play", cv);
}

}  // namespace

// Each function paints on canvases of its own and shares only out, so the order of the calls does
// not affect the pictures.
void bakeUiSprites(Output& out) {
    soundButtons(out);
    rateAndShareButtons(out);
    rewardButton(out);
    gamesGrid(out);
    plainButton(out);
    panel(out);
    badge(out);
    treat(out);
    lock(out);
    selected(out);
    play(out);
}

}  // namespace bake
