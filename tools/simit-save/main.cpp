// simit-save: the save file inspector.
//   simit-save dump FILE         prints the record FILE holds as JSON
//   simit-save write JSON FILE   writes the record JSON describes to FILE
// Exit status: 0 success, 1 failure (one "error: ..." line on stderr), 2 usage.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/log.h"
#include "progress/progress_codec.h"
#include "progress/progress_describe.h"
#include "record_json.h"

namespace {

// A null `why` leaves out the error line and prints only the synopsis, as a bare run or a help
// request does. The return value is the exit status, so callers can return it directly.
int usage(const char* why) {
    if (why) std::fprintf(stderr, "error: %s\n", why);
    std::fprintf(stderr,
                 "usage: simit-save dump FILE\n"
                 "       simit-save write JSON FILE\n");
    return 2;
}

int failure(const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return 1;
}

int dump(const std::string& path) {
    const auto bytes = simit::files::readFile(path);
    if (!bytes) return failure("cannot read " + path + ": " + bytes.message());
    if (bytes->empty()) return failure(path + ": empty file");
    const auto decoded = progress_codec::decode(*bytes);
    switch (decoded.status) {
        case progress_codec::Status::Unreadable: return failure(path + ": " + decoded.error);
        // The scores survive when the goods do not, so the message carries them. The status is
        // still 1 and nothing goes to stdout, which keeps half a record from passing for a whole
        // one.
        case progress_codec::Status::GoodsBroken:
            return failure(path + ": the goods cannot be read (" + decoded.error + "); the scores are last " +
                           std::to_string(decoded.scores->scoreLast) + ", best " +
                           std::to_string(decoded.scores->scoreBest) + ", total " +
                           std::to_string(decoded.scores->scoreTotal));
        case progress_codec::Status::Ok:
        case progress_codec::Status::NullMembers: break;
    }
    // The note goes to stderr so that stdout holds only the JSON. For a 1000-byte file whose graph
    // ends at 900 it reports 100 trailing bytes, and the dump still succeeds.
    if (decoded.graphEnd < bytes->size()) {
        std::fprintf(stderr, "note: %s: graph ends at byte %zu; %zu trailing bytes after MessageEnd were not read\n",
                     path.c_str(), decoded.graphEnd, bytes->size() - decoded.graphEnd);
    }
    const std::string json = progress_describe::describe(*decoded.record, decoded.nulls);
    std::fwrite(json.data(), 1, json.size(), stdout);
    // Output may sit in the stdio buffer until now, so the flush comes before the status is
    // chosen; otherwise a full disk could go unnoticed.
    return std::fflush(stdout) == 0 ? 0 : failure("cannot write to standard output");
}

int write(const std::string& jsonPath, const std::string& outPath) {
    const auto text = simit::files::readText(jsonPath);
    if (!text) return failure("cannot read " + jsonPath + ": " + text.message());
    auto record = recordFromJson(*text, jsonPath);
    if (!record) return failure(record.message());
    const auto bytes = progress_codec::encode(*record);
    // Empty bytes mean the encoder gave up. Returning here, before writeAtomic is called, leaves
    // whatever is at outPath untouched.
    if (bytes.empty()) return failure("the record cannot be encoded");
    if (const auto written = simit::files::writeAtomic(outPath, bytes); !written)
        return failure("cannot write " + outPath + ": " + written.message());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(nullptr);
    const std::string_view verb = argv[1];
    // argc counts the program name and the verb too, so one FILE makes 3 and JSON FILE makes 4.
    if (verb == "dump") return argc == 3 ? dump(argv[2]) : usage("dump takes one FILE");
    if (verb == "write") return argc == 4 ? write(argv[2], argv[3]) : usage("write takes JSON FILE");
    if (verb == "-h" || verb == "--help" || verb == "help") {
        // Help that was asked for is a success, so the 2 from usage is dropped.
        usage(nullptr);
        return 0;
    }
    return usage(("unknown verb '" + std::string(verb) + "'").c_str());
}
