// What the player pastes into the game: the text on the desktop's clipboard,
// the answer typed or pasted into the page's question on the web, a script's
// text headless. The text is outside input: the caller reads it within its
// own caps; a backend hands over at most kMostBytes of it and nothing when
// there is nothing (an empty clipboard, a question turned down).
//
// Provided once by the program's assembly as an engine seam
// (engine().provide<PasteBoard>()). Main thread only; the web's question
// holds the page until it is answered, as a paste does. Nothing throws.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace simit {

class PasteBoard {
public:
    static constexpr std::size_t kMostBytes = 65536;
    virtual ~PasteBoard() = default;
    // `question` is what the web page asks ("Paste a replay code"); the desktop reads its clipboard.
    virtual std::string pastedText(std::string_view question) = 0;
};

}  // namespace simit
