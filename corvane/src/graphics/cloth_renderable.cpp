/*
 * Keeps a square grid of cloth particles for a renderable and rebuilds it whenever is_stale
 * reports true. build lays out resolution × resolution particles spanning mSize and pins the top
 * row. particle indexes that grid row-major and throws for positions outside it. constructor and
 * initialize both bring the grid up to date. initialize calls constructor only if constructor has
 * not run yet or the grid has gone stale.
 */
#include <corvane/graphics/cloth_renderable.h>

#include "../resource/reference_property.h"

#include <algorithm>
#include <stdexcept>
#include <string>

const rtti::Type graphics::ClothRenderable::TYPE{"ClothRenderable", rtti::Type::Tag<graphics::ClothRenderable>{},
                                                 &Renderable::TYPE};

PROPERTY_REGISTER(graphics::ClothRenderable)
{
    using graphics::ClothRenderable;
    auto& list = ClothRenderable::PROPERTIES;
    property::add_base_class<ClothRenderable, Renderable>(list, "Renderable");
    property::add_property(list, "mSize", &ClothRenderable::mSize);
    property::add_property(list, "mResolution", &ClothRenderable::mResolution);
    resource::detail::add_reference_property(list, "mTexture", &ClothRenderable::mTexture);
}

namespace graphics {

// Builds at once, so the grid exists before constructor or initialize has run.
ClothRenderable::ClothRenderable(float size) : mSize(size)
{
    build();
}

void ClothRenderable::constructor()
{
    if (is_stale())
        build();
    mConstructed = true;
}

void ClothRenderable::initialize()
{
    if (!mConstructed || is_stale())
        constructor();
}

void ClothRenderable::unpin_all()
{
    for (cloth::Particle& particle : mParticles)
        particle.unpin();
}

cloth::Particle& ClothRenderable::particle(std::size_t row, std::size_t column)
{
    if (is_stale())
        build();
    // The bounds come from mBuiltResolution, the size of the grid just built, not from the current
    // setting.
    if (row >= mBuiltResolution || column >= mBuiltResolution)
        throw std::out_of_range("cloth particle (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") is outside the " + std::to_string(mBuiltResolution) + " x " +
                                std::to_string(mBuiltResolution) + " grid");
    return mParticles[row * mBuiltResolution + column];
}

std::size_t ClothRenderable::pinned_count() const
{
    return static_cast<std::size_t>(
        std::count_if(mParticles.begin(), mParticles.end(), [](const cloth::Particle& p) { return p.is_pinned(); }));
}

void ClothRenderable::build()
{
    const unsigned resolution = this->resolution();
    mParticles.clear();
    mParticles.reserve(std::size_t{resolution} * resolution);
    // Row 0 along the top edge, columns left to right, centred on the object.
    const float step = resolution > 1 ? mSize / static_cast<float>(resolution - 1) : 0.0f;
    const float half = mSize * 0.5f;
    for (unsigned row = 0; row < resolution; ++row)
        for (unsigned column = 0; column < resolution; ++column) {
            cloth::Particle particle({static_cast<float>(column) * step - half, half - static_cast<float>(row) * step, 0.0f});
            if (row == 0)
                particle.pin();
            mParticles.push_back(particle);
        }
    mBuiltResolution = resolution;
    mBuiltSize = mSize;
}

} // namespace graphics
