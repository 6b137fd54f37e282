#pragma once

// How a game class registers itself with the engine: its type record (the name by which level
// data creates it, its base, its creator), its properties (read, written and shown in
// registration order, under their member name without one leading "m") and the components it
// needs on its object. Everything registers during static initialisation, before main runs.
//
// Header (bomb.h):
//
//     #include "framework/registration.h"
//
//     class Bomb : public core::Component {
//         RTTI_DECLARE_TYPE(Bomb)
//         PROPERTY_DECLARE_SERIALIZABLE()
//     public:
//         void update() override;
//         float mFuse = 3.0f;            // JSON key "Fuse"
//         MaterialType mMaterial;        // an enumeration: REFLECTIVE_ENUM(MaterialType, wood, stone, ...)
//     };
//
// Source (bomb.cpp), in this order: the record, the required components, the properties.
//
//     RTTI_DEFINE_TYPE(Bomb, core::Component);
//     REQUIRE_COMPONENT(Bomb, audio::SoundEmitter);
//     PROPERTY_REGISTER(Bomb)
//     {
//         property::add_property(Bomb::PROPERTIES, "mFuse", &Bomb::mFuse);
//         property::add_property(Bomb::PROPERTIES, "mMaterial", &Bomb::mMaterial);
//     }
//
// - States derive from SM::State and use the same macros with SM::State as the base.
// - A class that data must not create (Health, TutorialStages, SingleUseWeapon) defines its
//   record with RTTI_DEFINE_ABSTRACT_TYPE(Class, Base) instead.
// - A derived class lists its base's properties first, written flat beside its own keys:
//       property::add_base_class<StickyWeapon, SingleUseWeapon>(StickyWeapon::PROPERTIES, "SingleUseWeapon");
//   or, for an engine base with a trait of its own (SM::StateMachineComp, SM::Superstate):
//       property::add_engine_base_class<MoleSM, SM::StateMachineComp>(MoleSM::PROPERTIES, "StateMachineComp");
// - A serialisable struct (a list element such as Recipe) derives from property::Serializable,
//   puts PROPERTY_DECLARE_SERIALIZABLE() in its body and PROPERTY_REGISTER(Recipe) { ... } in
//   its source; it has no type record.
// - A plain struct whose keys come from one literal uses PROPERTY_KEY_TABLE (framework/key_table.h).
// - Property types: the engine's own (numbers, strings, GLM vectors, colours, transforms, ...)
//   and the program's in framework/property_traits.h (resource references, enumerations,
//   std::chrono::duration<float>, std::vector, std::array, tuples, audio::SoundsData).
// - The registration test of tests/framework creates, writes and reads back every creatable
//   type by itself: a new class needs no test entry there.

#include "framework/key_table.h"
#include "framework/property_traits.h"
#include "framework/reflective_enum.h"

#include <corvane/core/component.h>
#include <corvane/property/property.h>
#include <corvane/rtti/type.h>
#include <corvane/sm/state.h>
