#pragma once

#include <corvane/resource/resource.h>

#include <json/value.h>

namespace space {

// A stored list of objects that a space loads whole.
class CORVANE_API Level : public resource::IResource {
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

} // namespace space
