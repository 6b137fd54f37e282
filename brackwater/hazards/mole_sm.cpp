#include "hazards/mole_sm.h"

#include "materials/building.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/space/space.h>

RTTI_DEFINE_TYPE(MoleSM, SM::StateMachineComp);
PROPERTY_REGISTER(MoleSM)
{
    property::add_engine_base_class<MoleSM, SM::StateMachineComp>(MoleSM::PROPERTIES, "StateMachineComp");
}

MoleSM* MoleSM::of(const SM::State& state)
{
    return dynamic_cast<MoleSM*>(state.machine().component());
}

void MoleSM::initialize()
{
    // A tag-7 object without a building is no building: it takes no index.
    for (const core::ObjectPtr& object : space().find_all(BUILDING_TAG))
        if (auto* building = object->get<Building>())
            buildings.push_back({object, building});
    // The states initialise with the buildings already known.
    SM::StateMachineComp::initialize();
}

void MoleSM::update()
{
    SM::StateMachineComp::update();
    quake_timer += Time::dt;
}

void MoleSM::shutdown()
{
    core::Component::shutdown();
}
