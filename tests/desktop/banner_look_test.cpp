// The banner in a landscape window, drawn by the real renderer: whichever
// network shows it, it is about as tall as the same network's banner on a
// phone held upright at the same density and UI scale (the portrait
// rectangle the UI fits into the window), not a share of the window's width.
// The frames are saved as PNG files in the build folder for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_assembly.h"
#include "app/headless/headless_seams.h"
#include "app/launch.h"
#include "desktop/render_fixture.h"
#include "platform/gl/png_file.h"
#include "platform/log.h"
#include "services/ads_controller.h"
#include "support/temp_folder.h"

namespace {

using namespace simit;
using Provider = AdsController::AdProvider;

// Rows of the banner's colour up from the bottom edge, down the middle column.
int bannerRows(const OffscreenRender& r) {
    int rows = 0;
    for (int y = r.height - 1; y >= 0; --y, ++rows) {
        const std::uint8_t* p = r.at(r.width / 3, y);
        if (std::abs(p[0] - 235) > 6 || std::abs(p[1] - 235) > 6 || std::abs(p[2] - 228) > 6) break;
    }
    return rows;
}

TEST(BannerLook, ALandscapeBannerIsAsTallAsOnAPhoneHeldUpright) {
    if (!std::filesystem::exists(SIMIT_BINARY_DIR "/assets/Textures/TableA.png")) GTEST_SKIP() << "no baked assets";
    log::setStderr(false);
    for (const Provider provider : {Provider::Google, Provider::Vuno}) {
        SCOPED_TRACE(provider == Provider::Google ? "first network" : "second network");
        test::TempFolder tmp;
        OffscreenRender r(1280, 720);
        if (!r.window) GTEST_SKIP() << "no offscreen OpenGL context";
        app::Settings settings;
        settings.folders = {tmp.path(), tmp.path(), SIMIT_BINARY_DIR "/assets"};
        settings.set("catalogue.base_url", "http://127.0.0.1:9");
        settings.set("ads.simulated.force", "fill");
        settings.set("ads.simulated.delay", "0.1");
        const app::Game game = app::bootGame(*r.engine, app::makeLaunch({}, settings), app::headlessSeams());
        AdsController::Instance().provider = provider;  // before the first frame shows the banner
        r.engine->setRenderer(nullptr);
        for (int i = 0; i < 90; ++i) r.engine->frame(1.0f / 60);
        r.engine->setRenderer(r.renderer.get());
        r.draw();
        const std::string file = std::string(SIMIT_BINARY_DIR "/banner_1280x720_") +
                                 (provider == Provider::Google ? "first" : "second") + ".png";
        ASSERT_TRUE(writePngFile(file, r.width, r.height, r.pixels));

        // The same banner on a phone held upright at this density and this window's UI scale.
        const Screen landscape = r.engine->screen();
        const float k = UiSystem::fit(landscape).pixelsPerUnit;
        Screen phone = landscape;
        phone.width = static_cast<int>(std::lround(UiSystem::kReferenceWidth * k));
        phone.height = static_cast<int>(std::lround(UiSystem::kReferenceHeight * k));
        r.engine->screen() = phone;
        const float phoneBanner_px = AdsController::adHeight() * static_cast<float>(phone.width) / 400.0f;
        r.engine->screen() = landscape;

        const int rows = bannerRows(r);
        EXPECT_GT(rows, 0) << "no banner at the bottom";
        EXPECT_NEAR(static_cast<float>(rows), phoneBanner_px, 0.1f * phoneBanner_px)
            << "the banner is " << rows << " px tall, " << 100.0f * static_cast<float>(rows) / static_cast<float>(r.height)
            << " % of the window";
    }
}

}  // namespace
