// Settings of the simulated ad networks (desktop build and tests): a load
// completes `delay_s` seconds of game time after it was asked for
// (ads.simulated.delay) and is filled with probability `fill`
// (ads.simulated.fill); tests force every load to fill or to fail.
#pragma once

#include <cstdint>

namespace simit::ads {

enum class Fill { Random, Always, Never };

struct SimulatedAdsConfig {
    float delay_s = 2.0f;
    float fill = 0.9f;
    Fill force = Fill::Random;
    float interstitialLength_s = 5.0f;
    float interstitialCloseAfter_s = 2.0f;
    float rewardedLength_s = 10.0f;
    float rewardedCloseAfter_s = 2.0f;  // before the end: a close is a skip
    std::uint64_t seed = 1;
};

}  // namespace simit::ads
