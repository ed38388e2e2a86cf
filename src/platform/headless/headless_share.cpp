/*
 * Stands in for a share sheet by logging each request and answering its listener before share
 * returns.
 */
#include "platform/headless/headless_share.h"

#include "platform/files.h"
#include "platform/log.h"

namespace simit {

void HeadlessShareSheet::share(ShareRequest request, ShareListener listener) {
    Call call{std::move(request), false};
    if (!call.request.filePath.empty()) {
        call.fileAttached = files::exists(call.request.filePath);
        if (!call.fileAttached) log::warning("Share: file {} does not exist; sharing the texts only", call.request.filePath);
    }
    // Stored before the listener runs, so a listener reading calls() finds this request.
    calls_.push_back(std::move(call));
    if (listener) listener(result, target);
}

}  // namespace simit
