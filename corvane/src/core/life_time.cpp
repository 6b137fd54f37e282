#include <corvane/core/life_time.h>

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/property/property.h>

namespace core {

const rtti::Type LifeTime::TYPE{"LifeTime", rtti::Type::Tag<LifeTime>{}, &Component::TYPE};

PROPERTY_REGISTER(LifeTime)
{
    property::add_property(LifeTime::PROPERTIES, "mSeconds", &LifeTime::mSeconds);
}

void LifeTime::update()
{
    mElapsed += Time::dt;
    // A lifetime of n frames ends on its n-th frame (and 0 on the first), whatever the
    // rounding of n summed steps.
    constexpr float rounding = 1e-4f;
    if (mElapsed >= mSeconds - rounding)
        owner().destroy();
}

} // namespace core
