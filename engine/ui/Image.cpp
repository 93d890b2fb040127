#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Engine {

const std::string& Image::SpriteName() const {
    static const std::string none;
    return sprite ? sprite->Name : none;
}

void Image::SetFillAmount(float amount) {
    // NaN would poison every later tween step; it counts as empty.
    fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

} // namespace Quillmere::Engine
