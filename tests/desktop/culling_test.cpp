// Culling changes no pixel. The whole game, played by the bot on the
// offscreen driver at the README's screenshot size and at a phone's, is drawn
// at moments of the menu and of the runs twice over, with and without culling:
// the two pictures must be the same, and culling must have had something to
// leave out (else the comparison proves nothing).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/game_assembly.h"
#include "app/headless/headless_seams.h"
#include "app/launch.h"
#include "app/settings.h"
#include "desktop/render_fixture.h"
#include "platform/paths.h"
#include "platform/scene.h"
#include "support/temp_folder.h"

namespace {

using namespace simit;

// Pixels whose colour differs anywhere by more than one step (rounding between two draws of one frame).
int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (std::abs(int(a[i + k]) - int(b[i + k])) > 1) {
                ++n;
                break;
            }
        }
    }
    return n;
}

TEST(Culling, LeavesOutNothingThatShows) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{450, 800}, Size{720, 1280}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        test::TempFolder tmp;
        OffscreenRender r(size.width, size.height);
        if (!r.window) GTEST_SKIP() << "no offscreen OpenGL context";
        r.engine->screen().softwareRenderer = r.window->softwareRenderer();
        app::Settings settings;
        settings.folders = {tmp.path(), tmp.path(), SIMIT_BINARY_DIR "/assets"};
        settings.set("catalogue.base_url", "http://127.0.0.1:9");  // nothing listens: no catalogue
        // --bot --runs 10 --seed 7, in the window
        app::Options bot;
        bot.bot = true;
        bot.runs = 10;
        bot.seed = 7;
        app::Game game = app::bootGame(*r.engine, app::makeLaunch(bot, settings), app::headlessSeams());

        int frame = 0, leftOut = 0;
        std::vector<std::uint8_t> culled, whole;
        int w = 0, h = 0;
        // The menu, a first swing, later in a run, after a miss or two.
        for (const int moment : {60, 240, 900, 1500, 2400}) {
            // The frames in between are played without drawing.
            r.engine->setRenderer(nullptr);
            for (; frame < moment - 1; ++frame) r.engine->frame(1.0f / 60);
            r.engine->setRenderer(r.renderer.get());
            r.engine->frame(1.0f / 60);
            ++frame;
            ASSERT_TRUE(r.renderer->readFrame(culled, w, h));
            const RenderStats stats = r.renderer->lastFrame();
            r.renderer->setCulling(false);
            r.renderer->render(*r.engine);
            r.renderer->setCulling(true);
            ASSERT_TRUE(r.renderer->readFrame(whole, w, h));
            EXPECT_EQ(r.renderer->lastFrame().meshesCulled + r.renderer->lastFrame().spritesCulled, 0);
            EXPECT_GT(stats.meshesDrawn, 0) << "frame " << moment << ": nothing in view";
            EXPECT_EQ(differingPixels(culled, whole), 0)
                << "frame " << moment << ": " << stats.meshesCulled << " meshes and " << stats.spritesCulled
                << " sprites left out";
            leftOut += stats.meshesCulled + stats.spritesCulled;
        }
        EXPECT_GT(leftOut, 0) << "culling left nothing out: the comparison shows nothing";
        game = {};
    }
}

}  // namespace
