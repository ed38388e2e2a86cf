// desktop-icons: the desktop entry's icon at the sizes icon themes look for,
// scaled down from the web page's 512-pixel icon (each output pixel the
// alpha-weighted mean of the source pixels under it).
// Usage: desktop-icons SOURCE.png OUTPUT-FOLDER SIZE...   writes OUTPUT-FOLDER/SIZE.png
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/image.h"

namespace {

// Shrinks one decoded RGBA image to square icons by averaging the box of source pixels under each
// output pixel. The source is decoded once and the folder made first; then each size is checked,
// scaled, encoded and written in turn. The first failure ends the run, leaving icons already
// written in place.
simit::PixelImage scaled(const simit::PixelImage& from, int side) {
    simit::PixelImage to{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Each box ends where the next begins, so no source pixel is skipped or counted twice.
            // From 512 to 48, x = 0 covers columns 0 to 9 and x = 1 covers 10 to 20.
            const int x0 = x * from.width / side, x1 = (x + 1) * from.width / side;
            const int y0 = y * from.height / side, y1 = (y + 1) * from.height / side;
            double colour[3] = {0, 0, 0}, alpha = 0;
            int count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx, ++count) {
                    const std::uint8_t* p = &from.rgba[(static_cast<std::size_t>(sy) * from.width + sx) * 4];
                    // Weighting by alpha keeps the hidden colour of transparent pixels from
                    // tinting the icon's edges.
                    for (int c = 0; c < 3; ++c) colour[c] += p[c] * double(p[3]);
                    alpha += p[3];
                }
            }
            std::uint8_t* q = &to.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            // Dividing by the summed alpha undoes the weighting; a wholly transparent box has no
            // sum to divide by and becomes black.
            for (int c = 0; c < 3; ++c) q[c] = alpha > 0 ? static_cast<std::uint8_t>(colour[c] / alpha + 0.5) : 0;
            // Alpha is a plain mean: one opaque pixel among four clear ones' worth of box gives
            // 255 / 4, rounded to 64.
            q[3] = count > 0 ? static_cast<std::uint8_t>(alpha / count + 0.5) : 0;
        }
    }
    return to;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: desktop-icons SOURCE.png OUTPUT-FOLDER SIZE...\n");
        return 2;
    }
    const auto source = simit::decodeImageFile(argv[1]);
    if (!source) {
        std::fprintf(stderr, "desktop-icons: %s: %s\n", argv[1], source.message().c_str());
        return 1;
    }
    if (const auto made = simit::files::createDirectories(argv[2]); !made) {
        std::fprintf(stderr, "desktop-icons: %s: %s\n", argv[2], made.message().c_str());
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        // Text that isn't a number reads as 0 and is refused here; the upper bound keeps every box
        // at least one pixel wide.
        if (side < 1 || side > source->width || side > source->height) {
            std::fprintf(stderr, "desktop-icons: %s is not a size from 1 to the source's\n", argv[i]);
            return 2;
        }
        const auto png = simit::encodePng(scaled(*source, side));
        const std::string path = std::string(argv[2]) + "/" + argv[i] + ".png";
        if (!png || !simit::files::writeAtomic(path, *png)) {
            std::fprintf(stderr, "desktop-icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
