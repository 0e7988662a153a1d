#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->gameObject()) {
        Log::Error("LayoutRebuilder::ForceRebuildLayoutImmediate: the rectangle is missing");
        return;
    }
    for (auto* g : rect->gameObject()->GetComponentsInChildren<HorizontalOrVerticalLayoutGroup>(true)) g->SetLayout();
}

}  // namespace Engine
