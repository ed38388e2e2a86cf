/*
 * Reads two text files into bestRun_ and days_ at creation, answers queries from that memory, and
 * rewrites a whole file after a change. A day's line passes through words, parseDay, count and
 * codeCharacters before it enters days_, and SaveTables writes the same shape back. DayRunStarted
 * reserves a day's entry and RunFinished fills it in, both trimming before they save. gameVersion
 * has to be set before onCreate, because the best run's code is checked against it.
 */
#include "progress/replay_store.h"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "progress/replay_code.h"
#include "progress/table_day.h"

namespace sf = simit::files;

namespace {

constexpr std::size_t kBestRunCap = replay_code::kMostChars + 64;
// Room for KEPT_DAYS full lines: besides its code a line needs at most 34 characters (10 for the
// date, two scores of up to 10 digits, three blanks and the line end), which the 64 cover.
constexpr std::size_t kTablesCap = ReplayStore::KEPT_DAYS * (replay_code::kMostChars + 64);

// Takes the whole text as one number from 0 up: from_chars reports an empty or overflowing text,
// the end check refuses "37x", and the sign check refuses "-5", which from_chars itself accepts.
std::optional<std::int32_t> count(std::string_view text) {
    std::int32_t v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

// The first `N` words of `line` (split on blanks), empty where it has fewer; the last is
// the rest's first word, so a line with more words than expected shows it there. No
// stream: the web build carries no stream or locale code.
template <std::size_t N>
std::array<std::string_view, N> words(std::string_view line) {
    std::array<std::string_view, N> out{};
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t i = 0;
    for (std::string_view& w : out) {
        while (i < line.size() && blank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        // With no word left, start equals line.size(), where substr still gives an empty view
        // instead of throwing. The views point into the caller's text, which must outlive them.
        w = line.substr(start, i - start);
    }
    return out;
}

// Checks length and alphabet, not whether the code can be replayed. An empty code passes, as
// SaveTables leaves the code out when there is none.
bool codeCharacters(std::string_view code) {
    if (code.size() > replay_code::kMostChars) return false;
    for (const char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

}  // namespace

std::string ReplayStore::BestRunPath() const { return sf::join(dataFolder_, "BestRun.replay"); }
std::string ReplayStore::TablesPath() const { return sf::join(dataFolder_, "TablesOfTheDay.txt"); }

void ReplayStore::onCreate() {
    LoadBestRun();
    LoadTables();
}

bool ReplayStore::CanWrite(const std::string& path) const {
    const std::string& folder = dataFolder_;
    if (folder.empty()) return false;  // no data folder (a test's bare round): kept in memory only
    if (!sf::isDirectory(folder)) {
        // Made and locked at start; one that has gone since is not made again.
        simit::log::error("{} cannot be written: the data folder {} is not there (or cannot be reached)", path, folder);
        return false;
    }
    return true;
}

void ReplayStore::LoadBestRun() {
    if (dataFolder_.empty()) return;
    const std::string path = BestRunPath();
    if (const auto swept = sf::removeStaleTemporariesOf(path); !swept)
        simit::log::warning("Interrupted writes beside {} could not be swept: {}", path, swept.message());
    if (!sf::exists(path)) return;
    const auto text = sf::readText(path, kBestRunCap);
    std::string why;
    std::string_view aside = "damaged";
    if (!text) {
        // A file judged unusable or too large goes on to be moved aside. Another read error does
        // not prove the content bad, so the file keeps its place.
        if (!sf::unusable(text.error()) && text.error().code != simit::ErrorCode::TooLarge) {
            simit::log::error("The best run's replay {} cannot be read ({}); it is left as it is", path,
                              text.message());
            return;
        }
        why = text.message();
    } else {
        replay_code::Reading reading = replay_code::read(*text, gameVersion);
        if (reading.replay) {
            bestRun_ = std::move(reading.replay);
            return;
        }
        if (reading.problem == replay_code::Problem::OtherVersion) {
            aside = "other-version";
            why = reading.version.empty() ? std::string("it was recorded by another version of the game")
                                          : "it was recorded by version " + reading.version;
        } else {
            why = std::string("it holds ") + replay_code::describe(reading.problem);
        }
    }
    const auto moved = sf::moveAside(path, aside);
    if (moved)
        simit::log::warning(
            "The best run's replay {} cannot be shown by this version ({}); moved it to {}, and the "
            "next best run is kept anew",
            path, why, *moved);
    else
        simit::log::error("The best run's replay {} cannot be shown by this version ({}) nor moved aside ({})", path,
                          why, moved.message());
}

void ReplayStore::LoadTables() {
    if (dataFolder_.empty()) return;
    const std::string path = TablesPath();
    if (const auto swept = sf::removeStaleTemporariesOf(path); !swept)
        simit::log::warning("Interrupted writes beside {} could not be swept: {}", path, swept.message());
    if (!sf::exists(path)) return;
    const auto text = sf::readText(path, kTablesCap);
    if (!text && !sf::unusable(text.error()) && text.error().code != simit::ErrorCode::TooLarge) {
        simit::log::error("The tables of the day {} cannot be read ({}); they are left as they are", path,
                          text.message());
        return;
    }
    int bad = 0;
    if (text) {
        const std::string_view all = *text;
        for (std::size_t from = 0; from < all.size();) {
            const std::size_t end = std::min(all.find('\n', from), all.size());
            const std::string_view line = all.substr(from, end - from);
            from = end + 1;
            if (line.empty()) continue;
            const auto [dayText, counted, best, code, extra] = words<5>(line);
            const auto day = table_day::parseDay(dayText);
            const auto c = count(counted), b = count(best);
            // The best includes the counted run, so a best below it marks a bad line: "37 45"
            // passes, "45 37" does not. A line of three words is valid and has no code.
            if (!day || !c || !b || *b < *c || !extra.empty() || !codeCharacters(code)) {
                ++bad;
                continue;
            }
            Day& d = days_[*day];
            d.best = std::max(d.best, *b);  // a day written twice keeps its higher best
            // Of two lines for one day the first with a code sets the counted run: "0 0" followed
            // by "37 45 CODE" ends as 37 counted and 45 best.
            if (d.countedCode.empty()) {
                d.counted = *c;
                d.countedCode = code;
            }
        }
        if (bad == 0) return;
    }
    const std::string why = text ? std::to_string(bad) + " of its lines do not read" : text.message();
    // The move comes before SaveTables, which would otherwise replace the damaged file and lose
    // the lines that did not read. When the move fails, nothing is written here.
    const auto moved = sf::moveAside(path, "damaged");
    if (moved) {
        simit::log::warning(
            "The tables of the day {} are damaged ({}); moved them to {} and kept the {} days that read", path, why,
            *moved, days_.size());
        SaveTables();
    } else {
        simit::log::error("The tables of the day {} are damaged ({}) and cannot be moved aside ({})", path, why,
                          moved.message());
    }
}

void ReplayStore::SaveTables() {
    const std::string path = TablesPath();
    if (!CanWrite(path)) return;
    std::string text;
    for (const auto& [day, d] : days_)
        text += table_day::dayText(day) + " " + std::to_string(d.counted) + " " + std::to_string(d.best) +
                (d.countedCode.empty() ? "" : " " + d.countedCode) + "\n";
    if (const auto written = sf::writeAtomic(path, text); !written)
        simit::log::error("The tables of the day cannot be saved to {}: {}", path, written.message());
}

// Looks up with find, since operator[] would add an empty entry and DayRunStarted would then take
// the day as already begun.
std::optional<ReplayStore::Day> ReplayStore::day(std::int32_t tableDay) const {
    const auto it = days_.find(tableDay);
    if (it == days_.end()) return std::nullopt;
    return it->second;
}

bool ReplayStore::DayRunStarted(std::int32_t tableDay) {
    if (days_.count(tableDay)) return false;
    days_[tableDay] = Day{};
    Trim(tableDay);
    SaveTables();
    return true;
}

void ReplayStore::Trim(std::int32_t keep) {
    while (days_.size() > KEPT_DAYS) {
        // The oldest go, never the day being played.
        auto oldest = days_.begin();
        // The loop runs above KEPT_DAYS entries, so a second one exists. With 62 later days stored
        // and the clock set back, the day being played is the first key, and the next oldest goes
        // instead.
        if (oldest->first == keep) ++oldest;
        days_.erase(oldest);
    }
}

void ReplayStore::RunFinished(const Replay& run, bool counts) {
    const std::string code = replay_code::encode(run);
    if (code.empty()) simit::log::info("A run of {} points is too long to keep as a replay code", run.score);

    // A tie keeps the earlier run. A run without a code is passed over even with a higher score,
    // so that bestRun_ stays something the file can hold.
    if (run.score > 0 && !code.empty() && (!bestRun_ || run.score > bestRun_->score)) {
        bestRun_ = run;
        const std::string path = BestRunPath();
        if (CanWrite(path))
            if (const auto written = sf::writeAtomic(path, code + "\n"); !written)
                simit::log::error("The best run's replay cannot be saved to {}: {}", path, written.message());
    }

    if (!run.tableDay) return;
    // A day with no line yet (its start not told) takes the run as its counted one.
    const auto [it, first] = days_.try_emplace(*run.tableDay);
    Day& d = it->second;
    // The entry DayRunStarted made holds 0, so the counted run has to overwrite it; a practice run
    // changes only the best below. A run too long for a code still leaves its score.
    if (first || counts) {
        d.counted = run.score;
        d.countedCode = code;
    }
    d.best = std::max(d.best, run.score);  // a day's best never moves backwards
    Trim(*run.tableDay);
    SaveTables();
}
