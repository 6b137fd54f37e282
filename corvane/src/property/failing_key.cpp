/*
 * Finds the key of a JSON object that caused a failed read into an object of a given type, and
 * wraps the error message around that key. When no key can be found, the key comes back empty and
 * the text is ": " plus the message.
 */
#include "failing_key.h"

#include <corvane/property/refusal.h>
#include <corvane/property/serializable.h>
#include <corvane/resource/json_file.h>
#include <corvane/rtti/creator.h>

#include <memory>
#include <optional>
#include <string_view>

namespace property::detail {

KeyFailure failure_at_key(const rtti::Type& type, const Json::Value& properties, const std::exception& error)
{
    const std::string_view message = error.what();
    // A property's reader names its key itself.
    if (const auto* refusal = dynamic_cast<const KeyRefusal*>(&error);
        refusal && properties.isObject() && properties.isMember(refusal->key()))
        return {refusal->key(), " / " + std::string(message)};
    std::optional<std::string> first_failing;
    std::optional<std::string> same_failure;
    for (const std::string& key : properties.getMemberNames()) {
        Json::Value single(Json::objectValue);
        single[key] = properties[key];
        try {
            // A fresh object for every key keeps one probe's partial read from changing what the
            // next probe sees.
            const std::unique_ptr<rtti::Base> probe = type.creator()->create();
            dynamic_cast<Serializable&>(*probe).from_json(single);
        } catch (const std::exception& alone) {
            if (!first_failing)
                first_failing = key;
            // Messages are compared as text. A key that fails alone with a different message is
            // kept only as a fallback, and the search stops at the first exact match.
            if (alone.what() == message) {
                same_failure = key;
                break;
            }
        }
    }
    const std::optional<std::string>& key = same_failure ? same_failure : first_failing;
    if (!key)
        return {{}, ": " + std::string(message)};
    // The message may already begin with the quoted key, as refuse_at builds it; then the key is
    // not written twice.
    const std::string quoted = resource::quoted_text(*key);
    if (message.starts_with(quoted))
        return {*key, " / " + std::string(message)};
    // A key inside the value (a sound's "Volume") names itself.
    if (message.starts_with('"'))
        return {*key, " / " + quoted + " / " + std::string(message)};
    return {*key, " / " + quoted + ": " + std::string(message)};
}

} // namespace property::detail
