#pragma once

namespace eng {

enum class Ease { linear, spring, easeInSine, easeOutBack, easeInOutBack, easeOutExpo, easeInBack, punch };

// Progress along the curve for t in [0, 1]: 0 at the start, 1 at the end (punch returns to 0).
float Evaluate(Ease ease, float t);

}  // namespace eng
