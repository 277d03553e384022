// SPDX-License-Identifier: MIT
// The --picture option: where the pictures go, what is refused before
// anything is written, and writing each picture.
#pragma once

#include "cli/output_file.h"
#include "cli/tool.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whether PICTURE may name a directory for one picture per FILE.
enum class TPictureFolders { Allowed, Refused };

struct TPicturePlan {
    std::vector<std::string> Targets;  // one picture file name per FILE
    std::string Refusal;               // the command line cannot be carried out: why, or ""
    std::string Failure;               // a picture's place cannot take it: "NAME: why", or ""
};

// A directory (where allowed) takes one picture per FILE, named after the
// FILE: its last name part, its extension (if any) replaced by ".png".
// Anything else is the one picture of the one FILE, and its name ends in
// ".png". A picture never takes the place of a FILE (whatever name either
// goes by) nor of anything that is no regular file, and its folder must be
// there. `files` are the FILEs as given, "-" being standard input; with
// none, the one picture is of what the program makes by itself.
// `standardInput` is the file standard input reads, if it reads one.
TPicturePlan PlanPictures(std::string_view picture, std::span<const std::string_view> files, TPictureFolders folders,
    std::optional<TFileIdentity> standardInput);

// A plan that cannot be carried out, said on standard error: the exit
// status; none for a plan to carry out.
std::optional<int> Unfit(const TTool& tool, const TPicturePlan& plan);

// Writes the picture of the route the last evaluation kept to `target`,
// whole or not at all; false, said on standard error, when it could not be.
bool WritePicture(const TTool& tool, const std::string& target);
