/*
 * Plays the level's opening camera flight. initialize parks up to MAX_PLAYERS players at
 * PARKING_SPOT with moving and acting off, then waits mWaitBeforeStart before start_presentation
 * queues a travel and a wait for each interest point. When the flight ends or is skipped,
 * end_presentation removes the skip hint and the pre-tutorial sign, puts the players back with a
 * cloud burst, re-enables the directional controller and runs a four-step countdown. start_round
 * then frees the players, starts the lights' day-night cycle, starts and shows the Timer's
 * Gameloop and dispatches TutorialBegin (when a tutorial object exists) and RoundStartEvent.
 * skippable_now decides whether update looks for the skip input.
 */
#include "flow/level_presentation_camera.h"

#include "flow/day_night_light.h"
#include "flow/gameloop.h"
#include "flow/round_start_event.h"
#include "flow/tutorial_begin.h"
#include "flow/tutorial_start_end.h"
#include "framework/elapsed_fraction.h"
#include "framework/particle_burst.h"
#include "framework/resource_lookup.h"
#include "player/missing_object_report.h"
#include "player/player_properties.h"

#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/camera.h>
#include <corvane/graphics/directional_controller.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/keyboard.h>
#include <corvane/input/slot.h>
#include <corvane/interpolation/action_group.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/interpolation/gettor_settor_action.h>
#include <corvane/space/space.h>

#include <memory>
#include <string>

RTTI_DEFINE_TYPE(LevelPresentationCamera, core::Component);

PROPERTY_REGISTER(LevelPresentationCamera::InterestPoint)
{
    using P = LevelPresentationCamera::InterestPoint;
    property::add_property(P::PROPERTIES, "mCamTransform", &P::mCamTransform);
    property::add_property(P::PROPERTIES, "mTimeInterpolatingToThisPoint", &P::mTimeInterpolatingToThisPoint);
    property::add_property(P::PROPERTIES, "mWaitUntilNextMovement", &P::mWaitUntilNextMovement);
}

PROPERTY_REGISTER(LevelPresentationCamera)
{
    using L = LevelPresentationCamera;
    property::add_property(L::PROPERTIES, "mWaitBeforeStart", &L::mWaitBeforeStart);
    property::add_property(L::PROPERTIES, "mCanBeSkipped", &L::mCanBeSkipped);
    property::add_property(L::PROPERTIES, "mInterestPoints", &L::mInterestPoints);
}

namespace {

// Camera setters refocus the camera after every step of a travel.
void refocus(const core::ObjectPtr& camera_object)
{
    if (camera_object)
        if (auto* camera = camera_object->get<Camera>())
            camera->update_focus();
}

// These setters wrap the plain interpolation setters so that every interpolated step also
// refocuses the camera.
struct SetCameraPosition {
    core::ObjectPtr object;
    void operator()(const glm::vec3& value) const
    {
        interpolation::SetPosition{object}(value);
        refocus(object);
    }
};

struct SetCameraRotation {
    core::ObjectPtr object;
    void operator()(const glm::quat& value) const
    {
        interpolation::SetRotation{object}(value);
        refocus(object);
    }
};

using CameraTravel = interpolation::GettorSettorInterpolationAction<glm::vec3, interpolation::quadratic_ease_in_out,
                                                                    interpolation::GetPosition, SetCameraPosition>;
using CameraTurn = interpolation::GettorSettorInterpolationAction<glm::quat, interpolation::quadratic_ease_in_out,
                                                                  interpolation::GetRotation, SetCameraRotation>;
using CountdownGrowth = interpolation::GettorSettorInterpolationAction<glm::vec3, interpolation::sin,
                                                                       interpolation::GetScale, interpolation::SetScale>;

constexpr float COUNTDOWN_START_SCALE = 1.5f;
constexpr float COUNTDOWN_END_SCALE = 3.5f;
constexpr float COUNTDOWN_STEP_SECONDS = 1.0f;

} // namespace

void LevelPresentationCamera::initialize()
{
    player_count = 0;
    // Players beyond MAX_PLAYERS are neither parked nor restored.
    for (const core::ObjectPtr& player : space().find_all(PLAYER_TAG)) {
        if (player_count == MAX_PLAYERS)
            break;
        players[player_count++] = player;
    }
    park_players();

    interpolation::ActionQueue& queue = owner().add_action_queue();
    // The flight begins after mWaitBeforeStart.
    queue.wait(mWaitBeforeStart.count());
    queue.add_function([this] { start_presentation(); });
}

void LevelPresentationCamera::park_players()
{
    for (std::size_t i = 0; i < player_count; ++i) {
        core::GameObject* player = players[i].get();
        if (!player)
            continue;
        if (auto* properties = player->get<PlayerProperties>()) {
            properties->can_move = false;
            properties->can_act = false;
        }
        // saved_positions shares indices with players, so restore_players returns each player to
        // its own spot.
        saved_positions[i] = player->transform().position;
        player->transform().position = PARKING_SPOT;
    }
}

void LevelPresentationCamera::queue_travel(interpolation::ActionQueue& position, interpolation::ActionQueue& rotation,
                                           const InterestPoint& point)
{
    const core::ObjectPtr self = owner().self();
    // A travel shorter than a frame arrives in one.
    const float seconds = move_duration(point.mTimeInterpolatingToThisPoint.count());
    // Position and rotation go on two queues of one group, so they run together and, with the same
    // seconds, arrive together.
    position.add_action(std::make_unique<CameraTravel>(point.mCamTransform.position, point.mCamTransform.position,
                                                       interpolation::GetPosition{self}, SetCameraPosition{self},
                                                       seconds));
    rotation.add_action(std::make_unique<CameraTurn>(point.mCamTransform.rotation, point.mCamTransform.rotation,
                                                     interpolation::GetRotation{self}, SetCameraRotation{self},
                                                     seconds));
}

void LevelPresentationCamera::start_presentation()
{
    // The hint appears only for a skippable flight, while skippable_now opens skip polling either
    // way and update then checks mCanBeSkipped.
    if (mCanBeSkipped)
        skip_hint = space().add_object_from_archetype(resource::manager::get<core::Archetype>("SkipSprite"));
    skippable_now = true;
    if (auto* controller = owner().get<DirectionalController>())
        controller->set_enabled(false);

    interpolation::ActionGroup& group = owner().add_action_queue().add_action_group();
    interpolation::ActionQueue& position = group.add_action_queue();
    interpolation::ActionQueue& rotation = group.add_action_queue();
    // Both queues get the same travel and wait for every point, which keeps them in step.
    for (const InterestPoint& point : mInterestPoints) {
        queue_travel(position, rotation, point);
        position.wait(point.mWaitUntilNextMovement.count());
        rotation.wait(point.mWaitUntilNextMovement.count());
    }
    // Only the position queue ends the flight; the rotation queue takes the same total time.
    position.add_function([this] {
        skippable_now = false;
        end_presentation();
    });
}

void LevelPresentationCamera::update()
{
    if (!skippable_now)
        return;
    // The skip key or the skip button on any controller; the loop stops at the first press.
    bool skip = input::is_pressed(Key(SKIP_KEY));
    for (unsigned c = 0; c < input::controller::max_controllers && !skip; ++c)
        skip = input::is_pressed(c, Button(SKIP_BUTTON));
    if (!skip || !mCanBeSkipped)
        return;

    skippable_now = false;
    // Clearing the queues drops the remaining travels, including the pending end, so
    // end_presentation runs once, from the new queue.
    owner().clear_action_queues();
    if (mInterestPoints.empty()) {
        // Nothing to travel to: the flight simply ends.
        end_presentation();
    } else {
        interpolation::ActionGroup& group = owner().add_action_queue().add_action_group();
        interpolation::ActionQueue& position = group.add_action_queue();
        interpolation::ActionQueue& rotation = group.add_action_queue();
        // A skip is one travel straight to the last point, then the end.
        queue_travel(position, rotation, mInterestPoints.back());
        position.add_function([this] { end_presentation(); });
    }
    if (skip_hint)
        skip_hint->destroy();
}

void LevelPresentationCamera::end_presentation()
{
    if (skip_hint)
        skip_hint->destroy();
    remove_pre_tutorial_sign();
    // Cleared again because an empty list ends here without passing through the skip path's reset.
    skippable_now = false;
    restore_players();
    if (auto* controller = owner().get<DirectionalController>())
        controller->set_enabled(true);
    start_countdown();
}

void LevelPresentationCamera::remove_pre_tutorial_sign()
{
    // A level without the tutorial object has no sign to remove and reports nothing.
    const core::ObjectPtr bracket = space().find_object(TUTORIAL_OBJECT_NAME);
    if (!bracket)
        return;
    auto* tutorial = bracket->get<TutorialStartEnd>();
    if (!tutorial) {
        report_missing_object("tutorial object without its component",
                              std::string("The object \"") + TUTORIAL_OBJECT_NAME +
                                  "\" has no TutorialStartEnd: its pre-tutorial sign stays.");
        return;
    }
    if (tutorial->pre_tutorial_sign)
        tutorial->pre_tutorial_sign->destroy();
}

void LevelPresentationCamera::restore_players()
{
    // The cloud archetype is fetched once for all players.
    const auto cloud = resource::manager::get<core::Archetype>("CloudEmitter");
    for (std::size_t i = 0; i < player_count; ++i) {
        core::GameObject* player = players[i].get();
        if (!player)
            continue;
        player->transform().position = saved_positions[i];
        spawn_particle_burst(space(), saved_positions[i], cloud, CLOUD_PARTICLES);
    }
}

void LevelPresentationCamera::start_countdown()
{
    interpolation::ActionQueue& queue = owner().add_action_queue();
    const core::ObjectPtr countdown =
        space().add_object_from_archetype(resource::manager::get<core::Archetype>("Countdown"));
    // Without its object the countdown still waits four steps before the round starts.
    if (!countdown) {
        // Without its sprite the countdown still takes its four seconds.
        queue.wait(4.0f * COUNTDOWN_STEP_SECONDS);
        queue.add_function([this] { start_round(); });
        return;
    }
    const glm::vec3 scale = countdown->transform().scale;
    countdown->transform().scale = COUNTDOWN_START_SCALE * scale;
    auto* sprite = countdown->get<Sprite>();
    // show holds the handle by value and resets the scale before changing the texture, so each
    // step grows from the same size.
    const auto show = [countdown, scale](const char* texture) {
        if (!countdown)
            return;
        countdown->transform().scale = COUNTDOWN_START_SCALE * scale;
        if (auto* digit = countdown->get<Sprite>())
            digit->texture() = resource::manager::get<Texture2D>(texture);
    };
    if (sprite) {
        sprite->texture() = resource::manager::get<Texture2D>("countdown_3");
        sprite->set_color(math::Color::yellow(1.0f));
    }

    // grow captures queue by reference and is called only in this function, while the queue is
    // still alive.
    const auto grow = [&queue, countdown, scale] {
        queue.add_action(std::make_unique<CountdownGrowth>(scale, COUNTDOWN_END_SCALE * scale,
                                                           interpolation::GetScale{countdown},
                                                           interpolation::SetScale{countdown},
                                                           COUNTDOWN_STEP_SECONDS));
    };
    // Grow with "3", show "2", grow, show "1", grow, show "go", grow, then destroy and start: four
    // one-second steps, matching the fallback's wait.
    grow();
    queue.add_function([show] { show("countdown_2"); });
    grow();
    queue.add_function([show] { show("countdown_1"); });
    grow();
    queue.add_function([show] { show("countdown_go"); });
    grow();
    queue.add_function([this, countdown] {
        if (countdown)
            countdown->destroy();
        start_round();
    });
}

void LevelPresentationCamera::start_round()
{
    for (std::size_t i = 0; i < player_count; ++i)
        if (core::GameObject* player = players[i].get())
            if (auto* properties = player->get<PlayerProperties>()) {
                properties->can_move = true;
                properties->can_act = true;
            }

    // Each of the two lights starts its cycle if present; a missing one is skipped.
    for (const char* name : {"Light", "LightShadow"})
        if (const core::ObjectPtr light = space().find_object(name))
            if (auto* cycle = light->get<DayNightLight>())
                cycle->start_cycle();

    if (const core::ObjectPtr timer = space().find_object("Timer"))
        if (auto* clock = timer->get<Gameloop>()) {
            // Setting start lets Gameloop::update count elapsed time from this frame.
            clock->start = true;
            clock->set_timer_visible(true);
        }

    // TutorialBegin is dispatched before RoundStartEvent, and only in a level with the tutorial
    // object.
    if (space().find_object(TUTORIAL_OBJECT_NAME))
        event::dispatcher::dispatch(TutorialBegin());
    event::dispatcher::dispatch(gameEvents::RoundStartEvent());
}
