#pragma once

#include "framework/registration.h"
#include "player/player_look.h"

struct MaterialTransformed;
class PlayerProperties;

// The player works at a rock cutter, a workbench or the bridge: it cannot move or act, is
// invulnerable, passes through other players and plays its working look. It leaves on the
// attack button or when the machine it works at hands out its product.
class WorkingState : public SM::State {
    RTTI_DECLARE_TYPE(WorkingState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void enter() override;
    void update() override;
    void exit() override;

    // Any machine's product: back to IdleState when this player is the machine's player,
    // whatever the current inner state.
    void on_material_transformed(const MaterialTransformed& event);

    float mAnimSpeed = 50.0f;
    float saved_anim_speed = 1.0f;
    AnimationComp* animation = nullptr;
    PlayerProperties* properties = nullptr;
    AnimationRef working_animation;
    ModelRef working_model;

private:
    void set_ghost(bool ghost);
};
