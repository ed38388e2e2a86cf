/*
 * Ties a run's events to a count of its frames. While recording, taps, losses and continues are
 * appended under the current frame number; while playing, due() holds the next stored event
 * against the same count. frameBegins must run before a frame's events are recorded or asked for,
 * or they fall on the number before.
 */
#include "round/run_tape.h"

#include <utility>

void RunTape::record(const Table& table, std::string gameVersion, float frameTime_s) {
    mode_ = Mode::Recording;
    frame_ = 0;
    trace_.reset();
    frameTime_s_ = frameTime_s;
    faithful_ = true;
    replay_ = Replay{};
    replay_.gameVersion = std::move(gameVersion);
    replay_.tableSeed = table.seed;
    replay_.tableDay = table.day;
    next_ = 0;
}

void RunTape::play(Replay replay) {
    mode_ = Mode::Playing;
    frame_ = 0;
    trace_.reset();
    replay_ = std::move(replay);
    next_ = 0;
}

void RunTape::frameBegins(float dt) {
    if (mode_ == Mode::None || dt <= 0) return;
    ++frame_;
    if (mode_ == Mode::Recording && dt != frameTime_s_) faithful_ = false;
}

void RunTape::tapped(float dt) {
    if (mode_ != Mode::Recording) return;
    if (dt <= 0) faithful_ = false;  // a tap in a frame no replay can hold
    replay_.events.push_back({frame_, Replay::Action::Tap});
}

void RunTape::lost(Replay::Action loss, std::int32_t score) {
    if (mode_ != Mode::Recording) return;
    replay_.events.push_back({frame_, loss});
    replay_.score = score;
    replay_.trace = trace_.checksum();
}

void RunTape::continued() {
    if (mode_ != Mode::Recording) return;
    replay_.events.push_back({frame_, Replay::Action::Continue});
}

std::optional<Replay> RunTape::recorded() const {
    // After continued() the last event is no loss, so nothing is handed out until the run is lost
    // again.
    if (mode_ != Mode::Recording || !faithful_ || replay_.events.empty() ||
        !Replay::isLoss(replay_.events.back().action))
        return std::nullopt;
    return replay_;
}

bool RunTape::due(Replay::Action action) const {
    // Only the next event is looked at: with a Tap and a loss both on frame 40, the loss is due
    // once take() has passed the Tap.
    return mode_ == Mode::Playing && next_ < replay_.events.size() && replay_.events[next_].frame == frame_ &&
           replay_.events[next_].action == action;
}

bool RunTape::overdue() const {
    return mode_ == Mode::Playing && next_ < replay_.events.size() && replay_.events[next_].frame < frame_;
}
