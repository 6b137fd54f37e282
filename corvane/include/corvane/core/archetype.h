#pragma once

#include <corvane/resource/resource.h>

#include <json/value.h>

namespace core {

// A stored object description (name, tag, transform, components, children) to spawn copies of.
class CORVANE_API Archetype : public resource::IResource {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }
    using IResource::IResource;

    const Json::Value& data() const { return mData; }

protected:
    void load(const std::filesystem::path& file) override;

private:
    Json::Value mData;
};

} // namespace core
