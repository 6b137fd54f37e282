/*
 * Implements the mole's digging state. At initialize it registers for its object's collision
 * starts, records the rest height, and gathers the dig areas of one collision group, each tied to
 * its nearest building of the MoleSM. Each update either drives the height through move or, once
 * surfacing and the quake time has come, switches the MoleSM to EarthQuakeState. A ghost sphere
 * hit from a player's child object records the hitter and starts the dive. After the wait
 * underground, come_up_elsewhere places the mole in a random area of the hitter's chosen building
 * and starts the next rise.
 */
#include "hazards/digging_state.h"

#include "framework/elapsed_fraction.h"
#include "hazards/earth_quake_state.h"
#include "hazards/mole_sm.h"

#include <corvane/application/time.h>
#include <corvane/collision/box_collider.h>
#include <corvane/collision/sphere_collider.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/interpolation/easing.h>
#include <corvane/random/random.h>
#include <corvane/space/space.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

RTTI_DEFINE_TYPE(DiggingState, SM::State);
PROPERTY_REGISTER(DiggingState)
{
    using D = DiggingState;
    property::PropertyVector& list = D::PROPERTIES;
    property::add_property(list, "mUndergroundTime", &D::mUndergroundTime);
    property::add_property(list, "mGetOutTime", &D::mGetOutTime);
    property::add_property(list, "minOffset", &D::minOffset);
    property::add_property(list, "maxOffset", &D::maxOffset);
    property::add_property(list, "mTimeTillEarthquake", &D::mTimeTillEarthquake);
    property::add_property(list, "mOtherGroupShouldHave", &D::mOtherGroupShouldHave);
    property::add_property(list, "test", &D::test);
    property::add_property(list, "mPlayer1CounterTo", &D::mPlayer1CounterTo);
    property::add_property(list, "mPlayer2CounterTo", &D::mPlayer2CounterTo);
    property::add_property(list, "mPlayer3CounterTo", &D::mPlayer3CounterTo);
    property::add_property(list, "mPlayer4CounterTo", &D::mPlayer4CounterTo);
}

namespace {

// Buildings farther than this from an area never claim it.
constexpr float AREA_SEARCH_DISTANCE = 1e6f;
// The mole counts as up within this of its high height.
constexpr float UP_TOLERANCE = 0.01f;
// ... and as down within this of its low height.
constexpr float DOWN_TOLERANCE = 0.0001f;
// The player's number is the character after "Player" in its name.
constexpr std::size_t PLAYER_NUMBER_AT = 6;

} // namespace

void DiggingState::initialize()
{
    core::GameObject& mole = owner();
    mole.event_handler().register_handler(&DiggingState::on_collision_started, this);
    rest_height = mole.transform().position.y;
    // Areas are gathered once; dig areas added to the space later are never used.
    for (const core::ObjectPtr& object : space().find_all(DIG_AREA_TAG)) {
        const auto* box = object->get<collision::BoxCollider>();
        if (!box || box->collision_group() != mOtherGroupShouldHave)
            continue;
        const Area area = classify_area(*object);
        areas.push_back(area);
        // An area of NO_BUILDING (4) is left uncounted, since 4 is past the end of area_counts.
        if (area.building < COUNTED_BUILDINGS)
            area_counts[area.building] += 1;
    }
}

// Buildings whose object is gone are skipped. For example, buildings [gone, 5 away, 3 away] give
// index 2.
DiggingState::Area DiggingState::classify_area(const core::GameObject& area) const
{
    const MoleSM* mole = MoleSM::of(*this);
    const std::size_t count = mole ? mole->buildings.size() : 0;
    // With no building near enough the index stays the number of buildings (0 with none).
    std::size_t nearest = count;
    float best = AREA_SEARCH_DISTANCE;
    const glm::vec3 where = area.transform().position;
    for (std::size_t i = 0; i < count; ++i) {
        const core::GameObject* building = mole->buildings[i].object.get();
        if (!building)
            continue;
        const float distance = glm::distance(building->transform().position, where);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    // The fifth building onward, like no building at all, becomes NO_BUILDING.
    return {area.self(), nearest < COUNTED_BUILDINGS ? static_cast<std::uint32_t>(nearest) : NO_BUILDING};
}

void DiggingState::enter()
{
    // A hit from an earlier stay in this state must not steer the next place to come up.
    hitter = 0;
}

void DiggingState::update()
{
    MoleSM* mole = MoleSM::of(*this);
    if (!mole)
        return;
    // For example, with test off, a quake_timer of 26 against 25, and the mole surfacing, the mole
    // switches to the earthquake; a diving or buried mole keeps moving whatever the timer says.
    if (!surfacing || (!test && mole->quake_timer < mTimeTillEarthquake)) {
        move();
        return;
    }
    mole->change_state(EarthQuakeState::TYPE);
    // Resets everything so that a return to this state starts a fresh countdown, up and unhit.
    test = false;
    mole->quake_timer = 0.0f;
    surfacing = true;
    hitter = 0;
}

void DiggingState::on_collision_started(const collision::CollisionStarted& event)
{
    // Only the first counted hit acts until come_up_elsewhere clears hitter; a hit read as nobody
    // leaves it 0, so a later hit still counts.
    if (hitter != 0)
        return;
    const collision::Collider* weapon = event.other_collider();
    if (!weapon || !weapon->is_ghost() || !weapon->type().is_derived_from(collision::SphereCollider::TYPE))
        return;
    const core::GameObject* part = event.other_object().get();
    // The sphere sits on a child of the player, so the player is the hit object's parent.
    const core::GameObject* player = part ? part->parent() : nullptr;
    if (!player || player->tag() != PLAYER_TAG)
        return;
    // "Player1" to "Player4"; any other name still sends the mole down, but by nobody.
    const std::string& name = player->name();
    // "Player3" gives 3; "Player" alone gives 0; "Player12" gives 12, which is out of range, so
    // the hitter is 0.
    const long number = name.size() > PLAYER_NUMBER_AT ? std::strtol(name.c_str() + PLAYER_NUMBER_AT, nullptr, 10) : 0;
    hitter = number >= 1 && number <= static_cast<long>(COUNTED_BUILDINGS) ? static_cast<std::uint32_t>(number) : 0;
    surfacing = false;
}

std::uint32_t DiggingState::building_after_hit() const
{
    const std::array<std::uint32_t, COUNTED_BUILDINGS> counters{mPlayer1CounterTo, mPlayer2CounterTo,
                                                                mPlayer3CounterTo, mPlayer4CounterTo};
    if (hitter < 1 || hitter > COUNTED_BUILDINGS)
        return NO_BUILDING;
    // A counter that names no building (0, the default, or above 4) sends the mole up as
    // after a hit by nobody.
    const std::uint32_t counter = counters[hitter - 1];
    // For example, hitter 2 with mPlayer2CounterTo 3 gives building index 2.
    return counter >= 1 && counter <= COUNTED_BUILDINGS ? counter - 1 : NO_BUILDING;
}

void DiggingState::move()
{
    math::Transform& local = owner().transform();
    const float low = rest_height + minOffset;
    // With a rest height of 0, minOffset -1 and maxOffset 1, the mole moves between -1 and 1.
    const float high = rest_height + maxOffset;
    // A rise shorter than a frame is over in one.
    const float step = elapsed_fraction(Time::dt, mGetOutTime);
    float& height = local.position.y;
    // The last step passes its end a little; heights near the largest float pass beyond it.
    const auto move_toward = [&](float from, float to) {
        // Progress is not clamped here; the quadratic ease turns it into the height between from
        // and to.
        height = from + interpolation::quadratic{}(progress) * (to - from);
        if (!std::isfinite(height))
            height = to;
    };
    if (surfacing) {
        // Once at or above the high height, the mole stays there without further progress.
        if (std::abs(height - high) <= UP_TOLERANCE || height > high)
            return;
        progress += step;
        move_toward(low, high);
        return;
    }
    // Above the high height the progress restarts at 0, so the dive begins from the top.
    if (height > high)
        progress = 0.0f;
    if (std::abs(height - low) >= DOWN_TOLERANCE && !(height < low)) {
        progress += step;
        move_toward(high, low);
        return;
    }
    // Each frame at the bottom adds to the wait until it reaches mUndergroundTime.
    if (underground_time < mUndergroundTime) {
        underground_time += Time::dt;
        return;
    }
    come_up_elsewhere();
}

void DiggingState::come_up_elsewhere()
{
    const std::uint32_t building = building_after_hit();
    // The n-th area of that building; for nobody's hit, the first area of no building.
    bool drawn = true;
    std::uint32_t n = 0;
    if (building < COUNTED_BUILDINGS) {
        // A building with no areas draws none, so the mole comes up at x and z of 0. For example,
        // areas [b0, b4, b0] with building 0 give a count of 2, and n = 1 picks the third area.
        drawn = area_counts[building] > 0;
        if (drawn)
            n = random::Unsigned(0, area_counts[building] - 1);
    }
    const Area* chosen = nullptr;
    for (const Area& area : areas) {
        if (!drawn || area.building != building)
            continue;
        if (n == 0) {
            chosen = &area;
            break;
        }
        --n;
    }

    math::Transform& local = owner().transform();
    float x = 0.0f;
    float z = 0.0f;
    // If no area was chosen or its object has gone, x and z stay 0.
    if (const core::GameObject* place = chosen ? chosen->object.get() : nullptr) {
        const glm::vec3 at = place->transform().position;
        const glm::vec3 size = place->transform().scale;
        // Wholly inside the area's ground rectangle.
        x = random::Float(at.x - size.x / 2.0f + local.scale.x / 2.0f, at.x + size.x / 2.0f - local.scale.x / 2.0f);
        z = random::Float(at.z - size.z / 2.0f + local.scale.z / 2.0f, at.z + size.z / 2.0f - local.scale.z / 2.0f);
    }
    // The mole starts at the low height with progress 0, so the next updates raise it again.
    local.position = glm::vec3(x, rest_height + minOffset, z);
    surfacing = true;
    underground_time = 0.0f;
    progress = 0.0f;
    hitter = 0;
}
