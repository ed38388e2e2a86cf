// The golden save files written by the platform's own formatter: reading them
// gives the records their descriptions show, goods shared; writing those
// records gives the files byte for byte.
#include <gtest/gtest.h>

#include "support/golden.h"
#include "progress/progress_codec.h"
#include "progress/progress_describe.h"

namespace {

using progress_codec::Status;

// The parameter is the base name of a golden case; its ".dat" file is the save and its ".json"
// file the expected description. Each test below runs once for each name.
class Golden : public ::testing::TestWithParam<const char*> {};

TEST_P(Golden, DecodesToItsDescription) {
    const std::string name = GetParam();
    const auto bytes = golden::bytes(name + ".dat");
    auto decoded = progress_codec::decode(bytes);
    ASSERT_EQ(decoded.status, Status::Ok) << decoded.error;
    // The graph must fill the file, so no byte is left unread at the end.
    EXPECT_EQ(decoded.graphEnd, bytes.size());
    EXPECT_EQ(progress_describe::describe(*decoded.record), golden::text(name + ".json"));
}

// Checks identity through pointers: each selection and list entry must be the object that goodsAll
// holds under its id. Equal copies would pass the description test but fail here.
TEST_P(Golden, GoodsAreOneObjectEach) {
    auto decoded = progress_codec::decode(golden::bytes(std::string(GetParam()) + ".dat"));
    ASSERT_EQ(decoded.status, Status::Ok) << decoded.error;
    GameProgressData& d = *decoded.record;
    EXPECT_EQ(d.selectedSimit, d.goodsSimit.find(d.selectedSimit->id));
    EXPECT_EQ(d.selectedSimit, d.goodsAll.find(d.selectedSimit->id));
    EXPECT_EQ(d.selectedPlate, d.goodsPlate.find(d.selectedPlate->id));
    for (const auto& list : {&d.goodsSimit, &d.goodsPlate}) {
        for (const GoodPtr& g : *list) EXPECT_EQ(g, d.goodsAll.find(g->id)) << g->id;
    }
    // A flag set through one reference shows through the others.
    d.goodsAll.find(d.selectedSimit->id)->price = 77;
    EXPECT_EQ(d.selectedSimit->price, 77);
}

TEST_P(Golden, EncodingTheRecordGivesTheFileExactly) {
    const std::string name = GetParam();
    EXPECT_EQ(progress_codec::encode(golden::record(name)), golden::bytes(name + ".dat"));
}

// Starts from the decoder's own output, so details a description may not show, such as capacities,
// must survive reading for the bytes to match.
TEST_P(Golden, DecodedRecordEncodesToTheSameBytes) {
    const auto bytes = golden::bytes(std::string(GetParam()) + ".dat");
    auto decoded = progress_codec::decode(bytes);
    ASSERT_EQ(decoded.status, Status::Ok) << decoded.error;
    EXPECT_EQ(progress_codec::encode(*decoded.record), bytes);
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, Golden, ::testing::ValuesIn(golden::kCases),
                         [](const auto& p) {
                             // Test names may hold only letters, digits and underscores, so
                             // "old-version" becomes "old_version".
                             std::string n = p.param;
                             for (char& c : n) {
                                 if (c == '-') c = '_';
                             }
                             return n;
                         });

}  // namespace
