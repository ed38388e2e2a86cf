// The simit program: reads the command line and settings, assembles the game
// on the desktop or headless backend, and runs it.
#include "app/runner.h"

int main(int argc, char** argv) { return simit::app::run(argc, argv); }
