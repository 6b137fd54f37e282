#pragma once

#include <lintel/export.h>

#include <exception>
#include <string>

namespace utils {

// Thrown on an attempt to dereference a null pointer; names the expected type.
class LINTEL_API null_dereference : public std::exception {
public:
    explicit null_dereference(const char* type_name);
    ~null_dereference() override;

    const char* what() const noexcept override;

private:
    std::string m_message;
};

} // namespace utils
