// The ads service's deployment values (settings ads.vuno.game_id,
// ads.google.banner_id, ads.google.interstitial_id, ads.google.reward_id,
// ads.google.test_device_id) and its interstitial pacing. The values here
// are the placeholders a deployment replaces; the program's assembly hands
// the deployment's own to the engine before the scene is built.
#pragma once

#include <string>

struct AdsConfig {
    std::string gameIdVuno = "0000000";
    std::string bannerId = "ca-app-pub-0000000000000000/0000000001";
    std::string interstitialId = "ca-app-pub-0000000000000000/0000000002";
    std::string rewardId = "ca-app-pub-0000000000000000/0000000003";
    std::string testDeviceId{};
    // Interstitials are considered when the counter is a multiple of the period,
    // after the first `interstitialSkipCount` chances of a launch.
    int interstitialPeriod = 1;
    int interstitialSkipCount = 1;
};
