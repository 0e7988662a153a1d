/*
 * Finds animations, skins, slots and a skin's attachments by name in the asset's lists.
 */
#include "engine/media/SkeletonData.h"

#include "engine/media/NamedIndex.h"

namespace Engine {

const std::string* SkinData::AttachmentFor(std::string_view slot) const {
    // The first entry wins when a skin lists a slot twice. The result points into this list, so
    // changing the list can invalidate it.
    for (const auto& a : attachments)
        if (a.slot == slot) return &a.attachment;
    return nullptr;
}

int SkeletonData::FindAnimation(std::string_view animationName) const { return IndexOfName(animations, animationName); }

const SkinData* SkeletonData::FindSkin(std::string_view skinName) const { return FindByName(skins, skinName); }

int SkeletonData::FindSlot(std::string_view slotName) const { return IndexOfName(slots, slotName); }

}  // namespace Engine
