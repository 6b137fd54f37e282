/*
 * Loads a shader program asset, keeping only its declared uniform names, and records binds and
 * uniform values in memory. Each set_uniform overload stores its value under the given name and
 * replaces any earlier value stored there.
 */
#include <corvane/graphics/program.h>

#include <corvane/resource/json_file.h>

#include "../resource/asset_file.h"

#include <stdexcept>

const rtti::Type Program::TYPE{"Program", typeid(Program), nullptr};

void Program::load(const std::filesystem::path& file)
{
    const Json::Value asset = resource::detail::read_asset(file);
    const Json::Value& uniforms = asset["uniforms"];
    std::vector<std::string> declared;
    // A missing "uniforms" key means no uniforms. If the key is present it must be an array of
    // strings, or loading throws.
    if (!uniforms.isNull()) {
        if (!uniforms.isArray())
            throw std::runtime_error(resource::display_name(file) + ": \"uniforms\" must be an array of names");
        for (const Json::Value& name : uniforms) {
            if (!name.isString())
                throw std::runtime_error(resource::display_name(file) + ": \"uniforms\" must be an array of names");
            declared.push_back(name.asString());
        }
    }
    // Assigned only after every name has passed, so a failed load leaves the previous list in
    // place.
    mDeclared = std::move(declared);
}

void Program::bind()
{
    ++mBindCount;
}

void Program::set_uniform(const std::string& name, int value)
{
    mUniforms[name] = value;
}

void Program::set_uniform(const std::string& name, float value)
{
    mUniforms[name] = value;
}

void Program::set_uniform(const std::string& name, const glm::vec2& value)
{
    mUniforms[name] = value;
}

void Program::set_uniform(const std::string& name, const glm::vec3& value)
{
    mUniforms[name] = value;
}

void Program::set_uniform(const std::string& name, const glm::vec4& value)
{
    mUniforms[name] = value;
}
