// SPDX-License-Identifier: MIT
// Where --picture puts the picture of each FILE's route.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TPicturePlan {
    std::vector<std::string> Targets;  // one picture file name per FILE
    std::string Refusal;               // why the plan cannot be carried out, or ""
};

// A directory takes one picture per FILE, named after the FILE: its last
// name part, its extension (if any) replaced by ".png". Anything else is the
// one picture of the one FILE. Refuses several FILEs without a directory,
// standard input with one, and two FILEs that would share a picture.
TPicturePlan PlanPictures(std::string_view picture, std::span<const std::string_view> files);
