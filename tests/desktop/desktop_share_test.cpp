// The desktop's share: the texts go on the clipboard, never the picture's
// path on this machine, and the listener hears "clipboard".
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/desktop_share.h"
#include "platform/log.h"
#include "support/temp_folder.h"

namespace {

TEST(DesktopShare, TheClipboardGetsTheTextsButNoLocalPath) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    simit::test::TempFolder tmp;
    const std::string picture = tmp.file("simit_en.png");
    { std::ofstream(picture) << "png"; }
    simit::LogCapture log;
    auto sheet = simit::makeDesktopShareSheet();
    std::string heard;
    sheet->share({.subject = "Simit", .text = "iOS: https://a\r\nAndroid: https://b", .filePath = picture},
                 [&](simit::ShareResult, std::string target) { heard = target; });
    char* clip = SDL_GetClipboardText();
    const std::string text = clip ? clip : "";
    SDL_free(clip);
    EXPECT_EQ(text, "Simit\niOS: https://a\r\nAndroid: https://b");
    EXPECT_EQ(text.find(tmp.path()), std::string::npos);
    EXPECT_EQ(heard, "clipboard");
    SDL_Quit();
}

}  // namespace
