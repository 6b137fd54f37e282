/*
 * Keeps a render space's lists of cameras and lights as non-owning pointers. add_once skips an
 * object already listed, so adding twice keeps one entry. Removing drops every copy and does
 * nothing if the object is absent.
 */
#include <corvane/graphics/render_space.h>

#include <algorithm>

namespace graphics {

namespace {

template <class T>
void add_once(std::vector<T*>& list, T& item)
{
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

template <class T>
void remove_from(std::vector<T*>& list, T& item)
{
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

} // namespace

void RenderSpace::add(Camera& camera)
{
    add_once(mCameras, camera);
}

void RenderSpace::remove(Camera& camera)
{
    remove_from(mCameras, camera);
}

void RenderSpace::add(Light& light)
{
    add_once(mLights, light);
}

void RenderSpace::remove(Light& light)
{
    remove_from(mLights, light);
}

} // namespace graphics
