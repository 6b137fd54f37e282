#pragma once

#include <lintel/export.h>

#include <cstdint>
#include <string>

namespace memory {

// The pool's error; deliberately not a std::exception.
class LINTEL_API OAException {
public:
    enum OA_EXCEPTION : std::uint32_t {
        E_NO_MEMORY = 0,        // the heap refused a new page
        E_NO_PAGES = 1,         // the page limit is reached
        E_BAD_BOUNDARY = 2,     // not an object of this pool
        E_MULTIPLE_FREE = 3,    // the block is already free
        E_CORRUPTED_BLOCK = 4,  // a guard byte was overwritten
    };

    OAException(OA_EXCEPTION code, const std::string& message);
    virtual ~OAException();

    virtual const char* what() const;
    OA_EXCEPTION code() const;

private:
    OA_EXCEPTION m_code;
    std::string m_message;
};

} // namespace memory
