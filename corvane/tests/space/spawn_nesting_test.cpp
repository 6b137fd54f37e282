#include "fixture.h"

#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

struct Nudge : event::Event {};

resource::Interface<core::Archetype> fixture_archetype(const char* key)
{
    return resource::Interface<core::Archetype>(
        static_cast<core::Archetype*>(resource::manager::detail::lookup(core::Archetype::TYPE, key)));
}

// Spawns one of its own kind on a nudge and hands the nudge on to it: a loop that data can make
// (a generator whose material is a generator).
class Breeder : public core::Component {
public:
    RTTI_DECLARE_TYPE(Breeder)
    void initialize() override { owner().event_handler().register_handler(&Breeder::on_nudge, this); }
    void on_nudge(const Nudge& nudge)
    {
        if (const core::ObjectPtr young = space().add_object_from_archetype(fixture_archetype("Breeder")))
            young->event_handler().handle(nudge);
    }
};
RTTI_DEFINE_TYPE(Breeder, core::Component);

// Spawns one of its own kind as it starts.
class SelfStarter : public core::Component {
public:
    RTTI_DECLARE_TYPE(SelfStarter)
    void initialize() override { space().add_object_from_archetype(fixture_archetype("SelfStarter")); }
};
RTTI_DEFINE_TYPE(SelfStarter, core::Component);

// Spawns many objects one after the other on a nudge, and nudges a few levels of litters.
class Litter : public core::Component {
public:
    RTTI_DECLARE_TYPE(Litter)
    static inline int levels_left = 0;
    void initialize() override { owner().event_handler().register_handler(&Litter::on_nudge, this); }
    void on_nudge(const Nudge& nudge)
    {
        for (int i = 0; i < 100; ++i)
            space().add_object_from_archetype(fixture_archetype("Walker"));
        if (levels_left-- > 0)
            space().add_object_from_archetype(fixture_archetype("Litter"))->event_handler().handle(nudge);
    }
};
RTTI_DEFINE_TYPE(Litter, core::Component);

using SpawnNestingTest = test::SpaceTest;

std::string chain_of(const char* key, int length)
{
    std::string chain = key;
    for (int i = 1; i < length; ++i)
        chain += std::string(" -> ") + key;
    return chain;
}

std::string error_of(const std::function<void()>& run)
{
    try {
        run();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

TEST_F(SpawnNestingTest, SpawnsInsideSpawnsAreRefusedPastTheBoundWithTheChainThatLedThere)
{
    const std::string bound = "spawns inside spawns nest more than 64 deep, through archetypes ";
    const core::ObjectPtr first = space.add_object_from_archetype(fixture_archetype("Breeder"));
    const auto nudge_first = [&] { first->event_handler().handle(Nudge{}); };
    EXPECT_EQ(error_of(nudge_first), "archetypes/breeder.json: " + bound + chain_of("Breeder", 65));
    EXPECT_LE(space.objects().size(), 66u);
    // The refused run left nothing behind: the next one goes exactly as deep.
    EXPECT_EQ(error_of(nudge_first), "archetypes/breeder.json: " + bound + chain_of("Breeder", 65));

    // One that spawns its own kind as it starts; the first spawn is made outside any other.
    EXPECT_EQ(error_of([&] { space.add_object_from_archetype(fixture_archetype("SelfStarter")); }),
              "archetypes/self_starter.json: " + bound + chain_of("SelfStarter", 65));
}

TEST_F(SpawnNestingTest, SpawnsOneAfterTheOtherAndShallowNestingPlayOn)
{
    Litter::levels_left = 10;
    const core::ObjectPtr litter = space.add_object_from_archetype(fixture_archetype("Litter"));
    litter->event_handler().handle(Nudge{});
    // Eleven litters, each with a hundred walkers of two objects (a walker has feet).
    EXPECT_EQ(space.objects().size(), 11u + 11u * 100u * 2u);
}

} // namespace
