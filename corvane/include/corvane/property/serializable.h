#pragma once

#include <corvane/export.h>

#include <json/value.h>

namespace property {

// What the engine reads from level data, writes back and shows in the inspector.
class CORVANE_API Serializable {
public:
    virtual ~Serializable() = default;
    virtual void from_json(const Json::Value&) {}
    virtual void to_json(Json::Value&) const {}
    // True when the user changed a value.
    virtual bool to_gui(const char* /*label*/ = nullptr) { return false; }
};

} // namespace property
