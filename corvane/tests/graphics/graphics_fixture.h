#pragma once

#include <corvane/application/time.h>
#include <corvane/resource/manager.h>
#include <corvane/space/game.h>

#include <gtest/gtest.h>

#include <string>

namespace test {

// A game with its main space, the graphics fixtures as resources and a step of 1/8 s.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resource::manager::load_manifest(CORVANE_TEST_FIXTURES "/graphics");
        saved_dt = Time::dt;
        Time::dt = 0.125f;
    }
    void TearDown() override { Time::dt = saved_dt; }

    // A new object holding one T, initialised.
    template <class T>
    T* add_running(const char* name)
    {
        core::GameObject& object = space.add_object(name);
        T* component = object.add<T>();
        object.initialize();
        return component;
    }
    void run_frames(int count)
    {
        for (int i = 0; i < count; ++i)
            game.run_frame();
    }

    template <class T>
    static resource::Interface<T> get(const std::string& key)
    {
        return resource::Interface<T>(static_cast<T*>(resource::manager::detail::lookup(T::TYPE, key)));
    }

    float saved_dt = 0.0f;
    space::Game game;
    space::Space& space = game.main_space();
};

} // namespace test
