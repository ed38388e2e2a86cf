#include "app/runner.h"

#include <cstdio>

namespace simit::app {

int run(int, char**) {
    std::puts("simit");
    return 0;
}

}  // namespace simit::app
