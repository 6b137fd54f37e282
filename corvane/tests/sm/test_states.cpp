/*
 * Registers the test states with their runtime base types, registers Abstract as abstract, and
 * adds Idle's mPatience to Idle's property list.
 */
#include "test_states.h"

namespace sm_test {

RTTI_DEFINE_TYPE(Idle, SM::State);
RTTI_DEFINE_TYPE(Walk, SM::State);
RTTI_DEFINE_TYPE(Sprint, Walk);
RTTI_DEFINE_ABSTRACT_TYPE(Abstract, SM::State);
RTTI_DEFINE_TYPE(Moving, SM::Superstate);

PROPERTY_REGISTER(Idle)
{
    property::add_property(Idle::PROPERTIES, "mPatience", &Idle::mPatience);
}

} // namespace sm_test
