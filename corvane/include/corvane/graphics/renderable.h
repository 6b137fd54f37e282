#pragma once

#include <corvane/core/component.h>
#include <corvane/property/property_vector.h>

#include <lintel/math/color.h>

// Base of everything drawn. Headless: the visibility and tint are data that tests read.
class CORVANE_API Renderable : public core::Component {
    RTTI_DECLARE_TYPE(Renderable)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void set_visible(bool visible) { mVisible = visible; }
    bool is_visible() const { return mVisible; }

    // Written in place by the game (tweens hold pointers to its channels).
    math::Color& color() { return mColor; }
    const math::Color& color() const { return mColor; }
    void set_color(const math::Color& color) { mColor = color; }

public: // properties, read and written by level data
    bool mVisible = true;
    math::Color mColor;

protected:
    // Only the concrete renderables are made.
    Renderable() = default;
};
