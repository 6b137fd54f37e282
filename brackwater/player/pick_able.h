#pragma once

#include "framework/registration.h"
#include "player/drop_event.h"
#include "player/pick_event.h"

#include <corvane/core/object_ptr.h>

class Player_Pick_Throw;

// Marks an object players can carry (it also needs a rigid body and a collider, which the pick
// sensor switches): it answers a PickEvent by handing itself to the sensor, taking itself out
// of another player's hands first.
class PickAble : public core::Component {
    RTTI_DECLARE_TYPE(PickAble)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void on_pick(const PickEvent& event);
    void on_drop(const DropEvent& event);

    Player_Pick_Throw* holder = nullptr; // the sensor holding the object; compared, never followed
    core::ObjectPtr holder_object;       // the holder's "picksensor", told when a thief takes it
};
