// PanelPexaBase: the base of the catalogue's two panels. Holds what the host
// game gives them: the colour table, the colours that must be in it and the
// host game's own catalogue id (which the catalogue's load also reads). They
// are the current engine's: a new game starts with none. Every panel runs the
// base start-up step, which reports missing inputs with error lines and goes
// on. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/color_type.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/share.h"

namespace Pexa::GameList {

class PanelPexaBase : public simit::Component {
public:
    using ShareReport = std::function<void(simit::ShareResult, const std::string& target)>;

    static std::map<ColorType, simit::Color>& colorList();
    static std::optional<std::vector<ColorType>>& requiredColors();
    static std::optional<std::string>& currentGameId();  // the main menu sets "simit"
    // Told how a card's share went (after its log line), so the host can tell the player.
    static ShareReport& shareReported();

    static void SetColorForKey(ColorType ct, simit::Color color) { colorList()[ct] = color; }
    static void SetRequiredColors(std::vector<ColorType> rc) { requiredColors() = std::move(rc); }

protected:
    // The base start-up step: the required colours, then the input check.
    void BaseStart();
    // The colour for `ct`, when the host set one (a panel leaves a part unpainted otherwise).
    static const simit::Color* colorFor(ColorType ct);

private:
    static void CheckMissingInputs();
};

}  // namespace Pexa::GameList
