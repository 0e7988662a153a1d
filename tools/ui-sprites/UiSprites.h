#pragma once
// pq-ui-sprites: the game's interface sprites as flat shapes (a rounded rectangle with an
// optional border, or a disc) listed in a sheet, each drawn into "<assets>/Resources/<path>.png"
// beside its description "<path>.sprite.json" (100 pixels per unit):
//   pq-ui-sprites make  --assets assets tools/ui-sprites/sprites.json
//   pq-ui-sprites check --assets assets tools/ui-sprites/sprites.json
// `check` answers whether every listed sprite's description and image are there and agree with
// the sheet. Problems are written to the engine log.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Color32.h"

namespace Tools::UiSprites {

struct SpriteSpec {
    std::string path;  // below Resources, without extension
    int32_t width = 64;
    int32_t height = 64;
    std::string shape = "rounded";  // "rounded" or "disc"
    int32_t radius = 0;             // corner radius of "rounded"
    Engine::Color fill = Engine::Color::white();
    int32_t border = 0;  // pixels
    Engine::Color borderColor = Engine::Color::black();

    void Reflect(Engine::Visitor& v) {
        v.Field("path", path);
        v.Field("width", width);
        v.Field("height", height);
        v.Field("shape", shape);
        v.Field("radius", radius);
        v.Field("fill", fill);
        v.Field("border", border);
        v.Field("borderColor", borderColor);
    }
};

struct Sheet {
    std::vector<SpriteSpec> sprites;
    void Reflect(Engine::Visitor& v) { v.Field("sprites", sprites); }
};

bool ReadSheet(const std::filesystem::path& file, Sheet& out);
// RGBA rows from the top, as PNG stores them.
std::vector<Engine::Color32> Draw(const SpriteSpec& spec);
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<Engine::Color32>& rgba);
bool Make(const Sheet& sheet, const std::filesystem::path& assets);
bool Check(const Sheet& sheet, const std::filesystem::path& assets);

int Run(const std::vector<std::string>& args);

}  // namespace Tools::UiSprites
