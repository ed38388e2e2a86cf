/*
 * Turns the argument words into Options in one pass, left to right, and holds the help text for
 * them. Each word is matched against a chain of flag names; a flag that needs a value pulls in the
 * next word through a helper that also advances the loop, and the value is checked before the next
 * flag is read. The first problem ends the pass with an Invalid error, so the caller gets a
 * complete set of options or a message, not a half-filled set. Rules that join two flags, such as
 * --screenshot with --frames, are not checked here.
 */
#include "app/command_line.h"

#include <string>

#include "platform/number_text.h"

namespace simit::app {

namespace {

// T comes from the variable handed in, so each value is parsed as the type that will hold it:
// float for --bot-reaction, a 64-bit unsigned integer for --seed.
template <typename T>
bool number(const std::string& s, T& out) {
    return parseNumber(s, out);
}

}  // namespace

// The defaults are written out by hand (1 run, reaction 2, 2 frames in flight), so a change to
// those in Options must be made here too.
std::string usage() {
    return "usage: simit [options]\n"
           "  --headless             run without a window (simulated time, 1/60 s per frame)\n"
           "  --data-dir DIR         keep the save, the catalogue cache and preferences in DIR\n"
           "  --settings FILE        read settings from FILE (key = value lines)\n"
           "  --set KEY=VALUE        set one setting (wins over the file)\n"
           "  --seed N               seed the random generator (reproducible runs)\n"
           "  --frames N             stop after N frames\n"
           "  --bot                  let the bot play (with --headless: as fast as the machine allows)\n"
           "  --runs N               runs the bot plays (default 1)\n"
           "  --bot-miss-after K     the bot misses on purpose once a run's score reaches K\n"
           "  --bot-reaction FRAMES  spread of the bot's tap timing error (default 2; 0: a perfect player)\n"
           "  --bot-decline-continue the bot declines the continue offer\n"
           "  --size WxH             window size in pixels\n"
           "  --fullscreen           start in fullscreen (F11 or Alt+Enter toggles)\n"
           "  --mute                 start with sound off for this launch\n"
           "  --screenshot PATH      with --frames N: save the last frame as PNG and exit\n"
           "  --no-vsync             draw frames as fast as they come (no vsync, no pacing)\n"
           "  --frames-in-flight N   presented frames the driver may still be drawing (default 2, 0: no bound)\n"
           "  --report-start         print the time from process start to the first frame shown\n"
           "  --help, --version\n";
}

// A flag given twice keeps its last value, except --set, whose entries pile up in order. --help
// does not stop the pass: an unknown word after it is still an error.
simit::Result<Options> parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A value-taking flag followed by another flag has no value: the next word is that flag.
        std::string takenFlag;
        // Moves `i` onto the value, so the loop's own increment then passes it; `a` stays bound to
        // the flag's element. Only a leading "--" marks a flag, so "-5" is taken as a value and
        // left to the range checks.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            if (args[i + 1].rfind("--", 0) == 0) {
                takenFlag = args[i + 1];
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // "--seed --mute" gives "--seed needs a whole number, but --mute follows it"; a --seed at
        // the very end gives the first half alone.
        auto fail = [&](const std::string& why) {
            return simit::Error{simit::ErrorCode::Invalid,
                                takenFlag.empty() ? why : why + ", but " + takenFlag + " follows it"};
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--bot") o.bot = true;
        else if (a == "--bot-decline-continue") o.botDeclineContinue = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--mute") o.mute = true;
        else if (a == "--no-vsync") o.noVsync = true;
        else if (a == "--report-start") o.reportStart = true;
        else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--settings") {
            if (!value(o.settingsFile)) return fail("--settings needs a file");
        } else if (a == "--set") {
            // The search for '=' also rules out an empty string before front() reads it. "KEY="
            // passes with nothing after the sign, "=1" does not.
            if (!value(v) || v.find('=') == std::string::npos || v.front() == '=') return fail("--set needs KEY=VALUE");
            o.sets.push_back(v);
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v) || !number(v, s)) return fail("--seed needs a whole number");
            o.seed = s;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !number(v, n) || n < 0) return fail("--frames needs a number of frames");
            o.frames = n;
        } else if (a == "--runs") {
            if (!value(v) || !number(v, o.runs) || o.runs < 1) return fail("--runs needs a positive number");
        } else if (a == "--bot-miss-after") {
            // Negative scores are refused, so the -1 in Options can only mean that the flag was
            // not given.
            if (!value(v) || !number(v, o.botMissAfter) || o.botMissAfter < 0) return fail("--bot-miss-after needs a score");
        } else if (a == "--bot-reaction") {
            // Written as !(x >= 0) rather than x < 0 so that NaN, which fails both comparisons, is
            // refused as well.
            if (!value(v) || !number(v, o.botReactionFrames) || !(o.botReactionFrames >= 0) || o.botReactionFrames > 600)
                return fail("--bot-reaction needs a number of frames (0 to 600)");
        } else if (a == "--size") {
            // For "450x800" the 'x' is at 3, so the width is read from "450" and the height from
            // "800". A missing value and a missing 'x' both end up as npos and share one message.
            const auto x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !number(v.substr(0, x), o.width) || !number(v.substr(x + 1), o.height) ||
                o.width < 64 || o.height < 64)
                return fail("--size needs WxH, for example 450x800");
            if (o.width > kMaxWindowSide || o.height > kMaxWindowSide)
                return fail("--size " + v + " is larger than a window can be (at most " +
                            std::to_string(kMaxWindowSide) + " on a side)");
        } else if (a == "--frames-in-flight") {
            if (!value(v) || !number(v, o.framesInFlight) || o.framesInFlight < 0 || o.framesInFlight > 4)
                return fail("--frames-in-flight needs a number from 0 to 4");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return fail("--screenshot needs a file");
        } else {
            return fail("unknown option: " + a);
        }
    }
    return o;
}

}  // namespace simit::app
