#pragma once

#include <corvane/property/property.h>
#include <corvane/sm/state.h>
#include <corvane/sm/state_machine.h>
#include <corvane/sm/superstate.h>

#include <json/reader.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

// States that write what the machine does with them into one shared log.
namespace sm_test {

// Parses JSON text written in a test.
inline Json::Value parse(const std::string& text)
{
    Json::Value value;
    std::istringstream in(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, &errors)) << errors;
    return value;
}

inline std::vector<std::string>& log()
{
    static std::vector<std::string> entries;
    return entries;
}

class LoggingState : public SM::State {
public:
    void initialize() override { note("initialize"); }
    void enter() override { note("enter"); }
    void update() override
    {
        note("update");
        if (on_update)
            on_update(*this);
    }
    void exit() override
    {
        note("exit");
        if (on_exit)
            on_exit(*this);
    }

    std::function<void(LoggingState&)> on_update;
    std::function<void(LoggingState&)> on_exit;

private:
    void note(const char* what) { log().push_back(std::string(what) + " " + type().name()); }
};

class Idle : public LoggingState {
    RTTI_DECLARE_TYPE(Idle)
    PROPERTY_DECLARE_SERIALIZABLE()
public:
    float mPatience = 1.5f;
};

class Walk : public LoggingState {
    RTTI_DECLARE_TYPE(Walk)
};

// Derives from Walk: a machine finds each of them only by its own exact type.
class Sprint : public Walk {
    RTTI_DECLARE_TYPE(Sprint)
};

// A state class data must not create.
class Abstract : public LoggingState {
    RTTI_DECLARE_TYPE(Abstract)
};

// A superstate that logs around the base behaviour.
class Moving : public SM::Superstate {
    RTTI_DECLARE_TYPE(Moving)
public:
    void enter() override
    {
        log().push_back("enter Moving");
        SM::Superstate::enter();
    }
    void exit() override
    {
        log().push_back("exit Moving");
        SM::Superstate::exit();
    }
    void update() override
    {
        log().push_back("update Moving");
        SM::Superstate::update();
    }
};

} // namespace sm_test
