/*
 * Turns the program's arguments into an Options record, or into an Invalid error whose text can be
 * shown as it is. One table, kOptions, names the options for getopt_long, for the lookups and for
 * the messages. parseCommandLine scans the words and handles each option as it comes: one without
 * a value goes through switchOf, one with a value through ValueReader, which checks it and stores
 * it. Rules that involve several options wait until the scan has ended. readOption takes the same
 * two paths for a single name and value. The scan uses getopt's global variables, so two threads
 * must not parse at once.
 */
#include "app/command_line.h"

#include <getopt.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/number_text.h"
#include "progress/table_day.h"

namespace simit::app {

namespace {

// Long options only, so each has its own number past the characters (-h is help's short form).
enum Id : int {
    // Sharing the letter's value makes -h and --help come back as the same id, so one case in
    // switchOf serves both.
    kHelp = 'h',
    // 256 lies above every character value, and the ids after it count up from there.
    // parseCommandLine relies on this: an optopt below 256 is a short option's letter.
    kHeadless = 256,
    kDataDir,
    kSettings,
    kSet,
    kSeed,
    kFrames,
    kBot,
    kRuns,
    kBotMissAfter,
    kBotReaction,
    kBotDeclineContinue,
    kBotTrace,
    kBotTable,
    kReplay,
    kSize,
    kFullscreen,
    kMute,
    kScreenshot,
    kNoVsync,
    kFramesInFlight,
    kReportStart,
    kHelpSettings,
    kVersion,
};

constexpr std::array<option, 24> kOptions{{
    {"headless", no_argument, nullptr, kHeadless},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"settings", required_argument, nullptr, kSettings},
    {"set", required_argument, nullptr, kSet},
    {"seed", required_argument, nullptr, kSeed},
    {"frames", required_argument, nullptr, kFrames},
    {"bot", no_argument, nullptr, kBot},
    {"runs", required_argument, nullptr, kRuns},
    {"bot-miss-after", required_argument, nullptr, kBotMissAfter},
    {"bot-reaction", required_argument, nullptr, kBotReaction},
    {"bot-decline-continue", no_argument, nullptr, kBotDeclineContinue},
    {"bot-trace", no_argument, nullptr, kBotTrace},
    {"bot-table", required_argument, nullptr, kBotTable},
    {"replay", required_argument, nullptr, kReplay},
    {"size", required_argument, nullptr, kSize},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"mute", no_argument, nullptr, kMute},
    {"screenshot", required_argument, nullptr, kScreenshot},
    {"no-vsync", no_argument, nullptr, kNoVsync},
    {"frames-in-flight", required_argument, nullptr, kFramesInFlight},
    {"report-start", no_argument, nullptr, kReportStart},
    {"help", no_argument, nullptr, kHelp},
    {"help-settings", no_argument, nullptr, kHelpSettings},
    {"version", no_argument, nullptr, kVersion},
}};

// Gives a pointer into the static table, or null for an id that has no entry. needs() allows for
// null; the warnings in parseCommandLine look up only ids that are in the table.
const option* byId(int id) {
    for (const option& o : kOptions)
        if (o.val == id) return &o;
    return nullptr;
}

// Why getopt_long refused `word` (a long option): said the way GNU programs say it.
std::string refusal(std::string_view word) {
    // Expects a word that begins with two dashes. For "--bot=1" the body is "bot=1" and the name
    // "bot"; without a '=' the name is the whole body.
    const std::string_view body = word.substr(2);
    const std::string_view name = body.substr(0, body.find('='));
    std::vector<const option*> matches;
    for (const option& o : kOptions) {
        const std::string_view candidate = o.name;
        // An exact name beats the names it is a prefix of: "--bot=1" is about --bot alone, not
        // also --bot-trace and the others. Without this the answer would wrongly be that the
        // option is ambiguous.
        if (candidate == name) {
            matches = {&o};
            break;
        }
        // Collects each option the shortened name could mean; "--re" finds both replay and
        // report-start.
        if (candidate.substr(0, name.size()) == name) matches.push_back(&o);
    }
    if (matches.size() > 1) {
        std::string why = "option '--" + std::string(name) + "' is ambiguous; possibilities:";
        for (const option* o : matches) why += " '--" + std::string(o->name) + "'";
        return why;
    }
    // With a single match, the remaining reason is a value given to a plain switch. The message
    // uses the full name, so "--mu=1" is told about '--mute'.
    if (matches.size() == 1 && matches[0]->has_arg == no_argument && body.find('=') != std::string_view::npos)
        return "option '--" + std::string(matches[0]->name) + "' doesn't allow an argument";
    return "unrecognized option '" + std::string(word) + "'";
}

std::string needs(int id);

// The switch an option without a value turns on (none for an option that takes a value).
bool Options::*switchOf(int id) {
    // Null tells the callers that the option takes a value and belongs to ValueReader. The cases
    // must match the no_argument entries of kOptions: a switch left out here would be accepted on
    // the command line and change nothing.
    switch (id) {
        case kHeadless: return &Options::headless;
        case kBot: return &Options::bot;
        case kBotDeclineContinue: return &Options::botDeclineContinue;
        case kBotTrace: return &Options::botTrace;
        case kFullscreen: return &Options::fullscreen;
        case kMute: return &Options::mute;
        case kNoVsync: return &Options::noVsync;
        case kReportStart: return &Options::reportStart;
        case kHelp: return &Options::help;
        case kHelpSettings: return &Options::helpSettings;
        case kVersion: return &Options::version;
        default: return nullptr;
    }
}

// Reads one option's value into the record; the error, if any, names the option.
struct ValueReader {
    // The caller's own record, written directly. Several numbers are stored before their range is
    // checked, so after an error the record may hold the refused value; parseCommandLine drops its
    // record in that case.
    Options& o;
    std::string v;

    std::optional<std::string> read(int id) {
        switch (id) {
            case kDataDir:
            case kSettings:
            case kScreenshot:
                // "--data-dir=" does carry a value, an empty one, so getopt_long does not report
                // it as missing and it has to be caught here.
                if (v.empty()) return needs(id);
                (id == kDataDir ? o.dataDir : id == kSettings ? o.settingsFile : o.screenshot) = v;
                return {};
            case kSet:
                // The key must not be empty but the value may be: "a=" passes, "=b" does not.
                // Whether such a setting exists is not checked here.
                if (v.find('=') == std::string::npos || v.front() == '=') return "--set needs KEY=VALUE";
                // Repeated options add up in the order given, whereas for the other values a later
                // one replaces the earlier.
                o.sets.push_back(v);
                return {};
            case kSeed: {
                // Parsed into a local first, so that a refused text leaves the record's seed as it
                // was. The frame count below does the same.
                std::uint64_t s = 0;
                if (!parseNumber(v, s)) return "--seed needs a whole number";
                o.seed = s;
                return {};
            }
            case kFrames: {
                long n = 0;
                if (!parseNumber(v, n) || n < 0) return "--frames needs a number of frames";
                o.frames = n;
                return {};
            }
            case kRuns:
                if (!parseNumber(v, o.runs) || o.runs < 1) return "--runs needs a positive number";
                return {};
            case kBotMissAfter:
                if (!parseNumber(v, o.botMissAfter) || o.botMissAfter < 0) return "--bot-miss-after needs a score";
                return {};
            case kBotReaction:
                // Written as !(x >= 0) and not x < 0 so that a NaN is refused too, since every
                // ordered comparison with NaN is false.
                if (!parseNumber(v, o.botReactionFrames) || !(o.botReactionFrames >= 0) || o.botReactionFrames > 600)
                    return "--bot-reaction needs a number of frames (0 to 600)";
                return {};
            case kBotTable:
                o.botTableDay = table_day::parseDay(v);
                if (!o.botTableDay) return "--bot-table needs a date, for example 2027-01-05";
                return {};
            case kReplay:
                if (v.empty()) return needs(id);
                o.replay = v;
                return {};
            case kFramesInFlight:
                if (!parseNumber(v, o.framesInFlight) || o.framesInFlight < 0 || o.framesInFlight > 4)
                    return "--frames-in-flight needs a number from 0 to 4";
                return {};
            case kSize: {
                const auto x = v.find('x');
                // Splits at the first 'x': "450x800" gives width 450 and height 800. The test for
                // a missing 'x' must come first, because the substr calls count on its position.
                if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
                    !parseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64)
                    return "--size needs WxH, for example 450x800";
                // A well-formed size that is too large gets its own message, which names the limit
                // instead of explaining the form again.
                if (o.width > kMaxWindowSide || o.height > kMaxWindowSide)
                    return "--size " + v + " is larger than a window can be (at most " +
                           std::to_string(kMaxWindowSide) + " on a side)";
                return {};
            }
            default: return {};
        }
    }
};

// What an option with a missing value needs, for the message.
std::string needs(int id) {
    // Serves a missing value, an empty one and a value that looks like the next option. The
    // wording repeats that of ValueReader::read, so a changed limit, such as the 600 frames, has
    // to be changed in both.
    switch (id) {
        case kDataDir: return "--data-dir needs a folder";
        case kSettings: return "--settings needs a file";
        case kScreenshot: return "--screenshot needs a file";
        case kSet: return "--set needs KEY=VALUE";
        case kSeed: return "--seed needs a whole number";
        case kFrames: return "--frames needs a number of frames";
        case kRuns: return "--runs needs a positive number";
        case kBotMissAfter: return "--bot-miss-after needs a score";
        case kBotReaction: return "--bot-reaction needs a number of frames (0 to 600)";
        case kBotTable: return "--bot-table needs a date, for example 2027-01-05";
        case kReplay: return "--replay needs a replay code or a file holding one";
        case kFramesInFlight: return "--frames-in-flight needs a number from 0 to 4";
        case kSize: return "--size needs WxH, for example 450x800";
        default: break;
    }
    // Reached by an id without a case above, so a newly added option still gets a usable message.
    const option* o = byId(id);
    return "option '--" + std::string(o ? o->name : "?") + "' requires an argument";
}

simit::Error invalid(std::string why) { return simit::Error{simit::ErrorCode::Invalid, std::move(why)}; }

}  // namespace

// Sets one option from a name without dashes and its value; an empty result means success. It does
// not make parseCommandLine's checks between options, such as --headless against --screenshot.
std::optional<std::string> readOption(Options& options, std::string_view name, const std::string& value) {
    const option* found = nullptr;
    // Only the full name counts here: "head" is refused, although the command line takes --head.
    for (const option& o : kOptions)
        if (name == o.name) found = &o;
    if (!found) return "unrecognized option '--" + std::string(name) + "'";
    if (bool Options::*on = switchOf(found->val)) {
        // A switch named without a value is turned on. Unlike on the command line it can also be
        // turned off, so "mute" with "0" clears a mute set earlier.
        if (value.empty() || value == "1" || value == "true" || value == "yes") options.*on = true;
        else if (value == "0" || value == "false" || value == "no") options.*on = false;
        else return "option '--" + std::string(name) + "' is on or off (1 or 0)";
        return {};
    }
    if (value.empty()) return needs(found->val);
    return ValueReader{options, value}.read(found->val);
}

// The defaults and limits in this text are written by hand, so a change to kOptions or to a
// default has to be repeated here.
std::string usage() {
    return "Usage: simit [OPTION]...\n"
           "Plays Simit, the one-touch game of two sesame bagels on a Turkish tea table, in a window;\n"
           "or headless, without a window, for tests and tools.\n"
           "\n"
           "Window:\n"
           "  --size=WxH              window size in pixels (default: the size it last had);\n"
           "                          with --headless, the screen's (default 720x1280)\n"
           "  --fullscreen            start in fullscreen (F11 or Alt+Enter toggles)\n"
           "  --mute                  no sound for this launch (the saved sound switch stays)\n"
           "  --screenshot=FILE       draw --frames frames (120 unless given), save the last one\n"
           "                          as PNG and exit\n"
           "  --no-vsync              draw frames as fast as they come (no vsync, no pacing)\n"
           "  --frames-in-flight=N    presented frames the driver may still be drawing\n"
           "                          (default 2; 0: no bound)\n"
           "  --report-start          print the time from process start to the first frame shown\n"
           "\n"
           "Runs and the bot:\n"
           "  --headless              run without a window, in simulated time (1/60 s a frame);\n"
           "                          it draws nothing, so --screenshot is refused with it\n"
           "  --frames=N              stop after N frames (headless: 600 unless given)\n"
           "  --seed=N                seed the random generator: the same seed plays the same game\n"
           "  --bot                   let the bot play (with --headless: as fast as the machine allows,\n"
           "                          printing 'run <n> score <s>' lines and a summary)\n"
           "  --runs=N                runs the bot plays (default 1)\n"
           "  --bot-miss-after=K      the bot misses on purpose once a run's score reaches K\n"
           "  --bot-reaction=FRAMES   spread of the bot's tap timing error (default 2); 0 is a perfect\n"
           "                          player, whose run ends only at the frame limit (--frames, or an\n"
           "                          hour of play per run) with its score so far\n"
           "  --bot-decline-continue  the bot turns down the continue offer\n"
           "  --bot-trace             end each run's line with the checksum of its event trace\n"
           "  --bot-table=DATE        the bot plays the table of the day DATE (2027-01-05)\n"
           "  --replay=CODE|FILE      watch a replay (a replay code, or a file holding one); with\n"
           "                          --headless, play it and print how it ended\n"
           "\n"
           "Files and settings:\n"
           "  --data-dir=DIR          keep the save, the catalogue cache and preferences in DIR\n"
           "                          (default: $XDG_DATA_HOME/simit and $XDG_CONFIG_HOME/simit)\n"
           "  --settings=FILE         read settings from FILE ('key = value' lines, '#' comments)\n"
           "  --set KEY=VALUE         set one setting (wins over the file; may be given again)\n"
           "\n"
           "  -h, --help              print this help and exit\n"
           "  --help-settings         list every setting with its type, default and meaning; exit\n"
           "  --version               print the version and exit\n"
           "\n"
           "A value follows its option as --frames=10 or --frames 10; an option may be shortened to\n"
           "any prefix that names it alone (--head); '--' ends the options.\n"
           "Exit status: 0 done, 1 the game could not run (the log says why), 2 a misused command line.\n";
}

simit::Result<Options> parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    // getopt_long reads C strings and may reorder the pointers; the words stay in `words`.
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    // getopt_long takes the first word for the program's name and skips it, so `args` must come
    // without one.
    words.emplace_back("simit");
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once `words` is complete. Growing it later could move the strings,
    // and a short string keeps its characters inside itself, so the pointers would dangle.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    // Remembers which options appeared, since the record alone can't tell a value that was given
    // from an equal default.
    std::vector<int> given;
    optind = 0;  // a fresh scan, whatever an earlier call left
    opterr = 0;  // the messages are ours
    // ':' first: a missing value comes back as ':', not '?'.
    for (int id; (id = getopt_long(argc, argv.data(), ":h", kOptions.data(), nullptr)) != -1;) {
        const std::string word = argv[optind - 1];
        if (id == '?') {
            // An unknown short letter is left in optopt. For an unknown or ambiguous long word
            // optopt is 0, and refusal() works out the reason from the word itself.
            if (optopt != 0 && optopt < 256) return invalid("invalid option -- '" + std::string(1, char(optopt)) + "'");
            return invalid(refusal(word));
        }
        if (id == ':') {
            if (optopt != 0 && optopt < 256) return invalid("option requires an argument -- '" + std::string(1, char(optopt)) + "'");
            // For a long option optopt holds its id: "--size" as the last word ends here with
            // kSize.
            return invalid(needs(optopt));
        }
        given.push_back(id);
        if (optarg) {
            // A value given as its own word that looks like an option is more likely a
            // forgotten value than a folder named "--frames".
            const bool ownWord = optarg == argv[optind - 1];
            const std::string value = optarg;
            // With "--data-dir=--mute" optarg points into the middle of the word, so the value is
            // taken as meant; "--data-dir --mute" is refused. A single dash passes, so "--runs -1"
            // gets the reader's own message.
            if (ownWord && value.rfind("--", 0) == 0) return invalid(needs(id) + ", but " + value + " follows it");
            ValueReader reader{o, value};
            if (auto why = reader.read(id)) return invalid(*why);
            continue;
        }
        if (bool Options::*on = switchOf(id)) o.*on = true;
    }
    // getopt_long normally moves words that are not options to the end, so in "foo --mute" the
    // switch is still read and optind then stops at "foo". Words after "--" end up here as well.
    if (optind < argc) return invalid("unexpected argument '" + std::string(argv[optind]) + "' (simit takes options only)");
    // Help and version win over the checks between options below, but a malformed option has
    // already been refused by the scan.
    if (o.help || o.helpSettings || o.version) return o;

    auto wasGiven = [&](int id) {
        for (int g : given)
            if (g == id) return true;
        return false;
    };
    if (o.headless && wasGiven(kScreenshot))
        return invalid("--screenshot: the headless run draws nothing (leave out --headless to save a frame)");
    if (!o.bot) {
        // Only a warning, as the game can still run. Going through the ids and not through `given`
        // warns once even for a repeated option, and "--runs=1" is reported although it equals the
        // default.
        for (int id : {kRuns, kBotMissAfter, kBotReaction, kBotDeclineContinue, kBotTrace, kBotTable})
            if (wasGiven(id)) o.warnings.push_back("--" + std::string(byId(id)->name) + " does nothing without --bot");
    }
    return o;
}

}  // namespace simit::app
