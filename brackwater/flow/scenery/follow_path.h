#pragma once

#include "framework/registration.h"

#include <corvane/audio/sound_data.h>
#include <corvane/core/object_ptr.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

// Flies its camera object through a list of points, then lets two pirate ships ("Ship 1" and
// "Ship 2") sail across the view while the camera glides to a final pose. The whole flight is
// one action queue built at initialize; positions and rotations are local to the parent.
class FollowPath : public core::Component {
    RTTI_DECLARE_TYPE(FollowPath)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr const char* SHIP_1 = "Ship 1";
    static constexpr const char* SHIP_2 = "Ship 2";
    // Where the ships wait, out of sight, until they are released.
    inline static const glm::vec3 HIDING_SPOT{1000.0f, 1000.0f, 1000.0f};

    void initialize() override;

    // Puts the ships at their starts, laughs and leaves the first child behind.
    void release_ships();

    std::vector<glm::vec3> mPath;
    float mVelocity = 1.0f; // units per second along the path
    glm::vec3 mFinalPos{0.0f};
    glm::quat mFinalRot{1.0f, 0.0f, 0.0f, 0.0f};
    float mFinalMovementDuration = 0.0f;
    glm::vec3 mShip1StartPos{0.0f};
    glm::vec3 mShip1EndPos{0.0f};
    glm::vec3 mShip2StartPos{0.0f};
    glm::vec3 mShip2EndPos{0.0f};
    float mShipVelocity = 1.0f; // units per second, both ships
    audio::SoundData mPirateLaugh;

    core::ObjectPtr ship_1;
    core::ObjectPtr ship_2;
};
