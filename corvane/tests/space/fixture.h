/*
 * Sets up each space test with a fresh space::Game whose resource manager holds the space
 * fixtures' manifest, with "Loading" as the loading level and the shared calls() log emptied.
 * TearDown resets the config and clears every loaded resource. Tests look levels and archetypes up
 * by key through find, and names() lists the main space's objects in their order.
 */
#pragma once

#include "../support/recorder.h"

#include <corvane/application/config.h>
#include <corvane/resource/manager.h>
#include <corvane/space/game.h>

#include <gtest/gtest.h>

namespace test {

// A game over the space fixtures' small data folder.
class SpaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resource::manager::load_manifest(CORVANE_TEST_FIXTURES "/space");
        application::config().loading_level = "Loading";
        calls().clear();
    }
    void TearDown() override
    {
        application::config() = {};
        resource::manager::clear();
    }

    template <class T>
    static resource::Interface<T> find(const std::string& key)
    {
        return resource::Interface<T>(static_cast<T*>(resource::manager::detail::lookup(T::TYPE, key)));
    }
    static resource::Interface<space::Level> level(const std::string& key) { return find<space::Level>(key); }
    static resource::Interface<core::Archetype> archetype(const std::string& key) { return find<core::Archetype>(key); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& object : space.objects())
            result.push_back(object->name());
        return result;
    }

    space::Game game;
    // Bound in its initialiser to game's main space, which works because game is declared above it
    // and so is constructed first.
    space::Space& space = game.main_space();
};

} // namespace test
