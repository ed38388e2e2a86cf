/*
 * Lays usable parts of a damaged save over a fresh default record: scores first, then purchases,
 * then selections. The order matters because a selection is accepted only for a good already
 * marked as bought.
 */
#include "progress/progress_salvage.h"

namespace {

using Type = GameContent::DataGood::Type;

void selectIfOwned(GameProgressData& d, const std::optional<std::int32_t>& id, Type kind) {
    if (!id) return;
    const GoodPtr chosen = d.goodsAll.find(*id);
    if (!chosen || chosen->type != kind || !chosen->isBought) return;
    GoodPtr& selected = kind == Type::Simit ? d.selectedSimit : d.selectedPlate;
    // The old flag is cleared before the new one is set, so choosing the good already in use
    // leaves it selected.
    if (selected) selected->isSelected = false;
    chosen->isSelected = true;
    selected = chosen;
}

}  // namespace

GameProgressData rebuiltFrom(const progress_codec::Salvage& salvage) {
    GameProgressData d;
    d.scoreLast = salvage.scores.scoreLast;
    d.scoreBest = salvage.scores.scoreBest;
    d.scoreTotal = salvage.scores.scoreTotal;
    if (!salvage.versionRead || salvage.currentVersion != GameProgressData::requiredVersion) return d;
    for (const auto& saved : salvage.goods) {
        const GoodPtr good = d.goodsAll.find(saved.id);
        // Purchases are only added: a good saved as not bought leaves the default as it is, so 101
        // stays owned. Unknown ids and ids of the wrong type are skipped.
        if (!good || good->type != saved.type || !saved.isBought) continue;
        good->isBought = true;
        good->isAvailable = true;
    }
    selectIfOwned(d, salvage.selectedSimit, Type::Simit);
    selectIfOwned(d, salvage.selectedPlate, Type::Tabak);
    return d;
}
