#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/core/object_ptr.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace interpolation {
class ActionQueue;
}

// Every Period it runs one sequence: an acorn travels along Path, then a pirate ship is created
// while the camera rises to NewCameraHeigh to show it; meanwhile the level's scenery ship
// "Ship" sails away along its forward axis, reappears as far behind its mooring and sails back,
// after which the camera returns to its height.
class PirateShipAcornSpawner : public core::Component {
    RTTI_DECLARE_TYPE(PirateShipAcornSpawner)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // Names of the scenery ship and of the camera, looked up in the space.
    static constexpr const char* SHIP_NAME = "Ship";
    static constexpr const char* CAMERA_NAME = "Camera";
    // Seconds the camera takes to rise and to come back.
    static constexpr float CAMERA_MOVE_TIME = 3.0f;

    void initialize() override;
    void update() override;
    // Queues one whole sequence on the spawner's object.
    void launch_sequence();

    float mPeriod = 120.0f;        // seconds between two sequences; 0 or less: none
    std::vector<glm::vec2> mPath;  // the acorn's way points (x, z), in order
    float mVelocity = 0.0f;        // of the acorn and of the scenery ship, units per second
    float mWaitDuration = 0.0f;    // the acorn stays this long once the camera starts to rise
    glm::vec3 mShipSpawnPosition{0.0f};
    float mTimeToStartMovingShip = 0.0f;
    float mShipMoveTime = 0.0f;    // each of the scenery ship's two voyages
    resource::Interface<core::Archetype> mAcorn;
    resource::Interface<core::Archetype> mShip; // the pirate ship, with a PirateShip
    float mNewCameraHeigh = 0.0f;  // camera y while the pirate ship shows

    float timer = 0.0f;
    float camera_height = 0.0f;        // the camera's y at initialize
    glm::vec3 ship_behind_position{0.0f}; // where the scenery ship reappears
    glm::vec3 ship_home_position{0.0f};   // its mooring
    core::ObjectPtr ship;                 // the scenery ship
    core::ObjectPtr pirate_ship;          // the last pirate ship created (the demo log tells of it)

private:
    core::ObjectPtr find_camera() const;
    void queue_acorn_path(interpolation::ActionQueue& queue, core::ObjectPtr acorn, const glm::vec3& origin);
};
