#pragma once

#include <corvane/graphics/cloth_particle.h>
#include <corvane/graphics/renderable.h>
#include <corvane/graphics/texture_2d.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace graphics {

// A square cloth: Resolution × Resolution particles spread over Size × Size units in the
// object's XY plane, row 0 at the top. A fresh cloth hangs from its pinned top row.
// Headless: the grid and its pins are data; nothing moves.
class CORVANE_API ClothRenderable : public Renderable {
    RTTI_DECLARE_TYPE(ClothRenderable)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // Data may ask for any resolution; the grid stays a sane size.
    static constexpr unsigned MAX_RESOLUTION = 256;

    explicit ClothRenderable(float size = 1.0f);

    // Builds the grid anew when its settings changed since it was built. A derived cloth runs
    // it and then sets its own pins. Runs at initialize unless it already ran on the current
    // settings.
    virtual void constructor();
    void initialize() override;

    void unpin_all();
    // The particle of a row and a column; std::out_of_range outside the grid. The grid follows
    // settings read from data before any particle is reached.
    cloth::Particle& particle(std::size_t row, std::size_t column);

    // Particles along each side of the grid.
    unsigned resolution() const { return std::min(mResolution, MAX_RESOLUTION); }
    float size() const { return mSize; }
    std::size_t pinned_count() const;

    resource::Interface<Texture2D>& texture() { return mTexture; }
    const resource::Interface<Texture2D>& texture() const { return mTexture; }

public: // properties, read and written by level data
    float mSize;
    unsigned mResolution = 50;
    resource::Interface<Texture2D> mTexture;

private:
    bool is_stale() const { return mBuiltResolution != resolution() || mBuiltSize != mSize; }
    void build();

    std::vector<cloth::Particle> mParticles;
    unsigned mBuiltResolution = 0;
    float mBuiltSize = 0.0f;
    bool mConstructed = false;
};

} // namespace graphics
