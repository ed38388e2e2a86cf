// Feel in the hands: a short pulse of vibration where the device has a way
// to make one (a phone's vibrator through the browser's navigator.vibrate, a
// game pad's rumble motors), and nothing where it has none (a desktop without
// a pad). Whether to pulse at all is the game's choice (its setting and the
// sound switch); the backend only says what it can. Headless runs record the
// pulses.
//
// Provided once by the program's assembly as an engine seam
// (engine().provide<Haptics>()). Main thread only; a pulse never waits, and a
// device that refuses one is left alone without a word. Nothing throws.
#pragma once

namespace simit {

class Haptics {
public:
    virtual ~Haptics() = default;
    // Vibrates for `duration_ms` at `strength` (0 to 1) on every device that can.
    virtual void pulse(int duration_ms, float strength) = 0;
};

}  // namespace simit
