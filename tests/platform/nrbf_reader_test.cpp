// The MS-NRBF reader on real files and on a table of malformed ones: each is
// refused with a message that says what is wrong, never a crash.
#include "platform/nrbf/reader.h"

#include <gtest/gtest.h>

#include "nrbf_bytes.h"
#include "platform/files.h"

namespace {

using nrbf_test::Bytes;
namespace nrbf = simit::nrbf;

// The tests hand byte vectors to nrbf::read and look either at the document it returns or at the
// text of its error. Good input comes from fresh(), which loads the golden save, and small or
// broken streams are put together by hand with Bytes. The positive tests walk the graph from its
// root through member values and references. The negative ones cut the golden save at each length
// or run the rows of malformed(), and match the message. The fixed offsets belong to the bytes of
// fresh.dat, so a new fixture needs new numbers.
std::vector<std::uint8_t> fresh() {
    auto b = simit::files::readFile(std::string(SIMIT_FIXTURES_DIR) + "/save/fresh.dat");
    // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that returns a
    // value. On a failed load the test is already marked failed and goes on with an empty vector.
    EXPECT_TRUE(b);
    return b.value_or(std::vector<std::uint8_t>{});
}

TEST(NrbfReader, ReadsTheGoldenGraph) {
    auto doc = nrbf::read(fresh());
    ASSERT_TRUE(doc) << doc.error().message;
    const nrbf::Graph& g = doc->graph;
    // graphEnd is one past the MessageEnd record: that record begins at 0xde3 = 3555, the last
    // offset in the boundary list below, and is one byte long.
    EXPECT_EQ(doc->graphEnd, 3556u);
    const auto* root = g.classAt(*g.root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->info->name, "GameProgress+Data");
    EXPECT_EQ(root->info->library, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(g[*g.root].id, 1);

    // Forward references are resolved and sharing is kept: selectedSimit is
    // the object of goodsSimit._items[0] and of the first KeyValuePair.
    const nrbf::Value* selected = root->member("selectedSimit");
    const auto* list = g.classAt(*root->member("goodsSimit"));
    const auto* items = g.arrayAt(*list->member("_items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->length, 4);
    // Both sides hold a reference, so this compares which object is meant and not what is in it. A
    // reader that made a second, identical object would fail here.
    EXPECT_EQ(items->at(0), *selected);
    const auto* map = g.classAt(*root->member("goodsAll"));
    const auto* pairs = g.arrayAt(*map->member("KeyValuePairs"));
    const auto* first = g.classAt(pairs->at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->valueType);
    // The pair was written in place as a value type, and such objects carry negative ids. The id
    // is looked up through the reference, as the position in the graph and the id in the file are
    // separate things.
    EXPECT_EQ(g[std::get<nrbf::Ref>(pairs->at(0))].id, -27);
    EXPECT_EQ(*first->member("value"), *selected);
    // std::get throws when the value holds another alternative, so a HashSize read with the wrong
    // type fails the test as well.
    EXPECT_EQ(std::get<std::int32_t>(*map->member("HashSize")), 17);
    const auto* good = g.classAt(*selected);
    EXPECT_EQ(g.stringAt(*good->member("templatePath"))->text, "Prefabs/simitA");
    EXPECT_EQ(std::get<bool>(*good->member("isBought")), true);
}

TEST(NrbfReader, StopsAtMessageEndAndIgnoresWhatFollows) {
    auto bytes = fresh();
    // The first extra byte, 0x05, is the type of a class record. A reader that went on after
    // MessageEnd would try to parse it and fail, so success shows that it stopped.
    bytes.insert(bytes.end(), {0x05, 0xff, 0x00, 0x13, 0x37});
    auto doc = nrbf::read(bytes);
    ASSERT_TRUE(doc) << doc.error().message;
    EXPECT_EQ(doc->graphEnd, 3556u);
}

TEST(NrbfReader, EveryTruncationIsAnError) {
    const auto bytes = fresh();
    // n starts at 0, the empty input, and stays below the full size, because the whole file is
    // valid. This also proves that MessageEnd is the last byte of the fixture: otherwise some
    // shorter prefix would be accepted.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        auto doc = nrbf::read(std::span(bytes.data(), n));
        ASSERT_FALSE(doc) << "a prefix of " << n << " bytes was accepted";
        // rfind with position 0 can match only at the start, so this asks that the message begins
        // with the offset.
        EXPECT_EQ(doc.error().message.rfind("byte ", 0), 0u) << doc.error().message;
    }
}

TEST(NrbfReader, TruncationAtARecordBoundarySaysTheEndIsMissing) {
    const auto bytes = fresh();
    // Where the top-level records of fresh.dat begin (see the peer's README).
    for (const std::size_t at : {0x11, 0x5d, 0x33c, 0x40b, 0x421, 0x6cb, 0x7d4, 0x82c, 0x868, 0x8a4, 0x940, 0xbd3, 0xde3}) {
        auto doc = nrbf::read(std::span(bytes.data(), at));
        ASSERT_FALSE(doc) << at;
        // The whole message is compared here, not a fragment. The offset named is the cut itself:
        // the cut at 0x11 falls just after the header and must give "byte 17: ...".
        EXPECT_EQ(doc.error().message,
                  "byte " + std::to_string(at) + ": the file ends before the MessageEnd record (truncated)");
    }
}

TEST(NrbfReader, AHugeRunOfNullsCostsNothing) {
    // Record 14 is a run of nulls with a 32-bit count, so five bytes fill all 2147483647 elements
    // of the array.
    const auto nulls = Bytes().header().objectArray(1, 0x7fffffff).u8(14).i32(0x7fffffff).end().b;
    auto ok = nrbf::read(nulls);
    ASSERT_TRUE(ok) << ok.error().message;
    const auto* array = ok->graph.arrayAt(*ok->graph.root);
    EXPECT_EQ(array->length, 0x7fffffff);
    // items keeps only the elements that are not null, while length keeps the declared size.
    // Storing each null would need gigabytes for this tiny input.
    EXPECT_TRUE(array->items.empty());
}

TEST(NrbfReader, AcceptsLibrariesBeforeAMemberAndReferencesToLaterObjects) {
    // The library record stands between the holder and the value of its member "o". The reader has
    // to take it in and still treat the class after it, #-3, as that value.
    const auto bytes = Bytes()
                           .header()
                           .objectHolder(1)
                           .library(2)
                           .intClass(-3, "Inner", {"v"})
                           .i32(7)
                           .end()
                           .b;
    auto doc = nrbf::read(bytes);
    ASSERT_TRUE(doc) << doc.error().message;
    const auto* inner = doc->graph.classAt(*doc->graph.classAt(*doc->graph.root)->member("o"));
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->valueType);
    EXPECT_EQ(*inner->member("v"), nrbf::Value(7));
}

// One row of the refusal table. The label is used only in the failure output, so it should tell
// the rows apart.
struct Malformed {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;  // a fragment of the expected error
};

// Rows are kept well formed up to the fault they are about, because the reader reports one error
// and an earlier slip would hide the intended one. That is why most rows start with a header and
// why a library comes before a class that names it.
std::vector<Malformed> malformed() {
    // Each object holds the next one in place.
    Bytes deep = Bytes().header().library(2);
    // Each turn writes a class record with one object member and no value for it, so the next
    // record becomes that value. Forty levels pass the limit of 32. The ids run from 1 to 40 so
    // that no duplicate is reported first, and the closing null fills the innermost member.
    for (int i = 0; i < 40; ++i) deep.u8(5).i32(i + 1).text("Deep").i32(1).text("o").u8(2).i32(2);
    deep.null().end();
    // String lengths are stored seven bits to a byte, lowest first, with the high bit set when
    // more follow. In the huge string row, four 0xff bytes give 28 one bits and 0x07 adds three
    // more, which makes 2147483647. The 3 bytes that remain are 'a', 'b' and MessageEnd. With 0x7f
    // as the fifth byte the value would need 35 bits, hence the separate message.
    return {
        {"empty input", {}, "byte 0: the file ends inside the SerializationHeader (truncated)"},
        {"not a header", Bytes().raw({'P', 'K', 3, 4}).b, "not an MS-NRBF stream: it starts with 0x50"},
        {"another version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end().b, "format version 2.0 is not MS-NRBF 1.0"},
        {"no root id", Bytes().header(0).end().b, "names no root object"},
        {"header only", Bytes().header().b, "byte 17: the file ends before the MessageEnd record (truncated)"},
        {"root never defined", Bytes().header(7).string(1, "x").end().b, "root object #7, which the file never defines"},
        {"dangling reference", Bytes().header().objectHolder(1).ref(9).end().b,
         "a reference to object #9, which the file never defines"},
        {"reference to id 0", Bytes().header().objectHolder(1).ref(0).end().b, "a MemberReference to object id 0"},
        {"object refers to itself", Bytes().header().objectHolder(1).ref(1).end().b,
         "a loop of references runs through object #1"},
        {"two objects refer to each other", Bytes().header().objectHolder(1).ref(2).objectHolder(2).ref(1).end().b,
         "a loop of references runs through object #1"},
        {"id defined twice", Bytes().header().string(1, "a").string(1, "b").end().b, "object id #1 is defined twice"},
        {"id 0", Bytes().header().string(0, "a").end().b, "object id 0 is not allowed"},
        {"huge member count", Bytes().header().library(2).u8(5).i32(1).text("C").i32(0x7fffffff).end().b,
         "class C claims 2147483647 members, more than the"},
        {"negative member count", Bytes().header().library(2).u8(5).i32(1).text("C").i32(-4).end().b,
         "class C claims -4 members"},
        {"huge string length", Bytes().header().u8(6).i32(1).raw({0xff, 0xff, 0xff, 0xff, 0x07}).raw({'a', 'b'}).end().b,
         "a string value claims 2147483647 bytes but only 3 remain"},
        {"length prefix past 31 bits", Bytes().header().u8(6).i32(1).raw({0xff, 0xff, 0xff, 0xff, 0x7f}).end().b,
         "the length of a string value does not fit in 31 bits"},
        {"string is not UTF-8", Bytes().header().u8(6).i32(1).raw({2, 0xc3, 0x28}).end().b,
         "a string value is not valid UTF-8"},
        {"surrogate in UTF-8", Bytes().header().u8(6).i32(1).raw({3, 0xed, 0xa0, 0x80}).end().b, "not valid UTF-8"},
        {"negative array length", Bytes().header().objectArray(1, -1).end().b, "array #1 has negative length -1"},
        {"null run past the end", Bytes().header().objectArray(1, 3).u8(13).u8(4).end().b,
         "a run of 4 nulls passes the end of array #1 (at 0 of 3)"},
        {"null run of zero", Bytes().header().objectArray(1, 3).u8(14).i32(0).end().b, "a run of 0 nulls"},
        {"null run for one member", Bytes().header().objectHolder(1).u8(13).u8(2).end().b,
         "a run of nulls stands where one member value belongs"},
        {"array of two dimensions", Bytes().header().u8(7).i32(1).u8(2).i32(2).i32(1).i32(1).u8(2).end().b,
         "only single-dimension arrays are carried"},
        {"array of primitives", Bytes().header().u8(7).i32(1).u8(0).i32(1).i32(1).u8(7).u8(8).end().b,
         "holds PrimitiveArray elements, which this reader does not carry"},
        {"unknown record type", Bytes().header().u8(0x30).end().b, "0x30 is not an MS-NRBF record type"},
        {"record not carried", Bytes().header().u8(8).u8(8).i32(5).end().b,
         "record MemberPrimitiveTyped (0x08) is not carried"},
        {"member record at the top level", Bytes().header().ref(1).end().b,
         "record MemberReference cannot stand at the top level"},
        {"second header", Bytes().header().header().end().b, "record SerializationHeader cannot stand at the top level"},
        {"MessageEnd inside an object", Bytes().header().objectHolder(1).end().b,
         "the graph ends in the middle of an object"},
        {"array element is an array", Bytes().header().objectArray(1, 1).objectArray(2, 0).end().b,
         "record BinaryArray cannot stand as an array element"},
        {"library never defined", Bytes().header().intClass(1, "C", {"v"}, 5).i32(1).end().b,
         "library #5 is named before any BinaryLibrary defines it"},
        {"library defined twice", Bytes().header().library(2).library(2).end().b, "library id 2 is defined twice"},
        {"metadata never defined", Bytes().header().u8(1).i32(1).i32(4).end().b,
         "object #1 takes its class from #4, which no earlier class record defines"},
        {"member named twice", Bytes().header().library(2).intClass(1, "C", {"v", "v"}).i32(1).i32(2).end().b,
         "class C names member v twice"},
        {"unknown binary type", Bytes().header().u8(4).i32(1).text("C").i32(1).text("m").u8(9).end().b,
         "class C has a member of unknown binary type 9"},
        {"primitive not carried", Bytes().header().u8(4).i32(1).text("C").i32(1).text("m").u8(0).u8(9).end().b,
         "primitive type 9 is not carried (only Int32 and Boolean)"},
        {"nested too deep", deep.b, "objects are nested more than 32 deep"},
    };
}

TEST(NrbfReader, RefusesMalformedInputClearly) {
    for (const Malformed& m : malformed()) {
        auto doc = nrbf::read(m.bytes);
        // The assertion has to stop the test here, since the next line reads the error, which
        // exists only when the read failed.
        ASSERT_FALSE(doc) << m.what;
        // A substring search, so rows may leave out the offset and other parts of the message that
        // they are not about.
        EXPECT_NE(doc.error().message.find(m.message), std::string::npos)
            << m.what << ": got \"" << doc.error().message << "\"";
    }
}

}  // namespace
