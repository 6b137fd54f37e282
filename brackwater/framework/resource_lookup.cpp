/*
 * Compiles the look-up once for each resource type. This matches the header's extern template
 * declarations, so including files do not instantiate it themselves.
 */
#include "framework/resource_lookup.h"

// The look-up for each resource type the program uses.
namespace resource::manager {

// A type declared extern in the header must be instantiated here, or its callers fail to link.
template Interface<Texture2D> get<Texture2D>(const std::string&);
template Interface<core::Archetype> get<core::Archetype>(const std::string&);
template Interface<Program> get<Program>(const std::string&);
template Interface<Model> get<Model>(const std::string&);
template Interface<graphics::animation::Animation> get<graphics::animation::Animation>(const std::string&);
template Interface<space::Level> get<space::Level>(const std::string&);
template Interface<audio::Sound> get<audio::Sound>(const std::string&);

} // namespace resource::manager
