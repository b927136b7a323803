/*
 * Encodes frames of palette indices as a GIF held in memory, and turns RGBA pictures into such
 * indices. encodeGif first has check vet the whole image, then drives giflib in the order the file
 * is laid out: screen descriptor, loop extension, then for each frame its control block, image
 * descriptor and rows. giflib hands its bytes to writeMemory, which appends them to the vector
 * returned at the end. indexColours stands apart: its palette, indices and transparent index fit
 * the fields of a GifWriterFrame.
 */
#include "platform/image/gif_writer.h"

#include <gif_lib.h>

#include <unordered_map>

#include "platform/image/gif_compositor.h"

namespace fw {

namespace {

// giflib calls this with each run of bytes it produces, and UserData is the vector given to
// EGifOpen. It takes a return other than length as a failed write.
int writeMemory(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A GIF colour table holds a power of two entries, at least 2: 1 colour gives 2, 5 give 8, 256
// stay 256.
int paddedSize(std::size_t colours) {
    int size = 2;
    while (std::size_t(size) < colours) size *= 2;
    return size;
}

// giflib copies the map it is given, so ours lives only for the call.
struct ColourMap {
    ColorMapObject* map = nullptr;
    explicit ColourMap(const std::vector<Rgba8>& palette) {
        // An empty palette leaves map null, which tells giflib to write no colour table.
        if (palette.empty()) return;
        std::vector<GifColorType> colours(std::size_t(paddedSize(palette.size())));
        for (std::size_t i = 0; i < palette.size(); ++i)
            colours[i] = {palette[i].r, palette[i].g, palette[i].b};
        map = GifMakeMapObject(int(colours.size()), colours.data());
    }
    ~ColourMap() { GifFreeMapObject(map); }
    ColourMap(const ColourMap&) = delete;
    ColourMap& operator=(const ColourMap&) = delete;
};

// Returns the first fault found, or an empty string when there is none. It runs before giflib is
// opened, so a refusal has nothing to release, and the encoder's row reads and narrowing casts
// rely on it.
std::string check(const GifWriterImage& image) {
    auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (!inRange(image.width, 1, 65535) || !inRange(image.height, 1, 65535))
        return "screen size out of range";
    if (image.globalPalette.size() > 256) return "global palette over 256 colours";
    if (image.loopCount > 65535) return "loop count over 65535";
    for (std::size_t k = 0; k < image.frames.size(); ++k) {
        const GifWriterFrame& f = image.frames[k];
        const std::string name = "frame " + std::to_string(k);
        if (!inRange(f.width, 1, 65535) || !inRange(f.height, 1, 65535) ||
            !inRange(f.left, 0, 65535) || !inRange(f.top, 0, 65535))
            return name + ": rectangle out of range";
        // Widened before multiplying: 65535 x 65535 does not fit in a 32-bit int.
        if (f.indices.size() != std::size_t(f.width) * std::size_t(f.height))
            return name + ": indices are not width x height";
        const auto& palette = f.palette.empty() ? image.globalPalette : f.palette;
        if (palette.empty()) return name + ": no palette";
        if (palette.size() > 256) return name + ": palette over 256 colours";
        // The bound is the padded size: with 5 colours, index 7 passes and shows the black
        // padding, while 8 is refused.
        const std::size_t limit = std::size_t(paddedSize(palette.size()));
        for (uint8_t i : f.indices)
            if (i >= limit) return name + ": index past the palette";
        if (f.transparentIndex >= int(limit)) return name + ": transparent index past the palette";
        if (!inRange(f.delay, 0, 65535)) return name + ": delay out of range";
    }
    return {};
}

}  // namespace

std::vector<std::uint8_t> encodeGif(const GifWriterImage& image, std::string* error) {
    auto failed = [&](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return std::vector<std::uint8_t>{};
    };
    if (std::string why = check(image); !why.empty()) return failed(why);

    std::vector<std::uint8_t> out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, writeMemory, &code);
    if (gif == nullptr) return failed("giflib: " + std::string(GifErrorString(code)));
    // Copies the reason before closing, since EGifCloseFile frees gif.
    auto giflibFailed = [&] {
        std::string why = "giflib: " + std::string(GifErrorString(gif->Error));
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        return failed(why);
    };
    // Must precede the screen descriptor, which writes the version stamp; the extensions below
    // belong to GIF89a.
    EGifSetGifVersion(gif, true);
    {
        ColourMap global(image.globalPalette);
        if (EGifPutScreenDesc(gif, image.width, image.height, 8, image.backgroundIndex,
                              global.map) == GIF_ERROR)
            return giflibFailed();
    }
    if (image.loopCount >= 0) {
        // The count goes low byte first: 300 is 0x012C, stored as 44 then 1.
        const GifByteType loop[3] = {1, GifByteType(image.loopCount & 0xFF),
                                     GifByteType(image.loopCount >> 8)};
        if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
            EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif) == GIF_ERROR)
            return giflibFailed();
    }
    std::vector<GifPixelType> row;
    for (const GifWriterFrame& f : image.frames) {
        if (f.control) {
            GraphicsControlBlock gcb;
            gcb.DisposalMode = int(f.disposal);
            gcb.UserInputFlag = false;
            gcb.DelayTime = f.delay;
            gcb.TransparentColor =
                f.transparentIndex < 0 ? NO_TRANSPARENT_COLOR : f.transparentIndex;
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR)
                return giflibFailed();
        }
        ColourMap local(f.palette);
        // giflib keeps a copy of the last local palette and drops it unfreed when a frame
        // without one follows; freeing it first is safe whether or not giflib does.
        if (local.map == nullptr && gif->Image.ColorMap != nullptr) {
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        if (EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local.map) ==
            GIF_ERROR)
            return giflibFailed();
        // giflib takes rows in the order they are stored and masks them in place.
        row.resize(std::size_t(f.width));
        for (int stored = 0; stored < f.height; ++stored) {
            // An interlaced 16-row picture stores rows 0 and 8 first, then 4 and 12, then the
            // rest.
            const int y = f.interlace ? gif_detail::interlacedRow(stored, f.height) : stored;
            const auto* from = f.indices.data() + std::size_t(y) * std::size_t(f.width);
            row.assign(from, from + f.width);
            if (EGifPutLine(gif, row.data(), f.width) == GIF_ERROR) return giflibFailed();
        }
    }
    if (EGifCloseFile(gif, &code) == GIF_ERROR)
        return failed("giflib: " + std::string(GifErrorString(code)));
    // A string reused from an earlier failed call must not keep its old reason.
    if (error != nullptr) error->clear();
    return out;
}

std::optional<IndexedPicture> indexColours(const Texture& picture) {
    IndexedPicture result;
    result.indices.reserve(std::size_t(picture.width()) * std::size_t(picture.height()));
    std::unordered_map<uint32_t, uint8_t> seen;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba8 c = picture.getPixel32(x, y);
            // Alpha 127 counts as clear and 128 as opaque; an opaque colour then drops its alpha.
            const bool clear = c.a < 128;
            // Every transparent pixel shares one key, whatever its colour.
            const uint32_t key = clear ? 0xFF000000u : (uint32_t(c.r) << 16 | c.g << 8 | c.b);
            // Opaque keys have a zero top byte, so opaque black (key 0) and the clear key never
            // meet.
            auto it = seen.find(key);
            if (it == seen.end()) {
                // The clear entry counts towards the 256, and the limit keeps index within 0 to
                // 255.
                if (result.palette.size() == 256) return std::nullopt;
                const auto index = uint8_t(result.palette.size());
                result.palette.push_back(clear ? Rgba8{0, 0, 0, 255} : Rgba8{c.r, c.g, c.b, 255});
                if (clear) result.transparentIndex = index;
                it = seen.emplace(key, index).first;
            }
            result.indices.push_back(it->second);
        }
    }
    return result;
}

}  // namespace fw
