#pragma once
// Easing curves: the shape of a tween's progress over its duration.
#include <string_view>

#include "engine/core/Reflect.h"

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

namespace Easing {
// The eased progress for a linear progress t. t at or below 0 gives 0 and at or above 1 gives 1,
// so every tween lands exactly on its end values; Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);
}  // namespace Easing

}  // namespace Engine

PQ_ENUM_NAMES(Engine::Ease, {"Linear", 0}, {"InSine", 1}, {"OutSine", 2}, {"InOutSine", 3}, {"InQuad", 4},
              {"OutQuad", 5}, {"InOutQuad", 6}, {"InCubic", 7}, {"OutCubic", 8}, {"InOutCubic", 9}, {"InQuart", 10},
              {"OutQuart", 11}, {"InOutQuart", 12}, {"InQuint", 13}, {"OutQuint", 14}, {"InOutQuint", 15},
              {"InExpo", 16}, {"OutExpo", 17}, {"InOutExpo", 18}, {"InCirc", 19}, {"OutCirc", 20},
              {"InOutCirc", 21}, {"InBack", 22}, {"OutBack", 23}, {"InOutBack", 24}, {"InElastic", 25},
              {"OutElastic", 26}, {"InOutElastic", 27}, {"InBounce", 28}, {"OutBounce", 29}, {"InOutBounce", 30});
