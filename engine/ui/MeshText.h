#pragma once
// The second kind of UI text, beside the legacy Text: a string with its own font asset, size,
// colour, alignment and auto-sizing range. The headless build lays out nothing; the fields are
// what content authors and code reads.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine {

class MeshText : public Graphic {
    PQ_COMPONENT(MeshText)
public:
    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool enableAutoSizing = false;
    float fontSizeMin = 18;
    float fontSizeMax = 72;

    void Reflect(Visitor& v) override {
        Graphic::Reflect(v);
        v.Field("text", text);
        v.Field("font", font);
        v.Field("fontSize", fontSize);
        v.Field("alignment", alignment);
        v.Field("enableAutoSizing", enableAutoSizing);
        v.Field("fontSizeMin", fontSizeMin);
        v.Field("fontSizeMax", fontSizeMax);
    }
};

}  // namespace Engine
