#pragma once

#include <corvane/resource/resource.h>
#include <corvane/rtti/type.h>

namespace audio {

// A sound file known by its key. Headless: only its duration is read from the file; content
// the sound system cannot use throws audio::FmodError naming the file.
class CORVANE_API Sound : public resource::IResource {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }
    using IResource::IResource;

    // Seconds at pitch 1.
    float duration() const { return mDuration; }

protected:
    void load(const std::filesystem::path& file) override;

private:
    float mDuration = 0.0f;
};

} // namespace audio
