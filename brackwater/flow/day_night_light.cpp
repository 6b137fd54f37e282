/*
 * start_cycle builds one action group of side-by-side queues that play out a single match-long
 * day: diffuse colours with the key sounds, specular colours, x, z and y motion, and the end cues.
 * reset restores the start position and Dawn's colours and drops the owner's queues, so
 * start_cycle calls it first and any running cycle ends. update re-aims an aimed light every frame
 * from wherever the queues have moved the object. initialize caches the light and start_position
 * before calling reset, which uses both.
 */
#include "flow/day_night_light.h"

#include "framework/elapsed_fraction.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/graphics/light.h>
#include <corvane/interpolation/action_group.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/interpolation/gettor_settor_action.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>

RTTI_DEFINE_TYPE(DayNightLight, core::Component);
REQUIRE_COMPONENT(DayNightLight, audio::SoundEmitter);

PROPERTY_REGISTER(DayNightLight::KeyPoint)
{
    using K = DayNightLight::KeyPoint;
    property::add_property(K::PROPERTIES, "mDiffuse", &K::mDiffuse);
    property::add_property(K::PROPERTIES, "mSpecular", &K::mSpecular);
    property::add_property(K::PROPERTIES, "mSound", &K::mSound);
}

PROPERTY_REGISTER(DayNightLight)
{
    using D = DayNightLight;
    property::add_property(D::PROPERTIES, "mDawn", &D::mDawn);
    property::add_property(D::PROPERTIES, "mKeyPoints", &D::mKeyPoints);
    property::add_property(D::PROPERTIES, "mNoonHeight", &D::mNoonHeight);
    property::add_property(D::PROPERTIES, "mXMovement", &D::mXMovement);
    property::add_property(D::PROPERTIES, "mZMovement", &D::mZMovement);
    property::add_property(D::PROPERTIES, "mFocus", &D::mFocus);
    property::add_property(D::PROPERTIES, "mMatchDuration", &D::mMatchDuration);
    property::add_property(D::PROPERTIES, "mMatchCloseToEndRemainingTime", &D::mMatchCloseToEndRemainingTime);
    property::add_property(D::PROPERTIES, "mMatchEndingRemainingTime", &D::mMatchEndingRemainingTime);
    property::add_property(D::PROPERTIES, "mMatchCloseToEndSound", &D::mMatchCloseToEndSound);
    property::add_property(D::PROPERTIES, "mMatchEndingSound", &D::mMatchEndingSound);
    property::add_property(D::PROPERTIES, "mStartCycleOnInitialize", &D::mStartCycleOnInitialize);
}

namespace {

using RisingCoord = interpolation::GettorSettorInterpolationAction<float, interpolation::sin,
                                                                   interpolation::GetPositionCoord,
                                                                   interpolation::SetPositionCoord>;
using FallingCoord = interpolation::GettorSettorInterpolationAction<float, interpolation::quadratic,
                                                                    interpolation::GetPositionCoord,
                                                                    interpolation::SetPositionCoord>;

// Shorter than this, Focus − position gives no direction.
constexpr float MIN_AIM_LENGTH = 1e-4f;

// Queues a tween of one position coordinate (index 0 is x, 1 is y, 2 is z) toward end over
// seconds; Tween picks the easing, sin for RisingCoord and quadratic for FallingCoord.
template <class Tween>
void queue_coord(interpolation::ActionQueue& queue, const core::ObjectPtr& object, int index, float end,
                 float seconds)
{
    queue.add_action(std::make_unique<Tween>(end, end, interpolation::GetPositionCoord{object, index},
                                             interpolation::SetPositionCoord{object, index}, seconds));
}

} // namespace

glm::vec3 aimed_direction(const glm::vec3& position, const glm::vec3& focus, const glm::vec3& current)
{
    const glm::vec3 towards = focus - position;
    const float length = glm::length(towards);
    // For example, a light at (0, 10, 0) aimed at the origin gets towards = (0, -10, 0) and length
    // 10, so the result is (0, -1, 0).
    return length < MIN_AIM_LENGTH ? current : towards / length;
}

void DayNightLight::initialize()
{
    // Any type derived from Light will do; a null result skips the colour work, and the motion
    // still runs.
    light = owner().get_derived_from<Light>();
    start_position = owner().transform().position;
    reset();
    if (mStartCycleOnInitialize)
        start_cycle();
}

void DayNightLight::reset()
{
    owner().transform().position = start_position;
    if (light) {
        light->diffuse() = glm::vec3(mDawn.mDiffuse);
        light->specular() = glm::vec3(mDawn.mSpecular);
    }
    // This drops every action queue on the owner, not only those start_cycle added.
    owner().clear_action_queues();
}

void DayNightLight::update()
{
    // Aiming is redone each frame because the queues keep moving the position.
    if (light && light->get_light_type() == AIMED_LIGHT_TYPE)
        light->direction() = aimed_direction(owner().transform().position, mFocus, light->direction());
}

void DayNightLight::play(const audio::SoundData& sound)
{
    if (!sound.has_sound())
        return;
    if (auto* emitter = owner().get<audio::SoundEmitter>())
        emitter->play(sound);
}

void DayNightLight::start_cycle()
{
    reset();
    // A light-less object still moves through its day; only the colours need the light.
    const float day = mMatchDuration.count();
    // A stretch shorter than a frame is over in one.
    const float fifth = move_duration(day / static_cast<float>(KEY_POINT_COUNT));
    // With the default day of 501 s, fifth is move_duration(100.2) and half is
    // move_duration(250.5); the rising and falling halves each take one half.
    const float half = move_duration(day * 0.5f);
    const core::ObjectPtr self = owner().self();

    interpolation::ActionGroup& group = owner().add_action_queue().add_action_group();

    interpolation::ActionQueue& diffuse = group.add_action_queue();
    interpolation::ActionQueue& specular = group.add_action_queue();
    for (const KeyPoint& point : mKeyPoints) {
        // The sound is queued ahead of its stretch's tween, so it plays as the blend toward that
        // key's colours begins; the lambda holds a reference into mKeyPoints.
        if (point.mSound.has_sound())
            diffuse.add_function([this, &point] { play(point.mSound); });
        if (light) {
            diffuse.interpolate(&light->diffuse(), glm::vec3(point.mDiffuse), fifth);
            specular.interpolate(&light->specular(), glm::vec3(point.mSpecular), fifth);
        } else {
            // Without a light, the diffuse queue still waits out each fifth so the key sounds keep
            // their times.
            diffuse.wait(fifth);
        }
    }

    const glm::vec3 start = start_position;
    interpolation::ActionQueue& x = group.add_action_queue();
    // With start.x 0 and mXMovement 80, x rises to 39.92 over the first half, jumps to 40.08, then
    // falls to 80.
    queue_coord<RisingCoord>(x, self, 0, start.x + BEFORE_NOON * mXMovement, half);
    x.add_function([this, start] {
        owner().transform().position.x = start.x + AFTER_NOON * mXMovement;
        owner().transform().position.z = start.z + AFTER_NOON * mZMovement;
    });
    queue_coord<FallingCoord>(x, self, 0, start.x + mXMovement, half);

    // z takes the midpoint jump in its own queue too: its falling stretch reads its start as
    // soon as the rising one ends, which may come before the x queue's jump.
    interpolation::ActionQueue& z = group.add_action_queue();
    queue_coord<RisingCoord>(z, self, 2, start.z + BEFORE_NOON * mZMovement, half);
    z.add_function([this, start] { owner().transform().position.z = start.z + AFTER_NOON * mZMovement; });
    queue_coord<FallingCoord>(z, self, 2, start.z + mZMovement, half);

    interpolation::ActionQueue& y = group.add_action_queue();
    // y rises to mNoonHeight as an absolute height, not an offset from start.y, then falls back to
    // start.y.
    queue_coord<RisingCoord>(y, self, 1, mNoonHeight, half);
    queue_coord<FallingCoord>(y, self, 1, start.y, half);

    if (mMatchCloseToEndSound.has_sound()) {
        // close is clamped at 0, so a day shorter than the remaining time cues at once; with the
        // defaults it is 501 - 30 = 471.
        const float close = std::max(day - mMatchCloseToEndRemainingTime.count(), 0.0f);
        const float ending = day - mMatchEndingRemainingTime.count();
        interpolation::ActionQueue& cues = group.add_action_queue();
        cues.wait(close);
        cues.add_function([this] { play(mMatchCloseToEndSound); });
        // With the defaults, ending is 491 and the wait is max(491, 472) - 471 = 20 s. If ending
        // falls before close + MIN_CUE_GAP, the ending cue comes MIN_CUE_GAP after the
        // close-to-end cue.
        cues.wait(std::max(ending, close + MIN_CUE_GAP) - close);
        cues.add_function([this] {
            // stop_all cuts off the close-to-end cue and any key sound still playing before the
            // ending sound starts.
            if (auto* emitter = owner().get<audio::SoundEmitter>())
                emitter->stop_all();
            play(mMatchEndingSound);
        });
    }
}
