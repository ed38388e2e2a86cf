// A replay: what it takes to play a finished run again, frame for frame.
// The run's table (the seed its treats are drawn from, and the day when it
// was a day's table), the frames at which its leaps began, it was lost (a
// leap that missed, the fork's arrival) and its continue was granted, and
// what it came to: the score and a checksum of its event trace. A replay
// knows from these where the run was lost before it shows a loss. Frames
// are the run's frames of 1/60 s counted from its start (frames that carried
// no time, a pause's, are not counted: nothing happens in them). Plain values;
// any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Replay {
    // A run's events are its taps and a loss, or taps, a loss, a continue, taps and a loss.
    enum class Action : std::uint8_t { Tap = 0, Continue = 1, Missed = 2, Hunted = 3 };
    struct Event {
        std::int64_t frame = 0;
        Action action = Action::Tap;
        bool operator==(const Event&) const = default;
    };

    std::string gameVersion;               // the version that played it ("0.1.0")
    std::uint64_t tableSeed = 0;           // what the run's treats were drawn from
    std::optional<std::int32_t> tableDay;  // a day's table: days since 1970-01-01 (UTC)
    std::vector<Event> events;             // in frame order, the run's last loss last
    std::int32_t score = 0;                // the score when the run was lost for good
    std::uint64_t trace = 0;               // the run's event trace checksum (round/run_trace.h)

    bool operator==(const Replay&) const = default;
    // The frame of the loss that ended the run.
    std::int64_t endFrame() const { return events.empty() ? 0 : events.back().frame; }
    static bool isLoss(Action a) { return a == Action::Missed || a == Action::Hunted; }
};
