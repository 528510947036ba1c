// Picture files of arbitrary bytes, and palettes made of the same bytes. A
// picture that is refused is refused with the program's error; one that is
// taken gives every frame of every direction with exactly width x height
// pixels, which turn into an image of that size and scale into any box
// without leaving it.
#include "FuzzSupport.h"

#include "art/FrmPicture.h"
#include "art/Palette.h"
#include "art/RgbaImage.h"
#include "common/Error.h"

#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes give the box the frames are scaled into.
    const int boxWidth = data[0] % 97, boxHeight = data[1] % 97;
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    std::optional<pw::Palette> palette;
    try {
        palette = pw::Palette::fromBytes(bytes, "fuzz.pal");
        fuzz::check(bytes.size() >= pw::kPaletteColourBytes, "a short palette was taken");
    } catch (const pw::Error&) {
        fuzz::check(bytes.size() < pw::kPaletteColourBytes, "a whole palette was refused");
        palette = pw::Palette::fromBytes(std::string(pw::kPaletteColourBytes, '\x20'), "grey.pal");
    }

    std::optional<pw::FrmPicture> picture;
    try {
        picture.emplace(bytes, "fuzz.frm");
    } catch (const pw::Error&) {
        return 0;
    }
    fuzz::check(bytes.size() >= pw::kFrmHeaderSize, "a picture without a header was taken");
    fuzz::check(picture->directionCount() == 1 || picture->directionCount() == 6,
                "a picture of neither one nor six directions");
    fuzz::check(picture->framesPerDirection() > 0, "a picture without frames was taken");
    for (int d = 0; d < picture->directionCount(); ++d) {
        for (int f = 0; f < picture->framesPerDirection(); ++f) {
            const pw::FrmFrame frame = picture->frame(d, f);
            fuzz::check(frame.pixels.size() == static_cast<std::size_t>(frame.width) * frame.height,
                        "a frame's pixels are not its width x height");
            // Only the first frames are drawn, to keep every run short.
            if (f > 1)
                continue;
            const pw::RgbaImage image = pw::frameToRgba(frame, *palette);
            fuzz::check(image.bytes.size() == frame.pixels.size() * 4, "an image of another size");
            const pw::RgbaImage scaled = pw::scaleToFit(image, boxWidth, boxHeight, 2);
            fuzz::check(scaled.bytes.size() ==
                            static_cast<std::size_t>(scaled.width) * scaled.height * 4,
                        "a scaled image of another size");
            if (image.width > 0 && image.height > 0)
                fuzz::check(scaled.width <= boxWidth && scaled.height <= boxHeight,
                            "a scaled image leaves its box");
        }
    }
    bool refused = false;
    try {
        picture->frame(picture->directionCount(), 0);
    } catch (const pw::Error&) {
        refused = true;
    }
    fuzz::check(refused, "a direction beyond the picture was given");
    return 0;
}
