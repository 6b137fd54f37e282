/*
 * Waits until time() reaches remaining and then turns the trebuchet to Rotating; a remaining of 0
 * or less leaves at the first update.
 */
#include "hazards/trebuchet_out_of_order.h"

#include "hazards/trebuchet_rotating.h"

#include <corvane/sm/state_machine.h>

RTTI_DEFINE_TYPE(OutOfOrder, TrebuchetState);
PROPERTY_REGISTER(OutOfOrder)
{
    property::add_base_class<OutOfOrder, TrebuchetState>(OutOfOrder::PROPERTIES, "TrebuchetState");
}

void OutOfOrder::update()
{
    if (time() >= remaining)
        machine().change_state(Rotating::TYPE);
}
