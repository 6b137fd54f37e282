#include "hazards/blockade_squirrel.h"

#include "framework/elapsed_fraction.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/interpolation/easing.h>
#include <corvane/random/random.h>

#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

#include <cmath>

RTTI_DEFINE_TYPE(BlockadeSquirrel, core::Component);
PROPERTY_REGISTER(BlockadeSquirrel)
{
    using S = BlockadeSquirrel;
    property::add_property(S::PROPERTIES, "mMinMaxTime", &S::mMinMaxTime);
    property::add_property(S::PROPERTIES, "mJumpHeight", &S::mJumpHeight);
    property::add_property(S::PROPERTIES, "mUpDownTime", &S::mUpDownTime);
}

namespace {

// A hair off the exact way back, so that turning round never asks for an exact half turn.
const glm::vec3 TURN_NUDGE(0.001f, 0.0f, 0.001f);

// Unit direction from one point to another; zero when they coincide (nothing to face).
glm::vec3 direction(const glm::vec3& from, const glm::vec3& to)
{
    const glm::vec3 way = to - from;
    const float length = glm::length(way);
    return length > 0.0f ? way / length : glm::vec3(0.0f);
}

} // namespace

void BlockadeSquirrel::initialize()
{
    next_hop = random::Float(mMinMaxTime.x, mMinMaxTime.y);
}

void BlockadeSquirrel::setup(const glm::vec3& start_, const glm::vec3& end_, float run_time_, core::ObjectPtr wall)
{
    start = start_;
    end = end_;
    run_time = run_time_;
    blockade = wall;
    running = true;
    outward = true;
    base_height = wall ? wall->transform().position.y : start.y;
    math::Transform& local = owner().transform();
    local.position = start;
    local.set_forward(direction(start, end));
}

void BlockadeSquirrel::update()
{
    if (!running)
        return;
    elapsed += Time::dt;
    const float t = elapsed_fraction(elapsed, run_time);
    if (outward)
        run_out(t);
    else
        run_back(t);
    if (running)
        hop();
}

void BlockadeSquirrel::run_out(float t)
{
    math::Transform& local = owner().transform();
    local.position = start + (end - start) * t;
    // Without its wall there is no tip to turn at: the squirrel runs its whole way.
    if (const core::GameObject* wall = blockade.get()) {
        const glm::vec3 centre = wall->transform().position;
        // The wall is centred on its length and starts at the start location.
        const glm::vec3 tip = centre + local.forward() * glm::length(start - centre);
        const float to_tip = glm::length2(tip - start);
        if (glm::length2(local.position - start) > to_tip + TIP_MARGIN) {
            if (glm::length2(end - start) > to_tip + TIP_MARGIN) {
                fading = true;
                model = owner().get<TexturedModel>();
            }
            turn_back();
            local.position = tip;
            end = tip;
            // The way back takes as long as the way to the tip did.
            run_time = elapsed;
            elapsed = 0.0f;
            return;
        }
    }
    if (elapsed >= run_time) {
        turn_back();
        local.position = end;
        elapsed = 0.0f;
    }
}

void BlockadeSquirrel::run_back(float t)
{
    owner().transform().position = end + (start - end) * t;
    if (fading) {
        const float alpha = 1.0f - 2.0f * t;
        if (model)
            model->color().a = alpha;
        if (alpha <= 0.0f) {
            running = false;
            owner().destroy();
            return;
        }
    }
    if (elapsed >= run_time) {
        elapsed = 0.0f;
        running = false;
        owner().destroy();
    }
}

void BlockadeSquirrel::turn_back()
{
    outward = false;
    owner().transform().set_forward(direction(end, start) + TURN_NUDGE);
}

void BlockadeSquirrel::hop()
{
    hop_wait += Time::dt;
    if (!(hop_wait > next_hop))
        return;
    hop_elapsed += Time::dt;
    const float q = interpolation::quadratic{}(elapsed_fraction(hop_elapsed, mUpDownTime));
    float& height = owner().transform().position.y;
    height = rising ? base_height + mJumpHeight * q : base_height + mJumpHeight - mJumpHeight * q;
    // The last step passes the hop's end a little; a hop near the largest float passes beyond it.
    if (!std::isfinite(height))
        height = rising ? base_height + mJumpHeight : base_height;
    if (!(hop_elapsed > mUpDownTime))
        return;
    hop_elapsed = 0.0f;
    if (rising) {
        rising = false;
        return;
    }
    rising = true;
    hop_wait = 0.0f;
    next_hop = random::Float(mMinMaxTime.x, mMinMaxTime.y);
}
