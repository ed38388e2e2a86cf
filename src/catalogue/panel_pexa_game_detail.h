// PanelPexaGameDetail: one game card of the panel list: name, detail text,
// picture, a share button and a download button (their onClick is bound to
// TappedButtonShare and TappedButtonDownload by the card's template). The
// picture stays hidden from LoadGameData until its picture arrives. The share
// carries the card's stored picture file, its name and its share text. Main
// thread only.
#pragma once

#include <functional>
#include <memory>

#include "catalogue/panel_pexa_base.h"
#include "catalogue/pexa_game_data.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace Pexa::GameList {

class PanelPexaGameDetail : public PanelPexaBase {
public:
    simit::Ref<simit::Text> textTitle;           // template
    simit::Ref<simit::Text> textDetail;          // template
    simit::Ref<simit::Text> textButtonShare;     // template
    simit::Ref<simit::Text> textButtonDownload;  // template
    simit::Ref<simit::Image> imageGame;          // template
    simit::Ref<simit::Image> buttonDownload;     // template
    simit::Ref<simit::Image> buttonShare;        // template
    GameDataPtr data;

    // Shows `entry`: its texts and colours, the picture hidden until it arrives.
    void LoadGameData(GameDataPtr entry);
    void UpdateContent();
    void TappedButtonShare();
    void TappedButtonDownload();
    // The picture callback: the whole texture, centred pivot, then shown.
    void ShowPicture(std::shared_ptr<simit::Texture> texture);

protected:
    void onCreate() override;
    void onFirstFrame() override { BaseStart(); }

private:
    simit::Routine TakeScreenshotAndShare();

    simit::Ref<simit::Image> background;
};

// Opens a store link from the catalogue with the platform's opener, when its
// scheme is one the game opens; anything else is logged and left alone.
// Opens a store link with the platform's handler; where no store app can
// take "market:" or "itms-apps:" links (a desktop, a browser) the store's web
// page is opened instead, through the store web prefixes of the settings.
// False (with a log line) when nothing was opened. `done` hears once, on the
// main thread, whether the address (the link or its web page) was opened:
// at once when nothing could be started, else when the opener answers.
using StoreLinkDone = std::function<void(bool opened, const std::string& address)>;
bool openStoreLink(const std::string& link, StoreLinkDone done = {});
// The web page of a store link: its app scheme replaced by the store web prefix.
std::string storeWebPage(const std::string& link);

}  // namespace Pexa::GameList
