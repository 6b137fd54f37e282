#pragma once

#include <corvane/core/component.h>
#include <corvane/graphics/render_space.h>
#include <corvane/property/property_vector.h>

#include <glm/vec3.hpp>

// A light of its space's render space. Colours are red, green, blue.
class CORVANE_API Light : public core::Component {
    RTTI_DECLARE_TYPE(Light)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr int POINT = 0;
    static constexpr int DIRECTIONAL = 1;
    static constexpr int SPOT = 2;

    // Joins its space's render space here (a copy joins at its own initialize).
    void initialize() override;
    void shutdown() override;

    int get_light_type() const { return mLightType; }
    void set_light_type(int type) { mLightType = type; }

    // Written in place (tweens hold pointers to them).
    glm::vec3& diffuse() { return mDiffuse; }
    const glm::vec3& diffuse() const { return mDiffuse; }
    glm::vec3& specular() { return mSpecular; }
    const glm::vec3& specular() const { return mSpecular; }
    // Where directional and spot lights shine, in world space.
    glm::vec3& direction() { return mDirection; }
    const glm::vec3& direction() const { return mDirection; }

public: // properties, read and written by level data
    int mLightType = DIRECTIONAL;
    glm::vec3 mDiffuse{1.0f};
    glm::vec3 mSpecular{1.0f};
    glm::vec3 mDirection{0.0f, -1.0f, 0.0f};

private:
    graphics::RenderSpaceEntry<Light> mEntry;
};
