#include "progress/game_progress.h"

#include <fmt/format.h>

#include "platform/files.h"
#include "platform/log.h"
#include "progress/progress_codec.h"
#include "progress/progress_plausible.h"
#include "progress/progress_salvage.h"

namespace {

// "{101: bought, 102: 5000, ...}": each good under its key, with its price
// while it is not bought.
std::string describeGoods(const GoodsMap& goods) {
    std::string out = "{";
    for (const auto& [key, good] : goods) {
        // One character means that only the opening brace has been written, so the first good gets
        // no comma before it.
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

std::string GameProgress::SavePath() const { return simit::files::join(dataFolder_, kSaveName); }

void GameProgress::onCreate() {
    Load();
    // A record without a version compares unequal to any string, so it is brought up to date too.
    // Load has already saved once; the second save is needed only when the goods change here.
    if (data.currentVersion != requiredVersion) {
        data.UpdateGoodsIfRequired();
        Save();
    }
}

void GameProgress::Load() {
    const std::string path = SavePath();
    simit::log::info(path);
    keepOffSaveFile = false;
    // The program has made the folder by now; a store on its own makes it here (a failure shows at the save).
    if (const std::string& folder = dataFolder_; !folder.empty() && !simit::files::isDirectory(folder))
        simit::files::createDirectories(folder);
    const auto swept = simit::files::removeStaleTemporariesOf(path);
    if (!swept) simit::log::warning("Leftover temporary save files cannot be cleared: {}", swept.message());
    else if (*swept > 0) simit::log::info("Removed {} temporary files that interrupted saves left behind", *swept);

    const auto file = simit::files::readFile(path, simit::files::caps::kSave);
    if (file) {
        useSavedBytes(path, *file, {});
    } else if (file.code() == simit::ErrorCode::TooLarge) {
        // A whole record at the front is the player's; what follows it is kept aside with the file.
        const auto head = simit::files::readFileHead(path, simit::files::caps::kSave);
        if (head) {
            useSavedBytes(path, head->bytes, file.message());
        } else {
            data = Data();
            setAsideUnreadable(path, file.message(), "started a fresh record");
        }
    } else if (file.code() == simit::ErrorCode::Missing) {
        simit::log::info("GameProgress File Doesnt Exist");
        data = Data();
    } else if (simit::files::unusable(file.error())) {
        data = Data();
        setAsideUnreadable(path, file.message(), "started a fresh record");
    } else {
        // The bytes may be a good save this launch cannot see: never replace them.
        simit::log::error(
            "GameProgress save {} cannot be read ({}); it is left as it is and not written during this launch; "
            "playing with a fresh record",
            path, file.message());
        data = Data();
        keepOffSaveFile = true;
    }
    data.scoreLast = 0;
    // A start whose record the file already holds (and that did not set the
    // file aside) leaves it as it is instead of rewriting and flushing the same bytes.
    if (file && progress_codec::encode(data) == *file && simit::files::exists(path)) return;
    Save();
}

void GameProgress::useSavedBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                 const std::string& overCap) {
    progress_codec::Decoded decoded = progress_codec::decode(bytes);
    // Numbers no play leaves are damage too: the file is set aside and they are not carried forward.
    std::string implausible;
    const auto checkScores = [&implausible](progress_codec::Salvage& salvage) {
        PlausibleScores checked = plausibleScores(salvage.scores);
        salvage.scores = checked.scores;
        implausible = std::move(checked.why);
    };
    const auto damage = [&](const std::string& found) {
        std::string why = found;
        for (const std::string* more : {static_cast<const std::string*>(&implausible), &overCap}) {
            if (more->empty()) continue;
            why += why.empty() ? "" : "; ";
            why += *more;
        }
        return why;
    };
    const auto keptPurchases = [this] {
        std::size_t kept = 0;
        for (const auto& [id, good] : data.goodsAll) kept += good->isBought && good->price > 0;
        return kept;
    };
    switch (decoded.status) {
        case progress_codec::Status::Ok: {
            const std::string prices = implausiblePrices(*decoded.record);
            progress_codec::Salvage salvage = salvageOf(*decoded.record);
            checkScores(salvage);
            if (prices.empty() && implausible.empty()) {
                data = std::move(*decoded.record);
                if (!overCap.empty())
                    setAsideUnreadable(path, "its record is whole but " + overCap, "kept the whole record");
                break;
            }
            data = rebuiltFrom(salvage);
            setAsideUnreadable(path, damage(prices),
                               fmt::format("kept the plausible scores and {} purchases, and rebuilt the goods",
                                           keptPurchases()));
            break;
        }
        case progress_codec::Status::NullMembers:
            checkScores(*decoded.salvage);
            data = rebuiltFrom(*decoded.salvage);
            if (implausible.empty() && overCap.empty()) {
                // A record the formatter wrote without some of its goods: nothing to set aside.
                simit::log::warning("GameProgress save {}: {}; kept the scores and rebuilt the goods", path,
                                    decoded.error);
            } else {
                setAsideUnreadable(path, damage(decoded.error), "kept the plausible scores and rebuilt the goods");
            }
            break;
        case progress_codec::Status::GoodsBroken: {
            // The points (and what purchases still read) are the player's; the rest is the default catalogue.
            checkScores(*decoded.salvage);
            data = rebuiltFrom(*decoded.salvage);
            setAsideUnreadable(path, damage(decoded.error),
                               fmt::format("kept its {}scores and {} purchases, and rebuilt the goods",
                                           implausible.empty() ? "" : "plausible ", keptPurchases()));
            break;
        }
        case progress_codec::Status::Unreadable:
            data = Data();
            setAsideUnreadable(path, damage(decoded.error), "started a fresh record");
            break;
    }
}

// Callers put the replacement record into data before or after this call, but always before Load's
// final Save. A successful move frees the path for that save; a failed one blocks it.
void GameProgress::setAsideUnreadable(const std::string& path, const std::string& reason, const std::string& outcome) {
    const auto aside = simit::files::moveAside(path, "damaged");
    if (aside) {
        simit::log::error("GameProgress save {} cannot be used ({}); moved it to {} and {}", path, reason, *aside,
                          outcome);
    } else {
        // Left where it is, and not written over: its bytes are all that is left of it.
        keepOffSaveFile = true;
        simit::log::error("GameProgress save {} cannot be used ({}) nor moved aside ({}); {}; it is not written during "
                          "this launch",
                          path, reason, aside.message(), outcome);
    }
}

void GameProgress::Save() {
    const std::string path = SavePath();
    if (keepOffSaveFile) {
        keptOff.warning(fmt::format("GameProgress is not saved to {} during this launch (see above)", path));
        saveFailed_ = true;  // this launch's progress will not be kept either
        return;
    }
    const auto bytes = progress_codec::encode(data);
    if (bytes.empty()) return;  // the encoder logged why
    const std::string& folder = dataFolder_;
    if (!folder.empty() && !simit::files::isDirectory(folder)) {
        // The folder is made (and locked) at start; one that has gone since is
        // not made again, since another launch could take it unlocked.
        simit::log::error("GameProgress cannot be saved to {}: the data folder {} is not there (or cannot be reached)",
                          path, folder);
        saveFailed_ = true;
        return;
    }
    const auto written = simit::files::writeAtomic(path, bytes);
    saveFailed_ = !written;
    if (saveFailed_) simit::log::error("GameProgress cannot be saved to {}: {}", path, written.message());
}

void GameProgress::BuyGood(int goodId) {
    simit::log::info(std::to_string(goodId));
    simit::log::info(describeGoods(data.goodsAll));
    const GoodPtr good = data.goodsAll.find(goodId);
    if (!good) {
        simit::log::warning("BuyGood: there is no good with id {}; nothing bought", goodId);
    } else if (data.scoreTotal >= good->price) {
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
        data.selectedPlate = good;
    }
    Save();
}
