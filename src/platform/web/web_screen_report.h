// What the page may ask about the game's screen (Module.simitScreen(), for the
// browser tests and for looking at a layout by hand): the controls a finger can
// reach and the texts shown, as boxes in CSS pixels from the page's top left,
// with the safe area the game is laid out in. Nothing is kept; each call lays
// nothing out and reads the rectangles of the last frame. Main thread only.
#pragma once

namespace simit::web {

// Puts Module.simitScreen() on the page. It returns
//   {pointsPerUnit, safe: {left, top, right, bottom},
//    controls: [{name, x, y, w, h}], texts: [{name, text, size, x, y, w, h}]}
// in CSS pixels (safe: the insets along each edge), or null before the game runs.
void offerScreenReport();

}  // namespace simit::web
