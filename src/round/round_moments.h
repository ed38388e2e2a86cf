// The moments of the play loop that the presentation answers (a crumb burst,
// the "+1", the shake, the fork's warning). The scene sets the listeners once;
// the round controller calls them at the moment itself, on the main thread.
// A listener only shows things: it must not change the play, draw from the
// shared random generator or start a run. An empty listener is skipped.
// Calling one allocates nothing.
#pragma once

#include <functional>

#include "platform/math.h"

struct RoundMoments {
    // A new run has been set up (its first swing has started).
    std::function<void()> runStarted;
    // The leaping bagel met the treat; `where` is the treat's world position at the contact.
    std::function<void(simit::Vector3 where)> caught;
    // The caught treat reached the badge: the score has just grown to `score`.
    std::function<void(int score)> pointLanded;
    // The leap ended without a catch; the run is lost.
    std::function<void()> missed;
    // The fork sets off from `from` toward `mark`, arriving in `duration_s` unless a tap halts it.
    std::function<void(simit::Vector3 from, simit::Vector3 mark, float duration_s)> forkSent;
    // The hunt is over: halted by a tap (`reached` false) or arrived (`reached` true).
    std::function<void(bool reached)> forkStopped;
    // A replay has begun to play (its run has been set up).
    std::function<void()> replayStarted;
    // A replay is over: played to its recorded end with its recorded `score` (`whole`), or it
    // left its record, which this version cannot show (`whole` false); not called when skipped.
    std::function<void(bool whole, int score)> replayEnded;
};
