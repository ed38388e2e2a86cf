/*
 * Keeps the player's record, scores and shop goods, in `data` and in one save file. onCreate loads
 * the file and then updates the goods when the record's version is not the required one; later
 * BuyGood and SelectGood change `data` and end in Save. A file that cannot be used is set aside
 * during Load, before Load itself saves again. When a write fails, the record in memory stays in
 * use and `saveFailed_` tells the menu.
 */
#include "front/game_progress.h"

#include <fmt/format.h>

#include "front/progress_codec.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace {

// "{101: bought, 102: 5000, ...}": each good under its key, with its price
// while it is not bought.
std::string describeGoods(const GoodsMap& goods) {
    std::string out = "{";
    for (const auto& [key, good] : goods) {
        // The opening brace alone has size 1, so the comma appears from the second good on; an
        // empty map gives "{}".
        if (out.size() > 1) out += ", ";
        if (!good) {
            out += fmt::format("{}: null", key);
        } else if (good->isBought) {
            out += fmt::format("{}: bought", key);
        } else {
            out += fmt::format("{}: {}", key, good->price);
        }
    }
    return out + "}";
}

}  // namespace

std::string GameProgress::SavePath() { return simit::files::join(simit::paths::persistentData(), "GameProgress.dat"); }

void GameProgress::onCreate() {
    Load();
    // Load has already saved once, but before the goods were updated, so the updated record needs
    // a save of its own.
    if (data.currentVersion != requiredVersion) {
        data.UpdateGoodsIfRequired();
        Save();
    }
}

void GameProgress::Load() {
    const std::string path = SavePath();
    simit::log::info(path);
    if (!simit::files::exists(path)) {
        simit::log::info("GameProgress File Doesnt Exist");
        data = Data();
    } else {
        std::string readError;
        const auto bytes = simit::files::readBytes(path, &readError);
        progress_codec::Decoded decoded;
        if (bytes) {
            decoded = progress_codec::decode(*bytes);
        } else {
            // Only the reason is filled in; the switch below then runs on the status a new Decoded
            // starts with.
            decoded.error = "cannot read it: " + readError;
        }
        switch (decoded.status) {
            case progress_codec::Status::Ok: data = std::move(*decoded.record); break;
            case progress_codec::Status::GoodsBroken:
                // The points are the player's; the goods come back as the default catalogue.
                data = Data();
                data.scoreBest = decoded.scores->scoreBest;
                data.scoreTotal = decoded.scores->scoreTotal;
                // Called before the Save at the end of Load, which writes to this same path.
                setAsideUnreadable(path, decoded.error, true);
                break;
            case progress_codec::Status::Unreadable:
                data = Data();
                setAsideUnreadable(path, decoded.error, false);
                break;
        }
    }
    // The last round's score does not outlive a launch, so the menu's first ActivateMenu has no
    // gain to count up. The Save that follows also creates the file on a first run.
    data.scoreLast = 0;
    Save();
}

void GameProgress::setAsideUnreadable(const std::string& path, const std::string& reason, bool scoresKept) {
    std::string moveError;
    const auto aside = simit::files::moveAside(path, "damaged", &moveError);
    const char* outcome = scoresKept ? "kept its scores and rebuilt the goods" : "started a fresh record";
    if (aside) {
        simit::log::error("GameProgress save {} cannot be used ({}); moved it to {} and {}", path, reason, *aside,
                          outcome);
    } else {
        simit::log::error("GameProgress save {} cannot be used ({}) nor moved aside ({}); {}", path, reason,
                          moveError, outcome);
    }
}

void GameProgress::Save() {
    const std::string path = SavePath();
    const auto bytes = progress_codec::encode(data);
    if (bytes.empty()) return;  // the encoder logged why
    std::string error;
    const std::string& folder = simit::paths::persistentData();
    // An empty folder name means there is nothing to create, and the write is tried as it is.
    if (!folder.empty() && !simit::files::isDirectory(folder) && !simit::files::createDirectories(folder, &error)) {
        simit::log::error("GameProgress cannot be saved: cannot make the folder {}: {}", folder, error);
        saveFailed_ = true;
        return;
    }
    // Set by the outcome of each write, so a later success clears an earlier failure.
    saveFailed_ = !simit::files::writeAtomic(path, bytes, &error);
    if (saveFailed_) simit::log::error("GameProgress cannot be saved to {}: {}", path, error);
}

void GameProgress::BuyGood(int goodId) {
    simit::log::info(std::to_string(goodId));
    simit::log::info(describeGoods(data.goodsAll));
    const GoodPtr good = data.goodsAll.find(goodId);
    if (!good) {
        simit::log::warning("BuyGood: there is no good with id {}; nothing bought", goodId);
    } else if (data.scoreTotal >= good->price) {
        // `good` is the record's own object, so the shop tiles that hold the same pointer see the
        // change once they refresh.
        good->isAvailable = true;
        good->isBought = true;
        data.scoreTotal = subtractScore(data.scoreTotal, good->price);
    }
    Save();
}

void GameProgress::SelectGood(const GoodPtr& good) {
    // Only the record's own object may become the selection: a copy would not
    // be shared with the lists, and the save would no longer read back whole.
    if (!good || data.goodsAll.find(good->id) != good) {
        simit::log::warning("SelectGood: good {} is not one of the record's goods; selection unchanged",
                            good ? std::to_string(good->id) : std::string("null"));
    } else if (good->type == GameContent::DataGood::Type::Simit) {
        data.selectedSimit = good;
    } else {
        // Any type other than Simit is taken as a plate.
        data.selectedPlate = good;
    }
    Save();
}
