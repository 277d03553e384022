// SPDX-License-Identifier: MIT
// Files the programs write, and telling one file from another.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// What a file is, whatever name it goes by: a second name (a hard link, a
// symbolic link, another spelling of its path) is the same file.
struct TFileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Node = 0;
    auto operator<=>(const TFileIdentity&) const = default;
};

// The identity of the file the UTF-8 name leads to, following symbolic
// links; none when there is no such file or it cannot be looked at.
std::optional<TFileIdentity> IdentityOf(const std::string& fileName);

// The identity of the regular file that standard input reads, if it reads one.
std::optional<TFileIdentity> IdentityOfStandardInput();

// Writes `bytes` as the file of the UTF-8 name, whole or not at all: into a
// new file beside it, flushed to the disk, which then takes the name in one
// step. On any failure the new file goes and a file that had the name stays
// as it was. A symbolic link keeps its place and its target is replaced;
// what is no regular file is refused. Returns why it could not be written,
// in the system's words, or "".
std::string WriteFileWhole(const std::string& fileName, std::span<const std::uint8_t> bytes);
