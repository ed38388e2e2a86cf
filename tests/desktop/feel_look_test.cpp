// The feel on the real renderer: the whole game assembled on the offscreen
// driver and played by a perfect bot that misses on purpose at 2 points. At
// the catch the frame shows the crumb burst and the "+1" (each is what tells
// this frame from the same frame drawn without it, and the "+1" is new since
// the frame before the contact), a tenth of a second after the contact, when
// the crumbs have flown apart; at the miss the shake moves the whole view far more than
// one frame of the camera's glide does. The frames are saved as PNG files in
// the build folder for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/bot.h"
#include "app/feel/round_feel.h"
#include "app/game_assembly.h"
#include "app/headless/headless_seams.h"
#include "app/launch.h"
#include "desktop/render_fixture.h"
#include "platform/game_object.h"
#include "platform/gl/png_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/transform.h"
#include "round/game_controller.h"
#include "support/temp_folder.h"

namespace {

using namespace simit;

// Mean difference per channel over a rectangle of two frames (x, y from the top left).
double meanDiff(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, Rect r) {
    double sum = 0;
    long n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            for (int c = 0; c < 3; ++c, ++n) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4 + c;
                sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
            }
    return n ? sum / static_cast<double>(n) : 0;
}

// A canvas rectangle as pixels from the top left of a frame.
Rect pixelsOf(const Rect& canvas, int width, int height) {
    const float k = static_cast<float>(width) / UiSystem::fit(Screen{.width = width, .height = height}).size.x;
    Rect r{canvas.x * k, static_cast<float>(height) - (canvas.y + canvas.height) * k, canvas.width * k,
           canvas.height * k};
    r.x = std::clamp(r.x, 0.0f, static_cast<float>(width - 1));
    r.y = std::clamp(r.y, 0.0f, static_cast<float>(height - 1));
    r.width = std::min(r.width, static_cast<float>(width) - r.x);
    r.height = std::min(r.height, static_cast<float>(height) - r.y);
    return r;
}

TEST(FeelLook, CatchShowsBurstAndPlusOneMissShakes) {
    if (!std::filesystem::exists(SIMIT_BINARY_DIR "/assets/Textures/TableA.png")) GTEST_SKIP() << "no baked assets";
    test::TempFolder tmp;
    log::setStderr(false);
    OffscreenRender r(360, 640);
    if (!r.window) GTEST_SKIP() << "no offscreen OpenGL context";
    app::Settings settings;
    settings.folders = {tmp.path(), tmp.path(), SIMIT_BINARY_DIR "/assets"};
    settings.set("catalogue.base_url", "http://127.0.0.1:9");
    settings.set("ads.simulated.force", "fail");  // no continue offer, no ad cards
    const app::Game game = app::bootGame(*r.engine, app::makeLaunch({}, settings), app::headlessSeams());
    GameController* gc = game.play.controller.get();
    auto* feel = r.engine->scene().findComponent<app::RoundFeel>(true);
    ASSERT_TRUE(gc && feel);

    app::BotOptions options;
    options.runs = 1;
    options.missAfter = 2;
    options.reactionFrames = 0;
    app::Bot bot(options);
    std::vector<std::uint8_t> before, older, beforeContact;
    bool sawCatch = false, sawMiss = false, wasCollected = false;
    int sinceContact = -1;
    for (int i = 0; i < 60 * 30 && !(sawCatch && sawMiss); ++i) {
        // Drawn only around the leaps (the software rasteriser is slow); the frame before a
        // contact or a miss is always one of a leap.
        const bool drawn = gc->gameState == GameController::GameState::Moving || feel->jolt.running();
        r.engine->setRenderer(drawn ? r.renderer.get() : nullptr);
        older = drawn ? before : std::vector<std::uint8_t>{};
        before = drawn ? r.pixels : std::vector<std::uint8_t>{};
        bot.beforeFrame(*r.engine, *gc);
        if (drawn) r.draw();
        else r.engine->frame(1.0f / 60);
        bot.afterFrame(*r.engine, *gc);
        if (!drawn) r.pixels.clear();
        const bool contact = gc->userCollectedItem() && !wasCollected;
        wasCollected = gc->userCollectedItem();
        if (contact && !sawCatch && !before.empty()) {
            sinceContact = 0;
            beforeContact = before;
        } else if (sinceContact >= 0) {
            ++sinceContact;
        }
        if (sinceContact == 6 && !sawCatch && drawn) {
            before = beforeContact;
            sawCatch = true;
            ASSERT_TRUE(writePngFile(SIMIT_BINARY_DIR "/feel_catch.png", r.width, r.height, r.pixels));
            ASSERT_TRUE(writePngFile(SIMIT_BINARY_DIR "/feel_catch_before.png", r.width, r.height, before));
            const std::vector<std::uint8_t> shown = r.pixels;
            const Text* plus = feel->plusOne.shown();
            ASSERT_NE(plus, nullptr);
            // The glyphs' box in the middle of the label's rectangle.
            const Rect label = plus->gameObject().getComponent<RectTransform>()->rect();
            const Rect glyphs{label.center().x - plus->fontSize * 0.6f, label.center().y - plus->fontSize * 0.45f,
                              plus->fontSize * 1.2f, plus->fontSize * 0.9f};
            const Rect plusArea = pixelsOf(glyphs, r.width, r.height);
            EXPECT_GT(meanDiff(shown, before, r.width, plusArea), 8.0) << "the +1 is new in this frame";

            // The same frame again without the crumbs and the "+1": what differs is theirs.
            std::vector<SpriteRenderer*> crumbs;
            for (const auto& o : r.engine->scene().objects())
                if (o->name() == "BURST_CRUMB")
                    if (auto* s = o->getComponent<SpriteRenderer>(); s && s->enabled) crumbs.push_back(s);
            ASSERT_FALSE(crumbs.empty());
            Vector3 centre(0);
            for (SpriteRenderer* s : crumbs) centre += s->transform().position() / static_cast<float>(crumbs.size());
            for (SpriteRenderer* s : crumbs) s->enabled = false;
            const_cast<Text*>(plus)->enabled = false;
            r.engine->setRenderer(r.renderer.get());
            r.draw(0);
            const Vector3 c = gc->cameraMain->worldToScreenPoint(centre, r.engine->screen().size());
            const Rect burstArea{std::clamp(c.x - 60, 0.0f, r.width - 121.0f),
                                 std::clamp(r.height - c.y - 60, 0.0f, r.height - 121.0f), 120, 120};
            EXPECT_GT(meanDiff(shown, r.pixels, r.width, burstArea), 4.0) << "the burst shows";
            EXPECT_GT(meanDiff(shown, r.pixels, r.width, plusArea), 8.0) << "the +1 shows";
            for (SpriteRenderer* s : crumbs) s->enabled = true;
            const_cast<Text*>(plus)->enabled = true;
        }
        if (!sawMiss && feel->jolt.running() && glm::length(feel->jolt.shakeOffset()) > 0.2f && !older.empty()) {
            sawMiss = true;
            ASSERT_TRUE(writePngFile(SIMIT_BINARY_DIR "/feel_miss.png", r.width, r.height, r.pixels));
            ASSERT_TRUE(writePngFile(SIMIT_BINARY_DIR "/feel_miss_before.png", r.width, r.height, before));
            // The table's middle band, clear of the score at the top and the banner at the bottom.
            const Rect table{0, r.height * 0.25f, static_cast<float>(r.width), r.height * 0.5f};
            const double shake = meanDiff(r.pixels, before, r.width, table);
            const double glide = meanDiff(before, older, r.width, table);
            EXPECT_GT(shake, 3 * glide + 1) << "shake " << shake << ", one frame's glide " << glide;
        }
    }
    EXPECT_TRUE(sawCatch);
    EXPECT_TRUE(sawMiss);
}

}  // namespace
