#pragma once
// A level's short description, from which the level maker writes its prefab: the level's prompt
// key, type and order, its pictures, and its mechanics with their buttons in screen pixels (the
// reference screen of LevelSchema.h, origin bottom-left), decoys, pieces and steps.
//
//   {"name": "Level4", "prompt": "LV_4", "mechanicType": "FindDifference", "order": "OutOfOrder",
//    "voiceOver": {"clip": "Audio/VoiceOver/PromptA", "delay": 0.6}, "finishWait": 0.5,
//    "promptColor": "#686869", "levelType": "NormalLevel",
//    "art": [{"name": "Top", "sprite": "Sprites/Levels/Level4/Cottage", "at": [540, 1330], "order": 0}],
//    "mechanics": [
//      {"kind": "tap", "name": "Cat", "at": [540, 680], "size": [260, 180],
//       "decoy": false, "hideOnSuccess": false, "activateAtOnce": false,
//       "piece": {"sprite": "Sprites/Levels/Level1/Cat", "at": [540, 680], "angle": 0, "order": 10},
//       "animation": {"skeleton": "Animations/Levels/Pop", "slot": 1, "idle": 0, "sound":
//       "Audio/Cues/Sparkle", "frame": 0}},
//      {"kind": "tapRotate", "name": "Painting", "at": [540, 1100], "size": [320, 260],
//       "piece": {"sprite": "...", "angle": 180}, "turn": 90, "turns": 2},
//      {"kind": "findDifference", "name": "Chimney", "at": [700, 1530], "twinAt": [700, 810], "size": [120,
//      160]},
//      {"kind": "drag", "name": "Apple", "at": [300, 600], "size": [160, 160], "piece": {"sprite": "..."},
//       "box": {"at": [800, 1300], "size": [220, 220]}, "snap": true, "hideOnDrop": false,
//       "linear": false, "start": [300, 600]},
//      {"kind": "xray", "name": "Ghost", "at": [540, 860], "size": [160, 180], "piece": {"sprite": "..."},
//       "lens": {"at": [540, 300], "size": [260, 260], "sprite": "...", "mask": "..."},
//       "fakes": [{"sprite": "...", "at": [740, 1160], "size": [160, 90]}], "hideAfterScan": false},
//      {"kind": "draw", "name": "Path", "at": [540, 960], "size": [120, 120],
//       "targets": [{"at": [190, 660]}, {"at": [450, 820], "size": [100, 100]}],
//       "line": {"width": 24, "color": "#7E57C2"}, "minDistance": 5}],
//    "steps": {"delay": 0.5, "list": [{"mechanic": "Gift", "activates": ["Teddy"]}]},
//    "effects": {"redCircle": "Sprites/Levels/Common/RedCircle"},
//    "finish": {"skeleton": "Animations/Levels/Celebrate"},
//    "cues": [{"sound": "Audio/Cues/Sparkle", "frame": 12, "slot": 0, "loopDelay": 0}],
//    "placement": {"id": "level4-billboard", "at": [540, 520], "size": [480, 240]}}
//
// Which kinds exist, and which members each adds, is MechanicKinds.h's. A piece is the picture a
// mechanic acts on: with "hideOnSuccess" it belongs to the mechanic (and goes when it succeeds,
// and shows only while the mechanic is active in an ordered list or a step); otherwise it stays
// with the level's pictures. Any other member is an error, so typos are caught.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/CheckedJson.h"
#include "tools/levels/LevelSchema.h"

namespace Tools::Levels {

// A member naming a resource of the game (a relative path without ".."); empty, with a failure
// when it is required, when it is missing or not such a path.
std::string ReadResource(CheckedJson& reader, const nlohmann::json& obj, const char* key,
                         const std::string& path, bool required);

struct Point {
    double X = 0, Y = 0;
};

struct Colour {
    double R = 0, G = 0, B = 0, A = 1;
};

struct Picture {
    std::string Name;
    std::string Sprite;  // resource path
    Point At;            // screen pixels of its centre
    double Angle = 0;    // degrees, counter-clockwise
    int Order = 0;       // sorting order
};

struct MechanicAnimation {
    std::string Skeleton;  // skeleton data resource path
    int Slot = 1;
    int Idle = 0;
    bool BackToIdle = true;
    std::string Sound;  // clip resource path, optional
    int Frame = 0;
};

// A picture an X-ray lens shows that is not what the level asks for.
struct FakePiece {
    std::string Sprite;
    Point At, Size;
};

struct MechanicDescription {
    std::string Kind;
    std::string Name;
    Point At;    // the button's centre, screen pixels
    Point Size;  // the button's size, pixels
    bool Decoy = false;
    bool HideOnSuccess = false;
    bool ActivateAtOnce = false;  // in an ordered list: without waiting for the last animation
    std::optional<Picture> Piece;
    std::optional<MechanicAnimation> Animation;
    // tapRotate: degrees a tap turns the piece, and the taps that solve it.
    double Turn = 0;
    int Turns = 1;
    // findDifference: the twin spot's button centre.
    Point TwinAt;
    // drag: "at" and "size" are the draggable's centre and grip, the piece its picture; the
    // completion box's centre and size, whether a drop in it snaps to its centre, whether the
    // draggable goes at the drop, and for a linear drag the line's start (default: "at").
    Point BoxAt, BoxSize;
    bool Snap = true;
    bool HideOnDrop = false;
    bool Linear = false;
    Point StartAt;
    // xray: "at" and "size" are the hidden object's centre and collider, the piece its picture;
    // the lens's centre, grip, picture and mask picture (default: its picture), whether the found
    // object goes again, and pictures that show through the lens too but hide nothing.
    Point LensAt, LensSize;
    std::string LensSprite, LensMask;
    bool HideAfterScan = false;
    std::vector<FakePiece> Fakes;
    // draw: "at" is the mechanic's place and "size" its targets' default size; the targets in the
    // order the hint runs along them, the stroke's width and colour, and how far the finger moves
    // before the stroke takes a new point.
    struct Target {
        Point At, Size;
    };
    std::vector<Target> Targets;
    double LineWidth = 20;
    nlohmann::ordered_json LineColour;
    double MinDistance = 5;
    // erase: the cover's image (at its own pixel size, centred on "at") and the eraser's.
    std::string Cover;
    std::string Eraser;
    // dragErase: the tool's image, its centre and the size it is picked up by (screen pixels),
    // and the share that solves it.
    std::string Tool;
    Point ToolAt;
    Point ToolSize;
    double Threshold = 0.85;
    // tiles: "size" is a tile's size; the tile's image, the icon of each tile type (index = type),
    // the stacks (the top tile's centre and the types from the top) and the bars (the type each
    // takes, its centre, an optional image and the skeleton that reacts when it completes).
    struct TileStack {
        Point At;
        std::vector<int> Types;
    };
    struct TileBar {
        int Type = 0;
        Point At;
        std::string Image;
        std::string Skeleton;
    };
    std::string Tile;
    std::vector<std::string> Icons;
    std::vector<TileStack> Stacks;
    std::vector<TileBar> Bars;
};

// A sound of the level's own, at a frame of its finish skeleton's track (30 frames a second).
struct Cue {
    std::string Sound;  // clip resource path
    int Frame = 0;
    int Slot = 0;
    int LoopDelay = 0;  // seconds since the last cue before this one is considered
};

struct Step {
    std::string Mechanic;
    std::vector<std::string> Activates;
};

// An in-level ad placement: the surface the advertising client draws a creative on, with the
// component that passes a tap there on to it. The level keeps it hidden while it plays.
struct AdPlacement {
    std::string Id;  // the placement's id in the advertising service; empty: none
    Point At, Size;  // screen pixels
};

struct LevelDescription {
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxMechanics = 200;
    static constexpr size_t kMaxPictures = 200;

    std::string Name;
    std::string Prompt;
    Colour PromptColor{104 / 255.0, 104 / 255.0, 105 / 255.0, 1};
    Schema::MechanicType MechanicType = Schema::MechanicType::Tap;
    Schema::OrderType Order = Schema::OrderType::OutOfOrder;
    Schema::LevelType Type = Schema::LevelType::NormalLevel;
    std::string VoiceOverClip;
    double VoiceOverDelay = 0;
    double FinishWait = 0;
    std::string FinishSkeleton;
    std::vector<Cue> Cues;
    std::vector<Picture> Art;
    std::vector<MechanicDescription> Mechanics;
    double StepDelay = 0;
    std::vector<Step> Steps;
    std::string RedCircle;
    AdPlacement Placement;

    // Reads and checks a description; problems go to errors as "<file>: <path>: <expected>". The
    // name defaults to the file's name before its first dot.
    static bool Parse(const std::string& text, const std::string& fileName, LevelDescription& out,
                      std::vector<std::string>& errors);
    static bool Load(const std::filesystem::path& path, LevelDescription& out,
                     std::vector<std::string>& errors);
};

}  // namespace Tools::Levels
