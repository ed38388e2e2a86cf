/*
 * Shows the table of the day and shared replays on one card, and starts the run the player picks
 * there. The Open methods and OfferCode collect labelled actions and pass them to ShowCard, which
 * lays out the buttons; PressCardButton runs the chosen action. Playing, practising and watching
 * all end in StartRun, which closes the card, prepares the round and lets MenuController start it.
 * Codes from outside and kept ones are both read by replay_code::read before anything is played.
 * Results come from ReplayStore, and the badge follows them frame by frame.
 */
#include "front/menu_replays.h"

#include "front/menu_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paste_board.h"
#include "platform/share.h"
#include "progress/replay_store.h"
#include "progress/table_day.h"
#include "round/game_controller.h"
#include "services/audio_controller.h"
#include "services/game_texts.h"

using namespace simit;

namespace {

// Buttons stand 104 + 10 = 114 units apart from centre to centre. The rise is the height of their
// centres above the card's foot, so each one spans 44 - 25 = 19 to 44 + 25 = 69.
constexpr float kButtonWidth = 104, kButtonHeight = 50, kButtonGap = 10, kButtonsRise = 44;

void click() { AudioController::Instance().PlaySoundEffect("button"); }

void tell(const std::string& message) { MenuController::Instance().ShowNotice(message); }

}  // namespace

// Without a clock the time is taken as 0 seconds, so there is always some day to show.
std::int32_t MenuReplays::today() const { return table_day::dayAt(clock ? clock() : 0.0); }

// The first line names the day and the score. A second line follows only if there is a code: the
// bare code when no web address is set, otherwise a link that carries it.
std::string MenuReplays::ShareText(std::int32_t day, int score, const std::string& code) const {
    std::string text =
        GameTexts::format(GameText::ShareTableOfDay, table_day::dayText(day)) + ": " + std::to_string(score);
    if (code.empty()) return text;
    if (webAddress.empty()) return text + "\n" + code;
    // The code is letters, digits, '-' and '_': it goes into the address as it is.
    const char joint = webAddress.find('?') == std::string::npos ? '?' : '&';
    return text + "\n" + webAddress + joint + "replay=" + code;
}

std::string MenuReplays::RefusalText(const replay_code::Reading& r) {
    using replay_code::Problem;
    switch (r.problem) {
        case Problem::None: return {};
        case Problem::NoCode: return GameTexts::get(GameText::ReplayNoCode);
        case Problem::TooLong: return GameTexts::get(GameText::ReplayTooLong);
        case Problem::Malformed: return GameTexts::get(GameText::ReplayMalformed);
        case Problem::Damaged: return GameTexts::get(GameText::ReplayDamaged);
        case Problem::OtherVersion:
            // Without a version to name, the text says the code belongs to another game instead of
            // showing a gap.
            return r.version.empty() ? GameTexts::get(GameText::ReplayOtherGame)
                                     : GameTexts::format(GameText::ReplayOtherVersion, r.version);
    }
    return {};
}

void MenuReplays::onFirstFrame() {
    RefreshBadge();
    if (!startCode.empty()) {
        const std::string code = std::move(startCode);
        // A moved-from string may hold anything, so it is emptied explicitly; the code is then
        // offered only once.
        startCode.clear();
        OfferCode(code);
    }
}

void MenuReplays::onFrame() { RefreshBadge(); }

void MenuReplays::RefreshBadge() {
    const std::int32_t day = today();
    const auto kept = ReplayStore::Instance().day(day);
    // -1 stands for a day without a result, so a counted score of 0 still shows as "0" while no
    // result leaves the badge blank.
    const int score = kept ? kept->counted : -1;
    // Called every frame, so the label is written only when the day or the score has changed. A
    // new day at midnight is noticed here too.
    if (day == badgeDay_ && score == badgeScore_) return;
    badgeDay_ = day;
    badgeScore_ = score;
    if (Text* t = textTableOfDay.get()) t->text = score >= 0 ? std::to_string(score) : std::string();
}

bool MenuReplays::isCardOpen() const {
    const GameObject* c = card.get();
    return c && c->activeSelf();
}

void MenuReplays::ShowCard(const std::string& title, const std::string& line, const std::string& detail,
                           std::vector<Action> actions) {
    // Replaces the previous card's actions as a whole. cardButtons, cardButtonLabels and actions_
    // share one index, so button i runs action i. Actions beyond the number of buttons get no
    // button.
    actions_ = std::move(actions);
    if (Text* t = cardTitle.get()) t->text = title;
    if (Text* t = cardLine.get()) t->text = line;
    if (Text* t = cardDetail.get()) t->text = detail;
    const float count = static_cast<float>(actions_.size());
    for (std::size_t i = 0; i < cardButtons.size(); ++i) {
        RectTransform* rt = cardButtons[i].get();
        if (!rt) continue;
        const bool used = i < actions_.size();
        rt->gameObject().setActive(used);
        if (!used) continue;
        if (Text* label = cardButtonLabels[i].get()) label->text = actions_[i].label;
        // The buttons stand in one row along the card's foot, centred together.
        const float x = (static_cast<float>(i) - (count - 1) / 2) * (kButtonWidth + kButtonGap);
        rt->anchorMin = rt->anchorMax = {0.5f, 0};
        rt->offsetMin = {x - kButtonWidth / 2, kButtonsRise - kButtonHeight / 2};
        rt->offsetMax = {x + kButtonWidth / 2, kButtonsRise + kButtonHeight / 2};
    }
    // A key's focus goes to the card's first button (its preferred one) once it is laid out.
    if (GameObject* c = card.get()) c->setActive(true);
}

void MenuReplays::CloseCard() {
    // Does nothing on a closed card, so no click is heard for it.
    if (!isCardOpen()) return;
    click();
    actions_.clear();
    if (GameObject* c = card.get()) c->setActive(false);
}

void MenuReplays::PressCardButton(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= actions_.size()) return;
    // Copied before the call on purpose: the action may open another card or start a run, which
    // replaces or clears actions_ and would destroy the function while it is still running.
    const std::function<void()> act = actions_[static_cast<std::size_t>(index)].act;
    if (act) act();
}

void MenuReplays::OpenTableOfDay() {
    click();
    const std::int32_t day = today();
    const auto kept = ReplayStore::Instance().day(day);
    std::vector<Action> actions;
    Ref<MenuReplays> self(this);
    // The day is fixed when the card opens, so a card left open past midnight still plays,
    // practises and shares the day it shows.
    actions.push_back({GameTexts::get(kept ? GameText::ButtonPractice : GameText::ButtonPlay), [self, day] {
                           if (MenuReplays* m = self.get())
                               m->StartRun([day] { GameController::Instance().PlayTableOfDay(day); });
                       }});
    std::string detail = GameTexts::get(GameText::TableOfDayFirstCounts);
    if (kept) {
        detail = GameTexts::format(GameText::TableOfDayCounted, kept->counted) + " · " +
                 GameTexts::format(GameText::TableOfDayBest, kept->best);
        actions.push_back({GameTexts::get(GameText::ButtonShare), [self, day] {
                               if (MenuReplays* m = self.get()) m->ShareTableOfDay(day);
                           }});
        // A result can be kept without its code; then there is nothing to watch and the button is
        // left out.
        if (!kept->countedCode.empty())
            actions.push_back({GameTexts::get(GameText::ButtonWatch), [self, code = kept->countedCode] {
                                   if (MenuReplays* m = self.get()) m->Watch(code);
                               }});
    }
    ShowCard(GameTexts::get(GameText::TableOfDayTitle), table_day::dayText(day), detail, std::move(actions));
}

void MenuReplays::OpenReplays() {
    click();
    std::vector<Action> actions;
    Ref<MenuReplays> self(this);
    const std::optional<Replay>& best = ReplayStore::Instance().bestRun();
    if (best)
        actions.push_back({GameTexts::get(GameText::ButtonWatch), [self] {
                               MenuReplays* m = self.get();
                               // Asked for again at the press, not captured, so the run played is
                               // the best one at that moment. It is copied into the inner function
                               // and no longer depends on the store.
                               const std::optional<Replay>& run = ReplayStore::Instance().bestRun();
                               if (m && run)
                                   m->StartRun([replay = *run] { GameController::Instance().PlayReplay(replay); });
                           }});
    actions.push_back({GameTexts::get(GameText::ButtonPaste), [self] {
                           if (MenuReplays* m = self.get()) m->PasteCode();
                       }});
    ShowCard(GameTexts::get(GameText::ReplaysTitle),
             best ? GameTexts::format(GameText::BestRunKept, best->score) : GameTexts::get(GameText::NoRunKept),
             GameTexts::get(GameText::PasteHint), std::move(actions));
}

void MenuReplays::PasteCode() {
    click();
    PasteBoard* board = engine().get<PasteBoard>();
    // Without a paste board the text is empty and takes the same path, leaving the verdict to
    // replay_code::read.
    OfferCode(board ? board->pastedText(GameTexts::get(GameText::PasteQuestion)) : std::string());
}

void MenuReplays::OfferCode(std::string_view text) {
    const replay_code::Reading reading = replay_code::read(text, ReplayStore::Instance().gameVersion);
    if (!reading.replay) {
        log::warning("A replay code was refused: {}{}", replay_code::describe(reading.problem),
                     reading.version.empty() ? "" : " (" + reading.version + ")");
        // Hidden directly and not through CloseCard, which would add a second click to the one
        // PasteCode has played.
        if (GameObject* c = card.get()) c->setActive(false);
        tell(RefusalText(reading));
        return;
    }
    const Replay& replay = *reading.replay;
    log::info("A replay is offered: {}, {} points",
              replay.tableDay ? "the table of " + table_day::dayText(*replay.tableDay) : "a table of its own",
              replay.score);
    Ref<MenuReplays> self(this);
    // A readable code does not start by itself: it is shown with its table and score, and the
    // player has to press the button.
    ShowCard(GameTexts::get(GameText::OfferTitle),
             replay.tableDay ? GameTexts::format(GameText::OfferTableOfDay, table_day::dayText(*replay.tableDay))
                             : GameTexts::get(GameText::OfferOwnTable),
             GameTexts::format(GameText::OfferScore, replay.score),
             {{GameTexts::get(GameText::ButtonWatch), [self, replay] {
                   if (MenuReplays* m = self.get())
                       m->StartRun([replay] { GameController::Instance().PlayReplay(replay); });
               }}});
}

// Reads the kept code anew, since the game version may differ from the one that recorded it; a
// refusal closes the card and tells the player why.
void MenuReplays::Watch(const std::string& code) {
    const replay_code::Reading reading = replay_code::read(code, ReplayStore::Instance().gameVersion);
    if (!reading.replay) {
        CloseCard();
        tell(RefusalText(reading));
        return;
    }
    StartRun([replay = *reading.replay] { GameController::Instance().PlayReplay(replay); });
}

void MenuReplays::StartRun(const std::function<void()>& prepare) {
    MenuController& menu = MenuController::Instance();
    // Tested before prepare, so a second press cannot change the round that is already starting.
    if (!menu.isMenuEnabled()) return;  // a run is on its way already
    if (GameObject* c = card.get()) c->setActive(false);
    actions_.clear();
    // Must come before StartTheGame, which starts whatever the round controller has been set to.
    // If the start is held back for files, the choice is already made when it resumes.
    prepare();
    menu.StartTheGame();
}

void MenuReplays::ShareTableOfDay(std::int32_t day) {
    click();
    const auto kept = ReplayStore::Instance().day(day);
    ShareSheet* sheet = engine().get<ShareSheet>();
    // The result is looked up again at the press; without one, or without a share sheet, nothing
    // is sent.
    if (!kept || !sheet) return;
    ShareRequest request;
    request.subject = GameTexts::get(GameText::Title);
    // It is the counted score that is shared, together with the code of that same run, not the
    // day's best from later practice.
    request.text = ShareText(day, kept->counted, kept->countedCode);
    log::info("Share: {}", request.text);
    Ref<MenuReplays> self(this);
    sheet->share(std::move(request), [self](ShareResult result, const std::string& target) {
        if (self.get()) MenuController::Instance().TellShareResult(result, target);
    });
}
