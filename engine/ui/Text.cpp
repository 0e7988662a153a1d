#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// Visible characters per line; tags like <b> or <color=#fff> are not counted when rich text is on.
std::vector<size_t> LineLengths(const std::string& s, bool rich) {
    std::vector<size_t> lines{0};
    for (size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        if (rich && ch == '<') {
            size_t close = s.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        if (ch == '\n') {
            lines.push_back(0);
            continue;
        }
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++lines.back();  // count code points
    }
    return lines;
}
}  // namespace

int Text::BestFitSize() const {
    if (!resizeTextForBestFit) return fontSize;
    RectTransform* rt = rectTransform();
    if (!rt) return fontSize;
    Rect r = rt->rect();
    auto lines = LineLengths(text, supportRichText);
    int lo = std::min(resizeTextMinSize, resizeTextMaxSize), hi = std::max(resizeTextMinSize, resizeTextMaxSize);
    // An estimate: glyphs half as wide as the size, lines wrapped to the width.
    auto fits = [&](int size) {
        float glyph = 0.5f * static_cast<float>(size), lineHeight = static_cast<float>(size) * lineSpacing;
        double rows = 0;
        for (size_t n : lines) rows += std::max(1.0, std::ceil(static_cast<double>(n) * glyph / std::max(1.0f, r.width)));
        return rows * lineHeight <= static_cast<double>(r.height);
    };
    // A larger size never fits better, so a binary search finds the largest fitting one in (lo, hi];
    // sizes from content may span the whole int range.
    long long bad = static_cast<long long>(hi) + 1, good = lo;
    while (bad - good > 1) {
        long long mid = good + (bad - good) / 2;
        if (fits(static_cast<int>(mid)))
            good = mid;
        else
            bad = mid;
    }
    return static_cast<int>(good);
}

}  // namespace Engine
