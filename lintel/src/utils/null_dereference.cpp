/*
 * An exception whose message names the type of the null pointer; a null type name leaves the name
 * empty.
 */
#include <lintel/utils/null_dereference.h>

namespace utils {

null_dereference::null_dereference(const char* type_name)
    : m_message(std::string("Attempted to dereference a null pointer of type ") + (type_name != nullptr ? type_name : ""))
{
}

null_dereference::~null_dereference() = default;

const char* null_dereference::what() const noexcept { return m_message.c_str(); }

} // namespace utils
