/*
 * Counts time on its object and, every period, raises the building one level, or resets it to
 * level 0 with level-down effects after the top level.
 */
#include "materials/level_up_timer.h"

#include "materials/building.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>

RTTI_DEFINE_TYPE(LevelUpTimer, core::Component);
PROPERTY_REGISTER(LevelUpTimer)
{
    property::add_property(LevelUpTimer::PROPERTIES, "mPeriod", &LevelUpTimer::mPeriod);
}

void LevelUpTimer::update()
{
    elapsed += Time::dt;
    if (elapsed < mPeriod)
        return;
    // Reset to zero rather than reduced by the period, so time past the period is dropped each
    // step.
    elapsed = 0.0f;

    // The timer drives a building; on any other object it has nothing to show.
    auto* building = owner().get<Building>();
    if (!building)
        return;
    // At MAX_LEVEL the level is set to 0 before the level-down effects are applied.
    if (building->level >= Building::MAX_LEVEL) {
        building->level = 0;
        building->apply_level_down(building->mLevelDownEmitter, building->mLevelDownParticleNumber,
                                   building->mLevelDownSound);
    } else {
        building->show_next_level();
    }
}
