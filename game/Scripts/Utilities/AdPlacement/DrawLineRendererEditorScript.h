#pragma once
// An authoring aid over a set of levels: it gives every level with a draw mechanic a line object
// (a copy of the template) at a fixed place and wires the level's draw mechanics to its first
// line renderer, or takes such an object away again. Run by hand while authoring; the game never
// calls it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"

namespace PelliquinStudio::Scripts {
class LevelBehaviour;
}

class DrawLineRendererEditorScript : public Engine::Component {
    PQ_COMPONENT(DrawLineRendererEditorScript)
public:
    // Where the line object sits in its level.
    static constexpr Engine::Vector3 kLinePosition{-556.8323f, -1168.0f, 454.0805f};

    std::vector<Engine::Ref<PelliquinStudio::Scripts::LevelBehaviour>> Levels;
    // The template whose children hold a line renderer.
    std::shared_ptr<Engine::Prefab> Line;

    // Each level with a draw mechanic gets a copy of the template; its listed draw mechanics stop
    // their drawing surfaces and draw with the copy's first line renderer.
    void CreateAndFixDrawMechanicWithLineRenderer();
    // Each level with a draw mechanic loses one line object (the first child of the level whose
    // own children draw a line and that holds no mechanic).
    void DestroyExistLineRenderer();

    void Reflect(Engine::Visitor& v) override {
        v.Field("Levels", Levels);
        v.Field("Line", Line);
    }
};
