/*
 * Builds the exception text from the component's refusal, followed by the quoted key and the
 * message.
 */
#include "framework/data_error.h"

#include <corvane/core/component.h>
#include <corvane/resource/json_file.h>

std::runtime_error data_error(const core::Component& component, std::string_view key, const std::string& what)
{
    return std::runtime_error(component.data_refusal(key, " / " + resource::quoted_text(key) + ": " + what));
}
