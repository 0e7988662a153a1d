/*
 * Turns the JSON text of a level into a LevelDescription. Load reads the file, and Parse walks
 * through the document with Reader, filling a local level that replaces the caller's only when no
 * problem was noted. What is special to one kind of mechanic is left to the MechanicKind found by
 * its word, which names its extra members and reads them through the same reader. The sequence
 * matters: the order mode is read before the mechanics it restricts, and the mechanics before the
 * steps, which may name only mechanics already gathered.
 */
#include "tools/levels/LevelDescription.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "tools/common/CheckedJson.h"
#include "tools/levels/MechanicKinds.h"

namespace Tools::Levels {
namespace {

using nlohmann::json;

constexpr double kScreenSlack = 200;  // a button may reach a little past the screen's edge

bool IsResourcePath(const std::string& p) {
    // Any ".." is refused, even inside a name such as "a..b", and so is a leading '/', which keeps
    // the path relative and below its root. Backslashes, colons and spaces fail the character test
    // below.
    if (p.empty() || p.size() > 200 || p.front() == '/' || p.find("..") != std::string::npos) return false;
    return std::all_of(p.begin(), p.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative values, which bytes above
        // 127 have where char is signed.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '.';
    });
}

// Stricter than a resource path: no '-', '.' or '/', and at most 64 bytes.
bool IsName(const std::string& n) {
    return !n.empty() && n.size() <= 64 && std::all_of(n.begin(), n.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

}  // namespace

// Stands outside the unnamed namespaces, so code beyond this file can link to it; Reader::Resource
// forwards here. An empty result means absent or refused, and only a noted problem tells the two
// apart.
std::string ReadResource(CheckedJson& r, const nlohmann::json& obj, const char* key, const std::string& path,
                         bool required) {
    const std::string at = CheckedJson::Member(path, key);
    // Has to come before obj[key]: on a const object, indexing a missing key is undefined.
    if (!obj.contains(key)) {
        if (required) r.Fail(at, "is missing; expected a resource path");
        return {};
    }
    const nlohmann::json& v = obj[key];
    if (!v.is_string() || !IsResourcePath(v.get<std::string>())) {
        r.Fail(at, "expected a resource path (letters, digits, '/', '_', '-', '.'; no \"..\"), got " +
                       CheckedJson::Got(v));
        return {};
    }
    return v.get<std::string>();
}

namespace {

class Reader : public CheckedJson {
public:
    using CheckedJson::CheckedJson;

    std::string Resource(const json& obj, const char* key, const std::string& path, bool required) {
        return ReadResource(*this, obj, key, path, required);
    }

    // A screen point [x, y] within the reference screen (a little slack at the edges).
    Point ScreenPoint(const json& obj, const char* key, const std::string& path,
                      std::optional<Point> fallback = {}) {
        const std::string at = Member(path, key);
        // The fallback covers only an absent member. A malformed one is noted and gives an empty
        // Point, even when there is a fallback.
        if (!obj.contains(key) && fallback) return *fallback;
        const json* v = obj.contains(key) ? &obj[key] : nullptr;
        if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
            Fail(at, v ? "expected [x, y] in screen pixels, got " + Got(*v)
                       : "is missing; expected [x, y] in screen pixels");
            return {};
        }
        const Point p{(*v)[0].get<double>(), (*v)[1].get<double>()};
        // With the 1080 x 1920 screen of the message, x may run from -200 to 1280 and y from -200
        // to 2120. A point outside is noted but returned as read, not clamped.
        if (p.X < -kScreenSlack || p.X > Schema::kScreenWidth + kScreenSlack || p.Y < -kScreenSlack ||
            p.Y > Schema::kScreenHeight + kScreenSlack)
            Fail(at, "expected a point on the 1080 x 1920 screen, got " + v->dump());
        return p;
    }

    Point Size(const json& obj, const char* key, const std::string& path) {
        // Borrowing ScreenPoint puts its upper limits on the size as well, so a width above the
        // screen's plus the slack is refused.
        const Point s = ScreenPoint(obj, key, path);
        // ScreenPoint has already noted a missing size; the contains test avoids a second message
        // for it.
        if ((s.X <= 0 || s.Y <= 0) && obj.contains(key))
            Fail(Member(path, key), "expected a width and a height above 0");
        return s;
    }

    Colour ReadColour(const json& obj, const char* key, const std::string& path, Colour fallback) {
        if (!obj.contains(key)) return fallback;
        const json& v = obj[key];
        auto hex = [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) ? std::stoi(std::string(1, c), nullptr, 16)
                                                                : -1;
        };
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            // All digits are checked before any pair is converted, so hex cannot return -1 in the
            // loop below.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                std::all_of(s.begin() + 1, s.end(), [&](char c) { return hex(c) >= 0; })) {
                // Alpha starts at 255, so "#RRGGBB" is opaque. "#FF8000" gives 255, 8 * 16 + 0 =
                // 128 and 0, which become 1, about 0.502 and 0; the fourth channel is written only
                // for nine characters.
                double channels[4] = {0, 0, 0, 255};
                for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k)
                    channels[k] = hex(s[i]) * 16 + hex(s[i + 1]);
                return {channels[0] / 255, channels[1] / 255, channels[2] / 255, channels[3] / 255};
            }
        }
        Fail(Member(path, key), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Got(v));
        return fallback;
    }

    // The argument at is the position used when the member is absent. A mechanic's piece gets the
    // mechanic's own point, while art passes nothing and so must state its position.
    Picture ReadPicture(const json& v, const std::string& path, std::optional<Point> at) {
        Picture p;
        if (!Object(v, path, {"name", "sprite", "at", "angle", "order"})) return p;
        p.Name = String(v, "name", path, std::string("Piece"), 64);
        if (!IsName(p.Name)) Fail(Member(path, "name"), "expected a name of letters, digits and '_'");
        p.Sprite = Resource(v, "sprite", path, true);
        p.At = ScreenPoint(v, "at", path, at);
        p.Angle = Number(v, "angle", path, -3600, 3600, 0.0);
        p.Order = Integer(v, "order", path, -1000, 1000, Schema::kPieceOrder);
        return p;
    }

    // Reads the members common to all kinds, then lets the kind read its own. An early return
    // leaves Kind empty, which Parse takes as the sign that no kind was found.
    MechanicDescription ReadMechanic(const json& v, const std::string& path) {
        MechanicDescription m;
        if (!v.is_object()) {
            Fail(path, "expected a mechanic object, got " + Got(v));
            return m;
        }
        const MechanicKind* kind = nullptr;
        if (v.contains("kind") && v["kind"].is_string()) kind = KindByWord(v["kind"].get<std::string>());
        // Without a kind the permitted members are unknown, so reading stops here instead of
        // reporting each one. The message lists the words from Kinds(), so it follows that list.
        if (!kind) {
            std::string words;
            for (const MechanicKind* k : Kinds())
                words += (words.empty() ? "" : ", ") + std::string(k->Word());
            Fail(Member(path, "kind"),
                 "expected one of " + words + "; got " + (v.contains("kind") ? Got(v["kind"]) : "nothing"));
            return m;
        }
        m.Kind = std::string(kind->Word());
        static const char* kCommon[] = {"kind",          "name",           "at",    "size",     "decoy",
                                        "hideOnSuccess", "activateAtOnce", "piece", "animation"};
        // Object() cannot do this check, as it takes a fixed list and the permitted members depend
        // on the kind. A member that a kind reads but does not return from Members() would be
        // reported as unknown.
        const std::vector<const char*> own = kind->Members();
        for (const auto& [key, value] : v.items())
            if (std::none_of(std::begin(kCommon), std::end(kCommon),
                             [&](const char* c) { return key == c; }) &&
                std::none_of(own.begin(), own.end(), [&](const char* c) { return key == c; }))
                Fail(Member(path, key), "is not a known member of a " + m.Kind + " mechanic");
        m.Name = String(v, "name", path);
        if (!IsName(m.Name))
            Fail(Member(path, "name"),
                 "expected a name of letters, digits and '_', got " + Got(v.value("name", json())));
        m.At = ScreenPoint(v, "at", path);
        m.Size = Size(v, "size", path);
        m.Decoy = Bool(v, "decoy", path, false);
        m.HideOnSuccess = Bool(v, "hideOnSuccess", path, false);
        m.ActivateAtOnce = Bool(v, "activateAtOnce", path, false);
        // Comes after At, which is the default position of the piece.
        if (v.contains("piece")) m.Piece = ReadPicture(v["piece"], Member(path, "piece"), m.At);
        if (v.contains("animation")) {
            const std::string at = Member(path, "animation");
            const json& a = v["animation"];
            if (Object(a, at, {"skeleton", "slot", "idle", "backToIdle", "sound", "frame"})) {
                MechanicAnimation anim;
                anim.Skeleton = Resource(a, "skeleton", at, true);
                anim.Slot = Integer(a, "slot", at, 0, 100, 1);
                anim.Idle = Integer(a, "idle", at, 0, 100, 0);
                anim.BackToIdle = Bool(a, "backToIdle", at, true);
                anim.Sound = Resource(a, "sound", at, false);
                anim.Frame = Integer(a, "frame", at, 0, 100000, 0);
                m.Animation = anim;
            }
        }
        // Comes last, so the kind receives m with the common members already filled in. It also
        // gets this reader, through which it can note problems under the same path.
        kind->Read(v, path, *this, m);
        return m;
    }
};

// Maps a word to an enumerator by its place in the list, so words must follow the enum's order
// with values counting from 0: "Drag", third in the mechanicType list, becomes value 2. The
// fallback is first turned into its word, so a missing member comes back as the fallback and the
// search finds a match.
template <class E>
E ReadEnum(Reader& r, const json& doc, const char* key, std::initializer_list<const char*> words,
           E fallback) {
    const std::string w =
        r.Choice(doc, key, "", words, std::string(*(words.begin() + static_cast<int>(fallback))));
    return static_cast<E>(std::find_if(words.begin(), words.end(), [&](const char* x) { return w == x; }) -
                          words.begin());
}

}  // namespace

bool LevelDescription::Parse(const std::string& text, const std::string& fileName, LevelDescription& out,
                             std::vector<std::string>& errors) {
    return ReadDescription<Reader>(text, fileName, kMaxBytes, errors, [&](Reader& r, const json& doc) {
        if (!r.Object(doc, "",
                      {"name", "prompt", "promptColor", "mechanicType", "levelType", "order", "voiceOver",
                       "finishWait", "finish", "cues", "art", "mechanics", "steps", "effects", "placement"}))
            return;
        LevelDescription d;
        // The default name ends at the first dot, not the last: "Cat.level.json" gives "Cat",
        // where stem() would give "Cat.level", which IsName refuses.
        const std::string stem = std::filesystem::path(fileName).filename().string();
        d.Name = r.String(doc, "name", "", stem.substr(0, stem.find('.')), 64);
        if (!IsName(d.Name))
            r.Fail("name", "expected a name of letters, digits and '_', got \"" + d.Name + "\"");
        d.Prompt = r.String(doc, "prompt", "", std::nullopt, 64);
        // An absent prompt has already been noted by String, so only one that is present gets this
        // message.
        if (d.Prompt.empty() && doc.contains("prompt"))
            r.Fail("prompt", "expected the prompt's text key, got an empty text");
        d.PromptColor = r.ReadColour(doc, "promptColor", "", d.PromptColor);
        d.MechanicType =
            ReadEnum(r, doc, "mechanicType",
                     {"None", "Tap", "Drag", "Erase", "Draw", "Xray", "FindDifference", "HiddenObject"},
                     Schema::MechanicType::Tap);
        d.Type = ReadEnum(r, doc, "levelType", {"NormalLevel", "SpecialLevel", "HardLevel"},
                          Schema::LevelType::NormalLevel);
        d.Order = ReadEnum(r, doc, "order", {"OutOfOrder", "InOrder"}, Schema::OrderType::OutOfOrder);
        // The group is optional, but once it is given its clip is required. The finish, effects
        // and placement groups work the same way with their required members.
        if (doc.contains("voiceOver") && r.Object(doc["voiceOver"], "voiceOver", {"clip", "delay"})) {
            d.VoiceOverClip = r.Resource(doc["voiceOver"], "clip", "voiceOver", true);
            d.VoiceOverDelay = r.Number(doc["voiceOver"], "delay", "voiceOver", 0, 60, 0.0);
        }
        d.FinishWait = r.Number(doc, "finishWait", "", 0, 60, 0.0);
        if (doc.contains("finish") && r.Object(doc["finish"], "finish", {"skeleton"}))
            d.FinishSkeleton = r.Resource(doc["finish"], "skeleton", "finish", true);
        if (const json* cues = r.Array(doc, "cues", "", kMaxPictures, false))
            for (size_t i = 0; i < cues->size(); ++i) {
                const std::string at = CheckedJson::Element("cues", i);
                if (!r.Object((*cues)[i], at, {"sound", "frame", "slot", "loopDelay"})) continue;
                // The parts of a braced list are evaluated from left to right, so problems are
                // noted in the order of the members.
                d.Cues.push_back({r.Resource((*cues)[i], "sound", at, true),
                                  r.Integer((*cues)[i], "frame", at, 0, 100000),
                                  r.Integer((*cues)[i], "slot", at, 0, 100, 0),
                                  r.Integer((*cues)[i], "loopDelay", at, 0, 3600, 0)});
            }
        if (const json* art = r.Array(doc, "art", "", kMaxPictures, false))
            for (size_t i = 0; i < art->size(); ++i) {
                Picture p = r.ReadPicture((*art)[i], CheckedJson::Element("art", i), std::nullopt);
                // Replaces the default that ReadPicture sets for pieces: art without an order
                // takes its place in the list, so the third picture gets 2.
                if (!(*art)[i].contains("order")) p.Order = static_cast<int>(i);
                d.Art.push_back(p);
            }
        // Gathers the mechanics' names to find duplicates here and to check the references in the
        // steps further down.
        std::set<std::string> names;
        if (const json* list = r.Array(doc, "mechanics", "", kMaxMechanics, true)) {
            if (list->empty())
                r.Fail("mechanics",
                       "expected at least one mechanic: a level is solved through its mechanics");
            for (size_t i = 0; i < list->size(); ++i) {
                const std::string at = CheckedJson::Element("mechanics", i);
                MechanicDescription m = r.ReadMechanic((*list)[i], at);
                // An empty name was noted while reading, and comparing it would report two unnamed
                // mechanics as duplicates.
                if (!m.Name.empty() && !names.insert(m.Name).second)
                    r.Fail(at + ".name", "\"" + m.Name + "\" names an earlier mechanic");
                // These two checks need d.Order, read above. They are skipped without a kind,
                // since kind is used below with no null test and relies on KindByWord finding the
                // stored word again.
                if (d.Order == Schema::OrderType::InOrder && !m.Kind.empty()) {
                    const MechanicKind* kind = KindByWord(m.Kind);
                    if (m.Decoy && kind->RetriggersAsDecoy())
                        r.Fail(at + ".decoy",
                               "a " + m.Kind +
                                   " decoy answers every tap, which would move an ordered list on each time");
                    if (m.Kind == "findDifference")
                        r.Fail(at + ".kind",
                               "a difference's twins succeed together, which an ordered list cannot hold");
                }
                d.Mechanics.push_back(std::move(m));
            }
        }
        if (doc.contains("steps") && r.Object(doc["steps"], "steps", {"delay", "list"})) {
            d.StepDelay = r.Number(doc["steps"], "delay", "steps", 0, 60, 0.0);
            if (const json* steps = r.Array(doc["steps"], "list", "steps", kMaxMechanics, true))
                for (size_t i = 0; i < steps->size(); ++i) {
                    const std::string at = CheckedJson::Element("steps.list", i);
                    const json& s = (*steps)[i];
                    Step step;
                    // An entry that is no object is left out, and the remaining steps are still
                    // checked.
                    if (!r.Object(s, at, {"mechanic", "activates"})) continue;
                    step.Mechanic = r.String(s, "mechanic", at);
                    // Needs the complete set of names, so a step may refer to a mechanic anywhere
                    // in the list, but the steps cannot be read before the mechanics.
                    if (!step.Mechanic.empty() && !names.contains(step.Mechanic))
                        r.Fail(at + ".mechanic", "\"" + step.Mechanic + "\" names no mechanic of the level");
                    if (const json* next = r.Array(s, "activates", at, kMaxMechanics, false))
                        for (size_t k = 0; k < next->size(); ++k) {
                            const json& n = (*next)[k];
                            // The type test comes first because get<std::string>() throws on any
                            // other type.
                            if (!n.is_string() || !names.contains(n.get<std::string>())) {
                                r.Fail(CheckedJson::Element(at + ".activates", k),
                                       "expected the name of a mechanic, got " + CheckedJson::Got(n));
                                continue;
                            }
                            step.Activates.push_back(n.get<std::string>());
                        }
                    d.Steps.push_back(std::move(step));
                }
        }
        if (doc.contains("effects") && r.Object(doc["effects"], "effects", {"redCircle"}))
            d.RedCircle = r.Resource(doc["effects"], "redCircle", "effects", true);
        if (doc.contains("placement") && r.Object(doc["placement"], "placement", {"id", "at", "size"})) {
            const json& p = doc["placement"];
            d.Placement.Id = r.String(p, "id", "placement", std::nullopt, 64);
            if (d.Placement.Id.empty() && p.contains("id"))
                r.Fail("placement.id", "expected the placement's id in the advertising service, got an empty text");
            d.Placement.At = r.ScreenPoint(p, "at", "placement");
            d.Placement.Size = r.Size(p, "size", "placement");
        }
        // Failed() sees only this text's problems, as ReadDescription starts a fresh list, so
        // errors from earlier files do not block this one. On failure out keeps its former value.
        if (!r.Failed()) out = std::move(d);
    });
}

bool LevelDescription::Load(const std::filesystem::path& path, LevelDescription& out,
                            std::vector<std::string>& errors) {
    const std::optional<std::string> text = ReadDescriptionFile(path, kMaxBytes, errors);
    // Parse runs only when the file could be read. The path serves as the prefix of its messages
    // and as the source of the default name.
    return text && Parse(*text, path.string(), out, errors);
}

}  // namespace Tools::Levels
