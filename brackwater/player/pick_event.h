#pragma once

#include <corvane/event/event.h>

class Player_Pick_Throw;

// Offers the object it is sent to (with its own event handler) to a player's pick sensor.
struct PickEvent : event::Event {
    explicit PickEvent(Player_Pick_Throw* sensor) : picker(sensor) {}

    Player_Pick_Throw* picker = nullptr; // the sensor that wants the object
};
