#pragma once

// Test components shared by the engine's test programs: they log what the engine does to them.

#include <corvane/core/game_object.h>
#include <corvane/property/property.h>
#include <corvane/space/space.h>

#include <string>
#include <vector>

namespace test {

inline std::vector<std::string>& calls()
{
    static std::vector<std::string> log;
    return log;
}

// Logs "<object>.<label>:<operation>" for every operation the engine runs on it.
class Logging : public core::Component {
public:
    void initialize() override { note("initialize"); }
    void update() override { note("update"); }
    void paused_update() override { note("paused_update"); }
    void shutdown() override { note("shutdown"); }

    void note(const std::string& operation) { calls().push_back(owner().name() + "." + label() + ":" + operation); }
    virtual std::string label() const { return type().name(); }
};

class Recorder : public Logging {
public:
    RTTI_DECLARE_TYPE(Recorder)
    PROPERTY_DECLARE_SERIALIZABLE()
    std::string label() const override { return mLabel.empty() ? "Recorder" : mLabel; }

    std::string mLabel;
    int mValue = 0;
    float mSpeed = 1.5f;
    glm::vec3 mOffset{0.0f};
};

// Derives from Recorder, for look-ups by base type.
class DerivedRecorder : public Recorder {
public:
    RTTI_DECLARE_TYPE(DerivedRecorder)
    std::string label() const override { return "DerivedRecorder"; }
};

// Requires a Recorder (or anything derived from it).
class Needy : public Logging {
public:
    RTTI_DECLARE_TYPE(Needy)
};

// Requires Needy, which requires Recorder: a chain.
class Chained : public Logging {
public:
    RTTI_DECLARE_TYPE(Chained)
};

// Data cannot create it, and a component requiring it cannot be completed.
class Uncreatable : public core::Component {
public:
    RTTI_DECLARE_TYPE(Uncreatable)
};
class NeedsUncreatable : public core::Component {
public:
    RTTI_DECLARE_TYPE(NeedsUncreatable)
};

inline const rtti::Type Recorder::TYPE{"Recorder", rtti::Type::Tag<Recorder>{}, &core::Component::TYPE};
inline const rtti::Type DerivedRecorder::TYPE{"DerivedRecorder", rtti::Type::Tag<DerivedRecorder>{}, &Recorder::TYPE};
inline const rtti::Type Needy::TYPE{"Needy", rtti::Type::Tag<Needy>{}, &core::Component::TYPE};
inline const rtti::Type Chained::TYPE{"Chained", rtti::Type::Tag<Chained>{}, &core::Component::TYPE};
inline const rtti::Type Uncreatable::TYPE{"Uncreatable", typeid(Uncreatable), &core::Component::TYPE};
inline const rtti::Type NeedsUncreatable::TYPE{"NeedsUncreatable", rtti::Type::Tag<NeedsUncreatable>{},
                                               &core::Component::TYPE};

inline constinit property::PropertyVector Recorder::PROPERTIES;
inline const property::RegisterProperty recorder_properties{+[] {
    property::add_property(Recorder::PROPERTIES, "mLabel", &Recorder::mLabel);
    property::add_property(Recorder::PROPERTIES, "mValue", &Recorder::mValue);
    property::add_property(Recorder::PROPERTIES, "mSpeed", &Recorder::mSpeed);
    property::add_property(Recorder::PROPERTIES, "mOffset", &Recorder::mOffset);
}};
inline const bool needy_dependencies = (core::detail::add_dependency(Needy::TYPE, Recorder::TYPE),
                                        core::detail::add_dependency(Chained::TYPE, Needy::TYPE),
                                        core::detail::add_dependency(NeedsUncreatable::TYPE, Uncreatable::TYPE), true);

} // namespace test
