// The asset packages the page streams (web/page.js, tools/web-site): the
// first holds what the first drawn menu needs and is in the file system
// before the game starts; the later one streams behind the menu, and until
// its files are written under /assets they are "awaited" (the resource
// store hands out placeholders for them, resources.h). The page asks for a
// later package that failed again by itself. Without the page's package
// loader (Module.simitPackages) everything counts as there. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace simit::web {

// Calls `ready` once the first package's files are in the file system (at once without a loader).
void whenFirstPackageIsIn(std::function<void()> ready);

// Whether the file of a resource path ("Textures/TableA") is still on its way.
bool awaited(const std::string& resourcePath);

// How much of the later package has arrived, 0 to 1.
float laterPackageProgress();

}  // namespace simit::web
