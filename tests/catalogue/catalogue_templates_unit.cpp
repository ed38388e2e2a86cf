// The panels are tested on the real templates of the start scene. The test
// folder links the catalogue layer only, so that one file of the app layer
// is compiled in here, with the UI kit it is built from and the list's view
// fit; all depend on the catalogue and the engine alone.
#include "app/catalogue_templates.cpp"  // NOLINT(bugprone-suspicious-include)
#include "app/list_view_fit.cpp"        // NOLINT(bugprone-suspicious-include)
#include "app/ui_kit.cpp"               // NOLINT(bugprone-suspicious-include)
