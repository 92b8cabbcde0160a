// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "OwnAllocationFailure.h"

#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

namespace {

std::atomic<bool> armed{false};
std::thread::id armedOn;

// The base address of this executable, where the program's own code lies.
const void* ownBase()
{
    static const void* base = [] {
        Dl_info info{};
        dladdr(reinterpret_cast<const void*>(&failNextOwnAllocation), &info);
        return info.dli_fbase;
    }();
    return base;
}

} // namespace

void failNextOwnAllocation()
{
    ownBase();
    armedOn = std::this_thread::get_id();
    armed = true;
}

// Replaces the global operator new for the whole test program; every other form of it, and every
// operator delete, stays the one it would be (the sanitizers' or the standard library's).
void* operator new(std::size_t size)
{
    if (armed && std::this_thread::get_id() == armedOn) {
        Dl_info caller{};
        if (dladdr(__builtin_return_address(0), &caller) != 0 && caller.dli_fbase == ownBase()) {
            armed = false;
            throw std::bad_alloc();
        }
    }
    using New = void* (*)(std::size_t);
    static const auto next = reinterpret_cast<New>(dlsym(RTLD_NEXT, "_Znwm"));
    return next(size);
}
