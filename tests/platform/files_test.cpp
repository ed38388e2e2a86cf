// Files on a real temporary folder: what a read refuses and why, atomic
// replacement (through links, at the longest name, never leaving a temporary
// behind), moving a damaged file aside, and clearing interrupted writes'
// leftovers without touching anything else.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace simit {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, closed at the end of the statement, so the text is in the file when
// this returns. It replaces old contents, and its folder must already exist.
void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that cannot be opened also reads as empty here, so comparing with an empty string would
// not prove that the file exists.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because a directory is listed in no particular order. It looks one level deep and
// includes names with a leading dot, so leftover temporaries show up.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FilesRead, SaysWhatKeptAFileFromBeingRead) {
    struct Case {
        const char* what;
        std::function<std::string(const test::TempFolder&)> make;  // returns the path to read
        std::size_t cap;
        // A row sets either this or the refusal, never both. An empty file has the text "", which
        // is a value and not the same as no text.
        std::optional<std::string> text;   // read whole
        std::optional<ErrorCode> refused;  // or refused with this code
        bool needsNonRoot = false;
    };
    // The text is captured by value because the inner function runs later, when the parameter of
    // the outer one is gone.
    const auto file = [](std::string text) {
        return [text](const test::TempFolder& d) {
            put(d.file("f"), text);
            return d.file("f");
        };
    };
    // The cap is inclusive: five bytes pass a cap of 5 and six do not.
    const Case cases[] = {
        {"a small file", file("tea"), 64, "tea", {}},
        {"an empty file", file(""), 64, "", {}},
        {"exactly at the cap", file("12345"), 5, "12345", {}},
        {"one byte over the cap", file("123456"), 5, {}, ErrorCode::TooLarge},
        {"nothing there", [](const test::TempFolder& d) { return d.file("none"); }, 64, {}, ErrorCode::Missing},
        {"a folder", [](const test::TempFolder& d) { return d.path(); }, 64, {}, ErrorCode::NotARegularFile},
        {"a FIFO with no writer (must not block)",
         [](const test::TempFolder& d) {
             ::mkfifo(d.file("fifo").c_str(), 0600);
             // An ordinary open for reading would wait here for a writer, so a reader that does
             // not guard against it hangs the test instead of failing it.
             return d.file("fifo");
         },
         64, {}, ErrorCode::NotARegularFile},
        {"a device", [](const test::TempFolder&) { return std::string("/dev/null"); }, 64, {}, ErrorCode::NotARegularFile},
        {"a socket",
         [](const test::TempFolder& d) {
             // Binding creates the entry in the folder, and closing the descriptor leaves it
             // there, so the read meets a socket with nobody behind it.
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un at{};
             at.sun_family = AF_UNIX;
             const std::string path = d.file("sock");
             // One byte less than the field, which was zeroed above, so the name stays terminated.
             // The folder's path must be short enough to fit, or the socket lands under a cut-off
             // name.
             path.copy(at.sun_path, sizeof at.sun_path - 1);
             ::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
             ::close(s);
             return path;
         },
         64, {}, ErrorCode::NotARegularFile},
        {"a link to a file reads the file",
         [](const test::TempFolder& d) {
             put(d.file("target"), "linked");
             fs::create_symlink(d.file("target"), d.file("link"));
             return d.file("link");
         },
         64, "linked", {}},
        {"a link to nothing", [](const test::TempFolder& d) {
             // The link itself exists, but reading follows it, so the answer is about the absent
             // target: Missing.
             fs::create_symlink(d.file("gone"), d.file("link"));
             return d.file("link");
         },
         64, {}, ErrorCode::Missing},
        {"a file where a folder belongs", [](const test::TempFolder& d) {
             // The path runs through a regular file as if it were a folder. That counts as
             // CannotRead, unlike a name that is simply absent.
             put(d.file("plain"), "x");
             return d.file("plain/f");
         },
         64, {}, ErrorCode::CannotRead},
        {"no permission",
         [](const test::TempFolder& d) {
             put(d.file("locked"), "x");
             ::chmod(d.file("locked").c_str(), 0);
             return d.file("locked");
         },
         64, {}, ErrorCode::CannotRead, true},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // root reads every file whatever its mode
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        const std::string path = c.make(dir);
        // Both readers run on the same path with the same cap, so they are held to the same text
        // or the same refusal code.
        const Result<std::vector<std::uint8_t>> bytes = files::readFile(path, c.cap);
        const Result<std::string> text = files::readText(path, c.cap);
        if (c.text) {
            ASSERT_TRUE(bytes) << bytes.message();
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.text);
            EXPECT_EQ(text, *c.text);
            continue;
        }
        ASSERT_FALSE(bytes);
        ASSERT_FALSE(text);
        EXPECT_EQ(bytes.code(), *c.refused);
        EXPECT_EQ(text.code(), *c.refused);
        EXPECT_FALSE(bytes.message().empty());
        EXPECT_EQ(bytes.message().find(path), std::string::npos) << "the caller names the path: " << bytes.message();
        // Only what the file is makes it a damaged file to set aside.
        EXPECT_EQ(files::unusable(bytes.error()),
                  *c.refused == ErrorCode::NotARegularFile || *c.refused == ErrorCode::TooLarge);
    }
}

// A row either names the file that ends up with the text or expects CannotWrite and an unchanged
// folder. The length rows follow from the temporary's name, which adds twelve characters to the
// target's: a dot in front, then ".tmp-" and six letters or digits.
TEST(FilesWrite, ReplacesWholeAndLeavesNoTemporaryBehind) {
    struct Case {
        const char* what;
        std::function<std::string(const test::TempFolder&)> make;  // returns the path to write
        std::optional<std::string> landsIn;                         // the file that then holds the text
        bool needsNonRoot = false;
    };
    const Case cases[] = {
        {"a new file", [](const test::TempFolder& d) { return d.file("save.dat"); }, "save.dat"},
        {"over an old file",
         [](const test::TempFolder& d) {
             // Longer than the new text, so a write over the old bytes that did not cut the file
             // would leave a tail behind.
             put(d.file("save.dat"), "an older and longer text");
             return d.file("save.dat");
         },
         "save.dat"},
        {"through a link, which stays a link",
         [](const test::TempFolder& d) {
             fs::create_directories(d.file("real"));
             put(d.file("real/save.dat"), "old");
             // Renaming a temporary over this path would replace the link itself. The text has to
             // reach the file in the other folder, with the link still in place.
             fs::create_symlink(d.file("real/save.dat"), d.file("save.dat"));
             return d.file("save.dat");
         },
         "real/save.dat"},
        {"the longest name", [](const test::TempFolder& d) { return d.file(std::string(files::kLongestAtomicName, 'n')); },
         std::string(files::kLongestAtomicName, 'n')},
        {"a name too long for its temporary file",
         [](const test::TempFolder& d) { return d.file(std::string(files::kLongestAtomicName + 1, 'n')); }, {}},
        {"a link to nothing",
         [](const test::TempFolder& d) {
             fs::create_symlink(d.file("gone"), d.file("save.dat"));
             return d.file("save.dat");
         },
         {}},
        {"a folder that is not there", [](const test::TempFolder& d) { return d.file("none/save.dat"); }, {}},
        {"a folder in the way",
         [](const test::TempFolder& d) {
             fs::create_directories(d.file("save.dat"));
             return d.file("save.dat");
         },
         {}},
        {"a read-only folder",
         [](const test::TempFolder& d) {
             // Mode 0500 lets the folder be listed and entered but allows no new entry, so the
             // temporary file cannot be created.
             fs::create_directories(d.file("ro"));
             ::chmod(d.file("ro").c_str(), 0500);
             return d.file("ro/save.dat");
         },
         {}, true},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // root writes into every folder whatever its mode
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        const std::string path = c.make(dir);
        // Taken after the row has set up its files, so that a failed write is compared with the
        // folder as the write found it.
        const std::vector<std::string> before = entries(dir.path());
        const Result<void> written = files::writeAtomic(path, std::string_view("new text"));
        if (c.landsIn) {
            ASSERT_TRUE(written) << written.message();
            EXPECT_EQ(contents(dir.file(*c.landsIn)), "new text");
            struct stat st {};
            // Looks at the entry itself without following a link. A link is expected just where
            // the text lands under a different name: "real/save.dat" against "save.dat".
            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
            EXPECT_EQ(S_ISLNK(st.st_mode), *c.landsIn != fs::path(path).filename().string());
        } else {
            ASSERT_FALSE(written);
            EXPECT_EQ(written.code(), ErrorCode::CannotWrite);
            EXPECT_FALSE(written.message().empty());
            EXPECT_EQ(entries(dir.path()), before) << "a failed write leaves the folder as it was";
        }
        // Goes into subfolders too, because for the linked row a temporary could be left beside
        // the real file.
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
        ::chmod(dir.file("ro").c_str(), 0700);
    }
}

TEST(FilesFolders, CreatesNestedFoldersAndRefusesAFileInTheWay) {
    test::TempFolder dir;
    EXPECT_TRUE(files::createDirectories(dir.file("a/b/c")));
    EXPECT_TRUE(files::isDirectory(dir.file("a/b/c")));
    EXPECT_TRUE(files::createDirectories(dir.file("a/b/c"))) << "an existing folder is fine";
    put(dir.file("plain"), "x");
    // The path names the existing file itself, so this is not the "already there" success of an
    // existing folder, and the file must keep its contents.
    const Result<void> blocked = files::createDirectories(dir.file("plain"));
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.code(), ErrorCode::CannotWrite);
    EXPECT_EQ(contents(dir.file("plain")), "x");
}

TEST(FilesMoveAside, NamesTheMoveWithTheTimeAndNeverOverwritesAnEarlierOne) {
    test::TempFolder dir;
    const std::string save = dir.file("save.dat");
    // "<path>.damaged-" then a UTC time as 20261223T153000Z, then perhaps "-<n>".
    const auto named = [&save](std::string_view aside) {
        const std::string head = save + ".damaged-";
        if (!aside.starts_with(head)) return false;
        aside.remove_prefix(head.size());
        const std::string_view shape = "ddddddddTddddddZ";
        // Checked before the loop, which indexes by the shape's length and would otherwise read
        // past the end of a short name.
        if (aside.size() < shape.size()) return false;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const bool fits = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(aside[i])) != 0 : aside[i] == shape[i];
            if (!fits) return false;
        }
        aside.remove_prefix(shape.size());
        if (aside.empty()) return true;
        // A suffix needs at least one digit after the dash, so a bare "-" is refused and "-2"
        // passes.
        return aside.size() > 1 && aside.front() == '-' &&
               std::all_of(aside.begin() + 1, aside.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    std::vector<std::string> asides;
    // The three moves are likely to fall within one second and so share a time stamp; the number
    // after it has to keep them apart. The save is written anew each round because the move took
    // it away.
    for (const char* text : {"first", "second", "third"}) {
        put(save, text);
        const Result<std::string> aside = files::moveAside(save);
        ASSERT_TRUE(aside) << aside.message();
        EXPECT_TRUE(named(*aside)) << *aside;
        EXPECT_EQ(contents(*aside), text);
        asides.push_back(*aside);
    }
    // Duplicates must be neighbours for std::unique to find them, hence the sort.
    std::sort(asides.begin(), asides.end());
    EXPECT_EQ(std::unique(asides.begin(), asides.end()), asides.end()) << "each kept under its own name";
    EXPECT_FALSE(files::exists(save));

    const Result<std::string> nothing = files::moveAside(save);
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.code(), ErrorCode::Missing);
}

TEST(FilesTemporaries, KnowsItsOwnTemporaryNames) {
    const struct {
        const char* entry;
        // Either a whole file name or "*" with a suffix. The star has to stand for at least one
        // character, which is why "..png.tmp-XyZ123" does not match "*.png".
        const char* name;
        bool temporary;
    } cases[] = {
        {".save.dat.tmp-a1B2c3", "save.dat", true},
        {".save.dat.tmp-a1B2c", "save.dat", false},     // five letters
        {".save.dat.tmp-a1B2c3d", "save.dat", false},   // seven
        {".save.dat.tmp-a1B-c3", "save.dat", false},    // not a letter or digit
        {"save.dat.tmp-a1B2c3", "save.dat", false},     // no leading dot
        {".other.dat.tmp-a1B2c3", "save.dat", false},   // another file's
        {".save.dat.tmp-a1B2c3", "ave.dat", false},
        {".tea_en.png.tmp-XyZ123", "*.png", true},
        {".tea_en.jpg.tmp-XyZ123", "*.png", false},
        {"..png.tmp-XyZ123", "*.png", false},           // a name that is only the suffix
        {".save.dat", "save.dat", false},
    };
    for (const auto& c : cases) EXPECT_EQ(files::isTemporaryOf(c.entry, c.name), c.temporary) << c.entry << " / " << c.name;
}

TEST(FilesTemporaries, ClearsOnlyInterruptedWritesOfThatName) {
    test::TempFolder dir;
    put(dir.file(".save.dat.tmp-aaaaaa"), "half");
    put(dir.file(".save.dat.tmp-bbbbbb"), "half");
    put(dir.file(".other.dat.tmp-cccccc"), "another file's");
    put(dir.file("save.dat"), "the save");
    // The endings "folder" and "linked" are six letters long, so both names have the shape of a
    // temporary. What spares these two entries is their type, not their name.
    fs::create_directories(dir.file(".save.dat.tmp-folder"));           // not a regular file
    fs::create_symlink(dir.file("save.dat"), dir.file(".save.dat.tmp-linked"));  // a link, not followed
    const Result<std::size_t> swept = files::removeStaleTemporaries(dir.path(), "save.dat");
    ASSERT_TRUE(swept) << swept.message();
    // The result is the number of files removed: the two halves of save.dat, and not the temporary
    // of other.dat.
    EXPECT_EQ(*swept, 2u);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{".other.dat.tmp-cccccc", ".save.dat.tmp-folder",
                                                             ".save.dat.tmp-linked", "save.dat"}));
    EXPECT_EQ(contents(dir.file("save.dat")), "the save");

    // A folder that does not exist is a success with nothing removed, whereas a file in the
    // folder's place is an error.
    EXPECT_EQ(files::removeStaleTemporaries(dir.file("none"), "save.dat"), 0u) << "no folder holds none";
    const Result<std::size_t> notAFolder = files::removeStaleTemporaries(dir.file("save.dat"), "save.dat");
    ASSERT_FALSE(notAFolder);
    EXPECT_EQ(notAFolder.code(), ErrorCode::CannotRead);
}

// Extra slashes at the seam shrink to one, so "data/" and "//save.dat" give "data/save.dat". An
// empty first part adds no slash, which would turn a relative path into an absolute one, and a
// first part of "/" keeps its root.
TEST(FilesJoin, PutsExactlyOneSlashBetween) {
    const struct {
        const char *a, *b, *joined;
    } cases[] = {
        {"data", "save.dat", "data/save.dat"}, {"data/", "save.dat", "data/save.dat"},
        {"data", "/save.dat", "data/save.dat"}, {"data/", "//save.dat", "data/save.dat"},
        {"", "save.dat", "save.dat"},          {"/", "save.dat", "/save.dat"},
    };
    for (const auto& c : cases) EXPECT_EQ(files::join(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace simit
