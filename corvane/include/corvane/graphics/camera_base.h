#pragma once

#include <corvane/core/component.h>
#include <corvane/property/property_vector.h>

#include <glm/vec3.hpp>

#include <cstdint>

// What every camera shares: it looks along its object's forward axis (its local +Z) at a
// focus point FocusDistance ahead, so the game's camera-relative input maps stick-up to
// "away from the camera".
class CORVANE_API CameraBase : public core::Component {
    RTTI_DECLARE_TYPE(CameraBase)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // Recomputes the focus point from the object's world transform; code that moves the
    // camera's object calls it afterwards.
    virtual void update_focus();

    const glm::vec3& focus() const { return mFocus; }
    float& focus_distance() { return mFocusDistance; }
    float focus_distance() const { return mFocusDistance; }
    std::uint64_t focus_updates() const { return mFocusUpdates; }

public: // properties, read and written by level data
    float mFocusDistance = 10.0f;

protected:
    // Only the concrete cameras are made.
    CameraBase() = default;

private:
    glm::vec3 mFocus{0.0f};
    std::uint64_t mFocusUpdates = 0;
};
