/*
 * Builds one action queue on the owner at initialize. It holds a linear travel to each point of
 * mPath at mVelocity, then a call to release_ships, then a group with the two ships' sails and the
 * camera's final glide and turn. Ships are found by name and parked at HIDING_SPOT until
 * release_ships puts them at their starts. Every camera step also refocuses the owner's Camera,
 * and every duration passes through runnable.
 */
#include "flow/scenery/follow_path.h"

#include "framework/elapsed_fraction.h"
#include "player/missing_object_report.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/graphics/camera.h>
#include <corvane/interpolation/action_group.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/interpolation/gettor_settor_action.h>
#include <corvane/space/space.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <string>

RTTI_DEFINE_TYPE(FollowPath, core::Component);
REQUIRE_COMPONENT(FollowPath, audio::SoundEmitter);
PROPERTY_REGISTER(FollowPath)
{
    using F = FollowPath;
    property::add_property(F::PROPERTIES, "mPath", &F::mPath);
    property::add_property(F::PROPERTIES, "mVelocity", &F::mVelocity);
    property::add_property(F::PROPERTIES, "mFinalPos", &F::mFinalPos);
    property::add_property(F::PROPERTIES, "mFinalRot", &F::mFinalRot);
    property::add_property(F::PROPERTIES, "mFinalMovementDuration", &F::mFinalMovementDuration);
    property::add_property(F::PROPERTIES, "mShip1StartPos", &F::mShip1StartPos);
    property::add_property(F::PROPERTIES, "mShip1EndPos", &F::mShip1EndPos);
    property::add_property(F::PROPERTIES, "mShip2StartPos", &F::mShip2StartPos);
    property::add_property(F::PROPERTIES, "mShip2EndPos", &F::mShip2EndPos);
    property::add_property(F::PROPERTIES, "mShipVelocity", &F::mShipVelocity);
    property::add_property(F::PROPERTIES, "mPirateLaugh", &F::mPirateLaugh);
}

namespace {

// The camera looks at its new place after every step of a travel.
struct SetCameraPosition {
    core::ObjectPtr object;
    void operator()(const glm::vec3& value) const
    {
        // The position is set before update_focus, so the camera aims from where it now stands; an
        // object without a Camera is only moved.
        interpolation::SetPosition{object}(value);
        if (object)
            if (auto* camera = object->get<Camera>())
                camera->update_focus();
    }
};

using CameraTravel = interpolation::GettorSettorInterpolationAction<glm::vec3, interpolation::linear,
                                                                    interpolation::GetPosition, SetCameraPosition>;
using CameraGlide = interpolation::GettorSettorInterpolationAction<glm::vec3, interpolation::quadratic,
                                                                   interpolation::GetPosition, SetCameraPosition>;
using CameraTurn = interpolation::GettorSettorInterpolationAction<glm::quat, interpolation::quadratic,
                                                                  interpolation::GetRotation, interpolation::SetRotation>;
using ShipSail = interpolation::GettorSettorInterpolationAction<glm::vec3, interpolation::linear,
                                                                interpolation::GetPosition, interpolation::SetPosition>;

// A duration the tweens can run out: a zero, negative or broken one (a speed of 0, say)
// moves at once instead of never ending, and so does one shorter than a frame.
float runnable(float seconds)
{
    return std::isfinite(seconds) ? move_duration(seconds) : 0.0f;
}

float seconds_to_cover(const glm::vec3& from, const glm::vec3& to, float speed)
{
    // Time is distance over speed: 12 units at 4 units per second gives 3 seconds. A speed of 0 or
    // less returns 0 without dividing, so that move happens at once.
    return speed > 0.0f ? runnable(glm::distance(from, to) / speed) : 0.0f;
}

core::ObjectPtr find_ship(space::Space& space, const char* name, const std::string& path_name)
{
    // A missing ship stays a null handle; its sail is still queued, and release_ships checks for
    // null before placing it.
    core::ObjectPtr ship = space.find_object(name);
    if (ship)
        ship->transform().position = FollowPath::HIDING_SPOT;
    else
        report_missing_object(name, std::string("The level has no object \"") + name + "\": the path of \"" +
                                        path_name + "\" sails without it.");
    return ship;
}

} // namespace

void FollowPath::initialize()
{
    core::GameObject& object = owner();
    ship_1 = find_ship(space(), SHIP_1, object.name());
    ship_2 = find_ship(space(), SHIP_2, object.name());
    if (!object.get<Camera>())
        report_missing_object("FollowPath camera", "The path object \"" + object.name() +
                                                       "\" has no Camera: it flies, but nothing looks along it.");

    const core::ObjectPtr self = object.self();
    // Each point's travel time is measured from the previous point, the first from where the
    // object starts; for example, (0,0,0) to (3,4,0) at mVelocity 5 takes 1 second.
    glm::vec3 previous = object.transform().position;
    interpolation::ActionQueue& queue = object.add_action_queue();
    for (const glm::vec3& point : mPath) {
        queue.add_action(std::make_unique<CameraTravel>(point, point, interpolation::GetPosition{self},
                                                        SetCameraPosition{self},
                                                        seconds_to_cover(previous, point, mVelocity)));
        previous = point;
    }
    // Queued after the last path travel, so it runs when the flight ends; with an empty mPath it
    // comes first.
    queue.add_function([this] { release_ships(); });

    interpolation::ActionGroup& group = queue.add_action_group();
    // Sail time is measured from start to end even though the ship still sits at HIDING_SPOT when
    // this is built, because release_ships moves it to its start before the group begins.
    group.add_action_queue().add_action(std::make_unique<ShipSail>(
        mShip1EndPos, mShip1EndPos, interpolation::GetPosition{ship_1}, interpolation::SetPosition{ship_1},
        seconds_to_cover(mShip1StartPos, mShip1EndPos, mShipVelocity)));
    group.add_action_queue().add_action(std::make_unique<ShipSail>(
        mShip2EndPos, mShip2EndPos, interpolation::GetPosition{ship_2}, interpolation::SetPosition{ship_2},
        seconds_to_cover(mShip2StartPos, mShip2EndPos, mShipVelocity)));
    // The glide and the turn share one duration, so the camera reaches mFinalPos and mFinalRot
    // together.
    const float glide = runnable(mFinalMovementDuration);
    group.add_action_queue().add_action(std::make_unique<CameraGlide>(
        mFinalPos, mFinalPos, interpolation::GetPosition{self}, SetCameraPosition{self}, glide));
    group.add_action_queue().add_action(std::make_unique<CameraTurn>(
        mFinalRot, mFinalRot, interpolation::GetRotation{self}, interpolation::SetRotation{self}, glide));
}

void FollowPath::release_ships()
{
    if (ship_1)
        ship_1->transform().position = mShip1StartPos;
    if (ship_2)
        ship_2->transform().position = mShip2StartPos;
    // The laugh plays from the path object's own emitter, not from either ship.
    if (auto* emitter = owner().get<audio::SoundEmitter>())
        emitter->play(mPirateLaugh);

    core::GameObject& object = owner();
    // Only the first child is released. It leaves the hierarchy keeping its world transform, so it
    // stays where it was while the camera moves on.
    if (object.children().empty()) {
        report_missing_object("FollowPath child", "The path object \"" + object.name() +
                                                      "\" has no child to leave behind when the ships appear.");
        return;
    }
    object.children().front()->orphan_and_keep_world_transform();
}
