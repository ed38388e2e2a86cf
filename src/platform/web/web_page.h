// The page around the game: the optional hooks its script may define on
// Module (each call is harmless when the hook is missing), and what the
// backend reads from the page. Main thread only.
//   Module.simitNote(text)        a short note on screen
//   Module.simitFirstFrame()      the first menu frame has been drawn
//   Module.simitWebGLMissing()    no WebGL 2 context could be made
#pragma once

#include <string>

namespace simit::web {

void note(const std::string& text);
void firstFrame();
void webglMissing();

// The query part of the page's address as it stands ("?bot=1&runs=3", or empty).
std::string addressQuery();

// Seconds since the page started (the browser's monotonic clock).
double now();

}  // namespace simit::web
