/*
 * Turns the JSON description of a picture into an ArtDescription and derives the variants it
 * lists. Load reads the file and hands its text to Parse, which walks the document with a Reader.
 * The Reader notes each problem with its path and goes on, so one run can report many. Layers are
 * read before variants, because a variant may only swap colours and hide layer ids that the layers
 * have given. The result reaches the caller only when nothing was wrong. Applied then makes a
 * plain description out of one variant.
 */
#include "tools/art/ArtDescription.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tools/common/CheckedJson.h"

namespace Tools::Art {
namespace {

using nlohmann::json;

// Bounds coordinates on both sides of 0 and sizes from above. The message in Points spells the
// number out, so the two have to be changed together.
constexpr double kMaxCoordinate = 100000;
constexpr size_t kMaxLayers = 10000;
constexpr size_t kMaxVariants = 1000;
constexpr const char* kColourForm = "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";

using Tools::CheckedJson;
// Got and Element are passed on as free functions because Parse, which is outside the Reader,
// builds messages and paths with them too.
std::string Got(const json& v) { return CheckedJson::Got(v); }
std::string Element(const std::string& path, size_t i) { return CheckedJson::Element(path, i); }

// Gives 0 to 15, or -1 for any other character, so a caller has to test the sign before doing sums
// with it.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes "#RRGGBB" or "#RRGGBBAA" in either case of letters. "#FF8000" gives 255, 128, 0 and, with
// no fourth pair, the alpha of 255 set beforehand.
std::optional<Rgba> ParseColour(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    uint8_t bytes[4] = {0, 0, 0, 255};
    // i steps over pairs and k over bytes. The length was checked to be 7 or 9, so i takes 1, 3, 5
    // and perhaps 7, and s[i + 1] stays inside the string.
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        const int hi = Hex(s[i]), lo = Hex(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Rgba{bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Reads one file's description, noting every problem with its path and going on with defaults.
class Reader : public CheckedJson {
public:
    using CheckedJson::CheckedJson;

    // A number that must be above zero.
    double Size(const json& obj, const char* key, const std::string& path) {
        // Number's range includes its lower end, so a written 0 passes it and is refused
        // separately. The key is looked at again to keep a missing value, or one that is no
        // number, from being reported as a 0.
        const double v = Number(obj, key, path, 0, kMaxCoordinate);
        if (v == 0 && obj.contains(key) && obj[key].is_number()) Fail(Member(path, key), "expected a number above 0, got 0");
        return v;
    }
    double Coordinate(const json& obj, const char* key, const std::string& path, std::optional<double> fallback = {}) {
        return Number(obj, key, path, -kMaxCoordinate, kMaxCoordinate, fallback);
    }

    // Gives an empty string after a failure. Callers take that as "no name" and leave it out of
    // their checks for duplicates, so one bad name is not reported twice.
    std::string Name(const json& v, const std::string& path) {
        if (!v.is_string() || !ArtDescription::IsSafeName(v.get<std::string>())) {
            Fail(path, "expected a name of letters, digits, '_', '-' and '.' (not starting with '.'), got " + Got(v));
            return {};
        }
        return v.get<std::string>();
    }

    // Falls back to a default Rgba after noting the problem, so the reading goes on and later
    // faults are found in the same run.
    Rgba Colour(const json& v, const std::string& path) {
        if (v.is_string())
            if (auto c = ParseColour(v.get<std::string>())) return *c;
        Fail(path, std::string("expected ") + kColourForm + ", got " + Got(v));
        return {};
    }

    Paint ReadPaint(const json& v, const std::string& path) {
        Paint p;
        if (v.is_string()) {
            // A plain colour is kept as a paint with equal ends and the default Type, so code that
            // visits colours needs no separate case for it.
            p.From = p.To = Colour(v, path);
            return p;
        }
        if (!v.is_object()) {
            Fail(path, std::string("expected ") + kColourForm + " or a gradient object, got " + Got(v));
            return p;
        }
        Object(v, path, {"gradient", "from", "to"});
        static const std::pair<const char*, Paint::Kind> kKinds[] = {
            {"vertical", Paint::Kind::Vertical}, {"horizontal", Paint::Kind::Horizontal}, {"radial", Paint::Kind::Radial}};
        const std::string at = Member(path, "gradient");
        const auto it = v.find("gradient");
        // Stays false for a missing key, a value that is no string and an unknown word alike, so
        // the three share one message below.
        bool known = false;
        if (it != v.end() && it->is_string())
            for (const auto& [name, kind] : kKinds)
                if (*it == name) {
                    p.Type = kind;
                    known = true;
                }
        if (!known)
            Fail(at, "expected \"vertical\", \"horizontal\" or \"radial\", got " + (it == v.end() ? "nothing" : Got(*it)));
        // Both ends are looked at even when the first is missing, so a gradient without either
        // gets two messages.
        for (const char* end : {"from", "to"}) {
            const auto e = v.find(end);
            if (e == v.end()) {
                Fail(Member(path, end), std::string("is missing; expected ") + kColourForm);
                continue;
            }
            (std::string(end) == "from" ? p.From : p.To) = Colour(*e, Member(path, end));
        }
        return p;
    }

    // Each kind of layer gives its own least count: 3 for a polygon, 2 for a line. The count is
    // checked before any point is read. A bad point is noted and left out, so the result can be
    // shorter than min, but then an error stands and Parse drops the description.
    std::vector<Point> Points(const json& obj, const std::string& path, size_t min) {
        const std::string at = Member(path, "points");
        std::vector<Point> out;
        auto it = obj.find("points");
        if (it == obj.end() || !it->is_array() || it->size() < min || it->size() > ArtDescription::kMaxPoints) {
            Fail(at, "expected an array of " + std::to_string(min) + " to " + std::to_string(ArtDescription::kMaxPoints) +
                         " points [x, y], got " + (it == obj.end() ? "nothing" : Got(*it)));
            return out;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const json& p = (*it)[i];
            // The order of the tests matters: the array and its size come before the indexing, and
            // is_number before get, which throws on other types.
            const bool ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number() &&
                            std::abs(p[0].get<double>()) <= kMaxCoordinate && std::abs(p[1].get<double>()) <= kMaxCoordinate;
            if (!ok) {
                Fail(Element(at, i), "expected a point [x, y] of two numbers within 100000 of 0, got " + Got(p));
                continue;
            }
            out.push_back({p[0].get<double>(), p[1].get<double>()});
        }
        return out;
    }

    // The type is settled first, since it decides which keys are allowed and which are read. The
    // parts shared by the kinds follow after the switch. ids collects the names of the layers read
    // so far and is later what variants are checked against.
    Layer ReadLayer(const json& v, const std::string& path, std::set<std::string>& ids) {
        Layer l;
        if (!v.is_object()) {
            Fail(path, "expected a layer object, got " + Got(v));
            return l;
        }
        static const std::pair<const char*, Layer::Kind> kTypes[] = {
            {"rect", Layer::Kind::Rect},   {"circle", Layer::Kind::Circle}, {"ellipse", Layer::Kind::Ellipse},
            {"polygon", Layer::Kind::Polygon}, {"line", Layer::Kind::Line}, {"star", Layer::Kind::Star},
            {"arc", Layer::Kind::Arc}};
        const auto type = v.find("type");
        // A type that is missing, is no string or is unknown matches no entry and ends up in the
        // one message below.
        const auto known = std::find_if(std::begin(kTypes), std::end(kTypes),
                                        [&](const auto& t) { return type != v.end() && *type == t.first; });
        if (known == std::end(kTypes)) {
            Fail(Member(path, "type"), "expected one of rect, circle, ellipse, polygon, line, star, arc; got " +
                                           (type == v.end() ? "nothing" : Got(*type)));
            // Leaves before the id is read. A variant that hides this layer is therefore reported
            // too, until the type is put right.
            return l;
        }
        l.Type = known->second;
        switch (l.Type) {
            case Layer::Kind::Rect:
                // The list passed to Object names the keys this kind may have. A new member has to
                // be added to it as well as read below, and each kind has a list of its own.
                Object(v, path, {"type", "id", "fill", "outline", "opacity", "shadow", "x", "y", "width", "height", "radius",
                                 "rotation"});
                l.X = Coordinate(v, "x", path);
                l.Y = Coordinate(v, "y", path);
                l.Width = Size(v, "width", path);
                l.Height = Size(v, "height", path);
                // Read with Number and not Size because 0 is a proper radius here and also the
                // value when the key is left out.
                l.Radius = Number(v, "radius", path, 0, kMaxCoordinate, 0.0);
                break;
            case Layer::Kind::Circle:
                Object(v, path, {"type", "id", "fill", "outline", "opacity", "shadow", "cx", "cy", "r"});
                l.CX = Coordinate(v, "cx", path);
                l.CY = Coordinate(v, "cy", path);
                // A circle is kept as an ellipse with equal radii. The arc below sets RX alone.
                l.RX = l.RY = Size(v, "r", path);
                break;
            case Layer::Kind::Ellipse:
                Object(v, path, {"type", "id", "fill", "outline", "opacity", "shadow", "cx", "cy", "rx", "ry", "rotation"});
                l.CX = Coordinate(v, "cx", path);
                l.CY = Coordinate(v, "cy", path);
                l.RX = Size(v, "rx", path);
                l.RY = Size(v, "ry", path);
                break;
            case Layer::Kind::Polygon:
                Object(v, path, {"type", "id", "fill", "outline", "opacity", "shadow", "points"});
                l.Points = Points(v, path, 3);
                break;
            case Layer::Kind::Line:
                Object(v, path, {"type", "id", "fill", "outline", "opacity", "shadow", "points", "width", "cap"});
                l.Points = Points(v, path, 2);
                l.Width = Size(v, "width", path);
                if (auto cap = v.find("cap"); cap != v.end()) {
                    if (*cap == "butt")
                        l.ButtCaps = true;
                    else if (*cap != "round")
                        Fail(Member(path, "cap"), "expected \"round\" or \"butt\", got " + Got(*cap));
                }
                break;
            case Layer::Kind::Star:
                Object(v, path, {"type", "id", "fill", "outline", "opacity", "shadow", "cx", "cy", "tips", "outer", "inner",
                                 "rotation"});
                l.CX = Coordinate(v, "cx", path);
                l.CY = Coordinate(v, "cy", path);
                l.Tips = Integer(v, "tips", path, 3, 100);
                l.Outer = Size(v, "outer", path);
                // The upper end of the range is the outer radius just read, so Outer must come
                // first. With "outer": 50 an inner value of 60 is out of range, while 0 is
                // allowed.
                l.Inner = Number(v, "inner", path, 0, l.Outer);
                break;
            case Layer::Kind::Arc:
                Object(v, path, {"type", "id", "fill", "outline", "opacity", "shadow", "cx", "cy", "r", "start", "end", "width"});
                l.CX = Coordinate(v, "cx", path);
                l.CY = Coordinate(v, "cy", path);
                l.RX = Size(v, "r", path);
                l.Start = Number(v, "start", path, -3600, 3600);
                l.End = Number(v, "end", path, -3600, 3600);
                l.Width = Size(v, "width", path);
                break;
        }
        // Read only when present, so the layer's own default stays otherwise.
        if (v.contains("rotation")) l.Rotation = Number(v, "rotation", path, -3600, 3600);
        if (auto id = v.find("id"); id != v.end()) {
            l.Id = Name(*id, Member(path, "id"));
            // The insert does two jobs: it records the id for the variants and tells by its second
            // value whether an earlier layer had it. An id that failed the name check is empty and
            // is not recorded.
            if (!l.Id.empty() && !ids.insert(l.Id).second) Fail(Member(path, "id"), "\"" + l.Id + "\" is used by an earlier layer");
        }
        if (auto fill = v.find("fill"); fill != v.end()) l.Fill = ReadPaint(*fill, Member(path, "fill"));
        if (auto outline = v.find("outline"); outline != v.end()) {
            const std::string at = Member(path, "outline");
            if (Object(*outline, at, {"color", "width"})) {
                Outline o;
                if (auto c = outline->find("color"); c != outline->end())
                    o.Color = Colour(*c, Member(at, "color"));
                else
                    Fail(Member(at, "color"), std::string("is missing; expected ") + kColourForm);
                o.Width = Size(*outline, "width", at);
                // Set even when the colour or the width was wrong, so the check at the end does
                // not also claim that the layer has no outline.
                l.Stroke = o;
            }
        }
        if (auto shadow = v.find("shadow"); shadow != v.end()) {
            const std::string at = Member(path, "shadow");
            if (Object(*shadow, at, {"color", "offset", "blur"})) {
                // All three members are optional, and what is left out keeps the default that
                // Shadow starts with; for blur that default is handed to Number as the fallback.
                Shadow s;
                if (auto c = shadow->find("color"); c != shadow->end()) s.Color = Colour(*c, Member(at, "color"));
                if (auto o = shadow->find("offset"); o != shadow->end()) {
                    if (o->is_array() && o->size() == 2 && (*o)[0].is_number() && (*o)[1].is_number() &&
                        std::abs((*o)[0].get<double>()) <= 1000 && std::abs((*o)[1].get<double>()) <= 1000) {
                        s.OffsetX = (*o)[0].get<double>();
                        s.OffsetY = (*o)[1].get<double>();
                    } else {
                        Fail(Member(at, "offset"), "expected [dx, dy], two numbers within 1000 of 0, got " + Got(*o));
                    }
                }
                s.Blur = Number(*shadow, "blur", at, 0, 1000, s.Blur);
                l.DropShadow = s;
            }
        }
        l.Opacity = Number(v, "opacity", path, 0, 1, 1.0);
        // Lines and arcs are painted with their fill, so an outline alone is not enough for them.
        // The other kinds need a fill or an outline, whichever it is.
        const bool stroke = l.Type == Layer::Kind::Line || l.Type == Layer::Kind::Arc;
        if (stroke && !l.Fill) Fail(Member(path, "fill"), std::string("is missing; a ") + (l.Type == Layer::Kind::Line ? "line" : "arc") + " is drawn in its fill");
        if (!stroke && !l.Fill && !l.Stroke) Fail(path, "expected \"fill\" or \"outline\": the layer draws nothing");
        return l;
    }

    // ids and colours must come from the complete description, so this can only run after the
    // background and all the layers have been read.
    Variant ReadVariant(const json& v, const std::string& path, const std::set<std::string>& ids,
                        const std::vector<Rgba>& colours) {
        Variant out;
        if (!Object(v, path, {"name", "colors", "hide"})) return out;
        if (auto name = v.find("name"); name != v.end())
            out.Name = Name(*name, Member(path, "name"));
        else
            Fail(Member(path, "name"), "is missing; expected a name");
        if (auto swaps = v.find("colors"); swaps != v.end()) {
            const std::string at = Member(path, "colors");
            if (!swaps->is_object()) Fail(at, "expected an object of \"#from\": \"#to\" colours, got " + Got(*swaps));
            else
                for (const auto& [from, to] : swaps->items()) {
                    const std::string key = Member(at, from);
                    // The key is compared as a colour and not as text, so "#ff0000" and
                    // "#FF0000FF" both match the same opaque red. The alpha counts: "#FF000080"
                    // does not match it.
                    const auto f = ParseColour(from);
                    if (!f) {
                        Fail(key, std::string("expected the key to be ") + kColourForm);
                        continue;
                    }
                    if (std::find(colours.begin(), colours.end(), *f) == colours.end())
                        Fail(key, "matches no colour of the description");
                    // Also added when the key matched nothing, which keeps the "changes nothing"
                    // message below for variants that really list no change.
                    out.Colors.emplace_back(*f, Colour(to, key));
                }
        }
        if (auto hide = v.find("hide"); hide != v.end()) {
            const std::string at = Member(path, "hide");
            if (!hide->is_array()) Fail(at, "expected an array of layer ids, got " + Got(*hide));
            else
                for (size_t i = 0; i < hide->size(); ++i) {
                    const json& id = (*hide)[i];
                    // is_string has to come first, as get would throw on a number or an object.
                    if (!id.is_string() || !ids.contains(id.get<std::string>())) {
                        Fail(Element(at, i), "expected the id of a layer, got " + Got(id));
                        continue;
                    }
                    out.Hide.push_back(id.get<std::string>());
                }
        }
        if (out.Colors.empty() && out.Hide.empty() && v.is_object()) Fail(path, "changes nothing: expected \"colors\" or \"hide\"");
        return out;
    }

};

// The one place that knows where a description keeps its colours. Parse uses it to collect them
// and Applied to replace them, which is why f gets a reference it can write to. A new colour
// member has to be visited here, or variants could neither match nor swap it. A plain paint gives
// its colour twice, as From and To.
template <class F>
void ForEachColour(ArtDescription& d, F&& f) {
    auto paint = [&](std::optional<Paint>& p) {
        if (p) {
            f(p->From);
            f(p->To);
        }
    };
    paint(d.Background);
    for (Layer& l : d.Layers) {
        paint(l.Fill);
        if (l.Stroke) f(l.Stroke->Color);
        if (l.DropShadow) f(l.DropShadow->Color);
    }
}

}  // namespace

// Allows 1 to 128 characters from a fixed set. With no slash and no leading '.', neither a path
// nor ".." can pass as a name. The ranges are spelled out so that the answer does not depend on
// the locale.
bool ArtDescription::IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    });
}

// Adds its problems to errors and returns whether it added none; entries that were there before do
// not count against it. out is left as it was on failure.
bool ArtDescription::Parse(const std::string& text, const std::string& fileName, ArtDescription& out,
                           std::vector<std::string>& errors) {
    const size_t before = errors.size();
    // The Reader gets a list of its own, and finish appends it to the caller's on each way out.
    std::vector<std::string> found;
    Reader r(fileName, found);
    auto finish = [&] {
        errors.insert(errors.end(), found.begin(), found.end());
        return errors.size() == before;
    };
    const std::optional<json> parsed = Tools::ParseDocument(text, kMaxBytes, r);
    if (!parsed) return finish();
    const json& doc = *parsed;
    if (!r.Object(doc, "", {"name", "width", "height", "background", "layers", "variants"})) return finish();

    ArtDescription d;
    // A name in the document wins, even a bad one, which is reported and not replaced by the
    // file's. Without one the file name serves, less its last extension: "fox.json" gives "fox",
    // and "fox.art.json" gives "fox.art".
    if (auto name = doc.find("name"); name != doc.end())
        d.Name = r.Name(*name, "name");
    else if (std::string stem = std::filesystem::path(fileName).stem().string(); IsSafeName(stem))
        d.Name = stem;
    else
        r.Fail("name", "is missing, and the file name is no image name; expected a name");
    d.Width = r.Integer(doc, "width", "", 1, kMaxSide);
    d.Height = r.Integer(doc, "height", "", 1, kMaxSide);
    if (auto bg = doc.find("background"); bg != doc.end()) {
        d.Background = r.ReadPaint(*bg, "background");
        // ReadPaint accepts the three gradients for any paint, so the narrower rule for
        // backgrounds is checked here.
        if (d.Background->Type == Paint::Kind::Radial) r.Fail("background.gradient", "expected \"vertical\" or \"horizontal\" for a background");
    }
    std::set<std::string> ids;
    // "layers" is required, but an empty array is accepted. The upper limit is tested before any
    // layer is read.
    if (auto layers = doc.find("layers"); layers == doc.end() || !layers->is_array() || layers->size() > kMaxLayers) {
        r.Fail("layers", "expected an array of at most " + std::to_string(kMaxLayers) + " layers, got " +
                             (layers == doc.end() ? "nothing" : Got(*layers)));
    } else {
        for (size_t i = 0; i < layers->size(); ++i) d.Layers.push_back(r.ReadLayer((*layers)[i], Element("layers", i), ids));
    }
    if (auto variants = doc.find("variants"); variants != doc.end()) {
        if (!variants->is_array() || variants->size() > kMaxVariants) {
            r.Fail("variants", "expected an array of at most " + std::to_string(kMaxVariants) + " variants, got " + Got(*variants));
        } else {
            std::vector<Rgba> colours;
            // Runs after the background and layers are in d. Colours that occur several times are
            // collected several times, which does no harm as the list is only searched.
            ForEachColour(d, [&](Rgba& c) { colours.push_back(c); });
            // Starts with the description's own name because Applied gives a variant's name to the
            // picture it makes; two equal names could not be told apart.
            std::set<std::string> names{d.Name};
            for (size_t i = 0; i < variants->size(); ++i) {
                Variant v = r.ReadVariant((*variants)[i], Element("variants", i), ids, colours);
                if (!v.Name.empty() && !names.insert(v.Name).second)
                    r.Fail(Element("variants", i) + ".name", "\"" + v.Name + "\" is already the name of the description or an earlier variant");
                d.Variants.push_back(std::move(v));
            }
        }
    }
    // The only place where out is written, so a caller never gets a half-read description.
    if (!r.Failed()) out = std::move(d);
    return finish();
}

bool ArtDescription::Load(const std::filesystem::path& path, ArtDescription& out, std::vector<std::string>& errors) {
    const std::optional<std::string> text = Tools::ReadDescriptionFile(path, kMaxBytes, errors);
    if (!text) return false;
    // The path goes in as the file name, where it serves the messages and, for a document without
    // a name, the default name.
    return Parse(*text, path.string(), out, errors);
}

// Works on a copy, so one description can be applied to each of its variants in turn. The copy
// takes the variant's name and has no variants itself.
ArtDescription ArtDescription::Applied(const Variant& variant) const {
    ArtDescription d = *this;
    d.Name = variant.Name;
    d.Variants.clear();
    // Layers without an id are kept whatever the variant says, as nothing could name them.
    std::erase_if(d.Layers, [&](const Layer& l) {
        return !l.Id.empty() && std::find(variant.Hide.begin(), variant.Hide.end(), l.Id) != variant.Hide.end();
    });
    // Each colour is swapped at most once, because the loop stops at the first match. With red to
    // blue and blue to red the two trade places; without the break, a red turned blue could be
    // turned back by the next pair.
    ForEachColour(d, [&](Rgba& c) {
        for (const auto& [from, to] : variant.Colors)
            if (c == from) {
                c = to;
                break;
            }
    });
    return d;
}

}  // namespace Tools::Art
