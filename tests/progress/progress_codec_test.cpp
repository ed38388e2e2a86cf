// The save codec beyond the golden files: records that must come back exactly,
// and damaged records, each sorted into "goods broken, scores kept" or
// "unreadable" with a reason.
#include "progress/progress_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "support/golden.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "progress/progress_describe.h"
#include "progress/progress_schema.h"

namespace {

using progress_codec::Status;
using Type = GameContent::DataGood::Type;
namespace nrbf = simit::nrbf;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// ---------------------------------------------------------------- round trips

struct RoundTrip {
    const char* what;
    // Applied to a default record, which already holds goods such as 101 to 104 and 201 to 203;
    // the cases look these up without a null check.
    std::function<void(GameProgressData&)> change;
};

// Builds the records that must survive encoding and decoding unchanged. In the control character
// case the length 10 is one more than the nine characters written, so the name ends with a zero
// byte and shows that strings are stored by length, not up to a terminator.
std::vector<RoundTrip> roundTrips() {
    return {
        {"non-ASCII names",
         [](GameProgressData& d) {
             d.goodsAll.find(102)->imageName = "Sprites/çay bardağı/İĞÜŞÖÇ ığüşöç";
             // Mixes UTF-8 sequences of different lengths, up to four bytes, the longest form.
             d.goodsAll.find(202)->templatePath = "Prefabs/茶/\xf0\x9f\xa5\xaf simit";
             d.currentVersion = "sürüm 1.1";
         }},
        {"quotes, backslashes and control characters",
         [](GameProgressData& d) { d.goodsAll.find(103)->imageName = std::string("a\"b\\c\n\t\x01\x7f", 10); }},
        {"strings of 127, 128, 16383 and 16384 bytes",
         [](GameProgressData& d) {
             // The format writes a string's length in 7-bit groups. 127 is the largest that fits
             // one byte and 128 needs two; 16383 is the largest for two and 16384 needs three.
             // These sizes sit on both sides of each step.
             d.goodsAll.find(101)->imageName.assign(127, 'a');
             d.goodsAll.find(102)->imageName.assign(128, 'b');
             d.goodsAll.find(103)->imageName.assign(16383, 'c');
             d.goodsAll.find(104)->imageName.assign(16384, 'd');
             // The last letter takes two bytes in UTF-8, so the prefix must say 200002, the count
             // of bytes and not of characters.
             d.goodsAll.find(201)->templatePath = std::string(200000, 'e') + "ş";
         }},
        {"extreme scores and prices",
         [](GameProgressData& d) {
             // The ends of the 32-bit range and a negative total show that the codec stores
             // numbers as they are, with no clamping.
             d.scoreLast = kMin;
             d.scoreBest = kMax;
             d.scoreTotal = -1;
             d.goodsAll.find(102)->price = kMax;
             d.goodsAll.find(203)->price = kMin;
         }},
        {"empty strings and no version",
         [](GameProgressData& d) {
             d.goodsAll.find(104)->imageName.clear();
             d.goodsAll.find(104)->templatePath.clear();
             // Leaves the version without a value, which must not come back as an empty string.
             d.currentVersion.reset();
         }},
        {"a large catalogue",
         [](GameProgressData& d) {
             // Even i makes a Simit and odd i a Tabak, so each list gains twenty goods and the map
             // all forty, with ids 1000 to 1039. That makes the containers grow beyond their
             // starting size.
             for (int i = 0; i < 40; ++i) {
                 auto g = std::make_shared<GameContent::DataGood>(i % 2 ? Type::Tabak : Type::Simit, 1000 + i, i,
                                                                  false, i % 3 == 0, i % 3 == 0, "img", "tpl");
                 (i % 2 ? d.goodsPlate : d.goodsSimit).add(g);
                 // The map gets the same pointer as the list; a separate object here would be
                 // decoded as broken goods.
                 d.goodsAll.add(g->id, g);
             }
         }},
    };
}

// Compares each record in three ways: by description, by container sizes and by encoding it again.
TEST(ProgressCodec, RecordsComeBackExactly) {
    for (const RoundTrip& c : roundTrips()) {
        GameProgressData d;
        c.change(d);
        const auto bytes = progress_codec::encode(d);
        auto decoded = progress_codec::decode(bytes);
        ASSERT_EQ(decoded.status, Status::Ok) << c.what << ": " << decoded.error;
        EXPECT_EQ(progress_describe::describe(*decoded.record), progress_describe::describe(d)) << c.what;
        // Capacity and bucket count are part of the saved graph, so they must be restored as they
        // were and not worked out afresh from the number of goods.
        EXPECT_EQ(decoded.record->goodsSimit.capacity(), d.goodsSimit.capacity()) << c.what;
        EXPECT_EQ(decoded.record->goodsAll.hashSize(), d.goodsAll.hashSize()) << c.what;
        EXPECT_EQ(progress_codec::encode(*decoded.record), bytes) << c.what;
    }
}

// ---------------------------------------------------------------- damaged records

struct Damaged {
    const char* what;
    // A function, so the bytes are built while the test runs, and a failed expectation in a helper
    // is reported there.
    std::function<std::vector<std::uint8_t>()> bytes;
    Status status;
    const char* error;  // a fragment of the reason
};

// For faults that the record type itself can hold, such as a copied good or a wrong key: the
// encoder writes them as they stand. The scores 12, 58 and 260 are what the damaged cases expect
// back.
std::vector<std::uint8_t> encoded(const std::function<void(GameProgressData&)>& change) {
    GameProgressData d = golden::record("purchases");  // scores 12, 58, 260
    change(d);
    return progress_codec::encode(d);
}

// purchases.dat (the same record) read as a graph, changed, and written again.
std::vector<std::uint8_t> rewritten(const std::function<void(nrbf::Graph&, nrbf::ClassObject& root)>& change) {
    // Works on the object graph, for faults a GameProgressData cannot express, such as a missing
    // member or a false size. The result is still a well-formed stream, so it is the checks on the
    // record that must refuse it.
    auto doc = nrbf::read(golden::bytes("purchases.dat"));
    EXPECT_TRUE(doc);
    nrbf::Graph& g = doc->graph;
    change(g, std::get<nrbf::ClassObject>(g[*g.root].body));
    auto bytes = nrbf::write(g);
    EXPECT_TRUE(bytes) << bytes.error().message;
    // If writing fails, the empty result lets the case go on to fail its checks instead of reading
    // a value that is not there.
    return bytes ? bytes.value() : std::vector<std::uint8_t>{};
}

// Follows a reference member to the object it points to and returns that object itself, so edits
// change the graph. The member must exist and hold a reference to a class object; std::get throws
// for another kind.
nrbf::ClassObject& member(nrbf::Graph& g, nrbf::ClassObject& c, std::string_view name) {
    return std::get<nrbf::ClassObject>(g[std::get<nrbf::Ref>(*c.member(name))].body);
}

// Renames one member, or the class itself when from is empty. Class information is held by shared
// pointer and may serve several objects, so it is copied first and only this object sees the new
// name.
void rename(nrbf::ClassObject& c, std::string_view from, std::string_view to) {
    auto info = std::make_shared<nrbf::ClassInfo>(*c.info);
    if (from.empty()) {
        info->name = to;
    } else {
        info->members[*info->indexOf(from)].name = to;
    }
    c.info = info;
}

// Equal in every field but a different object, which is what the sharing checks must notice.
GoodPtr copyOf(const GoodPtr& g) { return std::make_shared<GameContent::DataGood>(*g); }

// The cases run from streams whose scores cannot be had to records whose goods alone are at fault.
// The two cuts show the border: 100 bytes of purchases.dat end before the scores, while 2000 bytes
// hold them and break off among the goods.
std::vector<Damaged> damaged() {
    return {
        {"not a graph", [] { return std::vector<std::uint8_t>{1, 2, 3}; }, Status::Unreadable,
         "not a readable object graph: byte 0: not an MS-NRBF stream"},
        {"cut before the scores", [] { auto b = golden::bytes("purchases.dat"); b.resize(100); return b; },
         Status::Unreadable, "(truncated)"},
        {"cut among the goods", [] { auto b = golden::bytes("purchases.dat"); b.resize(2000); return b; },
         Status::GoodsBroken, "(truncated)"},
        {"root is a string",
         [] {
             // A valid graph whose only object is a string. Its text equals the expected class
             // name, so the decoder must look at the kind of the root and not just at a name.
             nrbf::Graph g;
             g.root = g.addString("GameProgress+Data");
             return nrbf::write(g).value();
         },
         Status::Unreadable, "the root object is a string, not GameProgress+Data"},
        {"root of another class",
         [] { return rewritten([](nrbf::Graph&, nrbf::ClassObject& root) { rename(root, "", "GameProgress+Other"); }); },
         Status::Unreadable, "the root object is a GameProgress+Other, not GameProgress+Data"},
        {"no scoreTotal",
         [] { return rewritten([](nrbf::Graph&, nrbf::ClassObject& root) { rename(root, "scoreTotal", "points"); }); },
         Status::Unreadable, "lacks an Int32 scoreLast, scoreBest or scoreTotal"},

        {"selectedSimit is a copy",
         [] { return encoded([](GameProgressData& d) { d.selectedSimit = copyOf(d.selectedSimit); }); },
         Status::GoodsBroken, "selectedSimit (id 102) is not an entry of goodsSimit"},
        {"selectedPlate is a bagel",
         [] { return encoded([](GameProgressData& d) { d.selectedPlate = d.goodsAll.find(101); }); },
         Status::GoodsBroken, "selectedPlate (id 101) is not an entry of goodsPlate"},
        {"a good missing from goodsAll",
         [] {
             return encoded([](GameProgressData& d) {
                 GoodsMap partial;
                 for (const auto& [k, g] : d.goodsAll) {
                     // Good 204 stays in goodsPlate, so the list and the map disagree.
                     if (k != 204) partial.add(k, g);
                 }
                 d.goodsAll = std::move(partial);
             });
         },
         Status::GoodsBroken, "good 204 of the lists is not in goodsAll"},
        {"goodsAll holds a copy",
         [] {
             return encoded([](GameProgressData& d) {
                 GoodsMap copies;
                 // Only the map's 103 is replaced; the list keeps the original, so two objects
                 // share one id.
                 for (const auto& [k, g] : d.goodsAll) copies.add(k, k == 103 ? copyOf(g) : g);
                 d.goodsAll = std::move(copies);
             });
         },
         Status::GoodsBroken, "goodsAll[103] is not the list entry with that id"},
        {"goodsAll under the wrong key",
         [] {
             return encoded([](GameProgressData& d) {
                 GoodsMap wrong;
                 // Good 202 is filed under 999 and keeps its own id, so the key no longer matches
                 // the good.
                 for (const auto& [k, g] : d.goodsAll) wrong.add(k == 202 ? 999 : k, g);
                 d.goodsAll = std::move(wrong);
             });
         },
         Status::GoodsBroken, "goodsAll[999] is not the list entry with that id"},
        {"an enumeration value without a name",
         [] { return encoded([](GameProgressData& d) { d.goodsAll.find(104)->type = static_cast<Type>(7); }); },
         Status::GoodsBroken, "goodsSimit[3] (id 104) has type 7, neither Simit (0) nor Tabak (1)"},
        {"a plate among the bagels",
         [] { return encoded([](GameProgressData& d) { d.goodsAll.find(103)->type = Type::Tabak; }); },
         Status::GoodsBroken, "goodsSimit[2] (id 103) is a good of the other kind"},
        {"a good twice in a list",
         [] { return encoded([](GameProgressData& d) { d.goodsSimit.add(d.goodsAll.find(101)); }); },
         Status::GoodsBroken, "goodsSimit[4]: good id 101 stands twice in the lists"},
        {"a null list entry", [] { return encoded([](GameProgressData& d) { d.goodsPlate.add(nullptr); }); },
         Status::GoodsBroken, "goodsPlate[4] is null, not a good"},
        {"a list larger than its array",
         [] {
             return rewritten([](nrbf::Graph& g, nrbf::ClassObject& root) {
                 auto& list = member(g, root, "goodsPlate");
                 // The list now claims 9 goods while its array has room for 4; trusting the count
                 // would mean reading past the array.
                 list.values[*list.info->indexOf("_size")] = 9;
             });
         },
         Status::GoodsBroken, "goodsPlate claims 9 goods in an array of 4"},
        {"negative bucket count",
         [] {
             return rewritten([](nrbf::Graph& g, nrbf::ClassObject& root) {
                 auto& map = member(g, root, "goodsAll");
                 // The bucket count is read from the file, so a negative one has to be refused
                 // before it is used as a size.
                 map.values[*map.info->indexOf("HashSize")] = -3;
             });
         },
         Status::GoodsBroken, "goodsAll lacks Version or a valid HashSize"},
        {"a good without its price",
         [] {
             return rewritten([](nrbf::Graph& g, nrbf::ClassObject& root) {
                 // The selected good, 102, alone loses its price member; the other goods keep
                 // their class information because rename works on a copy.
                 rename(member(g, root, "selectedSimit"), "price", "cost");
             });
         },
         Status::GoodsBroken, "lacks a member of a good, or has one of the wrong type"},
        {"currentVersion is not a string",
         [] {
             return rewritten([](nrbf::Graph&, nrbf::ClassObject& root) {
                 // The member's declared type and its value are changed together, so that it is
                 // declared as a class and refers to one. The copy of the class information keeps
                 // the change to this root. The reason expected below names the dictionary it
                 // refers to, not the declared "X".
                 auto info = std::make_shared<nrbf::ClassInfo>(*root.info);
                 info->members[*info->indexOf("currentVersion")].type = nrbf::TypeRef::systemClass("X");
                 root.info = info;
                 root.values[*info->indexOf("currentVersion")] = *root.member("goodsAll");
             });
         },
         Status::GoodsBroken, "currentVersion is a System.Collections.Generic.Dictionary"},
    };
}

// A damaged record is never handed out, whatever its status. Scores come back only with
// GoodsBroken; an unreadable stream gives none, so a caller cannot take zeros for real scores.
TEST(ProgressCodec, DamagedRecordsSayWhatIsBroken) {
    for (const Damaged& c : damaged()) {
        const auto bytes = c.bytes();
        const auto decoded = progress_codec::decode(bytes);
        // Not fatal, so one wrong case does not hide the results of the rest.
        EXPECT_EQ(decoded.status, c.status) << c.what << ": " << decoded.error;
        EXPECT_FALSE(decoded.record) << c.what;
        EXPECT_NE(decoded.error.find(c.error), std::string::npos) << c.what << ": got \"" << decoded.error << "\"";
        if (c.status == Status::GoodsBroken) {
            EXPECT_EQ(decoded.scores, (progress_codec::Scores{12, 58, 260})) << c.what;
        } else {
            EXPECT_FALSE(decoded.scores) << c.what;
        }
    }
}

// A null member is a status of its own: the record is still returned, with a flag for what was
// null, together with the scores and the salvaged values.
TEST(ProgressCodec, NullMembersAreReadAsTheyStand) {
    // Puts a null straight into the graph. This is needed for goodsSimit, which the record holds
    // by value and so cannot set to null itself.
    const auto nullRoot = [](std::string_view member) {
        return rewritten([member](nrbf::Graph&, nrbf::ClassObject& root) {
            root.values[*root.info->indexOf(member)] = nrbf::Null{};
        });
    };
    struct NullCase {
        std::string what;
        std::vector<std::uint8_t> bytes;
        // A pointer to member lets each row name the flag it expects to be set.
        bool progress_codec::NullMembers::*flag;
        // A null list reads as an empty one, hence 0; where only a selection is null, the four
        // goods are still there.
        std::size_t simitGoods;
    };
    const std::vector<NullCase> cases = {
        {"goodsSimit", nullRoot("goodsSimit"), &progress_codec::NullMembers::goodsSimit, 0},
        {"selectedSimit", encoded([](GameProgressData& d) { d.selectedSimit = nullptr; }),
         &progress_codec::NullMembers::selectedSimit, 4},
        {"selectedPlate", nullRoot("selectedPlate"), &progress_codec::NullMembers::selectedPlate, 4},
    };
    for (const NullCase& c : cases) {
        const auto decoded = progress_codec::decode(c.bytes);
        ASSERT_EQ(decoded.status, Status::NullMembers) << c.what << ": " << decoded.error;
        // Member access binds tighter than .*, so this reads the flag that c.flag points to within
        // decoded.nulls.
        EXPECT_TRUE(decoded.nulls.*c.flag) << c.what;
        ASSERT_TRUE(decoded.record) << c.what;
        EXPECT_EQ(decoded.record->goodsSimit.size(), c.simitGoods) << c.what;
        EXPECT_EQ(decoded.scores, (progress_codec::Scores{12, 58, 260})) << c.what;
        ASSERT_TRUE(decoded.salvage) << c.what;
        EXPECT_EQ(decoded.salvage->currentVersion, "1.1") << c.what;
    }
}

// An empty record has no selections but does have its containers. Empty and null must stay apart:
// the selections are flagged, the list and the map are not.
TEST(ProgressCodec, AnEmptyRecordIsWrittenAndReadWithItsNullSelections) {
    GameProgressData d = GameProgressData::empty();
    d.scoreTotal = 3;
    const auto decoded = progress_codec::decode(progress_codec::encode(d));
    EXPECT_EQ(decoded.status, Status::NullMembers);
    EXPECT_EQ(decoded.scores->scoreTotal, 3);
    EXPECT_TRUE(decoded.nulls.selectedSimit && decoded.nulls.selectedPlate);
    EXPECT_FALSE(decoded.nulls.goodsSimit || decoded.nulls.goodsAll);
}

// Cuts the save at each length short of the whole and decodes what remains. The shortest cuts are
// unreadable; from the first cut that yields the scores, each longer one must yield them too,
// along with the goods read so far.
TEST(ProgressCodec, ACutSaveKeepsTheGoodsThatReadWhole) {
    const auto whole = golden::bytes("purchases.dat");
    // Every cut from the first one that holds the three scores to the last byte keeps them.
    std::size_t firstWithScores = 0;
    // Stops one byte before the full length, since the whole file would decode as Ok.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        const auto decoded = progress_codec::decode(std::span(whole.data(), cut));
        EXPECT_NE(decoded.status, Status::Ok) << cut;
        if (decoded.status == Status::Unreadable) {
            // Still 0 means no shorter cut has given scores yet. An unreadable result after that
            // would mean that more data gave less.
            EXPECT_EQ(firstWithScores, 0u) << "a cut at " << cut << " lost scores a shorter cut kept";
            continue;
        }
        if (firstWithScores == 0) firstWithScores = cut;
        EXPECT_EQ(decoded.scores, (progress_codec::Scores{12, 58, 260})) << cut;
        ASSERT_TRUE(decoded.salvage) << cut;
        // The list may hold fewer than eight goods, or none. What counts is that each one present
        // has its true bought flag and not a guess from a half-read good.
        for (const auto& g : decoded.salvage->goods) {
            EXPECT_EQ(g.isBought, g.id == 101 || g.id == 102 || g.id == 201 || g.id == 203) << cut << " id " << g.id;
        }
    }
    EXPECT_GT(firstWithScores, 0u);
    EXPECT_LT(firstWithScores, 1000u) << "the scores stand near the start of the stream";
    // Lacking just its last byte, the end record, the stream still counts as damaged, yet all
    // eight goods and both selections can be salvaged.
    const auto last = progress_codec::decode(std::span(whole.data(), whole.size() - 1));
    EXPECT_EQ(last.salvage->goods.size(), 8u);
    EXPECT_EQ(last.salvage->selectedSimit, 102);
    EXPECT_EQ(last.salvage->selectedPlate, 203);
}

}  // namespace
