/*
 * Works through Levels in two separate passes, one adding a line object and one removing it. Both
 * pass over null entries and levels without a draw mechanic, and both count inactive mechanics.
 * The adding pass does not look for an earlier copy, so removal goes first when a level is to be
 * set up again.
 */
#include "game/Scripts/Utilities/AdPlacement/DrawLineRendererEditorScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Utilities/MechanicUtilities/DrawMechanic.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"

using PelliquinStudio::Scripts::Utilities::MechanicUtilities::DrawMechanic;

void DrawLineRendererEditorScript::CreateAndFixDrawMechanicWithLineRenderer() {
    // Checked once before the loop, so no level is touched when the template is missing.
    if (!Line || !Line->Root()) {
        Engine::Log::Error("DrawLineRendererEditorScript: there is no line template", this);
        return;
    }
    for (const auto& ref : Levels) {
        PelliquinStudio::Scripts::LevelBehaviour* level = ref.Get();
        if (!level || !level->GetComponentInChildren<DrawMechanic>(true)) continue;
        Engine::GameObject* line = Line->Instantiate();
        line->transform()->SetPosition(Engine::Vector3::zero());
        line->transform()->SetParent(level->transform());
        // Set after parenting, this offset counts from the level's origin and decides the final
        // place. In an unturned, unscaled level at x = 10, the line stands at x = -546.8323.
        line->transform()->SetLocalPosition(kLinePosition);
        Engine::LineRenderer* renderer = nullptr;
        // The search also returns a renderer on the copy's root, which is passed over. If no child
        // has one, the mechanics below receive null.
        for (Engine::LineRenderer* candidate : line->GetComponentsInChildren<Engine::LineRenderer>(true))
            if (candidate->gameObject() != line) {
                renderer = candidate;
                break;
            }
        const auto* wrapper = level->MechanicWrapper();
        if (!wrapper) continue;
        // Wiring goes by the wrapper's list: a draw mechanic that sits under the level but is not
        // listed keeps its renderer.
        for (const auto& mechanic : wrapper->MultiMechanics())
            if (auto* draw = mechanic ? mechanic->GetComponent<DrawMechanic>() : nullptr) {
                draw->DisableDrawable();
                draw->SetLineRenderer(renderer);
            }
    }
}

void DrawLineRendererEditorScript::DestroyExistLineRenderer() {
    for (const auto& ref : Levels) {
        PelliquinStudio::Scripts::LevelBehaviour* level = ref.Get();
        if (!level || !level->GetComponentInChildren<DrawMechanic>(true)) continue;
        // Only a line object this script could have made: a child of the level whose own children
        // draw a line and that holds no mechanic. The object around the level's first line
        // renderer may be a draw mechanic.
        Engine::Transform* root = level->transform();
        for (int i = 0; i < root->childCount(); ++i) {
            Engine::Transform* holder = root->GetChild(i);
            // Covers the holder itself and everything below it, inactive objects included, so a
            // branch with a mechanic is never removed.
            if (holder->GetComponentInChildren<PelliquinStudio::Scripts::Utilities::MechanicUtilities::BaseMechanic>(true))
                continue;
            bool drawsLine = false;
            // Looks one step down only; a renderer on the holder itself or on a grandchild does
            // not count.
            for (int k = 0; k < holder->childCount() && !drawsLine; ++k)
                drawsLine = holder->GetChild(k)->GetComponent<Engine::LineRenderer>() != nullptr;
            if (!drawsLine) continue;
            Engine::DestroyImmediate(holder->gameObject());
            // Removal shifts the later children down, so the index is stale from here on; leaving
            // the loop also keeps it to one object per level.
            break;
        }
    }
}
