#pragma once
// Where a hint points: one world position, or a path of world positions in order. The hint
// pointer adds its own offsets.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts::Utilities::HintUtilities {

enum class HintType { OnePositionHint = 0, MultiPositionHint = 1 };

class HintModule {
public:
    Utilities::HintUtilities::HintType HintType = Utilities::HintUtilities::HintType::OnePositionHint;
    Engine::Vector3 OnePositionHintPosition;
    std::vector<Engine::Vector3> MultiPositionHintPositions;

    HintModule() = default;
    HintModule(Utilities::HintUtilities::HintType type, Engine::Vector3 position) : HintType(type), OnePositionHintPosition(position) {}
    HintModule(Utilities::HintUtilities::HintType type, std::vector<Engine::Vector3> positions)
        : HintType(type), MultiPositionHintPositions(std::move(positions)) {}

    void Reflect(Engine::Visitor& v) {
        v.Field("HintType", HintType);
        v.Field("OnePositionHintPosition", OnePositionHintPosition);
        v.Field("MultiPositionHintPositions", MultiPositionHintPositions);
    }
};

}  // namespace PelliquinStudio::Scripts::Utilities::HintUtilities

PQ_ENUM_NAMES(PelliquinStudio::Scripts::Utilities::HintUtilities::HintType, {"OnePositionHint", 0}, {"MultiPositionHint", 1});
