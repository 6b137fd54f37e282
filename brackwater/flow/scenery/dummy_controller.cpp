/*
 * Moves and turns the owner from held keys each frame: in the game when mMoveInGame is set, and in
 * the editor when mMoveInEditor is set. Space also flips the owner's sound emitter between
 * positional and not. The serialized "Axis" goes through get_axis and set_axis rather than a plain
 * field, so axis_index and rotation_axis change together.
 */
#include "flow/scenery/dummy_controller.h"

#include <corvane/application/time.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/input/keyboard.h>

#include <memory>

RTTI_DEFINE_TYPE(DummyController, core::Component);

namespace {

// A missing "Axis" means X, unlike every other key, which keeps its value when missing. Any
// index is taken as it is: the setter keeps one that names no axis without turning about it.
void read_axis(const Json::Value& value, Axis& axis)
{
    unsigned index = 0;
    property::PropertyTraits<unsigned>::from_json(value, index);
    axis = Axis(index);
}

} // namespace

PROPERTY_REGISTER(DummyController)
{
    using D = DummyController;
    property::PropertyVector& list = D::PROPERTIES;
    property::add_property(list, "mVelocity", &D::mVelocity);
    property::add_property(list, "mUp", &D::mUp);
    property::add_property(list, "mDown", &D::mDown);
    property::add_property(list, "mLeft", &D::mLeft);
    property::add_property(list, "mRight", &D::mRight);
    property::add_property(list, "mBack", &D::mBack);
    property::add_property(list, "mFront", &D::mFront);
    property::add_property(list, "mMoveInEditor", &D::mMoveInEditor);
    property::add_property(list, "mMoveAlongLocalAxes", &D::mMoveAlongLocalAxes);
    property::add_property(list, "mMoveInGame", &D::mMoveInGame);
    property::add_property(list, "mRotate", &D::mRotate);
    // Axis is a virtual property, so loading and the inspector both go through set_axis, which
    // keeps rotation_axis in step with axis_index. read_axis replaces the default JSON reader.
    list.append(std::make_unique<property::VirtualProperty<Axis, D>>(
        "Axis", &D::get_axis, &D::set_axis, &property::PropertyTraits<Axis>::to_json, &read_axis,
        &property::PropertyTraits<Axis>::to_gui));
    property::add_property(list, "mRotatePositive", &D::mRotatePositive);
    property::add_property(list, "mRotateNegative", &D::mRotateNegative);
}

void DummyController::set_axis(Axis axis)
{
    axis_index = axis.value;
    switch (axis_index) {
    case 0: rotation_axis = {1.0f, 0.0f, 0.0f}; break;
    case 1: rotation_axis = {0.0f, 1.0f, 0.0f}; break;
    case 2: rotation_axis = {0.0f, 0.0f, 1.0f}; break;
    default: break;
    }
}

void DummyController::update()
{
    // Checked before, and apart from, mMoveInGame, so the emitter toggle works even on an object
    // that is not moved in the game.
    if (input::key_is_pressed(Key(POSITIONAL_TOGGLE_KEY)))
        if (auto* emitter = owner().get<audio::SoundEmitter>())
            emitter->positional(!emitter->positional());
    if (mMoveInGame)
        move();
}

void DummyController::editor_update()
{
    if (mMoveInEditor)
        move();
}

void DummyController::move()
{
    math::Transform& local = owner().transform();
    glm::vec3& position = local.position;
    // Scaling by Time::dt makes mVelocity a speed: at 10 units per second and a dt of 0.016, each
    // held key moves the object 0.16 units that frame.
    const float step = Time::dt * mVelocity;
    if (mMoveAlongLocalAxes) {
        // Columns 0 and 2 are the object's own X and Z, so Up moves along its -Z and Down along
        // its +Z. In this mode Back and Front are not read and nothing moves along Y; opposite
        // keys held together cancel.
        const glm::mat3 axes = local.local_axes();
        const glm::vec3 lateral = axes[0];
        const glm::vec3 forward = axes[2];
        if (input::key_is_down(mUp))
            position -= forward * step;
        if (input::key_is_down(mDown))
            position += forward * step;
        if (input::key_is_down(mLeft))
            position -= lateral * step;
        if (input::key_is_down(mRight))
            position += lateral * step;
    } else {
        // Each key is checked on its own, so holding Up and Down together leaves Y unchanged.
        if (input::key_is_down(mUp))
            position.y += step;
        if (input::key_is_down(mDown))
            position.y -= step;
        if (input::key_is_down(mLeft))
            position.x += step;
        if (input::key_is_down(mRight))
            position.x -= step;
        if (input::key_is_down(mBack))
            position.z += step;
        if (input::key_is_down(mFront))
            position.z -= step;
    }

    // Movement for the frame has already been applied when rotation is switched off.
    if (!mRotate)
        return;
    // At 180 degrees per second and a dt of 0.016, this gives 2.88 degrees, about 0.0503 radians,
    // per frame.
    const float turn = Time::dt * rotation_speed * DEGREES_TO_RADIANS;
    if (input::key_is_down(mRotatePositive))
        local.axis_angle(turn, rotation_axis);
    if (input::key_is_down(mRotateNegative))
        local.axis_angle(-turn, rotation_axis);
}
