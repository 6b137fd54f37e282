#pragma once

#include <corvane/rtti/base.h>

#include <filesystem>
#include <string>

namespace resource {

// One asset known to the resource manager by its key. Lazily loaded resources are known
// from the manifest but read from their file only on first look-up.
class CORVANE_API IResource : public rtti::Base {
public:
    IResource(std::string key, std::filesystem::path file) : mKey(std::move(key)), mFile(std::move(file)) {}
    const std::string& get_key() const { return mKey; }
    const std::filesystem::path& file() const { return mFile; }
    bool is_lazy_loaded() const { return mLazy; }
    // Reads the file; throws std::filesystem::filesystem_error when it is gone and a clear
    // std::runtime_error (naming the file) when it cannot be read, leads outside the data
    // folder through a link, or its content is malformed.
    void reload();

protected:
    virtual void load(const std::filesystem::path& file) = 0;

private:
    std::string mKey;
    std::filesystem::path mFile;
    bool mLazy = true;
};

// A non-owning reference to a resource of the manager; null means no resource.
template <class T>
class Interface {
public:
    Interface() = default;
    Interface(std::nullptr_t) {}
    explicit Interface(T* resource) : mResource(resource) {}

    T* get() const { return mResource; }
    T* operator->() const { return mResource; }
    T& operator*() const { return *mResource; }
    explicit operator bool() const { return mResource != nullptr; }
    // The key, or an empty string for an empty reference.
    std::string key() const { return mResource ? mResource->get_key() : std::string(); }
    friend bool operator==(const Interface&, const Interface&) = default;

private:
    T* mResource = nullptr;
};

} // namespace resource
