#include "read_ahead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace resource::detail {

namespace {

thread_local ReadAhead* innermost = nullptr;

// Reads to the end of the file, which may have grown since its size was taken. A regular file
// reads short only at its end, which spares the read that would return nothing.
bool read_all(int descriptor, std::size_t expected_size, std::string& text)
{
    text.resize(expected_size + 1);
    std::size_t used = 0;
    for (;;) {
        const std::size_t wanted = text.size() - used;
        const ssize_t count = ::read(descriptor, text.data() + used, wanted);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        used += static_cast<std::size_t>(count);
        if (static_cast<std::size_t>(count) < wanted)
            break;
        text.resize(text.size() * 2);
    }
    text.resize(used);
    return true;
}

} // namespace

std::optional<std::string> read_regular_file(const std::filesystem::path& file, bool refuse_link)
{
    // Not blocking: a pipe is no regular file, and is left to the checks that report it.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (refuse_link ? O_NOFOLLOW : 0);
    const int descriptor = ::open(file.c_str(), flags);
    if (descriptor < 0)
        return std::nullopt;
    std::optional<std::string> text;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        std::string read;
        if (read_all(descriptor, static_cast<std::size_t>(status.st_size), read))
            text = std::move(read);
    }
    ::close(descriptor);
    return text;
}

ReadAhead::ReadAhead(const std::filesystem::path& file, std::optional<std::string> text)
    : mFile(file), mText(std::move(text)), mOuter(innermost)
{
    innermost = this;
}

ReadAhead::~ReadAhead()
{
    innermost = mOuter;
}

std::optional<std::string> ReadAhead::take(const std::filesystem::path& file)
{
    if (!innermost || !innermost->mText || innermost->mFile.native() != file.native())
        return std::nullopt;
    std::optional<std::string> text = std::move(innermost->mText);
    innermost->mText.reset();
    return text;
}

} // namespace resource::detail
