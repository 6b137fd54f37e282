#pragma once

#include <corvane/resource/resource.h>
#include <corvane/rtti/type.h>

// An image known by its key. Headless: only its size is read from the file.
class CORVANE_API Texture2D : public resource::IResource {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }
    using IResource::IResource;

    int width() const { return mWidth; }
    int height() const { return mHeight; }

protected:
    void load(const std::filesystem::path& file) override;

private:
    int mWidth = 0;
    int mHeight = 0;
};
