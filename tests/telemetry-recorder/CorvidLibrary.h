#pragma once

#include "TempInstallation.h"
#include "corvid/CorvidApi.h"

#include <dlfcn.h>
#include <stdexcept>
#include <string>

// A private copy of the built recorder, loaded with dlopen. A copy at its own path is a separate load,
// so every instance starts with the empty state of a fresh process.
class CorvidLibrary {
public:
    explicit CorvidLibrary(tmtest::TempInstallation& install)
    {
        const auto path = install.copyBuilt("bin/libCorvidSDK.so");
        m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            throw std::runtime_error(std::string("dlopen failed: ") + ::dlerror());
        createFiles = lookup<corvid::CreateFilesFn>(corvid::kCreateFilesName);
        addJSONInfo = lookup<corvid::AddJSONInfoFn>(corvid::kAddJSONInfoName);
        addCSVInfo = lookup<corvid::AddCSVInfoFn>(corvid::kAddCSVInfoName);
        flushFiles = lookup<corvid::FlushFilesFn>(corvid::kFlushFilesName);
    }
    ~CorvidLibrary() { ::dlclose(m_handle); }
    CorvidLibrary(const CorvidLibrary&) = delete;
    CorvidLibrary& operator=(const CorvidLibrary&) = delete;

    corvid::CreateFilesFn createFiles = nullptr;
    corvid::AddJSONInfoFn addJSONInfo = nullptr;
    corvid::AddCSVInfoFn addCSVInfo = nullptr;
    corvid::FlushFilesFn flushFiles = nullptr;

private:
    template <typename Fn> Fn lookup(const char* name)
    {
        void* symbol = ::dlsym(m_handle, name);
        if (!symbol)
            throw std::runtime_error(std::string("missing export ") + name);
        return reinterpret_cast<Fn>(symbol);
    }

    void* m_handle = nullptr;
};
