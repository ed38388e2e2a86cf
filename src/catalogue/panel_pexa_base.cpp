/*
 * Keeps the host's panel inputs in one per-engine record and reports what is absent from it. The
 * static accessors return references into that record, so a write through one panel is seen by the
 * others. BaseStart() stores the required colours and then checks them against the colour table;
 * the check only logs.
 */
#include "catalogue/panel_pexa_base.h"

#include "platform/log.h"
#include "platform/per_engine.h"

namespace Pexa::GameList {

namespace {
// What the host gave the panels of the current engine's game.
struct PanelInputs {
    std::map<ColorType, simit::Color> colors;
    std::optional<std::vector<ColorType>> requiredColors;
    std::optional<std::string> currentGameId;
    PanelPexaBase::ShareReport shareReported;
};
PanelInputs& inputs() { return simit::perEngine<PanelInputs>(); }
}  // namespace

std::map<ColorType, simit::Color>& PanelPexaBase::colorList() { return inputs().colors; }
std::optional<std::vector<ColorType>>& PanelPexaBase::requiredColors() { return inputs().requiredColors; }
std::optional<std::string>& PanelPexaBase::currentGameId() { return inputs().currentGameId; }
PanelPexaBase::ShareReport& PanelPexaBase::shareReported() { return inputs().shareReported; }

void PanelPexaBase::BaseStart() {
    requiredColors() = std::vector<ColorType>{ColorType::BackgroundDark, ColorType::ButtonDownload,
                                            ColorType::ButtonShare, ColorType::TextButton, ColorType::TextDefault};
    CheckMissingInputs();
}

void PanelPexaBase::CheckMissingInputs() {
    // No return here: a missing id and a colour problem are both reported in one run.
    if (!currentGameId()) simit::log::error("Game ID is not set");
    if (!requiredColors()) {
        simit::log::error("Required Colors is NULL");
        return;
    }
    if (requiredColors()->empty()) {
        simit::log::error("Required Colors is empty");
        return;
    }
    // count() leaves the table as it is, where [] would insert the colour and hide the gap. The
    // first missing colour ends the check, so several give one line.
    for (const ColorType ct : *requiredColors())
        if (!colorList().count(ct)) {
            simit::log::error("Colors are not set properly");
            return;
        }
}

// Null means the host set no such colour. The pointer leads into the map and stays valid while
// other colours are added.
const simit::Color* PanelPexaBase::colorFor(ColorType ct) {
    auto it = colorList().find(ct);
    return it == colorList().end() ? nullptr : &it->second;
}

}  // namespace Pexa::GameList
