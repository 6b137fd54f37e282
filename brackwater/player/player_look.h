#pragma once

#include <corvane/graphics/animation.h>
#include <corvane/graphics/animation_comp.h>
#include <corvane/graphics/model.h>
#include <corvane/resource/resource.h>

#include <string>
#include <string_view>

// A player look is a model keyed "Kip@" + the look's name and the animation keyed the same
// with ".FBX": the key without the extension is always the model.
using AnimationRef = resource::Interface<graphics::animation::Animation>;
using ModelRef = resource::Interface<Model>;

std::string look_model_key(std::string_view look);
std::string look_animation_key(std::string_view look);
ModelRef look_model(std::string_view look);
AnimationRef look_animation(std::string_view look);

// The model goes to the animation component first, then the animation starts on it.
void show_look(AnimationComp* animation, const ModelRef& model, const AnimationRef& look_animation);

// Player states keep the playback speed they find at enter, play at their own and give the
// kept one back at exit.
void take_playback_speed(AnimationComp* animation, float& saved, float speed);
void give_back_playback_speed(AnimationComp* animation, float saved);
