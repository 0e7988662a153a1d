/*
 * Holds the live slots of one skeleton, built from shared, read-only SkeletonData. Each slot
 * starts from its setup attachment and color, and the current skin may replace the attachment.
 */
#include "engine/media/Skeleton.h"

#include "engine/core/Log.h"
#include "engine/media/NamedIndex.h"

namespace Engine {

// Null data becomes an empty SkeletonData, so the other methods can use _data unchecked. If the
// default skin is not found, _skin stays empty.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    if (!_data) _data = std::make_shared<SkeletonData>();
    if (_data->FindSkin(_data->defaultSkin)) _skin = _data->defaultSkin;
    SetSlotsToSetupPose();
}

bool Skeleton::SetSkin(std::string_view skinName) {
    const SkinData* skin = _data->FindSkin(skinName);
    if (!skin) {
        Log::Error("Skeleton.SetSkin: skin '" + std::string(skinName) + "' not found in " + _data->name);
        return false;
    }
    _skin = skin->name;
    // Slots the new skin does not cover keep their present attachment, even one from the previous
    // skin, until SetSlotsToSetupPose rebuilds them.
    for (auto& slot : _slots)
        if (const std::string* a = skin->AttachmentFor(slot.name)) slot.attachment = *a;
    return true;
}

// Keeps the skin but drops attachments set by hand. Pointers from FindSlot become invalid.
void Skeleton::SetSlotsToSetupPose() {
    _slots.clear();
    const SkinData* skin = _skin.empty() ? nullptr : _data->FindSkin(_skin);
    for (const auto& s : _data->slots) {
        Slot slot{s.name, s.attachment, s.color};
        if (skin)
            if (const std::string* a = skin->AttachmentFor(s.name)) slot.attachment = *a;
        _slots.push_back(std::move(slot));
    }
}

const Skeleton::Slot* Skeleton::FindSlot(std::string_view slotName) const { return FindByName(_slots, slotName); }

bool Skeleton::SetAttachment(std::string_view slotName, std::string attachment) {
    int i = IndexOfName(_slots, slotName);
    if (i >= 0) {
        _slots[static_cast<size_t>(i)].attachment = std::move(attachment);
        return true;
    }
    Log::Error("Skeleton.SetAttachment: slot '" + std::string(slotName) + "' not found");
    return false;
}

}  // namespace Engine
