// The run's table and its replay: what the next run plays, the recording of
// a run as it is played, and a replay played back, which may lose only where
// its run was lost and stops, saying so, as soon as it leaves its record.
#include "platform/engine.h"
#include "platform/log.h"
#include "progress/replay_store.h"
#include "progress/table_day.h"
#include "round/game_controller.h"

using namespace simit;

// Only notes the wish; BeginTape uses it when the next run starts. This and PlayReplay clear each
// other's request, so the latest call wins.
void GameController::PlayTableOfDay(std::int32_t day) {
    nextReplay_.reset();
    nextTable_ = RunTape::Table{.seed = table_day::seedOf(day), .day = day};
}

void GameController::PlayReplay(Replay replay) {
    nextTable_.reset();
    nextReplay_ = std::move(replay);
}

void GameController::StopReplay() {
    if (!tape_.playing()) return;
    log::info("The replay was skipped at frame {}", tape_.frame());
    // Stopped before the fade, so CheckTap ignores touches and LossAllowed refuses any loss while
    // the round goes on under the darkening screen.
    tape_.stop();
    ShowMenuWithAnimation();
}

// Must run before StartSwing, since CreateKarper draws the treats from the generator seeded here.
// A request serves one run and is then cleared.
void GameController::BeginTape() {
    if (nextReplay_) {
        // The seed is read before the replay is moved into the tape.
        tableRandom_.seed(nextReplay_->tableSeed);
        tape_.play(std::move(*nextReplay_));
        nextReplay_.reset();
        nextTable_.reset();
        return;
    }
    RunTape::Table table;
    if (nextTable_) table = *nextTable_;
    else table.seed = simit::random().bits();
    nextTable_.reset();
    tableRandom_.seed(table.seed);
    tape_.record(table, ReplayStore::Instance().gameVersion, PLAY_FRAME_TIME);
    // The store is asked only when the table belongs to a day; for other tables the run does not
    // count.
    dayRunCounts_ = table.day && ReplayStore::Instance().DayRunStarted(*table.day);
}

void GameController::FinishRun() {
    if (!tape_.recording()) return;
    // Taken before the tape is cleared. A run that could not be recorded empties lastRun_ instead
    // of leaving an older one there.
    lastRun_ = tape_.recorded();
    if (lastRun_) ReplayStore::Instance().RunFinished(*lastRun_, dayRunCounts_);
    tape_.clear();
}

bool GameController::LossAllowed(Replay::Action loss) {
    // The loss enters the trace before the mode is looked at, so a recorded run and its replay
    // trace it alike.
    tape_.trace().add(loss == Replay::Action::Missed ? RunTrace::Event::Missed : RunTrace::Event::Hunted,
                      tape_.frame());
    switch (tape_.mode()) {
        case RunTape::Mode::Playing:
            if (!tape_.due(loss)) {
                ReplayLeftItsRecord();
                return false;
            }
            // Taking the loss lets EndGameSession see whether the tape is finished; if a continue
            // is still to come, the replay waits for ReplayPump.
            tape_.take();
            return true;
        case RunTape::Mode::Stopped: return false;  // a skipped replay ends under the fade, unlost
        case RunTape::Mode::Recording: tape_.lost(loss, gameData.SCORE); return true;
        case RunTape::Mode::None: return true;
    }
    return true;
}

void GameController::ReplayPump() {
    if (!tape_.due(Replay::Action::Continue)) return;
    tape_.take();
    ApplyContinue();
}

void GameController::EndReplay() {
    const Replay& replay = tape_.replay();
    // Only the score decides what replayEnded is told; a trace that differs at an equal score is
    // just logged.
    const bool whole = gameData.SCORE == replay.score;
    if (!whole)
        log::warning("The replay ended at {} points where its run ended at {}; this version cannot show it",
                     gameData.SCORE, replay.score);
    else if (tape_.trace().checksum() != replay.trace)
        log::warning("The replay ended at {} points as its run did, though not through every point of its trace",
                     gameData.SCORE);
    else log::info("The replay ended at {} points, as its run did", gameData.SCORE);
    tape_.stop();
    if (moments.replayEnded) moments.replayEnded(whole, gameData.SCORE);
    ShowMenuWithAnimation();
}

void GameController::ReplayLeftItsRecord() {
    // Both onFrame and LossAllowed can come here; once the tape is stopped, a second call does
    // nothing.
    if (!tape_.playing()) return;
    log::warning("The replay left its run's record at frame {}; this version cannot show it", tape_.frame());
    tape_.stop();
    if (moments.replayEnded) moments.replayEnded(false, gameData.SCORE);
    ShowMenuWithAnimation();
}
