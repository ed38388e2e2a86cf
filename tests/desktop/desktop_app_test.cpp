// The whole desktop loop on the offscreen driver: --screenshot with --frames
// runs exactly that many 1/60 s frames, writes the last one and returns 0;
// the window placement file is read back as written and a damaged one is
// reported and replaced by the default; the real program's write of it
// neither hangs on nor follows anything planted where a temporary could be;
// the window keeps a minimum size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/desktop/desktop_app.h"
#include "platform/gl/png_file.h"
#include "platform/texture_file.h"
#include "platform/desktop/sdl_window.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "support/launch_game.h"
#include "support/temp_folder.h"

namespace {

using namespace simit;

TEST(DesktopApp, ScreenshotRunsTheFramesAndSavesTheLast) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string path = SIMIT_BINARY_DIR "/desktop_app_screenshot.png";
    // A picture left by an earlier run must not pass for this one's.
    std::filesystem::remove(path);
    double gameTime = 0;
    // Shows only that the setup callback ran; it is compared with null after the loop and not
    // dereferenced there.
    Engine* seen = nullptr;
    const int rc = runDesktop({.width = 200, .height = 300, .screenshotPath = path, .frames = 5, .rememberWindow = false},
                              [&](Engine& e) {
                                  seen = &e;
                                  EXPECT_NE(e.get<DesktopHooks>(), nullptr);
                                  EXPECT_EQ(e.screen().width, 200);
                                  EXPECT_EQ(e.screen().height, 300);
                                  e.assemble([&](Scene& s) {
                                      auto& cam = s.createObject("Camera");
                                      // Green background and red box differ strongly in both
                                      // channels, which lets the pixel checks below use loose
                                      // bounds.
                                      cam.addComponent<Camera>().background = Color::rgb8(10, 200, 30);
                                      auto& canvas = s.createObject("Canvas");
                                      canvas.addComponent<Canvas>();
                                      auto& box = s.createObject("Box", &canvas.transform());
                                      auto& rt = box.addComponent<RectTransform>();
                                      rt.anchorMin = {0, 0};
                                      // With zero offsets the box fills exactly the anchored
                                      // quarter: 100 by 150 pixels, columns 0 to 99 and rows 150
                                      // to 299 of the saved picture.
                                      rt.anchorMax = {0.5f, 0.5f};
                                      rt.offsetMin = rt.offsetMax = {0, 0};
                                      box.addComponent<Image>().color = Color::rgb8(250, 0, 0);
                                  });
                                  // Each run of the pump overwrites the value, so what remains
                                  // after the loop is the game time at its last run.
                                  e.addPump([&e, &gameTime] { gameTime = e.time().time; });
                              });
    ASSERT_EQ(rc, 0);
    ASSERT_NE(seen, nullptr);
    // Five frames make 0.0833 s. One frame more or less would be off by 0.0167 s, far beyond the
    // tolerance.
    EXPECT_NEAR(gameTime, 5.0 / 60.0, 1e-5);
    auto shot = loadTextureFile(path);
    ASSERT_NE(shot, nullptr);
    // The size has to be asserted before `px` is used, since its index takes a row of 200 pixels
    // for granted.
    ASSERT_EQ(shot->width, 200);
    ASSERT_EQ(shot->height, 300);
    // Four bytes per pixel, rows counted from the top: (20, 280) starts at byte (280 * 200 + 20) *
    // 4 = 224080.
    const auto px = [&](int x, int y) { return &shot->rgba[static_cast<std::size_t>(y * 200 + x) * 4]; };
    EXPECT_GT(px(100, 20)[1], 150) << "the camera's background at the top";
    // This point also tells which way up the picture is: upside down, it would show the
    // background, whose red is only 10.
    EXPECT_GT(px(20, 280)[0], 200) << "the red box in the bottom-left quarter";
    EXPECT_LT(px(20, 280)[1], 60);
}

TEST(DesktopApp, ScreenshotToAnUnwritablePlaceFails) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    LogCapture log;
    // The parent folder does not exist, so the file cannot be created. The failure has to show
    // both in the return code and in an error that names the path.
    const int rc = runDesktop({.width = 100, .height = 100, .screenshotPath = "/nonexistent-folder/x.png", .frames = 1,
                               .rememberWindow = false},
                              [](Engine& e) { e.assemble([](Scene&) {}); });
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(log.hasContaining(LogLevel::Error, "/nonexistent-folder/x.png"));
}

TEST(DesktopWindow, PlacementFile) {
    simit::test::TempFolder dir;
    const std::string file = dir.path() + "/window.txt";
    EXPECT_EQ(readPlacement(file).width, 450) << "no file: the portrait default";
    EXPECT_EQ(readPlacement(file).height, 800);
    // All three values differ from the default, so reading them back cannot succeed by falling
    // back to it.
    writePlacement(file, {600, 1000, true});
    const WindowPlacement p = readPlacement(file);
    EXPECT_EQ(p.width, 600);
    EXPECT_EQ(p.height, 1000);
    EXPECT_TRUE(p.fullscreen);
    // One case each for text that is no number, a size far too small, missing fields and a width
    // far too large.
    for (const char* bad : {"garbage", "10 10 0", "600", "99999 800 0"}) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the file is read.
        std::ofstream(file, std::ios::trunc) << bad;
        // A fresh capture for each case, so that a warning from an earlier one cannot satisfy the
        // check.
        LogCapture log;
        const WindowPlacement d = readPlacement(file);
        EXPECT_EQ(d.width, 450) << bad;
        EXPECT_FALSE(d.fullscreen) << bad;
        EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "window placement")) << bad;
    }
    // Not a file at all, or far larger than one: the default, without blocking or reading it whole.
    const std::vector<std::pair<std::string, std::function<void()>>> odd = {
        {"a folder", [&] { std::filesystem::create_directory(file); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"oversize", [&] { std::ofstream(file) << "600 1000 1" << std::string(8192, ' '); }},
    };
    for (const auto& [what, put] : odd) {
        // The previous case may have left a folder or a FIFO under this name, and neither mkfifo
        // nor create_directory can replace what is already there.
        std::filesystem::remove_all(file);
        put();
        LogCapture log;
        EXPECT_EQ(readPlacement(file).width, 450) << what;
        EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "window placement")) << what;
    }
}

// Dragged smaller, the window stops at its minimum size, where every control still fits; a
// window asked for smaller than that (a screenshot's) keeps its own size as the least.
TEST(DesktopWindow, CannotBeDraggedIntoAStrip) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const auto& [w, h] : {std::pair{450, 800}, std::pair{200, 300}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto window = SdlWindow::open({.width = w, .height = h, .rememberPlacement = false, .vsync = false});
        if (!window) GTEST_SKIP() << "no offscreen OpenGL context";
        // Opening the window leaves its GL context current, which gives access to the SDL handle
        // needed to resize it from outside.
        SDL_Window* raw = SDL_GL_GetCurrentWindow();
        ASSERT_NE(raw, nullptr);
        // Only the height is too small here, and only the width in the second resize, so each
        // minimum is tested alone. The 1900 has to come through unchanged.
        SDL_SetWindowSize(raw, 1900, 60);
        EXPECT_EQ(window->width(), 1900);
        EXPECT_EQ(window->height(), std::min(h, kMinimumHeight));
        SDL_SetWindowSize(raw, 100, 1000);
        EXPECT_EQ(window->width(), std::min(w, kMinimumWidth));
    }
}

#ifdef SIMIT_EXECUTABLE
TEST(DesktopWindow, ThePlacementWriteNeitherHangsOnNorFollowsWhatIsPlantedBesideIt) {
    simit::test::TempFolder tmp;
    const std::string data = tmp.file("data"), outside = tmp.file("outside.txt");
    // Opening a FIFO for writing waits for a reader, so following the first would hang the game.
    // The link dangles, because its target is removed before each round; writing through it would
    // create that file.
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> planted = {
        {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a link to a file outside the folder",
         [&](const std::string& at) { std::filesystem::create_symlink(outside, at); }},
    };
    for (const auto& [what, plant] : planted) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(data);
        // Removing the data folder deletes a link in it but not the link's target, so the outside
        // file is cleared separately.
        std::filesystem::remove(outside);
        std::filesystem::create_directories(data);
        // Planted before the game starts, under the name of the placement file with ".tmp" added.
        plant(data + "/window.txt.tmp");
        simit::test::LaunchOptions o;
        // Three frames let the program end by itself, and 300x500 differs from the default
        // 450x800, so the size read back at the end proves that the placement was really written.
        o.args = {"--frames", "3", "--size", "300x500", "--mute", "--data-dir", data,
                  "--set", "catalogue.base_url=http://127.0.0.1:9"};
        // Neither a display nor a sound device is needed with these drivers.
        o.set = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
        o.timeout_s = 30;
        const simit::test::LaunchResult r = simit::test::launchGame(SIMIT_EXECUTABLE, tmp, o);
        EXPECT_EQ(r.status, 0) << "the game ends (124: it hung)\n" << r.err.substr(0, 2000);
        EXPECT_FALSE(std::filesystem::exists(outside)) << "nothing is written outside the folder";
        // Avoiding the planted entry is not enough: the placement still has to arrive in its
        // proper file.
        const WindowPlacement p = readPlacement(data + "/window.txt");
        EXPECT_EQ(p.width, 300);
        EXPECT_EQ(p.height, 500);
    }
}
#endif

}  // namespace
