// The shop in a whole session, through the tiles' own buttons: buying with
// exactly enough and one point short, selecting, and the next run built from
// the newly selected bagel skin.
#include <filesystem>

#include "support/scenario_fixture.h"

namespace scenario {
namespace {

using ShopScenario = ScenarioFixture;

MenuGameGood* tileOf(MenuController& menu, int goodId) {
    for (auto& ref : menu.gameGoods)
        if (MenuGameGood* t = ref.get(); t && t->data && t->data->id == goodId) return t;
    return nullptr;
}
bool locked(const MenuGameGood& t) { return t.areaLock->activeSelf() && t.background->gameObject().activeSelf(); }
bool marked(const MenuGameGood& t) { return t.imageSelected->gameObject().activeSelf(); }
const GoodPtr& good(const GoodsList& list, int id) {
    for (const GoodPtr& g : list)
        if (g->id == id) return g;
    static const GoodPtr none;
    return none;
}

TEST_F(ShopScenario, FirstLaunchRows) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(menu->gameGoods.size(), 8u);
    const int ids[] = {101, 102, 103, 104, 201, 202, 203, 204};
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(ids[i]);
        MenuGameGood* t = menu->gameGoods[i].get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->data->id, ids[i]);
        const bool first = ids[i] % 100 == 1;
        EXPECT_EQ(locked(*t), !first);
        EXPECT_EQ(marked(*t), first);
        if (!first) {
            EXPECT_EQ(t->textPrice->text, "5000");
        }
        // Each row holds its own kind, in catalogue order.
        EXPECT_EQ(t->transform().parent(), &menu->itemRows[i < 4 ? 0 : 1]->transform());
    }
}

TEST_F(ShopScenario, OnePointShortBuysNothingAndWritesNothing) {
    writeSaveFile(0, 0, 4999);
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    MenuGameGood* tile = tileOf(*menu, 102);
    ASSERT_NE(tile, nullptr);
    // Whatever writes the save from now on recreates the file.
    std::filesystem::remove(savePath());
    const int clicks = plays(kButton);
    tapUi(*tile->gameObject().getComponent<simit::RectTransform>());
    EXPECT_EQ(plays(kButton), clicks + 1);
    EXPECT_TRUE(locked(*tile));
    EXPECT_FALSE(tile->data->isBought);
    EXPECT_EQ(text(menu->textScoreTotal), "4999");
    EXPECT_FALSE(std::filesystem::exists(savePath())) << "the save was written";
    EXPECT_EQ(gc->gameState, State::Menu);
}

TEST_F(ShopScenario, BuyWithExactlyEnoughThenSelectAndPlayWithTheNewSkin) {
    writeSaveFile(0, 0, 5000);
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    MenuGameGood* bought = tileOf(*menu, 102);
    MenuGameGood* previous = tileOf(*menu, 101);
    MenuGameGood* plate = tileOf(*menu, 201);
    ASSERT_TRUE(bought && previous && plate);

    tapUi(*bought->gameObject().getComponent<simit::RectTransform>());
    EXPECT_FALSE(locked(*bought));
    EXPECT_FALSE(marked(*bought));
    EXPECT_TRUE(marked(*previous)) << "a purchase does not select";
    EXPECT_EQ(text(menu->textScoreTotal), "0");
    auto saved = readSave();
    ASSERT_EQ(saved.status, progress_codec::Status::Ok) << saved.error;
    EXPECT_EQ(saved.scores->scoreTotal, 0);
    EXPECT_TRUE(good(saved.record->goodsSimit, 102)->isBought);
    EXPECT_EQ(saved.record->selectedSimit->id, 101);

    // The second tap selects it; the plates are left alone.
    tapUi(*bought->gameObject().getComponent<simit::RectTransform>());
    EXPECT_TRUE(marked(*bought));
    EXPECT_FALSE(marked(*previous));
    EXPECT_TRUE(marked(*plate));
    saved = readSave();
    ASSERT_EQ(saved.status, progress_codec::Status::Ok) << saved.error;
    EXPECT_EQ(saved.record->selectedSimit->id, 102);
    EXPECT_EQ(saved.record->selectedPlate->id, 201);
    EXPECT_TRUE(good(saved.record->goodsSimit, 102)->isSelected);
    EXPECT_FALSE(good(saved.record->goodsSimit, 101)->isSelected);

    // The menu's bagels stay; the next run builds its pair from the new skin's template.
    const std::string wanted = bought->data->templatePath;
    ASSERT_TRUE(startRun());
    for (const auto& s : gc->simits) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s->data->id, 102);
        auto* mesh = s->gameObject().getComponent<simit::MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->mesh, nullptr);
        EXPECT_EQ(mesh->mesh->name, wanted);
    }
}

}  // namespace
}  // namespace scenario
