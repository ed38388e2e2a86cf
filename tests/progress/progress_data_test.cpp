// The progress record and its two containers: the fresh record, the catalogue
// rebuild, the bookkeeping the save file carries, and score arithmetic.
#include "progress/progress_data.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Type = GameContent::DataGood::Type;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Only the id varies between the goods made here, so the container tests can tell entries apart by
// id alone.
GoodPtr makeGood(std::int32_t id) {
    return std::make_shared<GameContent::DataGood>(Type::Simit, id, 1, false, false, false, "i", "t");
}

TEST(ProgressData, FreshRecordHoldsTheDefaultCatalogue) {
    const GameProgressData d;
    ASSERT_EQ(d.goodsSimit.size(), 4u);
    ASSERT_EQ(d.goodsPlate.size(), 4u);
    const std::int32_t simit[] = {101, 102, 103, 104};
    const std::int32_t plate[] = {201, 202, 203, 204};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.goodsSimit[i]->id, simit[i]);
        EXPECT_EQ(d.goodsSimit[i]->type, Type::Simit);
        EXPECT_EQ(d.goodsPlate[i]->id, plate[i]);
        EXPECT_EQ(d.goodsPlate[i]->type, Type::Tabak);
    }
    // The loop above compares only id and type; here two goods are compared with every constructor
    // value spelled out, one for each type.
    const auto& b = *d.goodsAll.find(102);
    EXPECT_EQ(b, GameContent::DataGood(Type::Simit, 102, 5000, false, false, false, "Sprites/gamegoods/item_simitB",
                                       "Prefabs/simitB"));
    EXPECT_EQ(*d.goodsAll.find(201), GameContent::DataGood(Type::Tabak, 201, 0, true, true, true,
                                                           "Sprites/gamegoods/item_tabak1", "Prefabs/tabak1"));
    // These compare shared pointers, not contents: a selection must be the very object held in its
    // list, and goodsAll must share its goods with the lists. A copy with equal fields would fail.
    EXPECT_EQ(d.selectedSimit, d.goodsSimit[0]);
    EXPECT_EQ(d.selectedPlate, d.goodsPlate[0]);
    EXPECT_EQ(d.goodsAll.find(203), d.goodsPlate[2]);
    EXPECT_EQ(d.currentVersion, "1.1");
    EXPECT_EQ(d.scoreLast + d.scoreBest + d.scoreTotal, 0);
}

TEST(ProgressData, RebuildingTheCatalogueDropsPurchasesAndKeepsScores) {
    GameProgressData d;
    // Holding the old pointer keeps that good alive through the rebuild, so the new one cannot
    // land at the same address and the later inequality check means something.
    const GoodPtr old = d.goodsAll.find(103);
    old->isBought = true;
    d.selectedSimit = old;
    // A fresh record already carries "1.1", so the stamp is set back first; the update must bring
    // it forward again.
    d.currentVersion = "1.0";
    d.scoreBest = 9;
    d.scoreTotal = 99;
    d.UpdateGoodsIfRequired();
    EXPECT_NE(d.goodsAll.find(103), old);
    EXPECT_FALSE(d.goodsAll.find(103)->isBought);
    // The selection pointed at the discarded 103, so it falls back to the first good of the new
    // list.
    EXPECT_EQ(d.selectedSimit->id, 101);
    EXPECT_EQ(d.currentVersion, "1.1");
    EXPECT_EQ(d.scoreBest, 9);
    EXPECT_EQ(d.scoreTotal, 99);
    // A rebuilt catalogue counts its changes like a fresh one.
    EXPECT_EQ(d.goodsSimit.version(), 4);
    // Eight goods give eight changes. Buckets start at 3, grow to 7 on the fourth add and to 17 on
    // the eighth.
    EXPECT_EQ(d.goodsAll.version(), 8);
    EXPECT_EQ(d.goodsAll.hashSize(), 17);
}

// Adding 33 goods is just enough to overflow a capacity of 32 and show the step to 64. Growing is
// not a change of its own, so the version equals the number of adds.
TEST(GoodsList, CapacityDoublesFromFourAndEveryAddCounts) {
    GoodsList list;
    EXPECT_EQ(list.capacity(), 0);
    std::vector<std::int32_t> capacities;
    for (int i = 0; i < 33; ++i) {
        list.add(makeGood(i));
        if (capacities.empty() || capacities.back() != list.capacity()) capacities.push_back(list.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::int32_t>{4, 8, 16, 32, 64}));
    EXPECT_EQ(list.version(), 33);
    EXPECT_EQ(list.find(7)->id, 7);
    EXPECT_EQ(list.find(99), nullptr);
}

// Each size is a prime no smaller than twice the last, as 3 doubled is 6 and gives 7. It need not
// be the nearest such prime: 37 doubled is 74, yet the next size is 89 and not 79.
TEST(GoodsMap, BucketsGrowThroughThePlatformsPrimes) {
    GoodsMap map;
    EXPECT_EQ(map.hashSize(), 0);
    std::vector<std::int32_t> sizes;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(map.add(i, makeGood(i)));
        if (sizes.empty() || sizes.back() != map.hashSize()) sizes.push_back(map.hashSize());
    }
    EXPECT_EQ(sizes, (std::vector<std::int32_t>{3, 7, 17, 37, 89, 197, 431, 919, 1931}));
    EXPECT_EQ(map.version(), 1000);
}

TEST(GoodsMap, KeepsInsertionOrderAndRefusesATakenKey) {
    GoodsMap map;
    for (const std::int32_t key : {204, 101, 150}) map.add(key, makeGood(key));
    // The refused good has id 5, so the lookup at the end also proves that the first good under
    // 101 was not overwritten.
    EXPECT_FALSE(map.add(101, makeGood(5)));
    EXPECT_EQ(map.version(), 3);
    std::vector<std::int32_t> keys;
    for (const auto& [key, good] : map) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::int32_t>{204, 101, 150}));
    EXPECT_EQ(map.find(101)->id, 101);
}

TEST(GoodsMap, RestoreGrowsTooFewBucketsAsThePlatformWould) {
    std::vector<GoodsMap::Entry> entries;
    for (int i = 0; i < 5; ++i) entries.emplace_back(i, makeGood(i));
    // Three buckets for five entries: adding the fourth grows them to 7.
    const auto map = GoodsMap::restore(entries, 3, 42);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->hashSize(), 7);
    EXPECT_EQ(map->version(), 42);
    // Seventeen buckets are plenty for six entries, so the repeated key 2 is what makes this
    // restore fail.
    entries.emplace_back(2, makeGood(2));
    EXPECT_FALSE(GoodsMap::restore(entries, 17, 1));
}

TEST(ProgressData, ScoreArithmeticSaturates) {
    struct Case {
        std::int32_t a, b, sum, difference;
    };
    // Results are clamped at either end. In the fourth case 0 - kMin would be one more than kMax,
    // so it gives kMax; negating b and then adding would overflow there.
    const Case cases[] = {
        {7, 5, 12, 2},
        {kMax, 1, kMax, kMax - 1},
        {kMax - 3, 10, kMax, kMax - 13},
        {0, kMin, kMin, kMax},
        {kMin, 1, kMin + 1, kMin},
        {5000, 5000, 10000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(addScore(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(subtractScore(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

}  // namespace
