// The program's entry: command line, settings, backend choice, the frame loop.
#pragma once

namespace simit::app {

int run(int argc, char** argv);

}  // namespace simit::app
