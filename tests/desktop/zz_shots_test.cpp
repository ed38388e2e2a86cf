// Scratch: screenshots for a look (not committed).
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <cstdlib>
#include "app/game_assembly.h"
#include "desktop/render_fixture.h"
#include "front/menu_controller.h"
#include "catalogue/panel_pexa_game_list.h"
#include "platform/gl/png_file.h"
#include "platform/log.h"
#include "services/ads_controller.h"
#include "support/temp_folder.h"
using namespace simit;
// Runs the whole game at one or more window sizes and saves a picture of its game panel for each.
// SHOT_SIZES lists the sizes with commas between them, and each gets its own temporary folder,
// window and game. Frames run with no renderer attached until the panel has been opened; the
// renderer is then put back for the frame that is read and written as PNG.
TEST(ZzShots, Panel) {
    const char* sizes = std::getenv("SHOT_SIZES");
    std::string list = sizes ? sizes : "390x844";
    log::setStderr(false);
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find(',', pos); if (end == std::string::npos) end = list.size();
        std::string sz = list.substr(pos, end - pos); pos = end + 1;
        // The size splits at its x: 390x844 gives w 390 and h 844.
        int w = std::stoi(sz.substr(0, sz.find('x'))), h = std::stoi(sz.substr(sz.find('x') + 1));
        test::TempFolder tmp;
        OffscreenRender r(w, h);
        r.engine->screen().dpi = 96;
        app::Settings settings;
        settings.folders = {tmp.path(), tmp.path(), SIMIT_BINARY_DIR "/assets"};
        settings.set("catalogue.base_url", "http://127.0.0.1:8121");
        settings.set("ads.simulated.force", "fill");
        settings.set("ads.simulated.delay", "0.1");
        const app::Game game = app::assembleGame(*r.engine, settings);
        if (const char* p = std::getenv("SHOT_PROVIDER")) AdsController::Instance().provider = std::string(p) == "vuno" ? AdsController::AdProvider::Vuno : AdsController::AdProvider::Google;
        r.engine->setRenderer(nullptr);
        // 400 frames step the game by about 6.7 seconds, while the sleeps add at least 1.2 seconds
        // of real time for work that does not follow the frame step.
        for (int i = 0; i < 400; ++i) { r.engine->frame(1.0f / 60); std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
        MenuController::Instance().OpenPexaGames();
        for (int i = 0; i < 200; ++i) { r.engine->frame(1.0f / 60); std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
        if (std::getenv("SHOT_SCROLL")) { r.engine->input().scroll({{w * 0.5f, h * 0.5f}, std::stof(std::getenv("SHOT_SCROLL"))}); for (int i = 0; i < 3; ++i) r.engine->frame(1.0f/60); }
        r.engine->setRenderer(r.renderer.get());
        r.draw();
        writePngFile("/tmp/w22shots/panel-" + sz + ".png", r.width, r.height, r.pixels);
    }
}
