#pragma once
// The live pose of one skeleton: its skin and what each slot shows. The headless build keeps no
// bones; the setup pose is the slots' setup attachments with the current skin's ones on top.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/SkeletonData.h"

namespace Engine {

class Skeleton {
public:
    struct Slot {
        std::string name;
        std::string attachment;
        Color color;
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *_data; }
    const std::string& SkinName() const { return _skin; }
    // Shows the skin's attachments in the slots it fills. An unknown skin: an error log, the skin stays.
    bool SetSkin(std::string_view skinName);
    void SetSlotsToSetupPose();
    // Bones and slots (the headless build has no bones).
    void SetToSetupPose() { SetSlotsToSetupPose(); }

    const std::vector<Slot>& Slots() const { return _slots; }
    const Slot* FindSlot(std::string_view slotName) const;
    // An unknown slot: an error log and false.
    bool SetAttachment(std::string_view slotName, std::string attachment);

private:
    std::shared_ptr<const SkeletonData> _data;
    std::string _skin;
    std::vector<Slot> _slots;
};

}  // namespace Engine
