// One GET through the engine's HTTP seam, as a value a routine can await.
// Without a provided client the transfer fails at once with a reason.
// Main thread only.
#pragma once

#include <string>

#include "platform/http.h"
#include "platform/routine.h"

namespace Pexa::GameList {

simit::Pending<simit::HttpResponse> httpGet(std::string url);

}  // namespace Pexa::GameList
