// SPDX-License-Identifier: MIT
// What the web back end keeps for the platform's classes: elements of the
// page by their numbers (page_bridge.h), and pixels in the program's memory.
#pragma once

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/graphics.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Leaves new elements uninitialised: the decoder writes every pixel, and
// clearing a picture's worth of memory first is time at start-up.
template <typename T>
struct TUninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = TUninitialisedAllocator<U>;
    };
    template <typename U>
    void construct(U* at)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

struct TBitmap::Impl {
    int width = 0;
    int height = 0;
    // 0xFFBBGGRR (R, G, B, A bytes), rows from the top
    std::vector<std::uint32_t, TUninitialisedAllocator<std::uint32_t>> pixels;
};

struct TControl::Impl {
    int element = 0;
};

struct TForm::Impl {
    int element = 0;
    std::string caption;
    bool shown = false;
};

struct TApplication::Impl {};
