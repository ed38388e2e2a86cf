// The catalogue's deployment settings: the service's base address, the two
// store web prefixes of the share text, the transfer settings the program's
// assembly makes the HTTP client with, the picture size limit and the clock
// that gives the week id. The values below are the placeholders a deployment
// replaces. The configuration is the current engine's: the assembly sets it
// before the scene is built (from the settings keys catalogue.base_url,
// store.android_web_prefix, store.ios_web_prefix, catalogue.ca_file, http.*,
// images.max_side), and an engine without one has these defaults. With no
// base address (the default) the other-games panel is off: nothing is asked
// of any service. Read on the main thread.
#pragma once

#include <functional>
#include <string>

#include "platform/http.h"

namespace Pexa::GameList {

// The largest picture side a game card needs: a card shows its picture about
// 150 canvas units wide (some 400 pixels on a 1080-pixel-wide screen).
inline constexpr int kCardPictureMaxSide = 512;

struct CatalogueConfig {
    // Secure scheme, host and path; requests append "/rawdata" and "/image?...". Empty: off.
    std::string baseUrl{};
    std::string androidWebPrefix = "https://play.google.com/store/apps/";  // replaces "market://" in the share text
    std::string iosWebPrefix = "https://apps.";                            // replaces "itms-apps://" in the share text
    simit::HttpSettings http{};      // for the client the assembly provides (the client enforces the body cap)
    // Pictures larger on either side are shrunk to it when they are stored
    // (one over the decoder's own cap is refused before it is decoded).
    int maxImageSide = kCardPictureMaxSide;
    // Seconds since 1970-01-01 00:00:00 UTC; the system clock when not set (tests set it).
    std::function<double()> utcSeconds{};
};

// The current engine's configuration.
void setCatalogueConfig(CatalogueConfig config);
const CatalogueConfig& catalogueConfig();
// The current UTC time through the configured clock.
double catalogueUtcSeconds();

}  // namespace Pexa::GameList
