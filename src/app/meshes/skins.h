// The colours of the four bagel skins and the four plate skins. The round's
// meshes and the shop pictures baked by tools/bake-assets both read them, so a
// shop tile shows the bagel or plate that the round will draw. Plain constants,
// no dependencies: any thread, any target may include this.
#pragma once

#include <array>
#include <cstdint>

namespace simit::meshes {

struct Rgb8 {
    std::uint8_t r, g, b;
};

// In shop order: "Prefabs/simitA" .. "Prefabs/simitD".
enum class BagelSkin { Classic, Pekmez, Poppy, Chocolate };
inline constexpr std::array kBagelSkins{BagelSkin::Classic, BagelSkin::Pekmez, BagelSkin::Poppy,
                                        BagelSkin::Chocolate};

// What sits on the crust: oval seeds, or thin sugar sprinkles.
enum class Topping { Seeds, Sprinkles };

struct BagelPalette {
    Rgb8 crustRidge;   // the browned top of each twisted strand
    Rgb8 crustGroove;  // the paler dough between the strands
    Rgb8 crustBottom;  // the underside, baked on the tray
    std::array<Rgb8, 4> topping;  // picked at random per seed or sprinkle
    Topping toppingKind;
    int toppingCount;  // on the mesh (which is seeded all round); the shop picture shows the top
    float gloss;       // 0 matt dough .. 1 glazed
};

constexpr BagelPalette bagelPalette(BagelSkin skin) {
    switch (skin) {
        case BagelSkin::Classic:  // golden, with cream sesame
            return {{196, 120, 48}, {226, 170, 92}, {150, 84, 34},
                    {{{242, 220, 168}, {232, 202, 142}, {248, 230, 186}, {222, 188, 122}}},
                    Topping::Seeds, 300, 0.25f};
        case BagelSkin::Pekmez:  // molasses-dipped, deep brown and glossy, toasted seeds
            return {{108, 50, 22}, {150, 78, 36}, {80, 36, 16},
                    {{{222, 184, 120}, {206, 160, 96}, {236, 204, 150}, {190, 140, 80}}},
                    Topping::Seeds, 300, 0.8f};
        case BagelSkin::Poppy:  // lighter crust under black sesame and poppy
            return {{184, 122, 62}, {216, 166, 104}, {140, 88, 42},
                    {{{34, 30, 30}, {52, 46, 44}, {22, 20, 22}, {70, 62, 58}}},
                    Topping::Seeds, 340, 0.2f};
        case BagelSkin::Chocolate:  // chocolate-dipped, with coloured sugar sprinkles
            return {{72, 40, 24}, {98, 58, 34}, {60, 32, 18},
                    {{{240, 110, 150}, {250, 210, 70}, {110, 190, 230}, {250, 246, 236}}},
                    Topping::Sprinkles, 220, 0.6f};
    }
    return bagelPalette(BagelSkin::Classic);
}

// In shop order: "Prefabs/tabak1" .. "Prefabs/tabak4".
enum class PlateSkin { Porcelain, Iznik, Tulip, Copper };
inline constexpr std::array kPlateSkins{PlateSkin::Porcelain, PlateSkin::Iznik, PlateSkin::Tulip,
                                        PlateSkin::Copper};

struct PlatePalette {
    Rgb8 body;      // the glaze or metal of the plate
    Rgb8 rim;       // the lip and the rim band
    Rgb8 accent;    // the main pattern colour
    Rgb8 accent2;   // the second pattern colour
    float metal;    // 0 glazed ceramic .. 1 bare metal
};

constexpr PlatePalette platePalette(PlateSkin skin) {
    switch (skin) {
        case PlateSkin::Porcelain:  // white porcelain, gold rim
            return {{248, 246, 240}, {214, 172, 72}, {214, 172, 72}, {236, 230, 218}, 0.0f};
        case PlateSkin::Iznik:  // white with cobalt and turquoise
            return {{246, 244, 236}, {30, 64, 150}, {30, 64, 150}, {40, 162, 170}, 0.0f};
        case PlateSkin::Tulip:  // cream with red tulips and green leaves
            return {{250, 242, 226}, {176, 30, 36}, {200, 36, 44}, {46, 130, 80}, 0.0f};
        case PlateSkin::Copper:  // plain hammered copper
            return {{184, 110, 58}, {214, 146, 86}, {150, 82, 40}, {230, 170, 110}, 1.0f};
    }
    return platePalette(PlateSkin::Porcelain);
}

}  // namespace simit::meshes
