#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/audio/sound_data.h>
#include <corvane/core/object_ptr.h>

#include <glm/vec3.hpp>

// A squirrel hanging above the level: it drops down its own vertical path carrying a bomb,
// lets the bomb go at YMin and climbs back. It drops every Period by itself, or only when a
// SquirrelBombManager tells it to. A carried bomb has its body off and its fuse stopped.
class SquirrelBombSpawner : public core::Component {
    RTTI_DECLARE_TYPE(SquirrelBombSpawner)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;
    // Lets go of a bomb still carried, so it never stays frozen in the air.
    void shutdown() override;

    // Starts a drop now; ignored while a drop is under way.
    void spawn();
    // One frame of a drop under way.
    void move();

    float mPeriod = 60.0f;      // idle seconds between a return and the next drop (own timing); 0 or less: none
    float mBombZOffset = 0.5f;  // the carried bomb's distance in front of the squirrel
    float mYMin = 0.0f;         // the bottom of the path, where the bomb is let go
    float mTimeToMove = 2.0f;   // seconds of the way down, and again of the way up
    float mBombDuration = 45.0f; // fuse written into the carried bomb
    resource::Interface<core::Archetype> mBombArchetype; // with a RigidBody and a Bomb
    audio::SoundData mSpawnSound;
    bool mListenToManager = false; // drops only when a manager says so

    float timer = 0.0f;         // the idle period, then the time on the current leg
    core::ObjectPtr bomb;       // the bomb of the current drop
    glm::vec3 bomb_offset{0.0f}; // of the carried bomb from the squirrel
    float start_height = 0.0f;  // the top of the path
    bool moving = false;        // a drop is under way
    bool descending = true;     // the current or next leg is the way down
    bool muted = false;         // set by a manager dropping with both squirrels

private:
    void carry_bomb();
    void release_bomb();
};
