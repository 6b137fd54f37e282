#pragma once

// A named pipe made for a test in the place of a data file. Code that opens it to read would
// wait for a writer for ever; the pipe's own writer comes and goes whenever a reader waits, so
// that such a read ends, empty, and the test fails instead of hanging.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace test {

class NamedPipe {
public:
    explicit NamedPipe(std::filesystem::path path) : mPath(std::move(path))
    {
        if (::mkfifo(mPath.c_str(), 0600) != 0)
            ADD_FAILURE() << "cannot make the pipe " << mPath << ": " << std::strerror(errno);
        mWriter = std::thread([this] {
            // Opening to write without waiting succeeds only while a reader has the pipe open.
            while (!mDone) {
                const int descriptor = ::open(mPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (descriptor >= 0)
                    ::close(descriptor);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~NamedPipe()
    {
        mDone = true;
        mWriter.join();
        std::error_code ignored;
        std::filesystem::remove(mPath, ignored);
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

private:
    std::filesystem::path mPath;
    std::atomic<bool> mDone{false};
    std::thread mWriter;
};

} // namespace test
