// The menu's day's table and replays, beside the menu's own controls: the
// calendar badge opens today's table (play it: the day's first run counts,
// the rest are practice; share the counted run's score with its
// replay code or link; watch it), the replays badge opens the best run
// (watch it) and a paste of a friend's code, and a replay that comes from
// outside (a link, the command line, a paste) is offered on the same card
// once it reads, or refused with a notice that says why. The calendar badge's
// caption shows today's counted score. Main thread only; what cannot be done
// (no run kept, a code of another version) is told on the card or as a
// notice, and the menu carries on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui.h"
#include "progress/replay.h"
#include "progress/replay_code.h"
#include "services/singleton.h"

class MenuReplays : public Singleton<MenuReplays> {
public:
    // --- set by the scene ---
    simit::Ref<simit::Text> textTableOfDay;  // under the calendar badge
    simit::Ref<simit::GameObject> card;      // the card with its backdrop, hidden until opened
    simit::Ref<simit::Text> cardTitle;
    simit::Ref<simit::Text> cardLine;
    simit::Ref<simit::Text> cardDetail;
    std::array<simit::Ref<simit::RectTransform>, 3> cardButtons;
    std::array<simit::Ref<simit::Text>, 3> cardButtonLabels;
    // --- set by the assembly ---
    std::function<double()> clock;  // seconds since 1970-01-01 UTC
    std::string webAddress;         // the page a shared replay's link opens (empty: the code alone)
    std::string startCode;          // a replay code from a link or the command line, offered at the first frame

    // The badges and the card's buttons.
    void OpenTableOfDay();
    void OpenReplays();
    void PressCardButton(int index);
    void CloseCard();
    bool isCardOpen() const;

    // A text from outside that should hold a replay code: offered on the card, or refused.
    void OfferCode(std::string_view text);
    void PasteCode();

    // Today's table by the clock (UTC).
    std::int32_t today() const;
    // "Simit — table of 2027-01-05: 37", then the replay's link or code on a line of its own.
    std::string ShareText(std::int32_t day, int score, const std::string& code) const;
    // What the player is told of a code that does not read.
    static std::string RefusalText(const replay_code::Reading& reading);

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    struct Action {
        std::string label;
        std::function<void()> act;
    };
    void ShowCard(const std::string& title, const std::string& line, const std::string& detail,
                  std::vector<Action> actions);
    // Starts the next run as `prepare` asks (a table, a replay), when the menu may start one.
    void StartRun(const std::function<void()>& prepare);
    void ShareTableOfDay(std::int32_t day);
    void Watch(const std::string& code);
    void RefreshBadge();

    std::vector<Action> actions_;
    std::int32_t badgeDay_ = INT32_MIN;
    int badgeScore_ = -2;
};
