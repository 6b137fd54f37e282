#pragma once

#include <corvane/resource/resource.h>
#include <corvane/rtti/type.h>

namespace graphics::animation {

// A skeletal animation known by its key. Headless: only its duration is read from the file.
class CORVANE_API Animation : public resource::IResource {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }
    using IResource::IResource;

    // Seconds at playback speed 1.
    float duration() const { return mDuration; }

protected:
    void load(const std::filesystem::path& file) override;

private:
    float mDuration = 0.0f;
};

} // namespace graphics::animation
