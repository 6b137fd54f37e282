/*
 * Runs a furnace's cooking phase. On entry it plays the looping cooking sound through the
 * furnace's emitter, hides the held material and tints the feedback green. Each update shows
 * elapsed time over BakingTime. Once that time is reached it gives the material the output type,
 * turns its box collider back on, plays the finished sound and moves to FurnaceReadyState. Exit
 * stops the cooking sound if it is still playing.
 */
#include "materials/furnace_cook_state.h"

#include "materials/building_material.h"
#include "materials/furnace_ready_state.h"
#include "materials/furnace_sm.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/box_collider.h>
#include <corvane/core/game_object.h>
#include <corvane/graphics/renderable.h>

RTTI_DEFINE_TYPE(FurnaceCookState, SM::State);
PROPERTY_REGISTER(FurnaceCookState)
{
    property::add_property(FurnaceCookState::PROPERTIES, "mCookingSound", &FurnaceCookState::mCookingSound);
}

void FurnaceCookState::initialize()
{
    // Looping keeps the sound going for the whole bake, however long BakingTime is; only exit or
    // the sound's own stop ends it.
    mCookingSound.looping = true;
}

void FurnaceCookState::enter()
{
    FurnaceSM* furnace = FurnaceSM::of(*this);
    if (!furnace)
        return;
    if (furnace->sound_emitter) {
        audio::PlayingSound* sound = furnace->sound_emitter->play(mCookingSound);
        cooking_sound = sound;
        if (sound)
            sound->stop_callback([this, sound] {
                // The pointer is cleared only if it still names this sound, so an older sound
                // stopping late cannot clear a newer one started at a later entry.
                if (cooking_sound == sound)
                    cooking_sound = nullptr;
            });
    }
    if (furnace->held_material)
        if (auto* renderable = furnace->held_material->get_derived_from<Renderable>())
            renderable->set_visible(false);
    if (furnace->feedback)
        if (auto* renderable = furnace->feedback->get_derived_from<Renderable>())
            renderable->color() = math::Color::green(1.0f);
}

void FurnaceCookState::update()
{
    FurnaceSM* furnace = FurnaceSM::of(*this);
    if (!furnace)
        return;
    const float t = time();
    furnace->show_progress(t / furnace->mBakingTime);
    // With BakingTime 1.5, at t 0.75 the bar shows 0.5 and cooking goes on; from t 1.5 the product
    // is finished in that same update.
    if (!(t >= furnace->mBakingTime))
        return;

    if (furnace->held_material) {
        if (auto* material = furnace->held_material->get<BuildingMaterial>()) {
            // The material is re-initialised only when its type actually changes, so one already
            // of the output type keeps its current look.
            if (material->mMaterialType != furnace->mOutType) {
                material->mMaterialType = furnace->mOutType;
                material->initialize(); // the look of the new type
            }
        }
        // The product is solid again; its body stays off while it waits on the furnace.
        if (auto* collider = furnace->held_material->get<collision::BoxCollider>())
            collider->set_enabled(true);
    }
    if (furnace->sound_emitter)
        furnace->sound_emitter->play(furnace->mFinishedSound);
    // The looping cooking sound is not stopped here but in exit, while the finished sound plays
    // over it.
    furnace->change_state(FurnaceReadyState::TYPE);
}

void FurnaceCookState::exit()
{
    if (cooking_sound) {
        cooking_sound->stop();
        // Cleared here as well, whether or not stopping runs the callback.
        cooking_sound = nullptr;
    }
}
