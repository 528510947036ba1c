/*
 * Writes one frame of a picture file as a PNG, to a file or to standard output. pictureCommand
 * reads the picture, picks the frame, finds a palette, turns the frame into RGBA pixels and has
 * libpng encode them in memory. The output is touched only after all of that has succeeded.
 */
#include "art/FrmPicture.h"
#include "art/Palette.h"
#include "art/PicturePlaces.h"
#include "cli/CommandSupport.h"
#include "common/Error.h"
#include "common/FileIo.h"

#include <png.h>

#include <ostream>

namespace pw::cli {
namespace {

// The image as a PNG with an alpha channel, through libpng's simplified API.
std::string pngBytes(const RgbaImage& image) {
    // The simplified API needs the structure zeroed and the version set before its first use.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, this call only reports the size needed. The zero row stride means rows are
    // packed without padding.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.bytes.data(), 0, nullptr))
        throw Error(std::string("Cannot make a PNG: ") + png.message);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.bytes.data(), 0, nullptr))
        throw Error(std::string("Cannot make a PNG: ") + png.message);
    // The second call sets size to the bytes it wrote, so the string is cut to the PNG itself.
    bytes.resize(size);
    return bytes;
}

// The palette given, or the one the game reads (with --game), or color.pal
// near the picture, as a stock install keeps it at the root of its data.
std::string palettePath(const Context& context, const std::string& picture,
                        const std::string& pictureArgument,
                        const std::optional<std::string>& palette) {
    // A palette given by the user wins and is not followed by a search, even if it cannot be read.
    if (palette)
        return itemPath(context, *palette);
    std::optional<std::string> found;
    if (context.layers) {
        if (auto inGame = context.layers->find("color.pal"))
            found = inGame->path;
    } else {
        found = findPaletteNear(picture);
    }
    if (!found)
        throw Error("No palette found for " + quoted(pictureArgument) +
                    ": give one with --palette color.pal");
    return *found;
}

} // namespace

int pictureCommand(Context& context, const std::string& file,
                   const std::optional<std::string>& palette, int frame, int direction,
                   const std::string& outFile) {
    try {
        const std::string path = itemPath(context, file);
        const FrmPicture picture = readFrmPicture(path);
        const FrmFrame chosen = picture.frame(direction, frame);
        // Tested before the palette is looked for, so an empty frame is reported as such even when
        // no palette exists.
        if (chosen.width == 0 || chosen.height == 0)
            throw Error("Frame " + std::to_string(frame) + " of direction " +
                        std::to_string(direction) + " of " + quoted(path) +
                        " has no pixels, and a PNG needs at least one");
        const Palette colours = readPalette(palettePath(context, path, file, palette));
        const std::string png = pngBytes(frameToRgba(chosen, colours));
        if (outFile == "-") {
            context.out->write(png.data(), static_cast<std::streamsize>(png.size()));
            return kDone; // whether it got out is checked as the command ends
        }
        try {
            // A failed write is rethrown as a plain Error with its own wording; otherwise the
            // outer FileError handler, meant for the picture and the palette, would say that the
            // file cannot be opened.
            writeFileSafely(outFile, png);
        } catch (const FileError& e) {
            throw Error("Cannot write file " + quoted(outFile) + ". " + e.what());
        }
    } catch (const FileError& e) {
        *context.err << "Cannot open file " << quoted(e.path()) << ". " << e.what() << "\n";
        return kSomeFailed;
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kSomeFailed;
    }
    return kDone;
}

} // namespace pw::cli
