// What the round keeps of the run under way: the replay it records as the
// player plays, or the replay it plays back and how far it has come, with the
// run's count of frames and its event trace. Recording needs every frame of
// the run to be one of the locked play frames (GameController::PLAY_FRAME_TIME);
// a run played otherwise (a test's odd frame times) plays as ever but is not
// kept as a replay. Plain value owned by the round controller; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "progress/replay.h"
#include "round/run_trace.h"

class RunTape {
public:
    enum class Mode { None, Recording, Playing, Stopped };
    struct Table {
        std::uint64_t seed = 0;
        std::optional<std::int32_t> day;  // a day's table
    };

    // A new run is recorded from its start.
    void record(const Table& table, std::string gameVersion, float frameTime_s);
    // A new run plays `replay` back.
    void play(Replay replay);
    // The playback was skipped or left its record: nothing more is played or kept.
    void stop() { mode_ = Mode::Stopped; }
    // The run is over and handed on; nothing is recorded until the next one.
    void clear() { mode_ = Mode::None; }

    Mode mode() const { return mode_; }
    bool recording() const { return mode_ == Mode::Recording; }
    bool playing() const { return mode_ == Mode::Playing; }

    // A frame of the run begins: one of `dt` seconds (only frames that carry time count).
    void frameBegins(float dt);
    std::int64_t frame() const { return frame_; }
    RunTrace& trace() { return trace_; }
    const RunTrace& trace() const { return trace_; }

    // --- recording: the moments as they happen (nothing when not recording) ---
    void tapped(float dt);
    void lost(Replay::Action loss, std::int32_t score);
    void continued();
    // The recorded run once it has been lost (score and trace as at its last loss); none when
    // nothing was lost yet, or a frame of it could not be recorded.
    std::optional<Replay> recorded() const;

    // --- playback ---
    const Replay& replay() const { return replay_; }
    // The next event of the replay, when it falls on this frame and is of that kind.
    bool due(Replay::Action action) const;
    // Takes the event due now.
    void take() { ++next_; }
    // An event of the replay belonged to a frame gone by without happening.
    bool overdue() const;
    // Every event of the replay has been taken (its last loss included).
    bool finished() const { return next_ >= replay_.events.size(); }

private:
    Mode mode_ = Mode::None;
    std::int64_t frame_ = 0;
    RunTrace trace_;
    float frameTime_s_ = 0;
    bool faithful_ = true;  // every frame so far was a play frame
    Replay replay_;         // recording: what has been recorded; playing: what is played
    std::size_t next_ = 0;
};
