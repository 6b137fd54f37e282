#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace core {
class Component;
}

// A component's refusal of its own data, found only as the component starts: named the way the
// engine names a property it cannot read, by the file and object that give the key, the
// component and the key ("levels/Meadow.json: objects[3] "Table" / components "CraftingTable" /
// "Recipes": ..."; an archetype's file first where the archetype gives it).
std::runtime_error data_error(const core::Component& component, std::string_view key, const std::string& what);
