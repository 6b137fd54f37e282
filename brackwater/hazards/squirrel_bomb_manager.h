#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>

#include <array>
#include <string>

class SquirrelBombSpawner;

// Commands two squirrels (SquirrelBombSpawner with ListenToManager): every Period it orders a
// drop, first by one squirrel chosen at random, then by the other in turn, and after
// CountUntilBoth single drops by both at once on every order.
class SquirrelBombManager : public core::Component {
    RTTI_DECLARE_TYPE(SquirrelBombManager)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;

    // The spawner of entry 0 or 1, or null once its object is gone.
    SquirrelBombSpawner* spawner(int index) const;

    float mPeriod = 60.0f;      // seconds between two orders; 0 or less: none
    int mCountUntilBoth = 3;    // single drops before both drop on every order
    std::string mSpawnName1;    // the objects that hold the two spawners
    std::string mSpawnName2;

    float timer = 0.0f;
    int drops = 0;              // single drops ordered so far; stops counting at CountUntilBoth
    int last_choice = 0;        // the entry that dropped last
    // The spawners' objects, index 0 from SpawnName1: handles, since a squirrel may go.
    std::array<core::ObjectPtr, 2> spawners;

private:
    void order_drop(int index);
};
