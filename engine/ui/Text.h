#pragma once
// A UI text: string, font, size, alignment, colour, rich text and best fit.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

class Text : public Graphic {
    PQ_COMPONENT(Text)
public:
    std::string text;
    std::shared_ptr<Font> font;
    std::string fontName;  // used when no Font asset is set
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float lineSpacing = 1;

    // The font asset's name, else fontName.
    std::string FontName() const { return font ? font->name : fontName; }
    // The size best fit would pick for the current text and rectangle (fontSize when best fit is off):
    // the largest size in [min, max] whose estimated layout fits the rectangle.
    int BestFitSize() const;

    void Reflect(Visitor& v) override {
        Graphic::Reflect(v);
        v.Field("text", text);
        v.Field("font", font);
        v.Field("fontName", fontName);
        v.Field("fontSize", fontSize);
        v.Field("alignment", alignment);
        v.Field("supportRichText", supportRichText);
        v.Field("resizeTextForBestFit", resizeTextForBestFit);
        v.Field("resizeTextMinSize", resizeTextMinSize);
        v.Field("resizeTextMaxSize", resizeTextMaxSize);
        v.Field("lineSpacing", lineSpacing);
    }
};

}  // namespace Engine

PQ_ENUM_NAMES(Engine::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});
