// The menu's total on the real renderer: the largest total a save can hold
// (ten digits) is drawn inside its plate, at a tall and a wide window. The
// frames are saved as PNG files in the build folder for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_assembly.h"
#include "app/headless/headless_seams.h"
#include "app/launch.h"
#include "desktop/render_fixture.h"
#include "front/menu_controller.h"
#include "platform/gl/png_file.h"
#include "platform/log.h"
#include "progress/game_progress.h"
#include "progress/progress_codec.h"
#include "support/temp_folder.h"

namespace {

using namespace simit;

bool gold(const std::uint8_t* p) { return p[0] > 190 && p[1] > 140 && p[2] < 130 && p[0] > p[2] + 90; }

TEST(MenuLook, TheLargestTotalFitsItsPlate) {
    if (!std::filesystem::exists(SIMIT_BINARY_DIR "/assets/Textures/TableA.png")) GTEST_SKIP() << "no baked assets";
    log::setStderr(false);
    for (const auto& [w, h] : {std::pair{450, 800}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        test::TempFolder tmp;
        GameProgressData record;
        record.scoreTotal = 2147483647;
        const std::vector<std::uint8_t> bytes = progress_codec::encode(record);
        std::ofstream(tmp.file("GameProgress.dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        OffscreenRender r(w, h);
        if (!r.window) GTEST_SKIP() << "no offscreen OpenGL context";
        app::Settings settings;
        settings.folders = {tmp.path(), tmp.path(), SIMIT_BINARY_DIR "/assets"};
        settings.set("catalogue.base_url", "http://127.0.0.1:9");
        settings.set("ads.simulated.force", "fail");
        const app::Game game = app::bootGame(*r.engine, app::makeLaunch({}, settings), app::headlessSeams());
        r.engine->setRenderer(nullptr);
        for (int i = 0; i < 90; ++i) r.engine->frame(1.0f / 60);
        r.engine->setRenderer(r.renderer.get());
        r.draw();
        ASSERT_TRUE(writePngFile(SIMIT_BINARY_DIR "/menu_total_" + std::to_string(w) + "x" + std::to_string(h) + ".png",
                                 r.width, r.height, r.pixels));
        ASSERT_EQ(game.menu->textScoreTotal->text, "2147483647");

        // The plate in pixels from the top left, and the digits' gold inside and around it.
        const Rect plate = game.menu->textScoreTotal->gameObject().transform().parent()->gameObject()
                               .getComponent<RectTransform>()->rect();
        const float k = UiSystem::fit(r.engine->screen()).pixelsPerUnit;
        const int x0 = static_cast<int>(plate.x * k), x1 = static_cast<int>(plate.right() * k);
        const int y0 = r.height - static_cast<int>(plate.top() * k), y1 = r.height - static_cast<int>(plate.y * k);
        int inside = 0, outside = 0;
        for (int y = y0 + 2; y < y1 - 2; ++y)
            for (int x = std::max(0, x0 - 12); x < std::min(r.width, x1 + 12); ++x) {
                if (!gold(r.at(x, y))) continue;
                (x >= x0 && x < x1 ? inside : outside)++;
            }
        EXPECT_GT(inside, 50) << "no digits drawn in the plate";
        EXPECT_EQ(outside, 0) << "the digits run past the plate";
    }
}

}  // namespace
