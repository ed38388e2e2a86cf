#include "bakers.h"

namespace bake {

// DejaVu carries every Turkish letter (ç ğ ı İ ö ş ü) the labels need.
void copyFonts(Output& out, const std::filesystem::path& fontDir) {
    out.copy("Fonts/DejaVuSans", fontDir / "DejaVuSans.ttf");
    out.copy("Fonts/DejaVuSans-Bold", fontDir / "DejaVuSans-Bold.ttf");
}

}  // namespace bake
