/*
 * Asks for pasted text through the browser's prompt, and sends one pulse both to the device and to
 * the connected gamepads; C++ limits the values on the way in and out of the JavaScript.
 */
#include "platform/web/web_feel.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace simit {

namespace {

// clang-format off (the bodies are JavaScript, which the C++ formatter would break)
// The answer, at most `most` bytes of it, in memory the caller frees; null when turned down.
EM_JS(char*, simit_web_prompt, (const char* question, int most), {
    var answer = null;
    try { answer = window.prompt(UTF8ToString(question), ''); } catch (e) { answer = null; }
    if (answer == null) return 0;
    answer = String(answer);
    if (answer.length > most) answer = answer.substring(0, most);
    var size = lengthBytesUTF8(answer) + 1;
    var buffer = _malloc(size);
    stringToUTF8(answer, buffer, size);
    return buffer;
});

EM_JS(void, simit_web_vibrate, (int ms, double strength), {
    try {
        // The device's vibration takes a duration only, so `strength` counts just for gamepads.
        if (navigator.vibrate) navigator.vibrate(ms);
    } catch (e) {}
    try {
        var pads = navigator.getGamepads ? navigator.getGamepads() : [];
        for (var i = 0; i < pads.length; ++i) {
            var pad = pads[i];
            // Empty gamepad slots can be null. A rejected promise escapes the surrounding try,
            // hence its own catch.
            if (pad && pad.vibrationActuator && pad.vibrationActuator.playEffect)
                pad.vibrationActuator.playEffect('dual-rumble', {duration: ms, strongMagnitude: strength, weakMagnitude: strength})
                    .catch(function() {});
        }
    } catch (e) {}
});
// clang-format on

class WebPasteBoard : public PasteBoard {
public:
    std::string pastedText(std::string_view question) override {
        // A string_view need not end in a zero byte, which c_str() guarantees.
        const std::string q(question);
        char* answer = simit_web_prompt(q.c_str(), static_cast<int>(kMostBytes));
        if (!answer) return {};
        std::string out(answer);
        std::free(answer);
        // The script cuts by UTF-16 units; "é" is one unit but two UTF-8 bytes, so bytes are
        // limited here.
        return out.substr(0, kMostBytes);
    }
};

class WebHaptics : public Haptics {
public:
    void pulse(int duration_ms, float strength) override {
        // vibrate(0) would cancel a running vibration. A strength of 1.5 becomes 1.
        if (duration_ms > 0) simit_web_vibrate(duration_ms, std::clamp(strength, 0.0f, 1.0f));
    }
};

}  // namespace

std::unique_ptr<PasteBoard> makeWebPasteBoard() { return std::make_unique<WebPasteBoard>(); }
std::unique_ptr<Haptics> makeWebHaptics() { return std::make_unique<WebHaptics>(); }

}  // namespace simit
