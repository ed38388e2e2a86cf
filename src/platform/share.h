// The share sheet: hands a subject, a text and optionally a file to the
// platform's sharing, and reports how it went. The phone's plugin shows its
// sheet; the desktop puts the texts on the clipboard; headless runs record the
// requests. A file that does not exist is left out by the backend, which says
// so in the log; the share then carries subject and text only.
//
// Provided once by the program's assembly as an engine seam
// (engine().provide<ShareSheet>()). Main thread only: share() and the result
// listener both run on it; the listener may run inside share() or later, and
// runs exactly once. A backend that cannot share reports Unknown; nothing throws.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace simit {

enum class ShareResult { Unknown = 0, Shared = 1, NotShared = 2 };
inline std::string_view toString(ShareResult result) {
    switch (result) {
        case ShareResult::Unknown: return "Unknown";
        case ShareResult::Shared: return "Shared";
        case ShareResult::NotShared: return "NotShared";
    }
    return "Unknown";
}

struct ShareRequest {
    std::string subject{};
    std::string text{};
    std::string filePath{};  // empty: no file
    std::string mimeType{};  // empty: left to the platform
};

// The outcome and the target the user chose (an app's name; empty when unknown).
using ShareListener = std::function<void(ShareResult result, std::string target)>;

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void share(ShareRequest request, ShareListener listener) = 0;
};

}  // namespace simit
