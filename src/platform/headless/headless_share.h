// The headless share sheet: records every request, leaves out a file that
// does not exist (as the phone's plugin does, with a log line), and answers
// the listener at once with the result and target set on it. For tests and
// headless runs. Main thread only.
#pragma once

#include <vector>

#include "platform/share.h"

namespace simit {

class HeadlessShareSheet : public ShareSheet {
public:
    struct Call {
        ShareRequest request;    // as asked
        bool fileAttached = false;  // the file was given and exists
    };

    void share(ShareRequest request, ShareListener listener) override;

    const std::vector<Call>& calls() const { return calls_; }

    ShareResult result = ShareResult::Shared;
    std::string target = "headless";

private:
    std::vector<Call> calls_;
};

}  // namespace simit
