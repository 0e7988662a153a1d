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
    // Inactive objects are laid out too (a panel may be arranged before it shows); a switched-off
    // group is not, as it does not run in LateUpdate either.
    for (auto* g : rect->gameObject()->GetComponentsInChildren<HorizontalOrVerticalLayoutGroup>(true))
        if (g->enabled()) g->SetLayout();
}

}  // namespace Engine
