// The second ad network, as the ads service uses it: listeners added and
// removed; initialise with a game id and a test-mode flag; whether it has
// finished initialising; whether the default placement or a named one is
// ready; show either; a banner positioned, shown for a placement and hidden
// (kept, not destroyed). Results come back through the listener's four calls.
//
// Reached through engine().get<SecondNetwork>(); the assembly provides one,
// tests attach their own. A listener must be removed before it dies. Callers
// and listener calls: main thread only. Failures come back as OnVunoAdsDidError
// or a Failed show result.
#pragma once

#include <string>

namespace simit::ads {

enum class ShowResult { Failed, Skipped, Finished };
enum class BannerAnchor { BottomCenter };

class SecondNetworkListener {
public:
    virtual ~SecondNetworkListener() = default;
    virtual void OnVunoAdsReady(const std::string& placementId) = 0;
    virtual void OnVunoAdsDidError(const std::string& message) = 0;
    virtual void OnVunoAdsDidStart(const std::string& placementId) = 0;
    virtual void OnVunoAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class SecondNetwork {
public:
    virtual ~SecondNetwork() = default;
    virtual void addListener(SecondNetworkListener* listener) = 0;
    virtual void removeListener(SecondNetworkListener* listener) = 0;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isReady() const = 0;  // the default placement
    virtual bool isReady(const std::string& placementId) const = 0;
    virtual void show() = 0;  // the default placement
    virtual void show(const std::string& placementId) = 0;
    virtual void setBannerPosition(BannerAnchor anchor) = 0;
    virtual void showBanner(const std::string& placementId) = 0;
    virtual void hideBanner() = 0;
};

}  // namespace simit::ads
