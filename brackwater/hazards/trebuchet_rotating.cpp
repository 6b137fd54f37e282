#include "hazards/trebuchet_rotating.h"

#include "framework/elapsed_fraction.h"
#include "hazards/trebuchet_locked.h"
#include "hazards/trebuchet_sm.h"

#include <corvane/audio/playing_sound.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/interpolation/gettor_settor_action.h>

RTTI_DEFINE_TYPE(Rotating, TrebuchetState);
PROPERTY_REGISTER(Rotating)
{
    property::add_base_class<Rotating, TrebuchetState>(Rotating::PROPERTIES, "TrebuchetState");
    property::add_property(Rotating::PROPERTIES, "mRotateDuration", &Rotating::mRotateDuration);
    property::add_property(Rotating::PROPERTIES, "mRotateStartSound", &Rotating::mRotateStartSound);
    property::add_property(Rotating::PROPERTIES, "mRotateLoopSound", &Rotating::mRotateLoopSound);
}

void Rotating::initialize()
{
    mRotateLoopSound.looping = true;
}

void Rotating::turn_to_next_target()
{
    TrebuchetSM* trebuchet = TrebuchetSM::of(*this);
    if (!trebuchet)
        return;
    const std::size_t next = trebuchet->next_target();
    if (next >= trebuchet->target_count)
        return;
    core::GameObject& self = owner();
    const glm::quat aim = trebuchet->aim_at(trebuchet->targets[next]->world_transform().position);
    trebuchet->target_index = next;

    using Turn = interpolation::GettorSettorInterpolationAction<glm::quat, interpolation::quadratic,
                                                                interpolation::GetRotation, interpolation::SetRotation>;
    interpolation::ActionQueue& queue = self.add_action_queue();
    queue.add_action(std::make_unique<Turn>(self.transform().rotation, aim, interpolation::GetRotation{self.self()},
                                            interpolation::SetRotation{self.self()},
                                            move_duration(mRotateDuration.count())));
    // The turn's last step passes the aim by up to a frame's share of the turn, squared by the
    // easing: a turn of little more than a frame would swing far past. It locks facing the aim.
    queue.add_function([trebuchet, aim] {
        trebuchet->owner().transform().rotation = aim;
        trebuchet->change_state(Locked::TYPE);
    });

    if (!trebuchet->sound_emitter)
        return;
    trebuchet->sound_emitter->play(mRotateStartSound);
    loop_sound = trebuchet->sound_emitter->play(mRotateLoopSound);
    if (loop_sound)
        loop_sound->stop_callback([this] { loop_sound = nullptr; });
}

void Rotating::exit()
{
    if (!loop_sound)
        return;
    // Forgotten now, so that the stop cannot clear the sound of a later turn.
    loop_sound->stop_callback({});
    loop_sound->stop();
    loop_sound = nullptr;
}
