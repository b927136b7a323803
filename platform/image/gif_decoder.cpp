// The multi-step GIF decoder. Two passes over the bytes:
// 1. a scan that walks the record and sub-block structure itself (giflib reads only the header),
//    skipping the LZW data, so the screen size, every frame rectangle and the frame count are
//    checked against the limits before any pixel is allocated;
// 2. the decode through giflib, which goes on from the header it read, one row at a time
//    (DGifGetLine), composited on a canvas of the logical screen.
// Each step runs small units (a record, a data block, a row) until the pixel budget is spent;
// whole-screen work (clearing the canvas, copying a finished frame) also goes row by row, so a
// large screen never costs one step more than its budget.

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/image/gif.h"
#include "platform/image/gif_compositor.h"

namespace fw {

namespace {

using gif_detail::FramePaint;
using gif_detail::Rect;

static_assert(sizeof(Rgba8) == 4);

struct MemoryReader {
    std::span<const uint8_t> bytes;
    std::size_t pos = 0;
    bool ranOut = false;  // A read asked for more than was left.
};

int readMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t n = std::min(std::size_t(std::max(length, 0)), r->bytes.size() - r->pos);
    if (n > 0) std::memcpy(out, r->bytes.data() + r->pos, n);
    r->pos += n;
    if (n < std::size_t(std::max(length, 0))) r->ranOut = true;
    return int(n);
}

GifFileType* openGif(MemoryReader& reader, int* error) {
    reader.pos = 0;
    reader.ranOut = false;
    return DGifOpen(&reader, readMemory, error);
}

void closeGif(GifFileType*& gif) {
    if (gif == nullptr) return;
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
    gif = nullptr;
}

std::string giflibError(int code) {
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "unknown giflib error " + std::to_string(code);
}

float delaySeconds(int hundredths) {
    return hundredths <= 1 ? 0.1f : float(hundredths) / 100.0f;
}

enum class Phase {
    Open,
    Scan,         // Records, structure only.
    ScanBlocks,   // Sub-blocks of an extension or of a frame's data, skipped.
    Start,        // Reopen for the decode.
    ClearCanvas,  // Transparent rows appended to the canvas.
    Records,
    ExtBlocks,
    Save,      // Rows under a restore-to-previous frame kept aside.
    Rows,      // The frame's rows decoded and drawn.
    Snapshot,  // The canvas copied into the frame's texture.
    Dispose,   // The frame's rectangle cleared or restored.
    Done,
    Failed,
};

// Rows decoded per giflib call are kept to about this many bytes, which stay in the first-level
// cache while they are drawn.
constexpr std::size_t kLineBytes = 8192;

struct Control {
    int disposal = 0;
    int transparent = -1;
    int delay = 0;  // Hundredths of a second.
};

}  // namespace

struct GifDecoder::State {
    std::vector<uint8_t> bytes;
    GifLimits limits;
    Phase phase = Phase::Open;
    std::string error;
    MemoryReader reader;
    GifFileType* gif = nullptr;
    int width = 0, height = 0;
    int frameCount = 0;         // Frames seen by the scan, then frames decoded.
    int scannedFrames = 0;      // What the scan counted, once the decode starts.
    std::size_t frameArea = 0;  // The scan's sum of frame rectangles, 4 bytes a pixel.
    std::size_t scanPos = 0;    // The scan's place in the bytes.

    std::vector<uint8_t> canvas;
    std::vector<uint8_t> saved;
    std::vector<uint8_t> snapshot;
    std::vector<uint8_t> line;
    std::vector<Rgba8> palette;
    Control pending;  // From the last graphic control extension; applies to the next frame.
    Control control;  // The frame being decoded.
    FramePaint paint;
    Rect clip;
    bool interlaced = false;
    bool loopBlock = false;      // The next extension block is the NETSCAPE2.0 loop block.
    bool scanningFrame = false;  // The scan's blocks are a frame's data, not an extension's.
    int row = 0;                 // Progress within the current row-wise phase.
    GifImage image;

    State(std::vector<uint8_t> b, GifLimits l) : bytes(std::move(b)), limits(l) {
        reader.bytes = bytes;
        image.loopCount = -1;
    }
    ~State() { closeGif(gif); }

    std::size_t screenBytes() const { return std::size_t(width) * std::size_t(height) * 4; }
    std::size_t rowBytes() const { return std::size_t(width) * 4; }

    void fail(std::string why) {
        error = std::move(why);
        phase = Phase::Failed;
        closeGif(gif);
        image = {};
        canvas = {};
        saved = {};
        snapshot = {};
    }
    std::string frameName() const { return "frame " + std::to_string(frameCount); }
    // giflib's error while reading `what`: "data ends inside" when the bytes ran out.
    void failReading(const std::string& what) {
        fail(reader.ranOut ? "data ends inside " + what : what + ": " + giflibError(gif->Error));
    }

    // A file that ends where a record would start, after a whole frame, lacks only its trailer.
    bool endsCleanly(std::size_t recordStart) const {
        return recordStart == reader.bytes.size() && frameCount > 0;
    }
    void failRecord(std::size_t recordStart) {
        fail("bad record at byte " + std::to_string(recordStart) + ": " + giflibError(gif->Error));
    }

    std::size_t open();
    std::size_t scan();
    std::size_t scanBlock();
    void scanFrame(std::size_t at, bool localPalette);
    std::size_t start();
    std::size_t records();
    std::size_t extensionBlock();
    void beginFrame();
    std::size_t decodeRows(std::size_t maxRows);
    void finishFrame();
};

std::size_t GifDecoder::State::open() {
    int code = 0;
    gif = openGif(reader, &code);
    if (gif == nullptr) {
        fail("not a GIF file: " + giflibError(code));
        return 1;
    }
    width = gif->SWidth;
    height = gif->SHeight;
    if (width <= 0 || height <= 0) {
        fail("zero-sized logical screen " + std::to_string(width) + " x " + std::to_string(height));
    } else if (width > limits.maxSide || height > limits.maxSide) {
        fail("logical screen " + std::to_string(width) + " x " + std::to_string(height) +
             " over the limit of " + std::to_string(limits.maxSide) + " per side");
    } else {
        phase = Phase::Scan;
        scanPos = reader.pos;
    }
    return 1;
}

// The frame checks of the structure pass, on the descriptor at `at` (after its separator).
void GifDecoder::State::scanFrame(std::size_t at, bool localPalette) {
    const auto word = [&](std::size_t i) {
        return int(reader.bytes[i] | (reader.bytes[i + 1] << 8));
    };
    const int frameW = word(at + 4), frameH = word(at + 6);
    if (frameW <= 0 || frameH <= 0) {
        fail(frameName() + " is empty (" + std::to_string(frameW) + " x " + std::to_string(frameH) +
             ")");
        return;
    }
    if (frameW > limits.maxSide || frameH > limits.maxSide) {
        fail(frameName() + " of " + std::to_string(frameW) + " x " + std::to_string(frameH) +
             " over the limit of " + std::to_string(limits.maxSide) + " per side");
        return;
    }
    if (!localPalette && gif->SColorMap == nullptr) {
        fail(frameName() + " has no palette");
        return;
    }
    ++frameCount;
    if (frameCount > limits.maxFrames) {
        fail("more than " + std::to_string(limits.maxFrames) + " frames");
        return;
    }
    if (std::size_t(frameCount) > limits.maxPixelBytes / screenBytes()) {
        fail(std::to_string(frameCount) + " frames of " + std::to_string(width) + " x " +
             std::to_string(height) + " need more than " + std::to_string(limits.maxPixelBytes) +
             " bytes of pixels");
        return;
    }
    // Rows are decoded whole, clipped part included: frames far larger than a small screen
    // would cost decode time out of all proportion to what they show.
    frameArea += std::size_t(frameW) * std::size_t(frameH) * 4;
    if (frameArea > limits.maxPixelBytes) {
        fail("the rectangles of " + std::to_string(frameCount) + " frames need more than " +
             std::to_string(limits.maxPixelBytes) + " bytes of pixels");
        return;
    }
    scanningFrame = true;
    phase = Phase::ScanBlocks;
}

std::size_t GifDecoder::State::scan() {
    const std::span<const uint8_t> b = reader.bytes;
    const std::size_t before = scanPos;
    if (before >= b.size()) {
        if (endsCleanly(before)) {
            phase = Phase::Start;
        } else {
            fail("bad record at byte " + std::to_string(before) + ": " +
                 giflibError(D_GIF_ERR_READ_FAILED));
        }
        return 1;
    }
    switch (b[before]) {
        case 0x2C: {  // Image descriptor: position, size, flags, local palette, LZW code size.
            const std::size_t descEnd = before + 1 + 9;
            if (descEnd > b.size()) {
                fail("data ends inside " + frameName() + "'s descriptor");
                return 1;
            }
            const uint8_t flags = b[descEnd - 1];
            const std::size_t local = (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0;
            const std::size_t codeAt = descEnd + local;
            if (codeAt >= b.size()) {
                fail("data ends inside " + frameName() + "'s descriptor");
                return 1;
            }
            if (b[codeAt] > 8) {
                fail(frameName() + ": LZW minimum code size " + std::to_string(b[codeAt]) +
                     " over 8");
                return 1;
            }
            scanPos = codeAt + 1;
            scanFrame(before + 1, (flags & 0x80) != 0);
            break;
        }
        case 0x21:  // Extension: its label, then sub-blocks.
            if (before + 1 >= b.size()) {
                fail("data ends inside an extension: " + giflibError(D_GIF_ERR_READ_FAILED));
                return 1;
            }
            scanPos = before + 2;
            scanningFrame = false;
            phase = Phase::ScanBlocks;
            break;
        case 0x3B:  // Trailer.
            if (frameCount == 0) {
                fail("no frame");
            } else {
                phase = Phase::Start;
            }
            break;
        default:
            fail("bad record at byte " + std::to_string(before) + ": " +
                 giflibError(D_GIF_ERR_WRONG_RECORD));
            break;
    }
    return 1 + (scanPos - before) / 8;
}

std::size_t GifDecoder::State::scanBlock() {
    const std::span<const uint8_t> b = reader.bytes;
    const std::size_t before = scanPos;
    const std::size_t length = before < b.size() ? b[before] : 0;
    if (before >= b.size() || before + 1 + length > b.size()) {
        fail("data ends inside " +
             (scanningFrame ? "frame " + std::to_string(frameCount - 1)
                            : std::string("an extension")) +
             ": " + giflibError(D_GIF_ERR_READ_FAILED));
        return 1;
    }
    scanPos = before + 1 + length;
    if (length == 0) phase = Phase::Scan;
    return 1 + (scanPos - before) / 8;
}

std::size_t GifDecoder::State::start() {
    // giflib has read no further than the header: the scan walked the bytes on its own.
    image.width = width;
    image.height = height;
    image.frames.reserve(std::size_t(frameCount));
    scannedFrames = std::exchange(frameCount, 0);
    canvas.clear();
    canvas.reserve(screenBytes());
    row = 0;
    phase = Phase::ClearCanvas;
    return 1;
}

std::size_t GifDecoder::State::records() {
    const std::size_t before = reader.pos;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
        if (endsCleanly(before)) {
            phase = Phase::Done;
        } else {
            failRecord(before);
        }
        return 1;
    }
    switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            if (DGifGetImageDesc(gif) == GIF_ERROR) {
                fail(frameName() + ": " + giflibError(gif->Error));
            } else {
                beginFrame();
            }
            break;
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
                fail("data ends inside an extension: " + giflibError(gif->Error));
                break;
            }
            loopBlock = false;
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] == 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(4, block + 1, &gcb) == GIF_OK) {
                    pending.disposal = gcb.DisposalMode;
                    pending.transparent = gcb.TransparentColor;
                    pending.delay = gcb.DelayTime;
                }
            } else if (code == APPLICATION_EXT_FUNC_CODE && block != nullptr && block[0] == 11 &&
                       std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0) {
                loopBlock = true;
            }
            phase = block != nullptr ? Phase::ExtBlocks : Phase::Records;
            break;
        }
        case TERMINATE_RECORD_TYPE:
            phase = Phase::Done;
            break;
        default:
            fail("unknown record");
            break;
    }
    return 1;
}

std::size_t GifDecoder::State::extensionBlock() {
    GifByteType* block = nullptr;
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
        failReading("an extension");
        return 1;
    }
    if (block == nullptr) {
        loopBlock = false;
        phase = Phase::Records;
    } else if (loopBlock && block[0] >= 3 && block[1] == 1) {
        image.loopCount = block[2] | (block[3] << 8);
        loopBlock = false;
    }
    return 1;
}

void GifDecoder::State::beginFrame() {
    const GifImageDesc& d = gif->Image;
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    // Refused by the scan already; a frame past the scanned ones would find no canvas.
    if (map == nullptr || d.Width <= 0 || d.Height <= 0 || canvas.size() != screenBytes()) {
        fail(frameName() + " was not seen by the scan");
        return;
    }
    palette.resize(std::size_t(std::max(map->ColorCount, 0)));
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 255};
    control = std::exchange(pending, Control{});
    paint.frame = {d.Left, d.Top, d.Width, d.Height};
    paint.palette = palette;
    paint.transparent = control.transparent;
    clip = gif_detail::clipToScreen(paint.frame, width, height);
    interlaced = d.Interlace;
    line.resize(
        std::max(std::size_t(d.Width), kLineBytes / std::size_t(d.Width) * std::size_t(d.Width)));
    row = 0;
    saved.clear();
    phase = control.disposal == 3 && !clip.empty() ? Phase::Save : Phase::Rows;
}

std::size_t GifDecoder::State::decodeRows(std::size_t maxRows) {
    const int frameW = paint.frame.width, frameH = paint.frame.height;
    // Several short rows per giflib call: its per-call set-up shows on narrow frames.
    const int rows =
        int(std::min({maxRows, line.size() / std::size_t(frameW), std::size_t(frameH - row)}));
    if (DGifGetLine(gif, line.data(), frameW * rows) == GIF_ERROR) {
        failReading(frameName());
        return std::size_t(frameW);
    }
    for (int i = 0; i < rows; ++i, ++row) {
        const int y = interlaced ? gif_detail::interlacedRow(row, frameH) : row;
        const auto indices =
            std::span<const uint8_t>(line).subspan(std::size_t(i * frameW), std::size_t(frameW));
        if (!gif_detail::drawRow(canvas, width, height, paint, y, indices)) {
            fail(frameName() + ": a palette index past the table of " +
                 std::to_string(palette.size()) + " colours");
            return std::size_t(frameW);
        }
    }
    if (row == frameH) {
        row = 0;
        if (frameCount + 1 == scannedFrames) {
            // The last frame takes the canvas itself: nothing is drawn after it.
            snapshot = std::exchange(canvas, {});
            finishFrame();
        } else {
            snapshot.clear();
            snapshot.reserve(screenBytes());
            phase = Phase::Snapshot;
        }
    }
    return std::size_t(frameW) * std::size_t(rows);
}

void GifDecoder::State::finishFrame() {
    auto texture =
        std::make_shared<Texture>(width, height, TextureFormat::RGBA8, std::exchange(snapshot, {}));
    image.frames.push_back({std::move(texture), delaySeconds(control.delay)});
    ++frameCount;
    row = 0;
    const bool disposes =
        (control.disposal == 2 || control.disposal == 3) && !clip.empty() && !canvas.empty();
    phase = disposes ? Phase::Dispose : Phase::Records;
}

GifDecoder::GifDecoder(std::vector<std::uint8_t> bytes, GifLimits limits)
    : s_(std::make_unique<State>(std::move(bytes), limits)) {}
GifDecoder::~GifDecoder() = default;
GifDecoder::GifDecoder(GifDecoder&&) noexcept = default;
GifDecoder& GifDecoder::operator=(GifDecoder&&) noexcept = default;

bool GifDecoder::finished() const {
    return s_->phase == Phase::Done || s_->phase == Phase::Failed;
}
bool GifDecoder::failed() const {
    return s_->phase == Phase::Failed;
}
const std::string& GifDecoder::error() const {
    return s_->error;
}

GifImage GifDecoder::take() {
    if (s_->phase != Phase::Done) return {};
    return std::exchange(s_->image, GifImage{});
}

bool GifDecoder::step(std::size_t pixelBudget) {
    State& s = *s_;
    std::size_t spent = 0;
    // Row-wise work is paid before it is done, so a step stays within its budget; a step's
    // first unit always runs, so every step makes progress.
    auto affords = [&](std::size_t cost) { return spent == 0 || cost <= pixelBudget - spent; };
    while (!finished() && (spent == 0 || spent < pixelBudget)) {
        switch (s.phase) {
            case Phase::Open:
                spent += s.open();
                break;
            case Phase::Scan:
                spent += s.scan();
                break;
            case Phase::ScanBlocks:
                spent += s.scanBlock();
                break;
            case Phase::Start:
                spent += s.start();
                break;
            case Phase::ClearCanvas:
                if (!affords(std::size_t(s.width))) return false;
                s.canvas.insert(s.canvas.end(), s.rowBytes(), 0);
                spent += std::size_t(s.width);
                if (++s.row == s.height) s.phase = Phase::Records;
                break;
            case Phase::Records:
                spent += s.records();
                break;
            case Phase::ExtBlocks:
                spent += s.extensionBlock();
                break;
            case Phase::Save: {
                if (!affords(std::size_t(s.clip.width))) return false;
                const uint8_t* from =
                    s.canvas.data() + (std::size_t(s.clip.top + s.row) * s.width + s.clip.left) * 4;
                s.saved.insert(s.saved.end(), from, from + std::size_t(s.clip.width) * 4);
                spent += std::size_t(s.clip.width);
                if (++s.row == s.clip.height) {
                    s.row = 0;
                    s.phase = Phase::Rows;
                }
                break;
            }
            case Phase::Rows: {
                const std::size_t width = std::size_t(s.paint.frame.width);
                if (!affords(width)) return false;
                spent += s.decodeRows(std::max<std::size_t>(1, (pixelBudget - spent) / width));
                break;
            }
            case Phase::Snapshot: {
                if (!affords(std::size_t(s.width))) return false;
                const uint8_t* from = s.canvas.data() + std::size_t(s.row) * s.rowBytes();
                s.snapshot.insert(s.snapshot.end(), from, from + s.rowBytes());
                spent += std::size_t(s.width);
                if (++s.row == s.height) s.finishFrame();
                break;
            }
            case Phase::Dispose: {
                if (!affords(std::size_t(s.clip.width))) return false;
                const std::size_t bytes = std::size_t(s.clip.width) * 4;
                uint8_t* to =
                    s.canvas.data() + (std::size_t(s.clip.top + s.row) * s.width + s.clip.left) * 4;
                if (s.control.disposal == 2) {
                    std::memset(to, 0, bytes);
                } else {
                    std::memcpy(to, s.saved.data() + std::size_t(s.row) * bytes, bytes);
                }
                spent += std::size_t(s.clip.width);
                if (++s.row == s.clip.height) s.phase = Phase::Records;
                break;
            }
            case Phase::Done:
            case Phase::Failed:
                break;
        }
    }
    if (s.phase == Phase::Done) {
        closeGif(s.gif);
        s.canvas = {};
        s.saved = {};
        s.line = {};
    }
    return finished();
}

std::optional<GifImage> decodeGif(std::span<const std::uint8_t> bytes, std::string* error,
                                  GifLimits limits) {
    GifDecoder decoder(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), limits);
    while (!decoder.step(std::numeric_limits<std::size_t>::max())) {
    }
    if (decoder.failed()) {
        if (error != nullptr) *error = decoder.error();
        return std::nullopt;
    }
    if (error != nullptr) error->clear();
    return decoder.take();
}

}  // namespace fw
