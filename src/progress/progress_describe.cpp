/*
 * Builds the text of a record by appending to one string from top to bottom, with small helpers
 * for a quoted string, a good and a list. Sharing is judged by comparing pointers, so two goods
 * with equal fields but separate objects do not count as shared. The results of those checks close
 * the text.
 */
#include "progress/progress_describe.h"

#include <fmt/format.h>

namespace progress_describe {

namespace {

using Good = GameContent::DataGood;

// JSON string with the UTF-8 text kept as is: only '"', '\', and control
// characters are escaped, so nothing is lost.
void string(std::string& out, const std::string& s) {
    out += '"';
    for (const char ch : s) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    out += fmt::format("\\u{:04x}", static_cast<unsigned char>(ch));
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void good(std::string& out, const GoodPtr& g) {
    if (!g) {
        out += "null";
        return;
    }
    out += "{\"type\": ";
    if (g->type == Good::Type::Simit) {
        out += "\"Simit\"";
    } else if (g->type == Good::Type::Tabak) {
        out += "\"Tabak\"";
    } else {
        // A type outside the two named ones prints as its bare number, so an odd value read from a
        // save still shows.
        out += std::to_string(static_cast<std::int32_t>(g->type));
    }
    out += fmt::format(", \"id\": {}, \"price\": {}, \"isSelected\": {}, \"isAvailable\": {}, \"isBought\": {}",
                       g->id, g->price, g->isSelected, g->isAvailable, g->isBought);
    out += ", \"imageName\": ";
    string(out, g->imageName);
    out += ", \"templatePath\": ";
    string(out, g->templatePath);
    out += '}';
}

void list(std::string& out, const GoodsList& list) {
    if (list.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        out += "    ";
        good(out, list[i]);
        // The comma depends on whether another entry follows, so the last good ends with a line
        // feed alone.
        out += i + 1 < list.size() ? ",\n" : "\n";
    }
    out += "  ]";
}

// A null selection gives false. The list lookup returns the first good with the id, so a selection
// that is a later duplicate also gives false.
bool sharedSelected(const GameProgressData& d, const GoodPtr& sel, const GoodsList& list) {
    return sel && list.find(sel->id) == sel && d.goodsAll.contains(sel->id) && d.goodsAll.find(sel->id) == sel;
}

}  // namespace

bool sharedSimit(const GameProgressData& d) { return sharedSelected(d, d.selectedSimit, d.goodsSimit); }
bool sharedPlate(const GameProgressData& d) { return sharedSelected(d, d.selectedPlate, d.goodsPlate); }

// Looks each key up in the simit list first and in the plate list only when that finds nothing. An
// empty map gives true because no entry can fail; a null value gives false.
bool sharedAll(const GameProgressData& d) {
    for (const auto& [key, value] : d.goodsAll) {
        GoodPtr inList = d.goodsSimit.find(key);
        if (!inList) inList = d.goodsPlate.find(key);
        if (!value || inList != value) return false;
    }
    return true;
}

std::string describe(const GameProgressData& d) { return describe(d, progress_codec::NullMembers{}); }

std::string describe(const GameProgressData& d, const progress_codec::NullMembers& nulls) {
    std::string out;
    out.reserve(4096);
    out += "{\n  \"goodsSimit\": ";
    // The null flag is tested before the container, since an empty list would otherwise print as
    // [] and the difference would be lost.
    if (nulls.goodsSimit) out += "null";
    else list(out, d.goodsSimit);
    out += ",\n  \"goodsPlate\": ";
    if (nulls.goodsPlate) out += "null";
    else list(out, d.goodsPlate);
    out += ",\n  \"goodsAll\": ";
    if (nulls.goodsAll) {
        out += "null";
    } else if (d.goodsAll.empty()) {
        out += "[]";
    } else {
        out += "[\n";
        bool first = true;
        for (const auto& [key, value] : d.goodsAll) {
            if (!first) out += ",\n";
            first = false;
            // Doubled braces are format escapes for one literal brace; the closing one is appended
            // plainly after the good.
            out += fmt::format("    {{\"key\": {}, \"value\": ", key);
            good(out, value);
            out += '}';
        }
        out += "\n  ]";
    }
    out += ",\n  \"selectedSimit\": ";
    good(out, d.selectedSimit);
    out += ",\n  \"selectedPlate\": ";
    good(out, d.selectedPlate);
    out += fmt::format(",\n  \"scoreLast\": {},\n  \"scoreBest\": {},\n  \"scoreTotal\": {},\n  \"currentVersion\": ",
                       d.scoreLast, d.scoreBest, d.scoreTotal);
    if (d.currentVersion) {
        string(out, *d.currentVersion);
    } else {
        out += "null";
    }
    // The flag for a null goodsAll comes first, because an empty map alone would pass sharedAll
    // and print true.
    out += fmt::format(",\n  \"sharedSimit\": {},\n  \"sharedPlate\": {},\n  \"sharedAll\": {}\n}}\n", sharedSimit(d),
                       sharedPlate(d), !nulls.goodsAll && sharedAll(d));
    return out;
}

}  // namespace progress_describe
