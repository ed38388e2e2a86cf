// Bounds how many presented frames the driver may still be working on. After
// each swap the loop calls `presented()`: a fence goes into the command
// stream, and when more than `limit` fences are outstanding the oldest is
// waited on. A software rasteriser whose swap does not throttle (no vsync, an
// offscreen surface) otherwise queues frame after frame, and the buffers each
// queued frame holds, up to the driver's own limit. Limit 0: no fences, the
// driver queues as it likes. The desktop loop's: a browser paces its own
// frames, and WebGL allows no waiting on a fence. Main thread, with the
// context current.
#pragma once

#include "platform/gl/gl_api.h"

#include <array>
#include <cstddef>

namespace simit::gl {

class FramesInFlight {
public:
    static constexpr int kMostFrames = 4;
    // At most kMostFrames; 0 turns the bound off.
    explicit FramesInFlight(int limit);
    ~FramesInFlight();
    FramesInFlight(const FramesInFlight&) = delete;
    FramesInFlight& operator=(const FramesInFlight&) = delete;

    void presented();
    // Fences not yet waited on (at most the limit once `presented` returns).
    int outstanding() const { return count_; }
    int limit() const { return limit_; }

private:
    int limit_;
    std::array<GLsync, kMostFrames + 1> fences_{};  // a ring, oldest at head_
    int head_ = 0, count_ = 0;
};

}  // namespace simit::gl
