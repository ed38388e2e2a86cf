// The headless paste board and haptics: the text a test puts on the board
// (with the questions asked), and every pulse asked for. For tests and
// headless runs. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/haptics.h"
#include "platform/paste_board.h"

namespace simit {

class HeadlessPasteBoard : public PasteBoard {
public:
    std::string text;  // what a paste finds
    std::vector<std::string> questions;
    std::string pastedText(std::string_view question) override {
        questions.emplace_back(question);
        return text.substr(0, kMostBytes);
    }
};

class HeadlessHaptics : public Haptics {
public:
    struct Pulse {
        int duration_ms;
        float strength;
    };
    std::vector<Pulse> pulses;
    void pulse(int duration_ms, float strength) override { pulses.push_back({duration_ms, strength}); }
};

}  // namespace simit
