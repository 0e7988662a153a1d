// Texture2D::LoadImage against the decoding libraries' own loops on a full-screen portrait image
// (1080 x 1920), the size of a downloaded creative. The images are encoded once at start-up.
#include <benchmark/benchmark.h>

#include <cstdio>  // jpeglib.h wants FILE declared
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "engine/render/Texture2D.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Smooth gradients with a little noise and hard-edged bands, like artwork with text.
std::vector<uint8_t> Artwork() {
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    // A fixed seed gives the same pixels on each call, so Png() and Jpeg() encode one and the same
    // picture.
    uint32_t seed = 1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
            // The top three bits give 0 to 7; the low bits of such a generator repeat with short
            // periods.
            int noise = int(seed >> 29);
            // Bands take 120 rows out of 360 and alternate 40-pixel columns: x = 85, y = 400 gives
            // 3 % 3 and 2 % 2, a band, while x = 45 falls between two.
            bool band = (y / 120) % 3 == 0 && (x / 40) % 2 == 0;
            p[0] = uint8_t(band ? 250 : x * 255 / kWidth + noise);
            p[1] = uint8_t(band ? 240 : y * 255 / kHeight + noise);
            p[2] = uint8_t(band ? 20 : (x + y) * 255 / (kWidth + kHeight));
            p[3] = 255;
        }
    return rgba;
}

const std::vector<uint8_t>& Png() {
    // Encoded on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<uint8_t> bytes = [] {
        auto pixels = Artwork();
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth;
        image.height = kHeight;
        image.format = PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        // With a null buffer this call stores the required size without writing the image; the
        // second call fills the buffer. The row stride of 0 means tightly packed rows.
        if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
            throw std::runtime_error(image.message);
        std::vector<uint8_t> out(size);
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
            throw std::runtime_error(image.message);
        out.resize(size);
        return out;
    }();
    return bytes;
}

const std::vector<uint8_t>& Jpeg() {
    static const std::vector<uint8_t> bytes = [] {
        auto pixels = Artwork();
        jpeg_compress_struct c;
        jpeg_error_mgr err;
        // The error manager must be in place before jpeg_create_compress, which can already report
        // errors. The standard one ends the process on a fatal error.
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // A null buffer and zero size make libjpeg allocate and grow the memory itself; the caller
        // releases it with free().
        jpeg_mem_dest(&c, &buffer, &size);
        c.image_width = kWidth;
        c.image_height = kHeight;
        c.input_components = 4;
        // Must be set before jpeg_set_defaults, which derives the file's colour space from it.
        c.in_color_space = JCS_EXT_RGBA;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 90, TRUE);
        jpeg_start_compress(&c, TRUE);
        while (c.next_scanline < c.image_height) {
            JSAMPROW row = &pixels[size_t(c.next_scanline) * kWidth * 4];
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        // buffer and size are final only after jpeg_finish_compress has flushed the last bytes, so
        // the copy comes after it.
        std::vector<uint8_t> out(buffer, buffer + size);
        std::free(buffer);
        return out;
    }();
    return bytes;
}

// The image arrives as a function pointer, so one body serves both formats. It is called before
// the loop, which keeps the encoding out of the timing.
void BM_LoadImage(benchmark::State& state, const std::vector<uint8_t>& (*image)()) {
    const auto& bytes = image();
    for (auto _ : state) {
        Engine::Texture2D texture(2, 2);
        if (!texture.LoadImage(bytes)) state.SkipWithError("LoadImage failed");
        benchmark::DoNotOptimize(texture.GetPixels32().data());
    }
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
}

// libpng's simplified reader into a fresh RGBA buffer, as any caller of it would.
void BM_LibpngDecode(benchmark::State& state) {
    const auto& bytes = Png();
    for (auto _ : state) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) state.SkipWithError(image.message);
        image.format = PNG_FORMAT_RGBA;
        // PNG_IMAGE_SIZE depends on the width and height filled in by the begin call and on the
        // format set just above: 1080 x 1920 x 4 = 8,294,400 bytes.
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) state.SkipWithError(image.message);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// libjpeg's scanline loop into a fresh RGBA buffer.
void BM_LibjpegDecode(benchmark::State& state) {
    const auto& bytes = Jpeg();
    for (auto _ : state) {
        jpeg_decompress_struct d;
        jpeg_error_mgr err;
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_mem_src(&d, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&d, TRUE);
        // jpeg_read_header chooses a default output colour space, so the override has to follow it
        // and precede jpeg_start_decompress.
        d.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&d);
        std::vector<uint8_t> pixels(size_t(d.output_width) * d.output_height * 4);
        while (d.output_scanline < d.output_height) {
            JSAMPROW row = &pixels[size_t(d.output_scanline) * d.output_width * 4];
            jpeg_read_scanlines(&d, &row, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The registration order puts each LoadImage run next to the library baseline that decodes the
// same bytes.
BENCHMARK_CAPTURE(BM_LoadImage, Png, &Png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadImage, Jpeg, &Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
