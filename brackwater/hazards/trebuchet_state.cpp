/*
 * Registers the trebuchet states' shared base type with the type system.
 */
#include "hazards/trebuchet_state.h"

RTTI_DEFINE_TYPE(TrebuchetState, SM::State);
// No properties.
PROPERTY_REGISTER(TrebuchetState) {}
