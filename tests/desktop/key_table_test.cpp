// One meaning for every key on both backends: the same sequence of key presses,
// as SDL reports them on the desktop and as the page reports them in the
// browser, gives the same navigation commands (input_meaning.h's table), and
// the page keeps from the browser exactly the keys the game answers; so do a
// pad's buttons and stick, and the wheel.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/sdl_input.h"
#include "platform/input_meaning.h"
#include "platform/web/web_keys.h"

namespace {

using simit::DesktopAction;
using simit::Input;
using Nav = simit::NavCommand;

struct Press {
    const char* name;
    SDL_Keycode sdl;
    Uint16 mod;
    bool repeat;
    const char* key;   // KeyboardEvent.key
    const char* code;  // KeyboardEvent.code
    std::optional<Nav> command;
    bool fullscreen;  // the desktop toggles its window; the page leaves the key to the browser
};

const std::vector<Press>& sequence() {
    static const std::vector<Press> presses = {
        {"Up", SDLK_UP, 0, false, "ArrowUp", "ArrowUp", Nav::Up, false},
        {"Down", SDLK_DOWN, 0, false, "ArrowDown", "ArrowDown", Nav::Down, false},
        {"Down held", SDLK_DOWN, 0, true, "ArrowDown", "ArrowDown", Nav::Down, false},
        {"Left", SDLK_LEFT, 0, false, "ArrowLeft", "ArrowLeft", Nav::Left, false},
        {"Right", SDLK_RIGHT, 0, false, "ArrowRight", "ArrowRight", Nav::Right, false},
        {"Enter", SDLK_RETURN, 0, false, "Enter", "Enter", Nav::Activate, false},
        {"Enter held", SDLK_RETURN, 0, true, "Enter", "Enter", std::nullopt, false},
        {"keypad Enter", SDLK_KP_ENTER, 0, false, "Enter", "NumpadEnter", Nav::Activate, false},
        {"Space", SDLK_SPACE, 0, false, " ", "Space", Nav::Activate, false},
        {"Space held", SDLK_SPACE, 0, true, " ", "Space", std::nullopt, false},
        {"Escape", SDLK_ESCAPE, 0, false, "Escape", "Escape", Nav::Back, false},
        {"Escape held", SDLK_ESCAPE, 0, true, "Escape", "Escape", std::nullopt, false},
        {"F11", SDLK_F11, 0, false, "F11", "F11", std::nullopt, true},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false, "Enter", "Enter", std::nullopt, true},
        {"Ctrl+Up", SDLK_UP, KMOD_LCTRL, false, "ArrowUp", "ArrowUp", std::nullopt, false},
        {"Meta+Enter", SDLK_RETURN, KMOD_LGUI, false, "Enter", "Enter", std::nullopt, false},
        {"Ctrl+Space", SDLK_SPACE, KMOD_LCTRL, false, " ", "Space", std::nullopt, false},
        {"a letter", SDLK_a, 0, false, "a", "KeyA", std::nullopt, false},
        {"Tab", SDLK_TAB, 0, false, "Tab", "Tab", std::nullopt, false},
    };
    return presses;
}

SDL_Event keyDown(const Press& p) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = p.sdl;
    e.key.keysym.mod = p.mod;
    e.key.repeat = p.repeat ? 1 : 0;
    return e;
}

simit::web::PageKey pageKey(const Press& p) {
    return {.key = p.key, .code = p.code, .repeat = p.repeat, .alt = (p.mod & KMOD_ALT) != 0,
            .ctrl = (p.mod & KMOD_CTRL) != 0, .meta = (p.mod & KMOD_GUI) != 0};
}

std::vector<Nav> commandsOf(Input& in) {
    in.gather();
    return in.navCommands();
}

TEST(KeyTable, BothBackendsGiveTheSameCommandsForTheSameKeys) {
    const simit::InputSurface surface{200, 400, 200, 400};
    Input desktop, page;
    for (const Press& p : sequence()) {
        SCOPED_TRACE(p.name);
        const DesktopAction action = simit::mapEvent(keyDown(p), surface, desktop);
        EXPECT_EQ(action == DesktopAction::ToggleFullscreen, p.fullscreen);
        const bool pageKeeps = simit::web::takeKeyDown(pageKey(p), page);
        // The page keeps what the game answers (a held arrow or Space too: it would scroll
        // the page) and leaves the rest, fullscreen included, to the browser.
        const bool answered = p.command || (p.repeat && (p.sdl == SDLK_RETURN || p.sdl == SDLK_SPACE ||
                                                          p.sdl == SDLK_ESCAPE));
        EXPECT_EQ(pageKeeps, answered);
        // Key presses never make touches on either backend.
        desktop.gather();
        page.gather();
        EXPECT_EQ(desktop.touchCount(), 0);
        EXPECT_EQ(page.touchCount(), 0);
        std::vector<Nav> got = desktop.navCommands(), gotPage = page.navCommands();
        EXPECT_EQ(got, p.command ? std::vector<Nav>{*p.command} : std::vector<Nav>{});
        EXPECT_EQ(gotPage, got);
    }
}

// The same pad on both backends: SDL's controller buttons and the page's gamepad of the
// standard layout give the same commands, a held button once, and the left stick pushes alike.
TEST(KeyTable, PadsMeanTheSameOnBothBackends) {
    struct Case {
        Uint8 sdl;
        int standard;  // the page's button index
        std::optional<Nav> command;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 12, Nav::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 13, Nav::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 14, Nav::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 15, Nav::Right},
        {SDL_CONTROLLER_BUTTON_A, 0, Nav::Activate},      {SDL_CONTROLLER_BUTTON_START, 9, Nav::Activate},
        {SDL_CONTROLLER_BUTTON_B, 1, Nav::Back},          {SDL_CONTROLLER_BUTTON_BACK, 8, Nav::Back},
        {SDL_CONTROLLER_BUTTON_X, 2, std::nullopt},       {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4, std::nullopt},
    };
    const simit::InputSurface surface{200, 400, 200, 400};
    simit::web::PagePad pagePad;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        const std::vector<Nav> want = c.command ? std::vector<Nav>{*c.command} : std::vector<Nav>{};
        Input desktop, page;
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = c.sdl;
        EXPECT_EQ(simit::mapEvent(e, surface, desktop), DesktopAction::None);
        EXPECT_EQ(commandsOf(desktop), want);
        const simit::web::PadSample down{.standard = true, .pressed = 1u << c.standard};
        pagePad.take(down, page);
        EXPECT_EQ(commandsOf(page), want);
        pagePad.take(down, page);  // still held at the next sample
        EXPECT_TRUE(commandsOf(page).empty()) << "a held button pressed again";
        pagePad.take({.standard = true}, page);
        EXPECT_TRUE(commandsOf(page).empty());
    }
    // A pad the browser cannot map to the standard layout is not read.
    Input page;
    pagePad.take({.standard = false, .pressed = 1u}, page);
    EXPECT_TRUE(commandsOf(page).empty());

    // The stick: a push past half way moves once, a wobble does not, nor a swing across without
    // passing the middle; back to the middle and out again moves again; y grows downward on both.
    const std::pair<float, float> stick[] = {{0.9f, 0}, {0.6f, 0}, {0.95f, 0}, {0.1f, 0}, {-0.9f, 0}, {0, 0.9f},
                                             {0, 0.3f}, {0, -0.9f}, {0, 0}, {0, -0.9f}};
    Input desktop;
    simit::StickState state;
    simit::web::PagePad stickPad;
    std::vector<Nav> fromDesktop, fromPage;
    for (const auto& [x, y] : stick) {
        for (const auto& [which, value] : {std::pair{SDL_CONTROLLER_AXIS_LEFTX, x}, std::pair{SDL_CONTROLLER_AXIS_LEFTY, y}}) {
            SDL_Event a{};
            a.type = SDL_CONTROLLERAXISMOTION;
            a.caxis.axis = static_cast<Uint8>(which);
            a.caxis.value = static_cast<Sint16>(value * 32767);
            simit::mapEvent(a, surface, desktop, &state);
        }
        for (Nav n : commandsOf(desktop)) fromDesktop.push_back(n);
        stickPad.take({.standard = true, .stickX = x, .stickY = y}, page);
        for (Nav n : commandsOf(page)) fromPage.push_back(n);
    }
    EXPECT_EQ(fromDesktop, (std::vector<Nav>{Nav::Right, Nav::Left, Nav::Down, Nav::Up}));
    EXPECT_EQ(fromPage, fromDesktop);
}

// One click of a wheel toward the player is one notch down a list on either backend, wherever
// the page counts it in pixels, lines or pages; a touchpad's fraction stays a fraction.
TEST(KeyTable, TheWheelIsTheSameNotchOnBothBackends) {
    using simit::WheelUnit;
    using simit::wheelNotches;
    EXPECT_FLOAT_EQ(wheelNotches(-1, WheelUnit::Clicks), 1);
    EXPECT_FLOAT_EQ(wheelNotches(100, WheelUnit::PagePixels), 1);
    EXPECT_FLOAT_EQ(wheelNotches(3, WheelUnit::PageLines), 1);
    EXPECT_FLOAT_EQ(wheelNotches(-1, WheelUnit::PagePages), -8);
    EXPECT_FLOAT_EQ(wheelNotches(0.25, WheelUnit::Clicks), -0.25f);

    // The desktop's wheel event over the window: a scroll at the pointer, in pixels with y up.
    Input in;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    e.wheel.preciseY = -1;
    e.wheel.mouseX = 50;
    e.wheel.mouseY = 100;
    simit::mapEvent(e, {200, 400, 400, 800}, in);
    in.gather();
    ASSERT_EQ(in.scrolls().size(), 1u);
    EXPECT_FLOAT_EQ(in.scrolls()[0].notches, 1);
    EXPECT_EQ(in.scrolls()[0].position, simit::Vector2(100, 600));
}

}  // namespace
