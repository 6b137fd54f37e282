#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class TexturedModel;

// One squirrel of the blockade's stampede: sent from a start location toward the wall's far
// end, it runs there in a straight line, hopping now and then, and turns back when it passes
// the wall's tip or its run time is over. Turned at a tip short of the end, it fades out on
// the way back; either way it destroys its own object at the end. Unsent, it does nothing.
class BlockadeSquirrel : public core::Component {
    RTTI_DECLARE_TYPE(BlockadeSquirrel)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // Past the tip by more than this (in squared distance) counts as having passed it.
    static constexpr float TIP_MARGIN = 0.1f;

    void initialize() override;
    void update() override;

    // Sends the squirrel from start toward end over run_time seconds along the wall object.
    void setup(const glm::vec3& start_, const glm::vec3& end_, float run_time_, core::ObjectPtr wall);
    void hop();

    glm::vec2 mMinMaxTime{0.0f}; // bounds of the random pause before each hop, seconds
    float mJumpHeight = 0.0f;    // above the wall's height
    float mUpDownTime = 0.1f;    // seconds of a hop's rise, and again of its fall

    float run_time = 0.0f; // of the current leg
    float elapsed = 0.0f;  // on the current leg
    bool running = false;
    bool outward = true;
    bool fading = false; // turned short of the end: fades out on the way back
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f}; // the outward leg's end: the wall's target, or the tip it turned at
    core::ObjectPtr blockade; // the wall, read every frame; not owned
    TexturedModel* model = nullptr; // taken when it starts fading
    float hop_wait = 0.0f;          // since the last hop ended
    float next_hop = 0.0f;          // pause before the next hop
    float hop_elapsed = 0.0f;       // in the current rise or fall
    bool rising = true;
    float base_height = 0.0f; // the wall's height when sent: the bottom of the hops

private:
    void turn_back();
    void run_out(float t);
    void run_back(float t);
};
