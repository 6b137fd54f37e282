#include <corvane/graphics/directional_controller.h>

#include <corvane/property/property.h>

RTTI_DEFINE_TYPE(DirectionalController, core::Component);

// No data of its own: the list stays empty, so its JSON object is empty.
constinit property::PropertyVector DirectionalController::PROPERTIES;
