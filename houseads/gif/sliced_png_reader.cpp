/*
 * Pushes a PNG held in memory through libpng in small chunks, while libpng calls back as the
 * header, the rows and the end come in. The header callback sets up the conversion to four bytes
 * per pixel and creates the texture, and the row callback fills it. All progress lives in State,
 * so each step resumes where the last one stopped. An error jumps back into feed() and is
 * remembered, after which no more input is given.
 */
#include "houseads/gif/sliced_png_reader.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace houseads {

namespace {

// Compressed bytes handed to libpng per call: small enough that one call inflates only a few
// rows, so a step stops close to its budget.
constexpr std::size_t kChunkBytes = 512;

// libpng requires that its error handler never returns, hence the jump to the setjmp in feed().
[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

}  // namespace

struct SlicedPngReader::State {
    std::vector<std::uint8_t> bytes;
    std::size_t pos = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::shared_ptr<fw::Texture> picture;
    std::size_t rowsDone = 0;  // Rows delivered (all passes) since the reader began.
    bool done = false;
    bool failed = false;
};

namespace {

void onInfo(png_structp png, png_infop info) {
    auto* s = static_cast<SlicedPngReader::State*>(png_get_progressive_ptr(png));
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    // Checked before the texture is allocated. The product is taken in 64 bits because two 32-bit
    // sides can overflow 32.
    if (width == 0 || height == 0 || width > png_uint_32(fw::kMaxTextureSide) ||
        height > png_uint_32(fw::kMaxTextureSide) ||
        std::uint64_t(width) * height > std::uint64_t(fw::kMaxTexturePixels))
        png_error(png, "size");
    const bool key = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (key) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !key)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow all the conversions requested above: only then does the row size describe the
    // converted output that the next check relies on.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "format");
    s->picture = std::make_shared<fw::Texture>(int(width), int(height));
}

void onRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int) {
    auto* s = static_cast<SlicedPngReader::State*>(png_get_progressive_ptr(png));
    // For interlaced pictures libpng passes a null row when a pass brings nothing new for it.
    if (!s->picture || !row || rowNumber >= png_uint_32(s->picture->height())) return;
    png_progressive_combine_row(
        png, s->picture->pixels().data() + rowNumber * s->picture->rowBytes(), row);
    ++s->rowsDone;
}

void onEnd(png_structp png, png_infop) {
    static_cast<SlicedPngReader::State*>(png_get_progressive_ptr(png))->done = true;
}

// Whether this step has done its pixels; the width is known once the header is in.
bool budgetSpent(const SlicedPngReader::State& s, std::size_t startRows, std::size_t pixels) {
    if (!s.picture) return false;
    // With a width of 400 and a budget of 1000 pixels, the third row (1200) ends the step.
    return (s.rowsDone - startRows) * std::size_t(s.picture->width()) >= pixels;
}

// Holds no object with a destructor: libpng's errors jump back to the setjmp here.
bool feed(SlicedPngReader::State& s, std::size_t pixelBudget) {
    const std::size_t startRows = s.rowsDone;
    // Set anew on every call, since a jump into a feed() that has already returned would be
    // undefined.
    if (setjmp(png_jmpbuf(s.png))) return false;
    do {
        const std::size_t n = std::min(kChunkBytes, s.bytes.size() - s.pos);
        png_process_data(s.png, s.info, s.bytes.data() + s.pos, n);
        s.pos += n;
    } while (!s.done && s.pos < s.bytes.size() && !budgetSpent(s, startRows, pixelBudget));
    return true;
}

}  // namespace

SlicedPngReader::SlicedPngReader(std::vector<std::uint8_t> bytes) : s_(std::make_unique<State>()) {
    s_->bytes = std::move(bytes);
    s_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    s_->info = s_->png ? png_create_info_struct(s_->png) : nullptr;
    if (!s_->png || !s_->info) {
        s_->failed = true;
        return;
    }
    png_set_progressive_read_fn(s_->png, s_.get(), onInfo, onRow, onEnd);
}

SlicedPngReader::~SlicedPngReader() {
    if (s_->png) png_destroy_read_struct(&s_->png, s_->info ? &s_->info : nullptr, nullptr);
}

bool SlicedPngReader::step(std::size_t pixelBudget) {
    if (s_->failed || s_->done) return true;
    // A budget of 0 would count as spent as soon as the header is in; 1 keeps the step going until
    // a row is delivered.
    if (!feed(*s_, std::max<std::size_t>(1, pixelBudget))) s_->failed = true;
    if (!s_->done && s_->pos >= s_->bytes.size()) s_->failed = true;  // Truncated.
    return s_->failed || s_->done;
}

bool SlicedPngReader::failed() const {
    return s_->failed;
}

std::shared_ptr<fw::Texture> SlicedPngReader::take() {
    if (s_->failed || !s_->done) return nullptr;
    // Hands over the only reference kept here, so a second call returns null.
    return std::move(s_->picture);
}

}  // namespace houseads
