// Save files against the runtime's own formatter: the peer in tools/save-peer,
// which the build makes with Mono. It makes the golden files from their
// descriptions; what we write, it reads as the same record (and would write
// the same bytes); what it writes, we read as the same record. Without Mono
// these tests are skipped, each saying why.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

#include "platform/engine.h"
#include "platform/files.h"
#include "progress/game_progress.h"
#include "progress/progress_codec.h"
#include "progress/progress_describe.h"
#include "support/golden.h"
#include "support/temp_folder.h"

namespace {

using Type = GameContent::DataGood::Type;

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so each
// one closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be read gives an empty string, the same as an empty file, so callers check
// the exit status first.
std::string slurp(const std::string& path) { return simit::files::readText(path).value_or(""); }

// How one command ended: its exit code, or -1 if it did not exit normally, and all it printed on
// each stream.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The suite's setup runs once and only notes in problem_ why the peer cannot be used; SetUp then
// skips each test with that reason. Tests share one folder, so the files they put there need names
// of their own.
class PeerInterop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<simit::test::TempFolder>();
        if (std::string(SIMIT_SAVE_PEER).empty()) {
            problem_ = "the save-format peer was not built: the build found no Mono (mcs and mono; Debian packages "
                       "mono-mcs and mono-runtime, which scripts/setup.sh installs), so these tests are skipped";
            return;
        }
        // A runtime found at build time may not start here, so it is tried once. This goes through
        // run, which needs folder_ to exist already.
        const Outcome r = run(quoted(SIMIT_MONO) + " --version");
        if (r.status != 0) problem_ = std::string("the Mono runtime ") + SIMIT_MONO + " does not run, so these tests are skipped";
    }
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override {
        if (!problem_.empty()) GTEST_SKIP() << problem_;
    }

    // Takes a finished shell command whose arguments are already quoted, and adds the
    // redirections. The counter gives each run its own pair of files, out0 and err0, then out1 and
    // err1.
    static Outcome run(const std::string& command) {
        static int n = 0;
        const std::string out = folder_->file("out" + std::to_string(n)), err = folder_->file("err" + std::to_string(n));
        ++n;
        const int raw = std::system((command + " >" + quoted(out) + " 2>" + quoted(err)).c_str());
        // std::system returns a wait status, not the exit code: the code has to be unpacked, and
        // is only there after a normal exit.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    }
    static Outcome peer(const std::string& args) { return run(quoted(SIMIT_MONO) + " " + quoted(SIMIT_SAVE_PEER) + " " + args); }

    // A failed write marks the test as failed but still returns the path, so the test goes on to
    // its next step.
    static std::string put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = folder_->file(name);
        EXPECT_TRUE(simit::files::writeAtomic(path, bytes));
        return path;
    }

    static inline std::unique_ptr<simit::test::TempFolder> folder_;
    static inline std::string problem_;
};

// The name also becomes part of file names in the shared folder, so it has to be unique and hold
// no slash.
struct Case {
    std::string name;
    GameProgressData record;
};

// The golden records, then six made here for the edges of the format. A new GameProgressData
// already holds the goods 101 to 104 and 201 to 203, which is why find can be used without a
// check.
std::vector<Case> records() {
    std::vector<Case> cases;
    for (const char* g : golden::kCases) cases.push_back({g, golden::record(g)});

    GameProgressData text;
    text.goodsAll.find(102)->imageName = "Sprites/çay bardağı/İĞÜŞÖÇ ığüşöç";
    // Characters of three and four bytes in UTF-8, the latter a surrogate pair in the runtime's
    // own strings, next to a quote, a backslash and a tab, which a JSON description must escape.
    text.goodsAll.find(202)->templatePath = "Prefabs/茶/\xf0\x9f\xa5\xaf simit \"q\" \\ \t";
    text.currentVersion = "sürüm";
    cases.push_back({"non-ascii", std::move(text)});

    GameProgressData longer;
    // The format writes a string's length seven bits to a byte: 127 is the last to fit one byte
    // and 128 needs two, 16383 is the last to fit two and 16384 needs three.
    longer.goodsAll.find(101)->imageName.assign(127, 'a');
    longer.goodsAll.find(102)->imageName.assign(128, 'b');
    longer.goodsAll.find(103)->imageName.assign(16383, 'c');
    longer.goodsAll.find(104)->imageName.assign(16384, 'd');
    // The last letter takes two bytes, so this is 70001 characters but 70002 bytes: a length
    // counted in characters would be wrong.
    longer.goodsAll.find(201)->templatePath = std::string(70000, 'e') + "ğ";
    cases.push_back({"long-strings", std::move(longer)});

    GameProgressData extreme;
    extreme.scoreLast = std::numeric_limits<std::int32_t>::min();
    extreme.scoreBest = std::numeric_limits<std::int32_t>::max();
    extreme.scoreTotal = -1;
    extreme.goodsAll.find(203)->price = std::numeric_limits<std::int32_t>::max();
    // A null string, which is not the same record as one with an empty string.
    extreme.currentVersion.reset();
    cases.push_back({"extreme-scores", std::move(extreme)});

    // Enough goods to grow the lists past 4 and 8 and the map past 17 buckets.
    GameProgressData many;
    for (int i = 0; i < 30; ++i) {
        // Even i makes a Simit and odd i a Tabak, 15 of each, with ids 300 to 329. The same
        // pointer goes into a list and into the map, so both refer to one object.
        auto g = std::make_shared<GameContent::DataGood>(i % 2 ? Type::Tabak : Type::Simit, 300 + i, 10 * i, false,
                                                         i % 4 == 0, i % 4 == 0, "img" + std::to_string(i), "tpl");
        (i % 2 ? many.goodsPlate : many.goodsSimit).add(g);
        many.goodsAll.add(g->id, g);
    }
    cases.push_back({"many-goods", std::move(many)});

    GameProgressData empty = GameProgressData::empty();
    // A total other than zero shows that the scores are still read when the goods are missing.
    empty.scoreTotal = 5;
    cases.push_back({"no-goods", std::move(empty)});

    GameProgressData unnamed;
    unnamed.goodsAll.find(104)->type = static_cast<Type>(7);
    cases.push_back({"unnamed-enum-value", std::move(unnamed)});
    return cases;
}

// Checks both directions for each golden pair: the description must give the .dat file byte for
// byte, and the .dat file must give the description back.
TEST_F(PeerInterop, ThePeerMakesEachGoldenFileFromItsDescription) {
    for (const char* name : golden::kCases) {
        SCOPED_TRACE(name);
        const std::string file = folder_->file(std::string(name) + ".golden.dat");
        const Outcome write = peer("write " + quoted(golden::path(std::string(name) + ".json")) + " " + quoted(file));
        ASSERT_EQ(write.status, 0) << write.err;
        EXPECT_EQ(simit::files::readFile(file).value(), golden::bytes(std::string(name) + ".dat"));
        const Outcome read = peer("read " + quoted(golden::path(std::string(name) + ".dat")));
        ASSERT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.out, golden::text(std::string(name) + ".json"));
    }
}

// Each record is encoded here and read by the peer, whose printed description must equal ours. The
// peer then serializes what it read once more and compares the bytes.
TEST_F(PeerInterop, PeerReadsWhatWeWrite) {
    for (const Case& c : records()) {
        const std::string file = put(c.name + ".ours.dat", progress_codec::encode(c.record));
        const Outcome read = peer("read " + quoted(file));
        ASSERT_EQ(read.status, 0) << c.name << ": " << read.err;
        EXPECT_EQ(read.out, progress_describe::describe(c.record)) << c.name;

        // The platform's formatter writes the very same bytes for this record.
        const Outcome again = peer("roundtrip " + quoted(file));
        EXPECT_EQ(again.status, 0) << c.name << ": " << again.out << again.err;
        // The report must show that the comparison took place; without this, output that lacks the
        // word differ for another reason would pass.
        EXPECT_NE(again.out.find("re-serialized object: "), std::string::npos) << again.out;
        EXPECT_EQ(again.out.find("differ"), std::string::npos) << c.name << ": " << again.out;
    }
}

// The way back: our description goes to the peer, and the file it writes must equal our encoding
// and decode to the same description.
TEST_F(PeerInterop, WeReadWhatThePeerWrites) {
    for (const Case& c : records()) {
        const std::string description = progress_describe::describe(c.record);
        const std::string descriptionFile = put(c.name + ".json", std::vector<std::uint8_t>(description.begin(), description.end()));
        const std::string file = folder_->file(c.name + ".peer.dat");
        const Outcome write = peer("write " + quoted(descriptionFile) + " " + quoted(file));
        ASSERT_EQ(write.status, 0) << c.name << ": " << write.err;
        const auto bytes = simit::files::readFile(file).value();
        EXPECT_EQ(bytes, progress_codec::encode(c.record)) << c.name;
        const auto decoded = progress_codec::decode(bytes);
        if (c.name == "no-goods" || c.name == "unnamed-enum-value") {
            // Readable records that this program does not use as they are.
            EXPECT_EQ(decoded.status, c.name == "no-goods" ? progress_codec::Status::NullMembers
                                                           : progress_codec::Status::GoodsBroken)
                << c.name;
            // Such records still give their scores, so the total is compared and the full
            // comparison below is left out.
            EXPECT_EQ(decoded.scores->scoreTotal, c.record.scoreTotal);
            continue;
        }
        ASSERT_EQ(decoded.status, progress_codec::Status::Ok) << c.name << ": " << decoded.error;
        EXPECT_EQ(progress_describe::describe(*decoded.record), description) << c.name;
    }
}

// The long record is written first and the short one over it without truncating, so the end of the
// long one stays behind the short graph. The decoder must stop where the graph ends.
TEST_F(PeerInterop, AShorterGraphOverALongerFileLeavesBytesWeIgnore) {
    GameProgressData longer = golden::record("scores");
    longer.goodsAll.find(104)->imageName.assign(3000, 'x');
    const std::string longJson = progress_describe::describe(longer);
    const std::string shortJson = golden::text("purchases.json");
    const std::string file = folder_->file("over.dat");
    ASSERT_EQ(peer("write " + quoted(put("long.json", {longJson.begin(), longJson.end()})) + " " + quoted(file)).status, 0);
    ASSERT_EQ(peer("write " + quoted(put("short.json", {shortJson.begin(), shortJson.end()})) + " " + quoted(file) +
                   " --no-truncate")
                  .status,
              0);
    const auto bytes = simit::files::readFile(file).value();
    const auto decoded = progress_codec::decode(bytes);
    ASSERT_EQ(decoded.status, progress_codec::Status::Ok) << decoded.error;
    // The graph ends exactly where the golden file of the same record does; what follows is left
    // from the longer record.
    EXPECT_EQ(decoded.graphEnd, golden::bytes("purchases.dat").size());
    EXPECT_GT(bytes.size(), decoded.graphEnd);
    EXPECT_EQ(progress_describe::describe(*decoded.record), shortJson);
}

}  // namespace

namespace {

// A description of purchases.json with some object members made null, as the peer takes it.
std::string withNulls(const std::vector<std::string>& members) {
    std::string record = golden::text("purchases.json");
    for (const std::string& m : members) {
        const std::string key = "\"" + m + "\": ";
        // Searched anew for each member, since every replacement moves the text after it.
        const auto at = record.find(key);
        if (at == std::string::npos) continue;
        const auto start = at + key.size();
        // The value runs to the next top-level member: a line that starts with two spaces and a quote.
        const auto end = record.find(",\n  \"", start);
        // The value goes but the comma after it stays, so the next member still follows correctly.
        record.replace(start, end - start, "null");
    }
    return record;
}

}  // namespace

// Each case goes from a description with nulls through the peer to a file, which is checked twice:
// as the decoder describes it, and as GameProgress loads it from a data folder.
TEST_F(PeerInterop, RecordsWithNullMembersAreShownAsTheyAreAndKeepWhatTheyHold) {
    struct NullCase {
        std::string name;
        std::vector<std::string> nulls;
        std::set<std::int32_t> bought;  // besides 101 and 201, after the store has loaded it
        std::int32_t selectedPlate;
    };
    // Without goodsAll the purchases 102 and 203 are still held by the two lists. With the lists
    // null as well nothing bought is left, yet the scores remain in every case.
    const std::vector<NullCase> cases = {
        {"map-and-selection", {"goodsAll", "selectedSimit"}, {102, 203}, 203},
        {"version", {"currentVersion"}, {}, 201},  // migrated, as any other version
        {"everything", {"goodsSimit", "goodsPlate", "goodsAll", "selectedSimit", "selectedPlate", "currentVersion"}, {}, 201},
    };
    for (const NullCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record = withNulls(c.nulls);
        const std::string file = folder_->file(c.name + ".nulls.dat");
        const Outcome write = peer("write " + quoted(put(c.name + ".nulls.json", {record.begin(), record.end()})) + " " +
                                   quoted(file));
        ASSERT_EQ(write.status, 0) << write.err;
        const Outcome read = peer("read " + quoted(file));
        ASSERT_EQ(read.status, 0) << read.err;

        // What simit-save dump prints: the record as the peer sees it, nulls included.
        const auto decoded = progress_codec::decode(simit::files::readFile(file).value());
        // Asks for the record and not for status Ok, since null members have a status of their
        // own; decoded.nulls tells the description which members to print as null.
        ASSERT_TRUE(decoded.record) << decoded.error;
        EXPECT_EQ(progress_describe::describe(*decoded.record, decoded.nulls), read.out);

        simit::test::TempFolder data;
        std::filesystem::create_directories(data.file("data"));
        std::filesystem::copy_file(file, data.file("data/GameProgress.dat"));
        simit::Engine engine;
        // No frame is run before the checks, so the save has to be loaded by the time addComponent
        // returns.
        GameProgress& p = simit::scene().createObject("progress").addComponent<GameProgress>(data.file("data"));
        EXPECT_EQ(p.data.scoreBest, 58);
        EXPECT_EQ(p.data.scoreTotal, 260);
        std::set<std::int32_t> bought;
        for (const auto& [id, g] : p.data.goodsAll)
            if (g->isBought && id != 101 && id != 201) bought.insert(id);
        EXPECT_EQ(bought, c.bought);
        EXPECT_EQ(p.data.selectedSimit->id, 101);
        EXPECT_EQ(p.data.selectedPlate->id, c.selectedPlate);
        EXPECT_EQ(p.data.currentVersion, "1.1");
        EXPECT_FALSE(std::filesystem::exists(data.file("data/GameProgress.dat.damaged"))) << "nothing set aside";
        // The folder held only the save, so a count of one also rules out a copy set aside under
        // some other name.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(data.file("data"))) ++entries;
        EXPECT_EQ(entries, 1u) << "nothing is set aside";
    }
}
