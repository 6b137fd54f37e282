#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace core {
class Component;
}

// A component's refusal of its own data, found only as the component starts: named the way the
// engine names a property it cannot read, by the file and object that describe it, the
// component and the key ("levels/Meadow.json: objects[3] "Table" / components "CraftingTable" /
// "Recipes": ...").
std::runtime_error data_error(const core::Component& component, std::string_view key, const std::string& what);
