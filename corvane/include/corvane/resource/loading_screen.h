#pragma once

#include <corvane/core/component.h>

namespace resource {

// Sits in the loading level; reports how far the level behind it has loaded.
class CORVANE_API LoadingScreen : public core::Component {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }

    // 0 when the loading level appears, 1 when the next level is about to load.
    float progress() const { return mProgress; }
    void set_progress(float progress);

private:
    float mProgress = 0.0f;
};

} // namespace resource
