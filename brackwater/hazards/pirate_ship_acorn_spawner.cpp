/*
 * Every Period seconds, stages a pirate ship's arrival. launch_sequence spawns an acorn at the
 * spawner. On one action queue it walks the acorn along Path over the ground, creates the pirate
 * ship, raises the camera to NewCameraHeigh, waits WaitDuration and removes the acorn. On a second
 * queue, after TimeToStartMovingShip, the scenery ship found at initialize sails forward for
 * ShipMoveTime, jumps to a spot behind its home, the camera tween back to its first height plays,
 * and the ship sails home. initialize records the home, the behind spot and the camera height
 * these queues use.
 */
#include "hazards/pirate_ship_acorn_spawner.h"

#include "framework/elapsed_fraction.h"
#include "framework/spawn_loop.h"
#include "player/missing_object_report.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/interpolation/gettor_settor_action.h>
#include <corvane/space/space.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

RTTI_DEFINE_TYPE(PirateShipAcornSpawner, core::Component);
PROPERTY_REGISTER(PirateShipAcornSpawner)
{
    using S = PirateShipAcornSpawner;
    property::add_property(S::PROPERTIES, "mPeriod", &S::mPeriod);
    property::add_property(S::PROPERTIES, "mPath", &S::mPath);
    property::add_property(S::PROPERTIES, "mVelocity", &S::mVelocity);
    property::add_property(S::PROPERTIES, "mWaitDuration", &S::mWaitDuration);
    property::add_property(S::PROPERTIES, "mShipSpawnPosition", &S::mShipSpawnPosition);
    property::add_property(S::PROPERTIES, "mTimeToStartMovingShip", &S::mTimeToStartMovingShip);
    property::add_property(S::PROPERTIES, "mShipMoveTime", &S::mShipMoveTime);
    property::add_property(S::PROPERTIES, "mAcorn", &S::mAcorn);
    property::add_property(S::PROPERTIES, "mShip", &S::mShip);
    property::add_property(S::PROPERTIES, "mNewCameraHeigh", &S::mNewCameraHeigh);
}

namespace {

// The x and z of an object's position, its y left alone.
struct GetGroundPosition {
    core::ConstObjectPtr object;
    glm::vec2 operator()() const
    {
        // Only x and z are read, so path points in the ground plane drive the tween while the
        // acorn keeps its spawn height; a gone object reads as the origin.
        return object ? glm::vec2(object->transform().position.x, object->transform().position.z) : glm::vec2(0.0f);
    }
};
struct SetGroundPosition {
    core::ObjectPtr object;
    void operator()(const glm::vec2& value) const
    {
        // An object that has gone is simply not moved.
        if (!object)
            return;
        object->transform().position.x = value.x;
        object->transform().position.z = value.y;
    }
};

// Linear, held at the end: the camera settles exactly on its height.
struct clamped_linear {
    // Clamping t at 1 lands a frame that overshoots on the target: t = 1.03 gives exactly 1.
    float operator()(float t) const { return std::min(t, 1.0f); }
};

// Index of the y coordinate in a position.
constexpr int Y = 1;

using GroundTween =
    interpolation::GettorSettorInterpolationAction<glm::vec2, interpolation::linear, GetGroundPosition, SetGroundPosition>;
using PositionTween = interpolation::GettorSettorInterpolationAction<glm::vec3, interpolation::linear,
                                                                     interpolation::GetPosition, interpolation::SetPosition>;
using HeightTween = interpolation::GettorSettorInterpolationAction<float, clamped_linear, interpolation::GetPositionCoord,
                                                                   interpolation::SetPositionCoord>;

// The tweens hold handles, not pointers: an object that goes mid-way is simply no longer moved,
// and the sequence keeps its timing.
std::unique_ptr<HeightTween> camera_tween(core::ObjectPtr camera, float height)
{
    // Tweens only the camera's y to the given height, over CAMERA_MOVE_TIME.
    return std::make_unique<HeightTween>(0.0f, height, interpolation::GetPositionCoord{camera, Y},
                                         interpolation::SetPositionCoord{camera, Y},
                                         PirateShipAcornSpawner::CAMERA_MOVE_TIME);
}

std::unique_ptr<PositionTween> voyage(core::ObjectPtr ship, const glm::vec3& from, const glm::vec3& to, float seconds)
{
    return std::make_unique<PositionTween>(from, to, interpolation::GetPosition{ship}, interpolation::SetPosition{ship},
                                           move_duration(seconds));
}

// Half the float range: the way between two places within it, and their sum, are floats too,
// so voyages that follow each other never sail the scenery ship to no number.
glm::vec3 within_reach(const glm::vec3& place)
{
    constexpr float FARTHEST = std::numeric_limits<float>::max() / 2.0f;
    // Clamped per component, so each coordinate stays within half the float range.
    return glm::clamp(place, glm::vec3(-FARTHEST), glm::vec3(FARTHEST));
}

// The way the scenery ship sails in ShipMoveTime.
glm::vec3 sailed(const core::GameObject& ship, float velocity, float seconds)
{
    // E.g. forward (0, 0, 1), velocity 5 and 10 seconds give (0, 0, 50).
    return within_reach(ship.transform().forward() * velocity * seconds);
}

} // namespace

core::ObjectPtr PirateShipAcornSpawner::find_camera() const
{
    // Looked up on each call, so a missing camera is reported at initialize and again at each
    // sequence.
    core::ObjectPtr camera = space().find_object(CAMERA_NAME);
    if (!camera)
        report_missing_object("pirate ship camera", std::string("The level has no object \"") + CAMERA_NAME +
                                                         "\": the camera does not rise to show the pirate ship.");
    return camera;
}

void PirateShipAcornSpawner::initialize()
{
    refuse_spawn_loop(*this, "Acorn", mAcorn);
    refuse_spawn_loop(*this, "Ship", mShip);
    ship = space().find_object(SHIP_NAME);
    if (ship) {
        ship_home_position = ship->transform().position;
        // E.g. home (0, 0, 0) and sailed (0, 0, 50) put the behind spot at (0, 0, -50): the last
        // leg sails the same way and distance as the first.
        ship_behind_position = ship_home_position - sailed(*ship, mVelocity, mShipMoveTime);
    } else {
        report_missing_object("pirate ship scenery", std::string("The level has no object \"") + SHIP_NAME +
                                                          "\": no scenery ship sails when the pirate ship comes.");
    }
    if (const core::ObjectPtr camera = find_camera())
        camera_height = camera->transform().position.y;
}

void PirateShipAcornSpawner::update()
{
    // A period of 0 or less would start a sequence every frame.
    if (mPeriod <= 0.0f)
        return;
    timer += Time::dt;
    // The timer restarts at 0 in launch_sequence, so time past the Period is dropped: at Period 10
    // a frame ending at 10.02 starts the next count from 0.
    if (timer >= mPeriod)
        launch_sequence();
}

void PirateShipAcornSpawner::launch_sequence()
{
    timer = 0.0f;
    const glm::vec3 origin = owner().world_transform().position;
    const core::ObjectPtr acorn = space().add_object_from_archetype(mAcorn, origin);
    // The sequence still runs without an acorn: its tweens and removal skip a null handle.
    if (!acorn)
        report_missing_object("pirate ship acorn",
                              "The pirate ship spawner \"" + owner().name() + "\" has no \"Acorn\" it can create.");
    const core::ObjectPtr camera = find_camera();

    interpolation::ActionQueue& acorn_queue = owner().add_action_queue();
    queue_acorn_path(acorn_queue, acorn, origin);
    // Runs after the acorn's last path leg; the ship appears at ShipSpawnPosition.
    acorn_queue.add_function([this] {
        pirate_ship = space().add_object_from_archetype(mShip, mShipSpawnPosition);
        if (!pirate_ship)
            report_missing_object("pirate ship archetype", "The pirate ship spawner \"" + owner().name() +
                                                                "\" has no \"Ship\" it can create: no pirate ship comes.");
    });
    acorn_queue.add_action(camera_tween(camera, mNewCameraHeigh));
    acorn_queue.wait(mWaitDuration);
    // The acorn handle is captured by value, so the removal finds it even after launch_sequence
    // returns.
    acorn_queue.add_function([acorn] {
        if (acorn)
            acorn->destroy();
    });

    interpolation::ActionQueue& ship_queue = owner().add_action_queue();
    ship_queue.wait(mTimeToStartMovingShip);
    // The first leg starts from where the scenery ship stands now, not from the home read at
    // initialize.
    const glm::vec3 moored = within_reach(ship ? ship->transform().position : ship_home_position);
    // Without a scenery ship the first leg has no distance to cover.
    const glm::vec3 away = ship ? sailed(*ship, mVelocity, mShipMoveTime) : glm::vec3(0.0f);
    ship_queue.add_action(voyage(ship, moored, within_reach(moored + away), mShipMoveTime));
    ship_queue.add_function([this] {
        // The ship jumps behind its home so the final leg brings it back from the far side.
        if (ship)
            ship->transform().position = ship_behind_position;
    });
    ship_queue.add_action(camera_tween(camera, camera_height));
    // The last leg ends exactly at the home position read at initialize.
    ship_queue.add_action(voyage(ship, ship_behind_position, ship_home_position, mShipMoveTime));
}

void PirateShipAcornSpawner::queue_acorn_path(interpolation::ActionQueue& queue, core::ObjectPtr acorn,
                                              const glm::vec3& origin)
{
    // The first leg starts at the spawner's ground position.
    glm::vec2 from(origin.x, origin.z);
    for (const glm::vec2& point : mPath) {
        const float length = glm::distance(from, point);
        // from moves even for a skipped point, so the next leg starts there.
        from = point;
        // Nothing to travel; a zero or negative speed moves the acorn at once. So does a speed
        // so small that the way takes no time a float holds (the acorn would never arrive, and
        // each Period would leave one more), or so large that it takes less than a frame.
        if (length <= 0.0f)
            continue;
        // E.g. from (0, 0) to (3, 4) at velocity 2: length 5 takes 2.5 seconds.
        const float seconds = mVelocity > 0.0f ? length / mVelocity : 0.0f;
        queue.add_action(std::make_unique<GroundTween>(glm::vec2(0.0f), point, GetGroundPosition{acorn},
                                                       SetGroundPosition{acorn},
                                                       std::isfinite(seconds) ? move_duration(seconds) : 0.0f));
    }
}
