/*
 * Defines LoadingScreen's runtime type as a subtype of core::Component, and keeps its progress
 * within 0 to 1.
 */
#include <corvane/resource/loading_screen.h>

#include <algorithm>

namespace resource {

const rtti::Type LoadingScreen::TYPE{"LoadingScreen", rtti::Type::Tag<LoadingScreen>{}, &core::Component::TYPE};

void LoadingScreen::set_progress(float progress)
{
    mProgress = std::clamp(progress, 0.0f, 1.0f);
}

} // namespace resource
