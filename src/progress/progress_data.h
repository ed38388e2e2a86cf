// GameProgressData (GameProgress::Data): the saved progress record. The goods
// of each kind in catalogue order, every good under its id, the two goods in
// use, the three scores and the catalogue version the goods come from. Goods
// are shared objects: a good stands as one object in its list, in goodsAll and,
// when in use, in selectedSimit or selectedPlate. The record is move-only so
// that a copy can never quietly share goods with the original. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "progress/game_content.h"
#include "progress/progress_goods.h"

class GameProgressData {
public:
    // The catalogue version this program expects; shared by the whole program.
    static inline std::string requiredVersion = "1.1";

    // A fresh record: empty lists and map, then the default catalogue, scores 0.
    GameProgressData();
    GameProgressData(GameProgressData&&) = default;
    GameProgressData& operator=(GameProgressData&&) = default;
    GameProgressData(const GameProgressData&) = delete;
    GameProgressData& operator=(const GameProgressData&) = delete;

    // Replaces every good by the default catalogue (101 and 201 bought and in
    // use) and sets currentVersion to requiredVersion; the scores stay.
    void UpdateGoodsIfRequired();

    GoodsList goodsSimit;
    GoodsList goodsPlate;
    GoodsMap goodsAll;
    GoodPtr selectedSimit;
    GoodPtr selectedPlate;
    std::int32_t scoreLast = 0;
    std::int32_t scoreBest = 0;
    std::int32_t scoreTotal = 0;
    std::optional<std::string> currentVersion;  // nullopt: the record holds no version

    // An empty record (no goods, no selection, no version), for readers that
    // fill it field by field.
    static GameProgressData empty();

private:
    struct Empty {};
    explicit GameProgressData(Empty) {}
};

// Score arithmetic that stops at the ends of the 32-bit range instead of wrapping.
std::int32_t addScore(std::int32_t a, std::int32_t b);
std::int32_t subtractScore(std::int32_t a, std::int32_t b);
