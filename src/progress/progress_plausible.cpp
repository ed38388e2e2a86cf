/*
 * Judges the numbers of a record that has already decoded, and repacks such a record for
 * rebuilding. plausibleScores() zeroes the scores that break a rule and gathers the reasons,
 * implausiblePrices() only reports, and salvageOf() copies out what a rebuild needs. The one thing
 * kept between calls is the shop's total price.
 */
#include "progress/progress_plausible.h"

#include <fmt/format.h>

#include <cstdint>

namespace {

// Every point the shop can take, each good bought once.
std::int64_t shopPrice() {
    // Summed on the first call only, in 64 bits so that adding 32-bit prices cannot wrap.
    static const std::int64_t total = [] {
        std::int64_t sum = 0;
        const GameProgressData fresh;
        for (const auto& [id, good] : fresh.goodsAll) sum += good->price;
        return sum;
    }();
    return total;
}

}  // namespace

PlausibleScores plausibleScores(const progress_codec::Scores& read) {
    PlausibleScores out{read, {}};
    const auto refuse = [&out](std::int32_t& score, std::string why) {
        if (!out.why.empty()) out.why += "; ";
        out.why += why;
        score = 0;
    };
    if (read.scoreLast < 0) refuse(out.scores.scoreLast, fmt::format("scoreLast is negative ({})", read.scoreLast));
    if (read.scoreBest < 0) refuse(out.scores.scoreBest, fmt::format("scoreBest is negative ({})", read.scoreBest));
    if (read.scoreTotal < 0) refuse(out.scores.scoreTotal, fmt::format("scoreTotal is negative ({})", read.scoreTotal));
    // Uses the total after the negative check, so a total of -5 counts as 0. If the shop's prices
    // came to 500, a total of 20 would let a best of 520 stand and turn 521 into 0.
    const std::int64_t most = std::int64_t(out.scores.scoreTotal) + shopPrice();
    if (out.scores.scoreBest > most) {
        refuse(out.scores.scoreBest, fmt::format("scoreBest ({}) is above every point the player can have held ({})",
                                                 read.scoreBest, most));
    }
    return out;
}

std::string implausiblePrices(const GameProgressData& record) {
    for (const auto& [id, good] : record.goodsAll)
        if (good && good->price < 0) return fmt::format("good {} has a negative price ({})", id, good->price);
    // The lists are searched too, since a record read with a null map can still hold goods in
    // them.
    for (const GoodsList* list : {&record.goodsSimit, &record.goodsPlate})
        for (const GoodPtr& good : *list)
            if (good && good->price < 0) return fmt::format("good {} has a negative price ({})", good->id, good->price);
    return {};
}

progress_codec::Salvage salvageOf(const GameProgressData& record) {
    progress_codec::Salvage s;
    s.scores = {record.scoreLast, record.scoreBest, record.scoreTotal};
    s.versionRead = true;
    s.currentVersion = record.currentVersion;
    for (const GoodsList* list : {&record.goodsSimit, &record.goodsPlate}) {
        for (const GoodPtr& good : *list) {
            if (!good) continue;
            // The price is left out, so a bad one cannot travel on with the salvage.
            s.goods.push_back({good->id, good->type, good->isSelected, good->isAvailable, good->isBought});
        }
    }
    if (record.selectedSimit) s.selectedSimit = record.selectedSimit->id;
    if (record.selectedPlate) s.selectedPlate = record.selectedPlate->id;
    return s;
}
