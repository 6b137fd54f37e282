#pragma once

#include <corvane/graphics/camera_base.h>
#include <corvane/graphics/render_space.h>

// A perspective camera of its space's render space.
class CORVANE_API Camera : public CameraBase {
    RTTI_DECLARE_TYPE(Camera)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // Joins its space's render space here (a copy joins at its own initialize).
    void initialize() override;
    void shutdown() override;

    // Vertical field of view in degrees, and the near and far planes.
    float& field_of_view() { return mFieldOfView; }
    float field_of_view() const { return mFieldOfView; }
    float& near_plane() { return mNearPlane; }
    float near_plane() const { return mNearPlane; }
    float& far_plane() { return mFarPlane; }
    float far_plane() const { return mFarPlane; }

public: // properties, read and written by level data
    float mFieldOfView = 60.0f;
    float mNearPlane = 0.1f;
    float mFarPlane = 1000.0f;

private:
    graphics::RenderSpaceEntry<Camera> mEntry;
};
