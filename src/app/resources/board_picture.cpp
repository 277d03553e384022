// SPDX-License-Identifier: MIT
#include "artwork/board_picture.h"

#include "app/resources/resource_ids.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <span>

// A resource stays mapped for the life of the process; no freeing is needed.
std::span<const std::uint8_t> StoredBoardPicture()
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found =
        FindResourceW(module, MAKEINTRESOURCEW(LORVANE_BOARD_PICTURE), MAKEINTRESOURCEW(10));  // RT_RCDATA
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return {};
    return {static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found)};
}
