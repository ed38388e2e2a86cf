#include "catalogue/panel_pexa_base.h"

#include "platform/log.h"

namespace Pexa::GameList {

void PanelPexaBase::BaseStart() {
    requiredColors = std::vector<ColorType>{ColorType::BackgroundDark, ColorType::ButtonDownload,
                                            ColorType::ButtonShare, ColorType::TextButton, ColorType::TextDefault};
    CheckMissingInputs();
}

void PanelPexaBase::CheckMissingInputs() {
    if (!currentGameId) simit::log::error("Game ID is not set");
    if (!requiredColors) {
        simit::log::error("Required Colors is NULL");
        return;
    }
    if (requiredColors->empty()) {
        simit::log::error("Required Colors is empty");
        return;
    }
    for (const ColorType ct : *requiredColors)
        if (!colorList.count(ct)) {
            simit::log::error("Colors are not set properly");
            return;
        }
}

const simit::Color* PanelPexaBase::colorFor(ColorType ct) {
    auto it = colorList.find(ct);
    return it == colorList.end() ? nullptr : &it->second;
}

}  // namespace Pexa::GameList
