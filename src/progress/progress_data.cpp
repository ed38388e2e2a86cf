/*
 * Fills the record with the built-in goods catalogue and does score sums that saturate at the
 * 32-bit ends. The default constructor runs the catalogue build, while empty() takes the private
 * constructor that skips it and so leaves lists, map and selections bare. One object per good is
 * shared by its list, the id map and, for the two defaults, the selection.
 */
#include "progress/progress_data.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

using Good = GameContent::DataGood;
using Type = Good::Type;

// One flag fills all three state arguments, so a default good starts with all of them set or all
// of them clear.
GoodPtr good(Type type, std::int32_t id, std::int32_t price, bool owned, const char* image, const char* templ) {
    return std::make_shared<Good>(type, id, price, owned, owned, owned, image, templ);
}

std::int32_t clampScore(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

GameProgressData::GameProgressData() { UpdateGoodsIfRequired(); }

GameProgressData GameProgressData::empty() { return GameProgressData(Empty{}); }

void GameProgressData::UpdateGoodsIfRequired() {
    const GoodPtr catalogue[] = {
        good(Type::Simit, 101, 0, true, "Sprites/gamegoods/item_simitA", "Prefabs/simitA"),
        good(Type::Simit, 102, 5000, false, "Sprites/gamegoods/item_simitB", "Prefabs/simitB"),
        good(Type::Simit, 103, 5000, false, "Sprites/gamegoods/item_simitC", "Prefabs/simitC"),
        good(Type::Simit, 104, 5000, false, "Sprites/gamegoods/item_simitD", "Prefabs/simitD"),
        good(Type::Tabak, 201, 0, true, "Sprites/gamegoods/item_tabak1", "Prefabs/tabak1"),
        good(Type::Tabak, 202, 5000, false, "Sprites/gamegoods/item_tabak2", "Prefabs/tabak2"),
        good(Type::Tabak, 203, 5000, false, "Sprites/gamegoods/item_tabak3", "Prefabs/tabak3"),
        good(Type::Tabak, 204, 5000, false, "Sprites/gamegoods/item_tabak4", "Prefabs/tabak4"),
    };
    // New containers rather than emptied ones: an emptied list keeps its old
    // capacity and change count, and a rebuilt catalogue should be saved
    // exactly like a fresh one.
    goodsSimit = GoodsList();
    goodsPlate = GoodsList();
    goodsAll = GoodsMap();
    for (const GoodPtr& g : catalogue) {
        (g->type == Type::Tabak ? goodsPlate : goodsSimit).add(g);
        goodsAll.add(g->id, g);
    }
    currentVersion = requiredVersion;
    // Looked up in the map just filled, so the selection is the very object in the list; a change
    // made through one is seen through the other.
    selectedSimit = goodsAll.find(101);
    selectedPlate = goodsAll.find(201);
}

// The sum is formed in 64 bits before clamping, so 2147483647 + 1 gives 2147483647.
std::int32_t addScore(std::int32_t a, std::int32_t b) { return clampScore(std::int64_t(a) + b); }
std::int32_t subtractScore(std::int32_t a, std::int32_t b) { return clampScore(std::int64_t(a) - b); }
