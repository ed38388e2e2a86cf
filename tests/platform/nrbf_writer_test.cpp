// The MS-NRBF writer: the layout details that decide the bytes (length
// prefixes, null runs, id counting, metadata reuse, value types), the golden
// graphs written back unchanged, and the graphs it refuses.
#include "platform/nrbf/writer.h"

#include <gtest/gtest.h>

#include "nrbf_bytes.h"
#include "platform/files.h"
#include "platform/nrbf/reader.h"

namespace {

using nrbf_test::Bytes;
namespace nrbf = simit::nrbf;

// The tests build graphs in memory, write them, and compare the result byte for byte with a stream
// laid out by hand through Bytes; several also read it back. holderOf() supplies a class with n
// members of one type, and written() turns a graph into bytes or marks the test as failed. Ids in
// the expected bytes follow the order in which the writer meets objects, starting with the root as
// #1, and not the order in which they were added to the graph. The last test calls the writer
// directly, as it wants the error.
std::shared_ptr<const nrbf::ClassInfo> holderOf(std::size_t n, nrbf::TypeRef type = {}) {
    auto info = std::make_shared<nrbf::ClassInfo>();
    info->name = "Holder";
    // The names m0, m1 and so on are repeated in expected bytes and in expected messages such as
    // "Holder.m0", so a change here must be made there too.
    for (std::size_t i = 0; i < n; ++i) info->members.push_back({"m" + std::to_string(i), type});
    return info;
}

std::vector<std::uint8_t> written(const nrbf::Graph& g) {
    auto bytes = nrbf::write(g);
    EXPECT_TRUE(bytes) << bytes.error().message;
    // After a failure the caller gets an empty vector and carries on, so a second mismatch may be
    // reported for the same cause.
    return bytes ? bytes.value() : std::vector<std::uint8_t>{};
}

TEST(NrbfWriter, WritesTheGoldenGraphsBackUnchanged) {
    for (const char* name : {"fresh", "scores", "purchases", "old-version"}) {
        const auto bytes =
            simit::files::readFile(std::string(SIMIT_FIXTURES_DIR) + "/save/" + name + ".dat").value();
        auto doc = nrbf::read(bytes);
        ASSERT_TRUE(doc) << name << ": " << doc.error().message;
        // Equality over the whole file also fixes what a reader would not notice: the numbering of
        // ids, the place of library records and the way nulls are grouped into runs.
        EXPECT_EQ(written(doc->graph), bytes) << name;
    }
}

TEST(NrbfWriter, LengthPrefixesCountUtf8Bytes) {
    struct Case {
        std::string text;
        std::vector<std::uint8_t> prefix;
    };
    // The lengths sit on both sides of each step to a longer prefix. A byte carries seven bits,
    // lowest first, and its high bit says that another follows: 127 fits in 0x7f, 128 becomes 0x80
    // 0x01, and 16384, which is 2 to the 14th, becomes 0x80 0x80 0x01.
    const Case cases[] = {
        {"", {0x00}},
        {std::string(127, 'a'), {0x7f}},
        {std::string(128, 'a'), {0x80, 0x01}},
        {std::string(16383, 'a'), {0xff, 0x7f}},
        {std::string(16384, 'a'), {0x80, 0x80, 0x01}},
        {std::string(2097152, 'a'), {0x80, 0x80, 0x80, 0x01}},
        {"ığüşöçİ", {14}},         // 7 letters, 14 bytes
        {"\xf0\x9f\xa5\xaf", {4}},  // one letter outside the basic plane
    };
    for (const Case& c : cases) {
        nrbf::Graph g;
        g.root = g.addString(c.text);
        const auto bytes = written(g);
        const std::vector<std::uint8_t> head = Bytes().header().u8(6).i32(1).b;
        // Guards the std::equal below, which reads prefix.size() bytes after the head without
        // checking the end. The strict comparison holds even for the empty string, because
        // MessageEnd follows its prefix.
        ASSERT_GT(bytes.size(), head.size() + c.prefix.size());
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin() + head.size())) << c.text.size();
        auto back = nrbf::read(bytes);
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_EQ(back->graph.stringAt(*back->graph.root)->text, c.text);
    }
}

TEST(NrbfWriter, RunsOfNullElements) {
    struct Case {
        std::int32_t length;
        std::vector<std::int32_t> filled;  // indexes holding a string
        std::vector<std::uint8_t> elements;
    };
    // One null is record 10, two to 255 are record 13 with a one-byte count, and from 256 on it is
    // record 14 with a 32-bit count. A string ends a run, so the last row has two single nulls and
    // no run. The strings are #2 and #3 because the array is #1.
    const Case cases[] = {
        {1, {}, {10}},
        {2, {}, {13, 2}},
        {255, {}, {13, 255}},
        {256, {}, Bytes().u8(14).i32(256).b},
        {4, {0}, Bytes().string(2, "s").u8(13).u8(3).b},
        {4, {1, 3}, Bytes().null().string(2, "s").null().string(3, "s").b},
    };
    for (const Case& c : cases) {
        nrbf::Graph g;
        nrbf::ArrayObject a{nrbf::TypeRef::string(), c.length, {}};
        // Items are pairs of index and value, and an index that is left out stands for null. With
        // length 4 and filled {1, 3}, elements 0 and 2 are null.
        for (const auto i : c.filled) a.items.emplace_back(i, g.addString("s"));
        g.root = g.add(std::move(a));
        const auto bytes = written(g);
        // Array record 7: id 1, kind 0 for a single dimension, rank 1, the length, then element
        // type 1 for strings.
        const std::vector<std::uint8_t> head = Bytes().header().u8(7).i32(1).u8(0).i32(1).i32(c.length).u8(1).b;
        std::vector<std::uint8_t> expected = head;
        expected.insert(expected.end(), c.elements.begin(), c.elements.end());
        expected.push_back(11);
        EXPECT_EQ(bytes, expected) << c.length;
        auto back = nrbf::read(bytes);
        ASSERT_TRUE(back) << back.error().message;
        // Reading back must not turn the nulls into stored items; only the filled indexes come
        // back.
        EXPECT_EQ(back->graph.arrayAt(*back->graph.root)->items.size(), c.filled.size());
    }
}

// The ids the reader sees for the objects the root's members refer to.
std::vector<std::int32_t> idsOfMembers(const std::vector<std::uint8_t>& bytes) {
    auto doc = nrbf::read(bytes);
    EXPECT_TRUE(doc) << doc.error().message;
    std::vector<std::int32_t> ids;
    // The check above does not end the function, so without this return a failed read would be
    // dereferenced below.
    if (!doc) return ids;
    for (const auto& v : doc->graph.classAt(*doc->graph.root)->values) {
        // A member that is not a reference is given as 0, which cannot be mistaken for an object
        // because the reader refuses id 0.
        ids.push_back(std::holds_alternative<nrbf::Ref>(v) ? doc->graph[std::get<nrbf::Ref>(v)].id : 0);
    }
    return ids;
}

TEST(NrbfWriter, IdsCountEveryLookupButARepeatOfTheLastOne) {
    nrbf::Graph g;
    const nrbf::Ref x = g.add(nrbf::ClassObject{holderOf(0), {}});
    const nrbf::Ref y = g.add(nrbf::ClassObject{holderOf(0), {}});
    const nrbf::Ref z = g.add(nrbf::ClassObject{holderOf(0), {}});
    // x, x again at once (no number taken), y, x (a number taken and skipped), z.
    g.root = g.add(nrbf::ClassObject{holderOf(5), {x, x, y, x, z}});
    // The root is #1 and x is #2; its immediate repeat takes no number. y is #3. The later x uses
    // up 4 but is still written as a reference to 2, so z becomes #5.
    EXPECT_EQ(idsOfMembers(written(g)), (std::vector<std::int32_t>{2, 2, 3, 2, 5}));
}

TEST(NrbfWriter, ValueTypesGoInPlaceUnderNegativeIds) {
    nrbf::Graph g;
    auto pairInfo = std::make_shared<nrbf::ClassInfo>(nrbf::ClassInfo{"Pair", "", {{"k", nrbf::TypeRef::int32()}}});
    const nrbf::Ref a = g.add(nrbf::ClassObject{pairInfo, {1}, true});
    const nrbf::Ref b = g.add(nrbf::ClassObject{pairInfo, {2}, true});
    const nrbf::Ref s = g.addString("s");
    g.root = g.add(nrbf::ClassObject{holderOf(4), {a, s, b, s}});
    const auto bytes = written(g);
    // Holder #1 with metadata, Pair #-2 in place with metadata, string #3,
    // Pair #-4 reusing the metadata of #-2, then s again by reference.
    auto expected = Bytes().header().u8(4).i32(1).text("Holder").i32(4);
    for (int i = 0; i < 4; ++i) expected.text("m" + std::to_string(i));
    // One type byte for each member: 2 is what the default TypeRef of holderOf() is written as.
    expected.raw({2, 2, 2, 2});
    // Record 4 is a class without a library, as pairInfo names none. Its member k has type 0, a
    // primitive, followed by 8 for Int32, and then comes the value 1.
    expected.u8(4).i32(-2).text("Pair").i32(1).text("k").u8(0).u8(8).i32(1);
    expected.string(3, "s");
    // Record 1 carries no metadata: it gives the object's own id, the id of an object of the same
    // class, and the values. Value types draw from the same count as other objects and negate the
    // number, so after string #3 comes -4.
    expected.u8(1).i32(-4).i32(-2).i32(2);
    expected.ref(3).end();
    EXPECT_EQ(bytes, expected.b);
}

// Libraries and objects share one count: the root is #1, the library takes 2 and the inner object
// gets 3. The inner object is not a value type, so the root holds only a reference and the object
// follows as a record of its own, naming library 2 without defining it again.
TEST(NrbfWriter, ALibraryIsWrittenOnceBeforeItsFirstClass) {
    nrbf::Graph g;
    auto info = std::make_shared<nrbf::ClassInfo>(nrbf::ClassInfo{"C", "Lib", {{"v", nrbf::TypeRef::int32()}}});
    const nrbf::Ref other = g.add(nrbf::ClassObject{info, {5}});
    g.root = g.add(nrbf::ClassObject{std::make_shared<nrbf::ClassInfo>(nrbf::ClassInfo{
                                         "C", "Lib", {{"v", nrbf::TypeRef::libraryClass("C", "Lib")}}}),
                                     {other}});
    // Same name, other members: the second C gets full metadata of its own.
    const auto expected = Bytes()
                              .header()
                              .library(2, "Lib")
                              .u8(5).i32(1).text("C").i32(1).text("v").u8(4).text("C").i32(2).i32(2)
                              .ref(3)
                              .intClass(3, "C", {"v"}, 2).i32(5)
                              .end();
    EXPECT_EQ(written(g), expected.b);
}

TEST(NrbfWriter, RefusesGraphsItCannotWrite) {
    struct Case {
        const char* what;
        nrbf::Graph graph;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"no root", nrbf::Graph{}, "the graph has no root object"});
    {
        nrbf::Graph g;
        // The graph holds a single object, so 42 points at nothing.
        g.root = g.add(nrbf::ClassObject{holderOf(1), {nrbf::Ref{42}}});
        cases.push_back({"a ref outside the graph", std::move(g), "Holder.m0 refers to object 42 outside the graph"});
    }
    {
        nrbf::Graph g;
        g.root = g.add(nrbf::ClassObject{holderOf(2), {nrbf::Null{}}});
        cases.push_back({"too few values", std::move(g), "has 1 values for 2 members"});
    }
    {
        nrbf::Graph g;
        g.root = g.add(nrbf::ClassObject{holderOf(1, nrbf::TypeRef::int32()), {true}});
        cases.push_back({"a bool in an Int32", std::move(g), "Holder.m0 does not hold a value of its primitive type"});
    }
    {
        nrbf::Graph g;
        const nrbf::Ref s = g.addString("s");
        g.root = g.add(nrbf::ClassObject{holderOf(1, nrbf::TypeRef::systemClass("X")), {s}});
        cases.push_back({"a string in a class member", std::move(g), "holds a string where its declared type wants"});
    }
    {
        nrbf::Graph g;
        // References count objects in the order they are added, from 0. The root is 0, so Ref{1}
        // names the object added on the next line, both here and inside that object itself.
        // Written in place, it would never end without a limit on depth.
        g.root = g.add(nrbf::ClassObject{holderOf(1), {nrbf::Ref{1}}});
        g.add(nrbf::ClassObject{holderOf(1), {nrbf::Ref{1}}, true});  // holds itself in place
        cases.push_back({"a value type inside itself", std::move(g), "value types nested too deep"});
    }
    for (const Case& c : cases) {
        auto bytes = nrbf::write(c.graph);
        ASSERT_FALSE(bytes) << c.what;
        // The label goes into the output because all rows share this line.
        EXPECT_NE(bytes.error().message.find(c.message), std::string::npos)
            << c.what << ": got \"" << bytes.error().message << "\"";
    }
}

}  // namespace
