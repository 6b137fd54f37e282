#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/audio/sound_data.h>
#include <corvane/audio/sounds_data.h>
#include <corvane/collision/collision_group_handle.h>
#include <corvane/core/object_ptr.h>
#include <corvane/sm/state_machine_comp.h>

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <vector>

namespace audio {
class PlayingSound;
class SoundEmitter;
} // namespace audio
namespace gameEvents {
struct RoundStartEvent;
}

// The chatter of the blockade's squirrels: two sounds and their shared settings.
using SquirrelSoundList = audio::SoundsData<std::array<resource::Interface<audio::Sound>, 2>>;

// The squirrel blockade, on the wall object "HazardBlockade": from the round start it waits,
// shows an acorn as bait on a random box, gathers squirrels at a start location, then grows
// the wall from there to where the acorn ended up, keeps it standing and shrinks it again;
// then the cycle starts over. Its states (HazBlockWaitState, HazBlockGatherState,
// HazBlockGrowState, HazBlockShrinkState) come from level data. Players who touch the wall
// are stunned by their own movement state.
class HazardBlockadeSM : public SM::StateMachineComp {
    RTTI_DECLARE_TYPE(HazardBlockadeSM)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr int ACORN_BOX_TAG = 0;
    static constexpr unsigned SQUIRREL_COUNT = 4;
    // A wall shorter than this has no direction to face: that cycle goes without a wall.
    static constexpr float MIN_WALL_LENGTH = 1e-4f;

    void initialize() override;
    void update() override;

    void on_round_start(const gameEvents::RoundStartEvent& event);

    // The blockade a state runs in, or null.
    static HazardBlockadeSM* of(const SM::State& state);
    // The current start location.
    glm::vec3 start_location() const;

    void place_acorn();
    void set_acorn_active(bool on);
    void release_acorn();
    bool reveal_squirrels(float elapsed, float duration);
    void hide_squirrels();
    void place_blockade();
    void extend_blockade(float fraction);
    // One step of the growth or the shrinking: the wall at that fraction of its length, the
    // herd as loud as the wall is long, the chatter going on.
    void move_wall(float fraction);
    void run_stampede();
    core::ObjectPtr spawn_squirrel();
    // Switches the wall's collider; a wall without one hurts nobody.
    void set_wall_solid(bool solid);

    bool mEnabled = true;             // the hazard may run; it waits for the round start
    float mTimeOfGrowth = 5.0f;       // seconds to grow, and again to shrink
    float mTimeOfBlock = 5.0f;        // seconds the finished wall stands
    float mTimeOfDrop = 30.0f;        // seconds without a wall before the acorn shows
    float mHeightOfFloor = 0.0f;      // of the start location added when there is none
    float mTargetHeight = 1.5f;       // where the frozen acorn is held as the target's marker
    collision::CollisionGroupHandle mOtherGroupShouldHave; // the acorn boxes' group
    std::vector<glm::vec3> mStartLocations;
    resource::Interface<core::Archetype> mTargetSpawnEmitter;
    std::size_t mSpawnEmitterNumber = 10;
    SquirrelSoundList mSquirrelSounds;
    audio::SoundData mStampedeSound; // loops while the herd runs

    bool blockade_up = false; // complete or shrinking: the wait in between is the wall's stand
    audio::SoundEmitter* sound_emitter = nullptr;
    audio::PlayingSound* stampede_sound = nullptr; // cleared when it stops
    unsigned start_index = 0;
    unsigned shown_squirrels = 0;
    unsigned squirrel_count = SQUIRREL_COUNT;
    bool stampede = false;
    bool acorn_active = false;
    bool enable_on_round_start = false;
    float distance = 0.0f;          // from the start location to the target, when the wall starts
    float stampede_spacing = 17.5f; // squared distance the last squirrel runs before the next leaves
    float scatter = 2.5f;           // half-width of the square where gathering squirrels appear
    core::ObjectPtr acorn;
    glm::vec3 target{0.0f}; // the frozen acorn at the start location's height: the wall's far end
    core::ObjectPtr last_squirrel;
    std::vector<core::ObjectPtr> squirrels; // the gathering ones
    std::vector<core::ObjectPtr> boxes;     // where the acorn may show
    bool has_wall = false;                  // this cycle's wall has a length and a direction
    glm::vec3 wall_direction{0.0f, 0.0f, 1.0f};
    resource::Interface<core::Archetype> squirrel_archetype;
};

// Plays one of the two chatter sounds, starting from a random one; null when both are empty.
audio::PlayingSound* play_squirrel_sound(audio::SoundEmitter* emitter, const SquirrelSoundList& sounds);
// Starts a chatter sound unless one of the list already plays on the emitter.
void keep_squirrel_sound_playing(audio::SoundEmitter* emitter, const SquirrelSoundList& sounds);
