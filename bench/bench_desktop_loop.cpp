// The game's own desktop loop (the simit program, its runDesktop) on the
// offscreen driver: the bot plays 1,200 frames and the peak resident memory,
// frames per second, 95th and 99th percentile frame intervals and the scale
// the scene was drawn at are compared with two floors: the bare SDL2 + OpenGL
// program (floor_sdl_gl: clears and presents) and the one that pays for
// shaders as any game must (floor_sdl_gl_shaded: the same window, one lit,
// textured full-screen pass a frame, the same two frames in flight), and with
// the loop left unbounded (no fences), all measured in this run, at each
// size, on all cores and pinned to two (CPUs 0 and 1, as `taskset -c 0,1`
// would). Each program runs in its own process, so each peak is its own.
//   bench_desktop_loop [--frames N] [--sizes 720x1280,1080x1920] [--cpus all,2]
// GAME=path/to/simit measures another build of the game against the same floors.
// Modes of the game's loop measured:
//   unbounded  --no-vsync --frames-in-flight 0  (the loop as it was: the driver queues at will)
//   fences-1   --no-vsync --frames-in-flight 1  (one frame left to the driver, as fast as they come)
//   fences-2   --no-vsync --frames-in-flight 2  (two)
//   paced      as the game starts: vsync asked for; the offscreen swap does not wait, so the loop paces
//              itself to the display's rate (60 Hz here): its frames per second should read 60
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Figures {
    bool ok = false;
    double peakMb = 0;
    double fps = 0;              // the game's loop and the shaded floor
    double p95_ms = 0, p99_ms = 0;  // frame intervals (the game's after its first second)
    double scale = 1;            // the game's drawn scale at the end
    int steps = 0;               // the game's changes of drawn scale
};

// Runs a program with its output in `outFile`; the peak resident memory from the kernel's accounting.
bool runChild(const std::vector<std::string>& args, bool twoCores, const std::string& outFile, double& peakMb) {
    std::fflush(nullptr);  // else the child would print what is buffered here a second time
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (twoCores) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(0, &set);
            CPU_SET(1, &set);
            if (sched_setaffinity(0, sizeof(set), &set) != 0) _exit(126);
        }
        std::FILE* out = std::freopen(outFile.c_str(), "w", stdout);
        if (!out || dup2(fileno(stdout), STDERR_FILENO) < 0) _exit(126);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The number after `key` in the text, or 0.
double after(const std::string& text, const std::string& key) {
    const auto at = text.rfind(key);
    return at == std::string::npos ? 0 : std::strtod(text.c_str() + at + key.size(), nullptr);
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

Figures floorRun(const std::string& size, int frames, bool twoCores, const std::string& tmp) {
    Figures f;
    const std::string out = tmp + "/floor.txt";
    f.ok = runChild({FLOOR_EXE, "--size", size, "--frames", std::to_string(frames)}, twoCores, out, f.peakMb);
    f.ok = f.ok && after(readAll(out), "frame_ms ") > 0;
    if (!f.ok) std::fprintf(stderr, "floor run failed; its output:\n%s\n", readAll(out).c_str());
    return f;
}

// The shaded floor as fast as it goes, two frames in flight: the yardstick for the game's fences-2 loop.
Figures floor2Run(const std::string& size, int frames, bool twoCores, const std::string& tmp) {
    Figures f;
    const std::string out = tmp + "/floor2.txt";
    f.ok = runChild({FLOOR2_EXE, "--size", size, "--frames", std::to_string(frames), "--no-vsync"}, twoCores, out,
                    f.peakMb);
    const std::string text = readAll(out);
    f.fps = after(text, "fps ");
    f.p95_ms = after(text, "p95_ms ");
    f.p99_ms = after(text, "p99_ms ");
    f.ok = f.ok && f.fps > 0;
    if (!f.ok) std::fprintf(stderr, "shaded floor run failed; its output:\n%s\n", text.c_str());
    return f;
}

Figures gameRun(const std::string& size, int frames, bool twoCores, const std::string& mode, const std::string& tmp) {
    const char* game = std::getenv("GAME");
    std::vector<std::string> args{game && *game ? game : SIMIT_EXE, "--bot", "--runs", "1000", "--seed", "7", "--mute", "--size", size,
                                  "--frames", std::to_string(frames), "--data-dir", tmp + "/data-" + mode};
    if (mode == "unbounded") args.insert(args.end(), {"--no-vsync", "--frames-in-flight", "0"});
    if (mode == "fences-1") args.insert(args.end(), {"--no-vsync", "--frames-in-flight", "1"});
    if (mode == "fences-2") args.insert(args.end(), {"--no-vsync", "--frames-in-flight", "2"});
    Figures f;
    const std::string out = tmp + "/" + mode + ".txt";
    f.ok = runChild(args, twoCores, out, f.peakMb);
    const std::string text = readAll(out);
    const auto at = text.rfind(" s, ");
    f.fps = at == std::string::npos ? 0 : std::strtod(text.c_str() + at + 4, nullptr);
    // "frame intervals after the first second: 95th percentile X ms, 99th Y ms ..."
    if (const auto p = text.rfind("after the first second: 95th percentile "); p != std::string::npos) {
        char* end = nullptr;
        f.p95_ms = std::strtod(text.c_str() + p + 40, &end);
        if (const char* q = std::strstr(end, "99th ")) f.p99_ms = std::strtod(q + 5, nullptr);
    }
    const auto scaleAt = text.rfind("the scene drawn at ");
    f.scale = scaleAt == std::string::npos ? 1 : std::strtod(text.c_str() + scaleAt + 19, nullptr);
    f.steps = count(text, "desktop: frames miss") + count(text, "desktop: frames on the display") +
              count(text, "desktop: drawing the scene smaller did not");
    f.ok = f.ok && f.fps > 0;
    if (!f.ok) std::fprintf(stderr, "%s run failed; its output:\n%s\n", mode.c_str(), text.c_str());
    return f;
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string p; std::getline(in, p, ',');)
        if (!p.empty()) parts.push_back(p);
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1200;
    std::vector<std::string> sizes{"720x1280", "1080x1920"}, cpus{"all", "2"};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--sizes")) sizes = split(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--cpus")) cpus = split(argv[i + 1]);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char tmpl[] = "/tmp/bench_desktop_loop.XXXXXX";
    const char* tmp = mkdtemp(tmpl);
    if (!tmp) return 1;
    int failures = 0;
    std::printf("%-10s %-5s %-10s %8s %8s %8s %7s %9s %7s %7s %6s %5s\n", "size", "cpus", "loop", "peak_mb", "+floor",
                "+floor2", "fps", "vs_floor2", "p95_ms", "p99_ms", "scale", "steps");
    for (const std::string& cpu : cpus) {
        const bool two = cpu == "2";
        for (const std::string& size : sizes) {
            const Figures floor = floorRun(size, frames, two, tmp);
            const Figures floor2 = floor2Run(size, frames, two, tmp);
            failures += (floor.ok ? 0 : 1) + (floor2.ok ? 0 : 1);
            std::printf("%-10s %-5s %-10s %8.1f %8s %8s %7s %9s %7s %7s %6s %5s\n", size.c_str(), cpu.c_str(), "floor",
                        floor.peakMb, "", "", "", "", "", "", "", "");
            std::printf("%-10s %-5s %-10s %8.1f %+8.1f %8s %7.1f %9s %7.2f %7.2f %6s %5s\n", size.c_str(), cpu.c_str(),
                        "floor2", floor2.peakMb, floor2.peakMb - floor.peakMb, "", floor2.fps, "", floor2.p95_ms,
                        floor2.p99_ms, "", "");
            for (const char* mode : {"unbounded", "fences-1", "fences-2", "paced"}) {
                const Figures g = gameRun(size, frames, two, mode, tmp);
                failures += g.ok ? 0 : 1;
                std::printf("%-10s %-5s %-10s %8.1f %+8.1f %+8.1f %7.1f %9.2f %7.2f %7.2f %6.2f %5d\n", size.c_str(),
                            cpu.c_str(), mode, g.peakMb, g.peakMb - floor.peakMb, g.peakMb - floor2.peakMb, g.fps,
                            floor2.fps > 0 ? g.fps / floor2.fps : 0, g.p95_ms, g.p99_ms, g.scale, g.steps);
                std::fflush(stdout);
            }
        }
    }
    std::printf("(peak_mb: the process's peak resident memory; +floor, +floor2: MB above each floor's peak at that size\n"
                " and set of cores; vs_floor2: frames per second over the shaded floor's, as fast as each goes (paced\n"
                " runs are held to the display's 60); p95_ms, p99_ms: frame intervals after the game's first second;\n"
                " scale: the share of the window each way the scene was drawn at in the end, after `steps` changes)\n");
    std::error_code ignored;
    std::filesystem::remove_all(tmp, ignored);
    return failures == 0 ? 0 : 1;
}
