#pragma once

#include <corvane/resource/resource.h>
#include <corvane/rtti/type.h>

#include <cstdint>

// A mesh known by its key. Headless: only its vertex count is read from the file.
class CORVANE_API Model : public resource::IResource {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }
    using IResource::IResource;

    std::uint64_t vertex_count() const { return mVertexCount; }

protected:
    void load(const std::filesystem::path& file) override;

private:
    std::uint64_t mVertexCount = 0;
};
