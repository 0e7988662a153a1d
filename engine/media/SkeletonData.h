#pragma once
// A skeletal animation's shared data, described in JSON: ordered animations with their durations,
// slots with their setup attachments, and skins that put other attachments into slots.
//   {"animations": [{"name": "idle", "duration": 1.2}, {"name": "win", "duration": 2}],
//    "slots": [{"name": "body", "attachment": "body"}],
//    "skins": [{"name": "default"}, {"name": "red", "attachments": [{"slot": "body", "attachment": "body_red"}]}],
//    "defaultSkin": "default"}
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Engine {

struct SkeletonAnimationInfo {
    std::string name;
    float duration = 0;  // seconds
    void Reflect(Visitor& v) {
        v.Field("name", name);
        v.Field("duration", duration);
    }
};

struct SkinAttachment {
    std::string slot;
    std::string attachment;
    void Reflect(Visitor& v) {
        v.Field("slot", slot);
        v.Field("attachment", attachment);
    }
};

struct SkinData {
    std::string name;
    std::vector<SkinAttachment> attachments;
    void Reflect(Visitor& v) {
        v.Field("name", name);
        v.Field("attachments", attachments);
    }
    // Null when the skin puts nothing into the slot.
    const std::string* AttachmentFor(std::string_view slot) const;
};

struct SlotData {
    std::string name;
    std::string attachment;  // setup attachment; empty for none
    Color color;
    void Reflect(Visitor& v) {
        v.Field("name", name);
        v.Field("attachment", attachment);
        v.Field("color", color);
    }
};

class SkeletonData : public Asset {
public:
    static constexpr std::string_view kAssetType = "SkeletonData";
    std::string_view AssetTypeName() const override { return kAssetType; }

    std::vector<SkeletonAnimationInfo> animations;  // in authored order
    std::vector<SkinData> skins;
    std::vector<SlotData> slots;
    std::string defaultSkin = "default";

    // -1 / null when absent.
    int FindAnimation(std::string_view animationName) const;
    const SkinData* FindSkin(std::string_view skinName) const;
    int FindSlot(std::string_view slotName) const;

    void Reflect(Visitor& v) {
        v.Field("animations", animations);
        v.Field("skins", skins);
        v.Field("slots", slots);
        v.Field("defaultSkin", defaultSkin);
    }
};

}  // namespace Engine
