// The URL opener: hands an address to the platform's handler (the store app
// for "market://", the browser for "https://"). The desktop passes it to the
// desktop's opener program as one argument, never through a shell; headless
// runs record the addresses. Which addresses may be opened is the caller's
// decision (the catalogue opens only store and secure web links).
//
// Provided once by the program's assembly as an engine seam
// (engine().provide<UrlOpener>()), which also calls poll() once a frame.
// Main thread only. open() never waits for the handler; it returns false
// (with a log line from the backend) when the handler could not be started.
// What became of the address is told once, on the main thread, to `done`:
// opened, or not (the handler failed, as a desktop with no browser does);
// at once where the platform answers at once, else from a later poll().
// Nothing throws.
#pragma once

#include <functional>
#include <string>

namespace simit {

// Whether the handler took the address (false: it could not be opened).
using OpenDone = std::function<void(bool opened)>;

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const std::string& url, OpenDone done = {}) = 0;
    // Tells the answers that have come since the last call (the frame loop calls it).
    virtual void poll() {}
    // Whether the store apps' own schemes ("market:", "itms-apps:") have a
    // handler here: on a phone they do; a desktop or a browser opens the
    // store's web page instead (the caller turns the link into one).
    virtual bool opensStoreApps() const { return true; }
};

}  // namespace simit
