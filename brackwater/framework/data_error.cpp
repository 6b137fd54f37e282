#include "framework/data_error.h"

#include <corvane/core/game_object.h>
#include <corvane/resource/json_file.h>

std::runtime_error data_error(const core::Component& component, std::string_view key, const std::string& what)
{
    const core::GameObject& object = component.owner();
    // An object made by code has no file: its name is all there is.
    const std::string where =
        object.source().empty() ? "object " + resource::quoted_text(object.name()) : object.source();
    return std::runtime_error(where + " / components " + resource::quoted_text(component.type().name()) + " / " +
                              resource::quoted_text(key) + ": " + what);
}
