/*
 * An exception for the object allocator that keeps an error code and a message, and returns the
 * message from what.
 */
#include <lintel/memory/oa_exception.h>

namespace memory {

OAException::OAException(OA_EXCEPTION code, const std::string& message) : m_code(code), m_message(message) {}

OAException::~OAException() = default;

const char* OAException::what() const { return m_message.c_str(); }

OAException::OA_EXCEPTION OAException::code() const { return m_code; }

} // namespace memory
