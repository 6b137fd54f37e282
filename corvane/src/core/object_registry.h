#pragma once

#include <cstdint>

namespace core {
class GameObject;
}

namespace core::detail {

// Live objects by slot; a slot's generation changes when its object goes, so old handles
// miss. Slots are reused, generations never go back to 0.
std::uint32_t register_object(GameObject* object);
void unregister_object(std::uint32_t slot);
std::uint32_t generation_of(std::uint32_t slot);
GameObject* find_object(std::uint32_t slot, std::uint32_t generation);

} // namespace core::detail
