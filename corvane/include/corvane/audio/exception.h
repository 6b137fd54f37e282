#pragma once

#include <corvane/export.h>

#include <exception>
#include <string>

namespace audio {

// Errors of the sound system. FmodError is the more specific one (the sound library refused
// something), so handlers that tell them apart catch it first.
class CORVANE_API Exception : public std::exception {
public:
    explicit Exception(std::string message) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }

private:
    std::string mMessage;
};

class CORVANE_API FmodError : public Exception {
public:
    FmodError(int result, std::string message) : Exception(std::move(message)), mResult(result) {}
    // The sound library's result code.
    int result() const { return mResult; }

private:
    int mResult;
};

} // namespace audio
