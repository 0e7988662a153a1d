#pragma once
// The surfaces a placement draws its creative on, one per creative kind. Each may carry a
// custom material that replaces the client's own when the creative is drawn.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

namespace Platform::Sdk {

class GadsmePlacementSurface : public Engine::Component {
public:
    std::shared_ptr<Engine::Material> customMaterial;

    void Reflect(Engine::Visitor& v) override { v.Field("customMaterial", customMaterial); }
};

// Shows image creatives.
class GadsmePlacementBanner : public GadsmePlacementSurface {
    PQ_COMPONENT(GadsmePlacementBanner)
};

// Shows video creatives.
class GadsmePlacementVideo : public GadsmePlacementSurface {
    PQ_COMPONENT(GadsmePlacementVideo)
};

}  // namespace Platform::Sdk
