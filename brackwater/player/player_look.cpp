/*
 * Builds a player look's resource keys by prefixing its name, forms the animation key by adding an
 * extension to the model key, and fetches both from the resource manager. The other helpers swap
 * an animation component's model and clip, and save and restore its playback speed; each does
 * nothing when the component is null.
 */
#include "player/player_look.h"

#include "framework/resource_lookup.h"

namespace {
constexpr std::string_view LOOK_PREFIX = "Kip@";
constexpr std::string_view ANIMATION_EXTENSION = ".FBX";
} // namespace

std::string look_model_key(std::string_view look)
{
    std::string key(LOOK_PREFIX);
    key += look;
    return key;
}

std::string look_animation_key(std::string_view look)
{
    std::string key = look_model_key(look);
    key += ANIMATION_EXTENSION;
    return key;
}

ModelRef look_model(std::string_view look)
{
    return resource::manager::get<Model>(look_model_key(look));
}

AnimationRef look_animation(std::string_view look)
{
    return resource::manager::get<graphics::animation::Animation>(look_animation_key(look));
}

void show_look(AnimationComp* animation, const ModelRef& model, const AnimationRef& look_animation)
{
    if (!animation)
        return;
    animation->model() = model;
    animation->set(look_animation);
}

void take_playback_speed(AnimationComp* animation, float& saved, float speed)
{
    if (!animation)
        return;
    // With a null component the saved value is left untouched, so give_back_playback_speed would
    // restore whatever it held before.
    saved = animation->playback_speed();
    animation->playback_speed() = speed;
}

void give_back_playback_speed(AnimationComp* animation, float saved)
{
    if (animation)
        animation->playback_speed() = saved;
}
