#pragma once

#include <corvane/resource/resource.h>
#include <corvane/rtti/type.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// A shader program known by its key. Headless: binding and uniform values are recorded so
// tests can read what the game set.
class CORVANE_API Program : public resource::IResource {
public:
    using Uniform = std::variant<int, float, glm::vec2, glm::vec3, glm::vec4>;

    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }
    using IResource::IResource;

    void bind();
    std::uint64_t bind_count() const { return mBindCount; }

    void set_uniform(const std::string& name, int value);
    void set_uniform(const std::string& name, float value);
    void set_uniform(const std::string& name, const glm::vec2& value);
    void set_uniform(const std::string& name, const glm::vec3& value);
    void set_uniform(const std::string& name, const glm::vec4& value);

    // The last value set under the name, or null when none of that type was set.
    template <class T>
    const T* uniform(const std::string& name) const
    {
        const auto it = mUniforms.find(name);
        return it == mUniforms.end() ? nullptr : std::get_if<T>(&it->second);
    }
    // The uniforms the file declares.
    const std::vector<std::string>& declared_uniforms() const { return mDeclared; }

protected:
    void load(const std::filesystem::path& file) override;

private:
    std::map<std::string, Uniform> mUniforms;
    std::vector<std::string> mDeclared;
    std::uint64_t mBindCount = 0;
};
