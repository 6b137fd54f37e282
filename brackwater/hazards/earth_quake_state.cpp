#include "hazards/earth_quake_state.h"

#include "framework/elapsed_fraction.h"
#include "hazards/digging_state.h"
#include "hazards/earth_quake_event.h"
#include "hazards/earthquake_drop.h"
#include "hazards/mole_sm.h"
#include "materials/building.h"
#include "player/missing_object_report.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/camera.h>
#include <corvane/graphics/render_space.h>
#include <corvane/random/random.h>
#include <corvane/space/space.h>

#include <lintel/math/helpers.h>

#include <glm/geometric.hpp>

#include <cmath>

RTTI_DEFINE_TYPE(EarthQuakeState, SM::State);
PROPERTY_REGISTER(EarthQuakeState)
{
    using Q = EarthQuakeState;
    property::PropertyVector& list = Q::PROPERTIES;
    property::add_property(list, "mRadiusAffected", &Q::mRadiusAffected);
    property::add_property(list, "step", &Q::step);
    property::add_property(list, "shakeTime", &Q::shakeTime);
    property::add_property(list, "stopStart", &Q::stopStart);
    property::add_property(list, "Yinterval", &Q::Yinterval);
    property::add_property(list, "Zinterval", &Q::Zinterval);
    property::add_property(list, "mReducingInterval", &Q::mReducingInterval);
    property::add_property(list, "mEffect", &Q::mEffect);
}

namespace {

// Keeps one coordinate of the camera bouncing within [start + band.y, start + band.x].
void bounce(float& coordinate, float start, const glm::vec2& band, float amount, float& direction)
{
    coordinate += amount * direction;
    if (coordinate > start + band.y && coordinate >= start + band.x)
        direction = -1.0f;
    if (coordinate <= start + band.y)
        direction = 1.0f;
}

} // namespace

void EarthQuakeState::initialize()
{
    find_camera();
}

void EarthQuakeState::find_camera()
{
    if (const Camera* first = space().render_space().get_first_camera())
        camera = first->owner().self();
}

void EarthQuakeState::enter()
{
    // A camera that joined after the mole was set up is found now.
    if (!camera)
        find_camera();
    if (const core::GameObject* view = camera.get()) {
        camera_y0 = view->transform().position.y;
        camera_z0 = view->transform().position.z;
    } else {
        report_missing_object("camera", "The level has no camera: the mole's earthquakes do not shake the view.");
    }
    shake_elapsed = 0.0f;
    reduction = 0.0f;
    current_y = Yinterval;
    current_z = Zinterval;
    event::dispatcher::dispatch(EarthQuakeEvent(mRadiusAffected, shakeTime, owner().transform().position));
}

void EarthQuakeState::update()
{
    if (shake_elapsed == 0.0f)
        drop_materials_in_reach();
    shake_elapsed += Time::dt;
    // A distance: a negative one would carry the camera away from its band, frame after frame.
    float amount = std::abs(step);
    if (shake_elapsed > shakeTime - stopStart) {
        reduction += elapsed_fraction(Time::dt, stopStart);
        current_y = Yinterval * (1.0f - reduction);
        current_z = Zinterval * (1.0f - reduction);
        amount *= 1.0f - reduction;
    }
    shake_camera(amount);
    // Bands of nothing are still; a dying-away that has run its course is over even when its
    // last step jumped past the band of nothing.
    if (!(math::float_zero(current_y, STILL_BAND) || reduction >= 1.0f))
        return;
    // A mole that started in its quake has nothing to go back to: it digs.
    if (!machine().change_back())
        machine().change_state(DiggingState::TYPE);
}

void EarthQuakeState::drop_materials_in_reach()
{
    MoleSM* mole = MoleSM::of(*this);
    if (!mole)
        return;
    const glm::vec3 centre = owner().transform().position;
    const float reach = glm::length(glm::vec3(mRadiusAffected));
    for (const MoleSM::BuildingEntry& entry : mole->buildings) {
        const core::GameObject* object = entry.object.get();
        if (object && glm::distance(object->transform().position, centre) <= reach)
            drop_delivered_materials(space(), *entry.building, mEffect);
    }
}

void EarthQuakeState::shake_camera(float amount)
{
    const unsigned axis = random::Unsigned(1, 2);
    core::GameObject* view = camera.get();
    if (!view)
        return;
    glm::vec3& position = view->transform().position;
    if (axis == 1)
        bounce(position.y, camera_y0, current_y, amount, y_direction);
    else
        bounce(position.z, camera_z0, current_z, amount, z_direction);
    if (auto* lens = view->get_derived_from<CameraBase>())
        lens->update_focus();
}
