/*
 * Decodes PNG and JPEG bytes into bottom-up RGBA pixels and gives access to them. LoadImage picks
 * a decoder by the leading bytes; each decoder reads the header, has Allocate check the size and
 * reserve memory, then fills the rows. Results gather in a local Decoded and reach the texture
 * only on success. IsValidSize is the one size rule, shared by the decoders and the constructor.
 */
#include "engine/render/Texture2D.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h wants FILE declared
#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {

static_assert(sizeof(Color32) == 4, "pixels are decoded straight into Color32 rows");

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// Turns a failed allocation into an error text, so no std::bad_alloc from the pixel buffer leaves
// a decoder. The int64 product cannot overflow because IsValidSize has already bounded both sides.
bool Allocate(Decoded& out, int64_t width, int64_t height, int64_t maxPixels, std::string& error) {
    if (!Texture2D::IsValidSize(width, height, &error, maxPixels)) return false;
    try {
        out.pixels.resize(static_cast<size_t>(width * height));
    } catch (const std::bad_alloc&) {
        error = "out of memory for " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

// The length test comes first because png_sig_cmp reads eight bytes.
bool IsPng(std::span<const uint8_t> d) { return d.size() >= 8 && png_sig_cmp(d.data(), 0, 8) == 0; }
bool IsJpeg(std::span<const uint8_t> d) { return d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }

bool DecodePng(std::span<const uint8_t> data, int64_t maxPixels, Decoded& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        error = image.message;
        return false;
    }
    if (!Allocate(out, image.width, image.height, maxPixels, error)) {
        // Only this exit frees by hand: libpng releases its own state when either read call fails
        // and when the finishing one succeeds.
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // A negative stride has libpng fill the rows from the end of the buffer: row 0 is the bottom.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), stride, nullptr)) {
        error = image.message;
        return false;
    }
    return true;
}

// libjpeg knows only mgr. It must stay the first member, since JpegFail casts the err pointer back
// to the whole struct to reach jump and message.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return. The text is formatted before the jump, while cinfo
// still holds the error's details, and DecodeJpeg picks it up where setjmp returns.
[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

// libjpeg pads a file that ends early with grey and only warns; that is a failed download here.
// Other warnings (recoverable corrupt data) and trace lines are dropped.
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) JpegFail(cinfo);
}

// CMYK as four bytes in place to RGBA; Adobe's files store the channels inverted.
void CmykToRgba(std::vector<Color32>& pixels, bool inverted) {
    for (Color32& p : pixels) {
        int c = p.r, m = p.g, y = p.b, k = p.a;
        // After this step 255 means no ink in either convention, so a channel is ink times black
        // over 255: plain c 0 and k 127 become 255 and 128, giving red 128.
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        p = {static_cast<uint8_t>(c * k / 255), static_cast<uint8_t>(m * k / 255), static_cast<uint8_t>(y * k / 255), 255};
    }
}

bool DecodeJpeg(std::span<const uint8_t> data, int64_t maxPixels, Decoded& out, std::string& error) {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = JpegFail;
    errors.mgr.emit_message = JpegMessage;
    // Only C frames lie between here and a longjmp from libjpeg's callbacks.
    if (setjmp(errors.jump)) {
        error = errors.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Must follow setjmp, as this and the later libjpeg calls may end in JpegFail.
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but neither into RGB, so those files are read as four raw
    // channels and converted afterwards. Both output formats take four bytes per pixel, matching
    // Color32.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    if (!Allocate(out, cinfo.image_width, cinfo.image_height, maxPixels, error)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const auto width = static_cast<size_t>(out.width);
    while (cinfo.output_scanline < cinfo.output_height) {
        // JPEG rows arrive from the top, so they are stored from the end: with height 4, scanline
        // 0 goes to row 3 and scanline 3 to row 0.
        size_t row = static_cast<size_t>(out.height) - 1 - cinfo.output_scanline;
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(out.pixels.data() + row * width)};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    // Waits for the last row, since it rewrites the whole buffer in place.
    if (cmyk) CmykToRgba(out.pixels, cinfo.saw_Adobe_marker);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool Texture2D::IsValidSize(int64_t width, int64_t height, std::string* error, int64_t maxPixels) {
    // A caller can lower the pixel limit but not raise it above kMaxPixels.
    maxPixels = std::min(maxPixels, kMaxPixels);
    // The sides are tested before the product, which keeps width * height from overflowing on huge
    // inputs. 16384 x 4096 just fits the default limit; 16384 x 4097 passes per side but has too
    // many pixels.
    if (width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= maxPixels) return true;
    if (error)
        *error = "the size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1.." +
                 std::to_string(kMaxSide) + " per side and " + std::to_string(maxPixels) + " pixels";
    return false;
}

Texture2D::Texture2D(int width, int height) : _width(width), _height(height) {
    std::string error;
    if (!IsValidSize(width, height, &error)) throw std::invalid_argument("Texture2D: " + error);
    _pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
}

Color32 Texture2D::GetPixel(int x, int y) const {
    // Relies on both sides being at least 1, which the constructor and the decoders ensure; clamp
    // needs its upper bound not below 0.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = color;
}

bool Texture2D::LoadImage(std::span<const uint8_t> data, int64_t maxPixels) {
    Decoded decoded;
    std::string error;
    bool ok = false;
    if (IsPng(data))
        ok = DecodePng(data, maxPixels, decoded, error);
    else if (IsJpeg(data))
        ok = DecodeJpeg(data, maxPixels, decoded, error);
    else
        error = "the data is not a PNG or JPEG image";
    if (!ok) {
        Log::Error("Texture2D::LoadImage: " + error + " (" + std::to_string(data.size()) + " bytes)");
        return false;
    }
    // Size and pixels change together, because GetPixel and SetPixel compute their index from
    // _width.
    _width = decoded.width;
    _height = decoded.height;
    _pixels = std::move(decoded.pixels);
    return true;
}

}  // namespace Engine
