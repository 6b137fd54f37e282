/*
 * Drives two SquirrelBombSpawner objects found by name. initialize stores handles to them. spawner
 * looks the component up afresh on each call, so a squirrel that is gone is skipped by order_drop.
 * Every Period, update uses the drops counter to choose between a random first pick, alternating
 * single drops and both squirrels at once.
 */
#include "hazards/squirrel_bomb_manager.h"

#include "hazards/squirrel_bomb_spawner.h"
#include "player/missing_object_report.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/random/random.h>
#include <corvane/space/space.h>

RTTI_DEFINE_TYPE(SquirrelBombManager, core::Component);
PROPERTY_REGISTER(SquirrelBombManager)
{
    using M = SquirrelBombManager;
    property::add_property(M::PROPERTIES, "mPeriod", &M::mPeriod);
    property::add_property(M::PROPERTIES, "mCountUntilBoth", &M::mCountUntilBoth);
    property::add_property(M::PROPERTIES, "mSpawnName1", &M::mSpawnName1);
    property::add_property(M::PROPERTIES, "mSpawnName2", &M::mSpawnName2);
}

void SquirrelBombManager::initialize()
{
    // Entry 0 comes from SpawnName1. A name that finds nothing is reported here; that entry then
    // yields null on every order.
    const std::string* names[2] = {&mSpawnName1, &mSpawnName2};
    for (int i = 0; i < 2; ++i) {
        spawners[i] = space().find_object(*names[i]);
        if (!spawner(i))
            report_missing_object("squirrel bomb manager",
                                  "The squirrel manager \"" + owner().name() + "\" finds no object \"" + *names[i] +
                                      "\" with a SquirrelBombSpawner: its orders to that squirrel are skipped.");
    }
}

SquirrelBombSpawner* SquirrelBombManager::spawner(int index) const
{
    const core::ObjectPtr& object = spawners[static_cast<std::size_t>(index)];
    return object ? object->get<SquirrelBombSpawner>() : nullptr;
}

void SquirrelBombManager::order_drop(int index)
{
    if (SquirrelBombSpawner* squirrel = spawner(index))
        squirrel->spawn();
}

void SquirrelBombManager::update()
{
    // A period of 0 or less would order a drop every frame.
    if (mPeriod <= 0.0f)
        return;
    timer += Time::dt;
    if (timer < mPeriod)
        return;
    if (drops == 0) {
        last_choice = random::Int(0, 1);
        order_drop(last_choice);
        drops += 1;
    } else if (drops < mCountUntilBoth) {
        // Flips 0 and 1. With CountUntilBoth 3 and a first pick r, the orders go r, 1-r, r, and
        // then both on every order after that. With CountUntilBoth 1 or less, both drop from the
        // second order on.
        last_choice = 1 - last_choice;
        order_drop(last_choice);
        drops += 1;
    } else {
        // Only the second squirrel is heard; one squirrel named twice keeps its voice.
        SquirrelBombSpawner* first = spawner(0);
        // When both names reach the same object, the two entries are one spawner and it is not
        // muted. That spawner's second spawn is ignored because it is already moving.
        if (first && first != spawner(1))
            first->muted = true;
        order_drop(0);
        order_drop(1);
    }
    timer = 0.0f;
}
