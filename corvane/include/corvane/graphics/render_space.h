#pragma once

#include <corvane/export.h>

#include <vector>

namespace space {
class Space;
}
class Camera;
class Light;

namespace graphics {

// What one space draws with: its cameras and lights, in the order their components were
// initialised. Components register themselves and leave when they shut down.
class CORVANE_API RenderSpace {
public:
    explicit RenderSpace(space::Space& space) : mSpace(&space) {}
    RenderSpace(const RenderSpace&) = delete;
    RenderSpace& operator=(const RenderSpace&) = delete;

    space::Space& space() const { return *mSpace; }

    // The camera initialised first that is still there, or null.
    Camera* get_first_camera() const { return mCameras.empty() ? nullptr : mCameras.front(); }
    const std::vector<Camera*>& cameras() const { return mCameras; }
    const std::vector<Light*>& lights() const { return mLights; }

    void add(Camera& camera);
    void remove(Camera& camera);
    void add(Light& light);
    void remove(Light& light);

private:
    space::Space* mSpace;
    std::vector<Camera*> mCameras;
    std::vector<Light*> mLights;
};

// Keeps a camera or a light in a render space from join to leave (at the latest, its own
// destruction). A copy is not in any render space until it joins itself.
template <class T>
class RenderSpaceEntry {
public:
    RenderSpaceEntry() = default;
    RenderSpaceEntry(const RenderSpaceEntry&) {}
    RenderSpaceEntry& operator=(const RenderSpaceEntry&) = delete;
    ~RenderSpaceEntry() { leave(); }

    void join(RenderSpace& render_space, T& item)
    {
        leave();
        render_space.add(item);
        mRenderSpace = &render_space;
        mItem = &item;
    }
    void leave()
    {
        if (mRenderSpace)
            mRenderSpace->remove(*mItem);
        mRenderSpace = nullptr;
        mItem = nullptr;
    }

private:
    RenderSpace* mRenderSpace = nullptr;
    T* mItem = nullptr;
};

} // namespace graphics
