// Numbers no play can leave in a record: how a save whose bytes decode, but
// whose numbers were damaged (a flipped byte, a wrapped write), is told from
// the player's own. The rule is conservative, so that no record the game
// itself wrote is ever refused:
// - no score is negative: runs and rewards only add (stopping at the largest
//   number), and a purchase takes points only from a total that covers it;
// - the best is at most every point the player can ever have held: the total
//   now plus the price of every good of the shop (each run's points go into
//   the total, and only purchases take points out of it);
// - no good has a negative price (every price comes from the shop's catalogue).
// A number that breaks the rule is not carried forward: a score reads as 0,
// a good's price as the catalogue's. Pure functions; any thread.
#pragma once

#include <string>

#include "progress/progress_codec.h"
#include "progress/progress_data.h"

struct PlausibleScores {
    progress_codec::Scores scores;  // the read scores, each implausible one 0
    std::string why;                // empty when every score was plausible
};
PlausibleScores plausibleScores(const progress_codec::Scores& read);

// Empty when every good's price is plausible; else why not.
std::string implausiblePrices(const GameProgressData& record);

// What a record that read whole tells, for rebuilding it as a damaged one's
// salvage is rebuilt (the goods' flags and selections, the version, the scores).
progress_codec::Salvage salvageOf(const GameProgressData& record);
