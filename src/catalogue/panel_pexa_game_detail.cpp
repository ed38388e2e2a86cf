/*
 * Fills one game card from a catalogue entry and carries out its two buttons. LoadGameData stores
 * the entry and writes texts and colours; the picture comes separately through ShowPicture, which
 * makes it visible. A share tap starts a routine that builds its request from the stored entry and
 * the current language. A download tap goes to openStoreLink, which hands over either the link
 * itself or the web page storeWebPage makes of it, depending on what the opener can take.
 */
#include "catalogue/panel_pexa_game_detail.h"

#include "catalogue/catalogue_config.h"
#include "catalogue/catalogue_names.h"
#include "catalogue/language_support.h"
#include "catalogue/pexa_game_list.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/share.h"
#include "platform/url_opener.h"

namespace Pexa::GameList {

namespace {

// A part the card lacks, or a colour the host has not set, is skipped, so the part keeps its own
// look.
void paint(const simit::Ref<simit::Image>& image, const simit::Color* color) {
    if (image && color) image->color = *color;
}
void paint(const simit::Ref<simit::Text>& text, const simit::Color* color) {
    if (text && color) text->color = *color;
}
void setText(const simit::Ref<simit::Text>& label, std::string value) {
    if (label) label->text = std::move(value);
}
void showImage(const simit::Ref<simit::Image>& image, bool shown) {
    if (image) image->gameObject().setActive(shown);
}

}  // namespace

std::string storeWebPage(const std::string& link) {
    const CatalogueConfig& config = catalogueConfig();
    for (const auto& [scheme, prefix] : {std::pair<std::string_view, const std::string&>{"market://", config.androidWebPrefix},
                                         std::pair<std::string_view, const std::string&>{"itms-apps://", config.iosWebPrefix}})
        if (link.rfind(scheme, 0) == 0) return prefix + link.substr(scheme.size());
    return link;
}

bool openStoreLink(const std::string& link, StoreLinkDone done) {
    auto refuse = [&](const std::string& address) {
        if (done) done(false, address);
        return false;
    };
    if (!isOpenableStoreLink(link)) {
        simit::log::error("The store link \"{}\" is not opened: only market:, itms-apps: and https: links are", link);
        return refuse(link);
    }
    simit::UrlOpener* opener = simit::engine().get<simit::UrlOpener>();
    if (!opener) {
        simit::log::warning("No URL opener is provided; {} is not opened", link);
        return refuse(link);
    }
    // done is captured by value, since the opener may answer after this function has returned;
    // refuse can hold it by reference because it runs only before the return.
    auto tell = [done](std::string address) -> simit::OpenDone {
        if (!done) return {};
        return [done, address = std::move(address)](bool opened) { done(opened, address); };
    };
    if (opener->opensStoreApps()) return opener->open(link, tell(link));
    const std::string page = storeWebPage(link);
    if (!isOpenableStoreLink(page) || page.rfind("https:", 0) != 0) {
        simit::log::error("No store app here, and {} has no secure web page (check the store web prefixes)", link);
        return refuse(page);
    }
    simit::log::info("No store app here: opening the store's web page {}", page);
    return opener->open(page, tell(page));
}

void PanelPexaGameDetail::onCreate() { background = gameObject().getComponent<simit::Image>(); }

void PanelPexaGameDetail::LoadGameData(GameDataPtr entry) {
    data = std::move(entry);
    // Cards are refilled; without this the former picture would stay beside the new name until the
    // next one came.
    showImage(imageGame, false);
    UpdateContent();
}

void PanelPexaGameDetail::UpdateContent() {
    using T = LanguageSupport::TEXT;
    setText(textButtonDownload, LanguageSupport::text(T::BUTTON_NAME_DOWNLOAD));
    setText(textButtonShare, LanguageSupport::text(T::BUTTON_NAME_SHARE));
    if (data) {
        setText(textTitle, data->name());
        setText(textDetail, data->detail());
    }
    paint(background, colorFor(ColorType::BackgroundLight));
    paint(buttonDownload, colorFor(ColorType::ButtonDownload));
    paint(buttonShare, colorFor(ColorType::ButtonShare));
    paint(textButtonDownload, colorFor(ColorType::TextButton));
    paint(textButtonShare, colorFor(ColorType::TextButton));
    paint(textTitle, colorFor(ColorType::TextDefault));
    paint(textDetail, colorFor(ColorType::TextDefault));
}

void PanelPexaGameDetail::ShowPicture(std::shared_ptr<simit::Texture> texture) {
    if (!imageGame || !texture) return;
    auto sprite = std::make_shared<simit::Sprite>();
    // The size is read before texture is moved into the sprite; after the move the pointer is
    // null.
    sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    sprite->pivot = {0.5f, 0.5f};
    sprite->texture = std::move(texture);
    imageGame->sprite = std::move(sprite);
    showImage(imageGame, true);
}

void PanelPexaGameDetail::TappedButtonShare() { simit::startRoutine(*this, TakeScreenshotAndShare()); }

simit::Routine PanelPexaGameDetail::TakeScreenshotAndShare() {
    co_await simit::endOfFrame();
    // Tested after the wait, so what is shared is the entry the card holds at the end of the
    // frame, not at the tap.
    if (!data) co_return;
    const std::string shareLink = data->shareLink();
    simit::log::info(shareLink);
    const std::string code = EnumsHelperExtension::ToDescription(LanguageSupport::currentLang());
    simit::ShareRequest request{.subject = data->name(), .text = shareLink};
    if (auto why = unsafeNameReason(data->_id)) {
        // The texts still go out; no file name is made from this id.
        simit::log::error("The picture of \"{}\" is not shared: the id cannot name a file ({})", data->_id, *why);
    } else {
        request.filePath = picturePath(PexaGameList::imageFolderPath(), data->_id, code);
        simit::log::info(request.filePath);
    }
    simit::ShareSheet* sheet = simit::engine().get<simit::ShareSheet>();
    if (!sheet) {
        simit::log::warning("No share sheet is provided; nothing is shared");
        co_return;
    }
    // The answer may come after the card is gone, so the callback captures nothing of it and looks
    // up shareReported when it runs.
    sheet->share(std::move(request), [](simit::ShareResult result, std::string target) {
        simit::log::info("Share result: {}, selected app: {}", simit::toString(result), target);
        if (PanelPexaBase::shareReported()) PanelPexaBase::shareReported()(result, target);
    });
}

void PanelPexaGameDetail::TappedButtonDownload() {
    if (!data) return;
    simit::log::info(data->android);
    openStoreLink(data->android);
}

}  // namespace Pexa::GameList
