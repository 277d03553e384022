// SPDX-License-Identifier: MIT
#include "pictures.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace {

// Works out the picture file name for each FILE before anything is scored, or the reason why that
// cannot be done. Names pass through char8_t strings in both directions, so they are taken as
// UTF-8 whatever narrow encoding the platform uses. PlanPictures first settles whether the picture
// argument is a directory; if so, it derives one target per FILE in the order given and stops at
// the first that cannot be had. Targets may then be partly filled, so a caller must look at
// Refusal first.
std::filesystem::path PathOf(std::string_view utf8) { return std::u8string(utf8.begin(), utf8.end()); }

std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace

TPicturePlan PlanPictures(std::string_view picture, std::span<const std::string_view> files)
{
    TPicturePlan plan;
    std::error_code error;
    // With an error_code this returns false instead of throwing when the path does not exist or
    // cannot be examined, so a picture file yet to be created takes this branch.
    if (!std::filesystem::is_directory(PathOf(picture), error)) {
        if (files.size() > 1)
            plan.Refusal = "option '--picture' needs a directory when more than one FILE is given";
        else
            plan.Targets.emplace_back(picture);
        return plan;
    }

    // Keyed by the finished target, so a clash shows even where the FILE names differ: a/r and
    // b/r.txt both lead to shots/r.png.
    std::map<std::string, std::string_view> drawnFrom;
    for (std::string_view file : files) {
        const std::filesystem::path name = PathOf(file).filename();
        // Must be asked apart from the empty name below, because "-" is a file name to the path
        // library and would become "-.png".
        if (file == "-") {
            plan.Refusal = "option '--picture' needs a file name, not a directory, for standard input";
            return plan;
        }
        // The last name part is empty for an empty FILE or one that ends in a directory separator.
        if (name.empty()) {
            plan.Refusal = "option '--picture' cannot name a picture after '" + std::string(file) + "'";
            return plan;
        }
        // The stem loses only the last extension, and ".png" is appended as text: r1.tar.gz gives
        // r1.tar.png. Replacing the extension of the stem instead would strip ".tar" as well.
        std::string target = Utf8Of(PathOf(picture) / name.stem());
        target += ".png";
        // When the target is already there, emplace keeps the old entry, so at->second is the
        // earlier FILE of the clash. The map gets its own copy of target, which leaves the string
        // free to be moved into the plan afterwards.
        const auto [at, added] = drawnFrom.emplace(target, file);
        if (!added) {
            plan.Refusal = "option '--picture': '" + std::string(at->second) + "' and '" + std::string(file) +
                           "' would both be drawn to '" + target + "'";
            return plan;
        }
        plan.Targets.push_back(std::move(target));
    }
    return plan;
}
