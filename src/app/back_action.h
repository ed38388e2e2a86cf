// Back (Escape, a gamepad's B, the browser's back gesture): closes the
// other-games panel when it is open, else declines the continue offer when
// it is shown, else does nothing. Main thread.
#pragma once

namespace simit::app {

void goBack();

}  // namespace simit::app
