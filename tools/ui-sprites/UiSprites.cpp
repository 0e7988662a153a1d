/*
 * Turns a sheet of sprite specs into PNG images with JSON descriptions, or compares existing ones
 * with the sheet. Run reads the sheet and hands it to Make or Check, which both put each spec
 * through Valid first. Make then draws by computing each pixel's depth inside the shape, encodes
 * the result with libpng and writes the description. Both get file names and expected values from
 * the same helpers, so what Make writes is what Check looks for. A failing sprite is logged and
 * the rest are still handled.
 */
#include "tools/ui-sprites/UiSprites.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Files.h"

namespace Tools::UiSprites {

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: pq-ui-sprites make  --assets ASSETS SHEET\n"
    "       pq-ui-sprites check --assets ASSETS SHEET\n"
    "ASSETS is the folder holding Resources/; SHEET lists the sprites (tools/ui-sprites/sprites.json).\n";

constexpr float kPixelsPerUnit = 100;

// The extension is appended as text, so "UI/Button" gives "Resources/UI/Button.png" and a dot
// inside the name survives.
fs::path ImageFile(const fs::path& assets, const SpriteSpec& spec) {
    return assets / "Resources" / (spec.path + ".png");
}
fs::path DescriptionFile(const fs::path& assets, const SpriteSpec& spec) {
    return assets / "Resources" / (spec.path + ".sprite.json");
}

// Make stores this and Check compares against it. The texture path is relative to Resources and
// keeps its extension.
Engine::Sprite Describe(const SpriteSpec& spec) {
    Engine::Sprite sprite;
    sprite.size = {static_cast<float>(spec.width), static_cast<float>(spec.height)};
    sprite.texturePath = spec.path + ".png";
    sprite.pixelsPerUnit = kPixelsPerUnit;
    return sprite;
}

// How far inside the shape a pixel centre is, in pixels (negative outside).
float Inside(const SpriteSpec& spec, float x, float y) {
    const float w = static_cast<float>(spec.width), h = static_cast<float>(spec.height);
    if (spec.shape == "disc") {
        // The disc is centred and as wide as the shorter side, so a 64 by 32 sprite holds a disc
        // of radius 16.
        const float r = std::min(w, h) / 2;
        return r - std::hypot(x - w / 2, y - h / 2);
    }
    // The signed distance of a rounded box, turned inside out.
    const float r = std::min(static_cast<float>(spec.radius), std::min(w, h) / 2);
    // qx and qy measure how far the point lies beyond the inner box whose corners are the centres
    // of the rounding arcs; negative means within it on that axis.
    const float qx = std::fabs(x - w / 2) - (w / 2 - r);
    const float qy = std::fabs(y - h / 2) - (h / 2 - r);
    // Past both axes the distance is taken to the arc's centre, elsewhere to the nearest side. For
    // 64 by 64 with radius 8, the point (0.5, 32.5) has qx 7.5 and qy -23.5, so it lies 0.5
    // inside; the corner point (0.5, 0.5) has 7.5 twice, so it lies about 2.6 outside.
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    return -outside;
}

// Has to pass before Draw, which sizes its buffer from width and height without checking them.
bool Valid(const SpriteSpec& spec) {
    std::string error;
    if (!Engine::Resources::IsSafePath(spec.path)) {
        Engine::Log::Error("'" + spec.path + "' is not a path below Resources");
        return false;
    }
    if (spec.width < 1 || spec.height < 1 || !Engine::Texture2D::IsValidSize(spec.width, spec.height, &error)) {
        Engine::Log::Error(spec.path + ": the size is not valid " + error);
        return false;
    }
    // Inside treats any name other than "disc" as a rounded box, so a misspelt shape has to be
    // caught here.
    if (spec.shape != "rounded" && spec.shape != "disc") {
        Engine::Log::Error(spec.path + ": the shape must be \"rounded\" or \"disc\", not \"" + spec.shape + "\"");
        return false;
    }
    return true;
}

}  // namespace

bool ReadSheet(const fs::path& file, Sheet& out) {
    Engine::Json json;
    if (!Engine::Resources::ReadJsonFile(file, json)) {
        Engine::Log::Error("Cannot read the sheet " + file.string());
        return false;
    }
    std::string error;
    if (!Engine::JsonDocument::ReadInto(json, out, &error)) {
        Engine::Log::Error(file.string() + ": " + error);
        return false;
    }
    return true;
}

std::vector<Engine::Color32> Draw(const SpriteSpec& spec) {
    std::vector<Engine::Color32> pixels(static_cast<size_t>(spec.width) * static_cast<size_t>(spec.height));
    for (int row = 0; row < spec.height; ++row)
        for (int col = 0; col < spec.width; ++col) {
            // Sampled at the pixel's centre, so the outermost pixel of a straight side has depth
            // 0.5 and stays fully opaque. Below that alpha falls, to half at depth 0 and to
            // nothing at -0.5. With a border of 2, depths 0.5 and 1.5 take borderColor and 2.5
            // takes fill.
            const float depth = Inside(spec, col + 0.5f, row + 0.5f);
            Engine::Color c = depth < static_cast<float>(spec.border) ? spec.borderColor : spec.fill;
            // One pixel of soft edge.
            c.a *= Engine::Mathf::Clamp01(depth + 0.5f);
            pixels[static_cast<size_t>(row) * static_cast<size_t>(spec.width) + static_cast<size_t>(col)] =
                Engine::Color32::FromColor(c);
        }
    return pixels;
}

bool WritePng(const fs::path& file, int width, int height, const std::vector<Engine::Color32>& rgba) {
    std::error_code ec;
    // The error code is not examined; if the folder could not be made, opening the file fails and
    // is reported there.
    fs::create_directories(file.parent_path(), ec);
    // The smart pointer closes the file on every return, including the one reached by libpng's
    // jump.
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
    if (!out) {
        Engine::Log::Error("Cannot write " + file.string());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero and enters
    // the cleanup. Both pointers are set before it and not changed until the end, so they are
    // still valid there. Keep objects with destructors out of the code that follows, as a jump
    // would skip them.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Engine::Log::Error("Cannot encode " + file.string());
        return false;
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // libpng reads four bytes per pixel straight from the vector, so Color32 must be laid out as
    // r, g, b, a bytes and rgba must hold width times height entries.
    for (int row = 0; row < height; ++row)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&rgba[static_cast<size_t>(row) * static_cast<size_t>(width)]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Make(const Sheet& sheet, const fs::path& assets) {
    bool ok = true;
    for (const SpriteSpec& spec : sheet.sprites) {
        if (!Valid(spec)) {
            ok = false;
            continue;
        }
        // The image first: it makes the folder the description goes into.
        if (!WritePng(ImageFile(assets, spec), spec.width, spec.height, Draw(spec))) {
            ok = false;
            continue;
        }
        const std::string text = Engine::JsonDocument::ToJsonValue(Describe(spec)).dump(2) + "\n";
        auto written = Engine::Files::WriteAllText(DescriptionFile(assets, spec), text);
        if (!written) Engine::Log::Error(written.Error);
        ok = written.Ok() && ok;
    }
    return ok;
}

// Compares the description's size and texture path and the image's dimensions. Pixels are not
// compared, so a new colour or radius in the sheet does not make it fail.
bool Check(const Sheet& sheet, const fs::path& assets) {
    bool ok = true;
    for (const SpriteSpec& spec : sheet.sprites) {
        if (!Valid(spec)) {
            ok = false;
            continue;
        }
        Engine::Sprite described;
        Engine::Json json;
        std::string error;
        // The order matters: described is compared only once it has been read. When just the
        // values differ, nothing has been put into error.
        if (!Engine::Resources::ReadJsonFile(DescriptionFile(assets, spec), json) ||
            !Engine::JsonDocument::ReadInto(json, described, &error) ||
            described.size != Describe(spec).size || described.texturePath != Describe(spec).texturePath) {
            Engine::Log::Error(spec.path + ": the description is missing or differs from the sheet " + error);
            ok = false;
        }
        auto bytes = Engine::Files::ReadAllBytes(ImageFile(assets, spec));
        // The 1 by 1 size is only a start; LoadImage has to succeed before the width and height
        // are compared.
        Engine::Texture2D texture(1, 1);
        if (!bytes || !texture.LoadImage(bytes.Value) || texture.Width() != spec.width || texture.Height() != spec.height) {
            Engine::Log::Error(spec.path + ": the image is missing, not a PNG, or not of the sheet's size");
            ok = false;
        }
    }
    return ok;
}

int Run(const std::vector<std::string>& args) {
    // The size is tested first, which makes the indexing here and below valid. The arguments have
    // a fixed order, with the sheet last.
    if (args.size() != 4 || args[1] != "--assets" || (args[0] != "make" && args[0] != "check")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Sheet sheet;
    if (!ReadSheet(args[3], sheet)) return 1;
    const bool ok = args[0] == "make" ? Make(sheet, args[2]) : Check(sheet, args[2]);
    return ok ? 0 : 1;
}

}  // namespace Tools::UiSprites
