/*
 * Runs the squirrel blockade as a state machine component whose four states reach it through of().
 * It owns the acorn bait, the parked gathering squirrels, the acorn boxes and the wall's geometry.
 * The states only decide when to call place_acorn, release_acorn, place_blockade, move_wall and
 * the rest. Each cycle calls release_acorn before place_blockade, because the wall runs from the
 * start location to the target that release_acorn sets. update drives the stampede first and then
 * the current state, and both stay idle until on_round_start re-enables a blockade that the data
 * enabled.
 */
#include "hazards/hazard_blockade_sm.h"

#include "flow/round_start_event.h"
#include "framework/particle_burst.h"
#include "framework/resource_lookup.h"
#include "framework/spawn_loop.h"
#include "hazards/blockade_squirrel.h"
#include "hazards/haz_block_shrink_state.h"
#include "materials/acorn.h"
#include "player/missing_object_report.h"
#include "player/player_pick_throw.h"

#include <corvane/audio/playing_sound.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/box_collider.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/random/random.h>
#include <corvane/space/space.h>

#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

RTTI_DEFINE_TYPE(HazardBlockadeSM, SM::StateMachineComp);
REQUIRE_COMPONENT(HazardBlockadeSM, audio::SoundEmitter);
PROPERTY_REGISTER(HazardBlockadeSM)
{
    using B = HazardBlockadeSM;
    property::PropertyVector& list = B::PROPERTIES;
    property::add_engine_base_class<B, SM::StateMachineComp>(list, "StateMachineComp");
    property::add_property(list, "mEnabled", &B::mEnabled);
    property::add_property(list, "mTimeOfGrowth", &B::mTimeOfGrowth);
    property::add_property(list, "mTimeOfBlock", &B::mTimeOfBlock);
    property::add_property(list, "mTimeOfDrop", &B::mTimeOfDrop);
    property::add_property(list, "mHeightOfFloor", &B::mHeightOfFloor);
    property::add_property(list, "mTargetHeight", &B::mTargetHeight);
    property::add_property(list, "mOtherGroupShouldHave", &B::mOtherGroupShouldHave);
    property::add_property(list, "mStartLocations", &B::mStartLocations);
    property::add_property(list, "mTargetSpawnEmitter", &B::mTargetSpawnEmitter);
    property::add_property(list, "mSpawnEmitterNumber", &B::mSpawnEmitterNumber);
    property::add_property(list, "mSquirrelSounds", &B::mSquirrelSounds);
    property::add_property(list, "mStampedeSound", &B::mStampedeSound);
}

namespace {

// Where the gathering squirrels wait while they are not shown, far out of sight.
const glm::vec3 PARKED(0.0f, 0.0f, 2000.0f);
// The impulse with which a holder throws the acorn away when the gathering ends: up and ahead.
const glm::vec3 ACORN_RELEASE_IMPULSE(0.0f, 2.0f, 2.0f);
const char* const ACORN_ARCHETYPE = "Acorn";
const char* const SQUIRREL_ARCHETYPE = "BlockadeSquirrels";

// A random index of a list of this size (which is not empty).
std::size_t random_index(std::size_t size)
{
    // Clamped so that a huge list still fits the int bounds of random::Int. A size of 0 would
    // wrap, so callers pass a non-empty list, as place_acorn does after its empty check.
    const int last = static_cast<int>(std::min<std::size_t>(size - 1, INT_MAX));
    return static_cast<std::size_t>(random::Int(0, last));
}

void show(core::GameObject& object, bool visible)
{
    if (auto* model = object.get<TexturedModel>())
        model->set_visible(visible);
}

} // namespace

HazardBlockadeSM* HazardBlockadeSM::of(const SM::State& state)
{
    // Null when the state's machine belongs to another component type, which is why every state
    // checks the result before use.
    return dynamic_cast<HazardBlockadeSM*>(state.machine().component());
}

glm::vec3 HazardBlockadeSM::start_location() const
{
    // An index past the list gives (10, mHeightOfFloor, 10), the same point initialize adds when
    // the list is empty.
    if (start_index < mStartLocations.size())
        return mStartLocations[start_index];
    return glm::vec3(10.0f, mHeightOfFloor, 10.0f);
}

void HazardBlockadeSM::initialize()
{
    refuse_spawn_loop(*this, "TargetSpawnEmitter", mTargetSpawnEmitter);
    // Taken first, so that a machine that starts in its gathering can already chatter.
    sound_emitter = owner().get<audio::SoundEmitter>();
    SM::StateMachineComp::initialize();
    owner().event_handler().register_handler(&HazardBlockadeSM::on_round_start, this);
    // Guarantees at least one start location for the gathering's random pick.
    if (mStartLocations.empty())
        mStartLocations.push_back(glm::vec3(10.0f, mHeightOfFloor, 10.0f));
    // The wall starts without collision; only the growth makes it solid, and only for a wall with
    // length.
    set_wall_solid(false);

    acorn = space().add_object_from_archetype(resource::manager::get<core::Archetype>(ACORN_ARCHETYPE));
    if (!acorn)
        report_missing_object(ACORN_ARCHETYPE, std::string("The archetype \"") + ACORN_ARCHETYPE +
                                                   "\" is missing: the squirrel blockade has no bait and builds no wall.");
    // Runs even without an acorn object, so acorn_active is cleared either way.
    set_acorn_active(false);

    squirrel_archetype = resource::manager::get<core::Archetype>(SQUIRREL_ARCHETYPE);
    if (!squirrel_archetype)
        report_missing_object(SQUIRREL_ARCHETYPE, std::string("The archetype \"") + SQUIRREL_ARCHETYPE +
                                                      "\" is missing: the squirrel blockade runs without squirrels.");
    // The gathering squirrels are spawned up front, parked and hidden, and reveal_squirrels later
    // moves them into view. A failed spawn is skipped, which leaves fewer than squirrel_count.
    for (unsigned i = 0; squirrel_archetype && i < squirrel_count; ++i) {
        const core::ObjectPtr squirrel = space().add_object_from_archetype(squirrel_archetype);
        if (!squirrel)
            continue;
        squirrel->transform().position = PARKED;
        show(*squirrel, false);
        squirrels.push_back(squirrel);
    }

    // The acorn is never a box of its own.
    for (const core::ObjectPtr& object : space().find_all(ACORN_BOX_TAG))
        if (const auto* box = object->get<collision::BoxCollider>();
            box && box->collision_group() == mOtherGroupShouldHave && object != acorn)
            boxes.push_back(object);

    // A blockade enabled in the data is held off until the round starts: mEnabled is cleared here
    // and restored by on_round_start. A blockade disabled in the data stays off.
    if (mEnabled) {
        enable_on_round_start = true;
        mEnabled = false;
    }
}

void HazardBlockadeSM::on_round_start(const gameEvents::RoundStartEvent&)
{
    if (enable_on_round_start)
        mEnabled = true;
}

void HazardBlockadeSM::update()
{
    if (!mEnabled)
        return;
    // The stampede runs before the state update, so it sees the state that the last frame left
    // current.
    run_stampede();
    SM::StateMachineComp::update();
}

void HazardBlockadeSM::set_wall_solid(bool solid)
{
    if (auto* collider = owner().get<collision::BoxCollider>())
        collider->set_enabled(solid);
}

void HazardBlockadeSM::run_stampede()
{
    if (!stampede)
        return;
    // Once the shrinking has begun, one last runner leaves and the stampede stops. The herd
    // therefore ran through the growth and the whole of the wall's stand.
    if (get_current_state() == get_state(HazBlockShrinkState::TYPE)) {
        stampede = false;
        spawn_squirrel();
        last_squirrel = nullptr;
        return;
    }
    // A squirrel that is already gone (back at the start, or faded) leaves room for the next.
    if (const core::GameObject* last = last_squirrel.get())
        if (glm::length2(last->transform().position - start_location()) <= stampede_spacing)
            return;
    // A new runner leaves only when the last one's object is gone, or when it is farther from the
    // start location than stampede_spacing in squared distance. With the default of 17.5 that is
    // about 4.2 units.
    last_squirrel = spawn_squirrel();
}

core::ObjectPtr HazardBlockadeSM::spawn_squirrel()
{
    const core::ObjectPtr squirrel = space().add_object_from_archetype(squirrel_archetype);
    // A failed spawn returns null, and run_stampede then tries again next frame because
    // last_squirrel is empty.
    if (!squirrel)
        return nullptr;
    if (auto* runner = squirrel->get<BlockadeSquirrel>())
        runner->setup(start_location(), target, mTimeOfGrowth, owner().self());
    return squirrel;
}

void HazardBlockadeSM::place_acorn()
{
    // Boxes destroyed since initialize leave empty handles. They are dropped first so the random
    // pick lands only on live boxes, and a list with none left falls back to the origin.
    std::erase_if(boxes, [](const core::ObjectPtr& box) { return !box; });
    if (core::GameObject* bait = acorn.get()) {
        math::Transform& local = bait->transform();
        if (!boxes.empty()) {
            const math::Transform box = boxes[random_index(boxes.size())]->world_transform();
            // For example, a box 3 wide and an acorn 0.5 wide give room.x = 0.4 * 2.5 = 1.0, so
            // the acorn's x lands within 1 unit of the box's centre.
            const glm::vec3 room = 0.4f * (box.scale - local.scale);
            // The box's world scale is its size: the acorn rests somewhere on its top face.
            local.position.x = box.position.x + random::Float(-room.x, room.x);
            local.position.z = box.position.z + random::Float(-room.z, room.z);
            // For example, a box 2 high at y 1 and an acorn 0.5 high give y = 1 + (2 + 0.5) / 2 =
            // 2.25.
            local.position.y = box.position.y + (box.scale.y + bait->world_transform().scale.y) / 2.0f;
        } else {
            local.position = glm::vec3(0.0f);
        }
        // A placed bait rests: what a throw left in its body would carry it off the box.
        if (auto* body = bait->get<phy::RigidBody>())
            body->velocity() = glm::vec3(0.0f);
        // The particle burst marks where the bait appeared.
        spawn_particle_burst(space(), local.position, mTargetSpawnEmitter, mSpawnEmitterNumber);
    }
    // Activated even without an acorn object, so acorn_active follows the cycle either way.
    set_acorn_active(true);
}

void HazardBlockadeSM::set_acorn_active(bool on)
{
    acorn_active = on;
    core::GameObject* bait = acorn.get();
    if (!bait)
        return;
    // Visibility, collider, body and the acorn's in_play flag all follow this one switch, so a
    // hidden acorn has no collision and no physics either.
    show(*bait, on);
    if (auto* collider = bait->get<collision::BoxCollider>())
        collider->set_enabled(on);
    if (auto* body = bait->get<phy::RigidBody>())
        body->set_enabled(on);
    if (auto* nut = bait->get<Acorn>()) {
        nut->in_play = on;
        if (on) {
            // Each showing restarts the acorn's spin, timed to last the drop time.
            nut->spin_time = 0.0f;
            nut->spin_duration = mTimeOfDrop;
        }
    }
}

void HazardBlockadeSM::release_acorn()
{
    const glm::vec3 start = start_location();
    core::GameObject* bait = acorn.get();
    if (!bait) {
        // No bait, no target: the wall of this cycle has no length.
        target = start;
        return;
    }
    auto* nut = bait->get<Acorn>();
    // A holder throws the acorn away with ACORN_RELEASE_IMPULSE, through the pick-and-throw
    // component on its sensor child, before the acorn is frozen. Any missing link in that chain
    // skips the throw.
    if (nut && nut->holder)
        if (core::GameObject* sensor = nut->holder->find_child_by_name(Player_Pick_Throw::SENSOR_NAME))
            if (auto* hands = sensor->get<Player_Pick_Throw>())
                hands->throw_object(false, ACORN_RELEASE_IMPULSE);
    // With its collider and body off, the acorn stops where it is.
    if (auto* collider = bait->get<collision::BoxCollider>())
        collider->set_enabled(false);
    if (auto* body = bait->get<phy::RigidBody>())
        body->set_enabled(false);
    math::Transform& local = bait->transform();
    // The far end takes the acorn's x and z but the start's height, so both ends of the wall share
    // one height. For example, start (0, 0, 0) and an acorn at (6, 3, 8) give a target of (6, 0,
    // 8).
    target = glm::vec3(local.position.x, start.y, local.position.z);
    // The frozen acorn is lifted to mTargetHeight as a marker above the target.
    local.position.y = mTargetHeight;
    if (nut)
        nut->in_play = false;
}

bool HazardBlockadeSM::reveal_squirrels(float elapsed, float duration)
{
    // Squirrel k is shown on the first call after k steps have passed, and at most one is shown
    // per call. With duration 4 and 4 squirrels the step is 1, so they appear once elapsed passes
    // 0, 1, 2 and 3.
    const float step = duration / static_cast<float>(squirrel_count);
    if (shown_squirrels < squirrels.size() && elapsed > step * static_cast<float>(shown_squirrels)) {
        // An expired handle still uses up its turn, so the count always reaches squirrels.size().
        if (core::GameObject* squirrel = squirrels[shown_squirrels].get()) {
            const glm::vec3 start = start_location();
            math::Transform& local = squirrel->transform();
            const float x = start.x + random::Float(-scatter, scatter);
            const float z = start.z + random::Float(-scatter, scatter);
            local.position = glm::vec3(x, start.y, z);
            // Each squirrel appears within scatter of the start on x and z, facing the start.
            local.set_forward(start - local.position);
            show(*squirrel, true);
        }
        shown_squirrels += 1;
    }
    if (shown_squirrels < squirrels.size())
        return false;
    // The count is reset here, so the next gathering starts from the first squirrel again. After
    // true, further calls would reveal again, which is why the gathering stops calling once
    // all_shown is set.
    shown_squirrels = 0;
    return true;
}

void HazardBlockadeSM::hide_squirrels()
{
    for (const core::ObjectPtr& handle : squirrels)
        if (core::GameObject* squirrel = handle.get()) {
            // Parked far off and hidden, ready for the next reveal.
            squirrel->transform().position = PARKED;
            show(*squirrel, false);
        }
}

void HazardBlockadeSM::place_blockade()
{
    const glm::vec3 start = start_location();
    math::Transform& wall = owner().transform();
    wall.position = start;
    // The length of this cycle's wall, which extend_blockade scales by.
    distance = glm::length(start - target);
    // A length too great to measure would give the wall no size and send a squirrel every frame.
    has_wall = distance > MIN_WALL_LENGTH && std::isfinite(distance);
    if (!has_wall) {
        // A lengthless wall gets zero length, and extend_blockade leaves it that way.
        wall.scale.z = 0.0f;
        return;
    }
    // distance is above MIN_WALL_LENGTH here, so the division gives a unit direction.
    wall_direction = (target - start) / distance;
    wall.set_forward(wall_direction);
}

void HazardBlockadeSM::extend_blockade(float fraction)
{
    if (!has_wall)
        return;
    math::Transform& wall = owner().transform();
    // Not clamped: the last step of a growth may pass the target a little.
    wall.scale.z = fraction * distance;
    // The wall's centre stays halfway along the grown part. With distance 10 and fraction 0.5, the
    // wall is 5 long and sits 2.5 from the start towards the target.
    wall.position = start_location() + wall_direction * (distance * fraction / 2.0f);
}

void HazardBlockadeSM::move_wall(float fraction)
{
    extend_blockade(fraction);
    // The volume equals the fraction, so the herd rises from silent to full during the growth and
    // fades during the shrinking.
    if (stampede_sound)
        stampede_sound->volume(fraction);
    keep_squirrel_sound_playing(sound_emitter, mSquirrelSounds);
}

audio::PlayingSound* play_squirrel_sound(audio::SoundEmitter* emitter, const SquirrelSoundList& sounds)
{
    // Picked before the emitter check. A first of 1 tries sound 1 then sound 0, and a first of 0
    // the reverse, so an empty slot falls through to the other.
    const std::size_t first = random::SizeT(0, 1);
    if (!emitter)
        return nullptr;
    for (std::size_t k : {first, 1 - first})
        if (sounds.sounds[k])
            return emitter->play(sounds.to_sound_data(sounds.sounds[k]));
    return nullptr;
}

void keep_squirrel_sound_playing(audio::SoundEmitter* emitter, const SquirrelSoundList& sounds)
{
    if (!emitter)
        return;
    // An empty slot never counts as playing. If neither sound is found on the emitter, a new one
    // starts, which keeps the chatter going for as long as move_wall keeps calling this.
    for (const resource::Interface<audio::Sound>& sound : sounds.sounds)
        if (sound && emitter->find_playing(sound))
            return;
    play_squirrel_sound(emitter, sounds);
}
