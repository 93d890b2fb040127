#pragma once
// A sprite drawn in an interface rectangle, tinted, optionally filled only in part (progress bars, timers).

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Quillmere::Engine {

class Image : public Graphic {
public:
    enum class ImageType { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const SpriteRef& GetSprite() const { return sprite; }
    void SetSprite(SpriteRef value) { sprite = std::move(value); }
    // The sprite's name, or empty.
    const std::string& SpriteName() const;

    ImageType Type() const { return type; }
    void SetType(ImageType value) { type = value; }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod method) { fillMethod = method; }
    // Where the fill starts: for horizontal 0 = left, 1 = right; vertical 0 = bottom, 1 = top; radial the
    // quarter it starts from.
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int origin) { fillOrigin = origin; }
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool clockwise) { fillClockwise = clockwise; }
    // The filled fraction, kept in 0..1.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }

private:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
};

} // namespace Quillmere::Engine
