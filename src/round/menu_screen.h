// What the session flow asks of the main menu, without knowing its class: the
// menu lives in a layer above the round and answers through these, which the
// scene sets once before the creation hooks run. An empty one is skipped (a
// round played without a menu, as in the round's own tests). Main thread only.
#pragma once

#include <functional>

struct MenuScreen {
    // The menu takes over again: its scores, the total's count-up, its touches.
    std::function<void()> ActivateMenu;
    // The shop's tiles show the goods' current flags.
    std::function<void()> UpdateGoodUIParameters;
    // The menu's rectangle stands clear of the banner.
    std::function<void()> RearrangeContentForBanner;
};
