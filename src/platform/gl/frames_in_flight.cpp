#include "platform/gl/frames_in_flight.h"

#include <algorithm>
#include <cstdint>

namespace simit::gl {

FramesInFlight::FramesInFlight(int limit) : limit_(std::clamp(limit, 0, kMostFrames)) {}

FramesInFlight::~FramesInFlight() {
    for (int i = 0; i < count_; ++i) glDeleteSync(fences_[static_cast<std::size_t>((head_ + i) % fences_.size())]);
}

void FramesInFlight::presented() {
    if (limit_ <= 0) return;
    const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!fence) return;  // a lost context: nothing to wait for
    fences_[static_cast<std::size_t>((head_ + count_) % static_cast<int>(fences_.size()))] = fence;
    ++count_;
    while (count_ > limit_) {
        GLsync oldest = fences_[static_cast<std::size_t>(head_)];
        // The first wait flushes, so the fence is sure to be reached; a second
        // of waiting means a hung driver, and the frame goes on without it.
        constexpr std::uint64_t kSecond = 1'000'000'000;
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
        glDeleteSync(oldest);
        head_ = (head_ + 1) % static_cast<int>(fences_.size());
        --count_;
    }
}

}  // namespace simit::gl
