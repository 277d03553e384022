// SPDX-License-Identifier: MIT
#include "cli/picture.h"

#include "cli/output_file.h"
#include "picture/route_picture.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Decides where each picture goes before one is drawn, then writes them one at a time.
// PlanPictures looks at what the picture argument is on disk and passes it to PlanFolder or
// PlanFile, and a plan still without objection goes through CheckPlaces, which looks at the target
// places. A plan carries its objection as text in Refusal or Failure; Targets may be partly filled
// then, so callers must go through Unfit before using them. WritePicture draws from the state of
// the last evaluation, so it has to run before the next route is evaluated.
fs::path PathOf(std::string_view utf8) { return std::u8string(utf8.begin(), utf8.end()); }

std::string Utf8Of(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Setting bit 0x20 turns an upper case letter into lower case ('P' 0x50 becomes 'p' 0x70) and
// leaves '.' as it is, so "A.PNG" passes.
bool EndsInPng(std::string_view name)
{
    constexpr std::string_view Png = ".png";
    return name.size() >= Png.size() && std::ranges::equal(name.substr(name.size() - Png.size()), Png,
                                            [](char a, char b) { return (a | 0x20) == b; });
}

bool EndsInSeparator(std::string_view name)
{
    return !name.empty() && (name.back() == '/' || (fs::path::preferred_separator == '\\' && name.back() == '\\'));
}

std::string Quoted(std::string_view name)
{
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '\'';
    quoted += name;
    quoted += '\'';
    return quoted;
}

// One picture per FILE in the directory `folder`, named after the FILE.
TPicturePlan PlanFolder(std::string_view folder, std::span<const std::string_view> files)
{
    TPicturePlan plan;
    std::map<std::string, std::string_view> drawnFrom;
    for (std::string_view file : files) {
        const fs::path name = PathOf(file).filename();
        if (file == "-") {
            plan.Refusal = "option '--picture' needs a file name, not a directory, for standard input";
            return plan;
        }
        // A name such as "routes/" ends in a separator and has no last part to name a picture
        // after.
        if (name.empty()) {
            plan.Refusal = "option '--picture' cannot name a picture after " + Quoted(file);
            return plan;
        }
        // Only the last extension goes: "a/run.1.txt" is drawn to "run.1.png" in the folder.
        std::string target = Utf8Of(PathOf(folder) / name.stem());
        target += ".png";
        // The map copies `target`, which is moved from later. "a/x.txt" and "b/x.md" both lead to
        // "x.png", so the second is refused, as is the same FILE given twice.
        const auto [at, added] = drawnFrom.emplace(target, file);
        if (!added) {
            plan.Refusal = "option '--picture': " + Quoted(at->second) + " and " + Quoted(file) +
                           " would both be drawn to " + Quoted(target);
            return plan;
        }
        plan.Targets.push_back(std::move(target));
    }
    return plan;
}

// The one picture, named by the user.
TPicturePlan PlanFile(std::string_view picture, std::span<const std::string_view> files, TPictureFolders folders)
{
    TPicturePlan plan;
    if (!EndsInPng(picture)) {
        plan.Refusal =
            folders == TPictureFolders::Allowed
                ? "option '--picture' needs a directory or a file name ending in '.png' (such as "
                  "'route.png'), not " +
                      Quoted(picture)
                : "option '--picture' needs a file name ending in '.png' (such as 'loop.png'), not " + Quoted(picture);
    } else if (files.size() > 1) {
        plan.Refusal = "option '--picture' needs a directory when more than one FILE is given";
    } else {
        plan.Targets.emplace_back(picture);
    }
    return plan;
}

// Why the picture cannot take the place of `target`, or "".
std::string PlaceProblem(const std::string& target)
{
    std::error_code error;
    const fs::file_status status = fs::status(PathOf(target), error);
    if (fs::exists(status)) {
        if (fs::is_directory(status))
            return std::make_error_code(std::errc::is_a_directory).message();
        return fs::is_regular_file(status) ? "" : "Not a regular file";
    }
    fs::path folder = PathOf(target).parent_path();
    // A bare "loop.png" has an empty parent path, which stands for the current directory.
    if (folder.empty())
        folder = ".";
    const fs::file_status folderStatus = fs::status(folder, error);
    // A missing folder may come back with or without an error code, so one is supplied if needed.
    if (!fs::exists(folderStatus))
        return (error ? error : std::make_error_code(std::errc::no_such_file_or_directory)).message();
    if (!fs::is_directory(folderStatus))
        return std::make_error_code(std::errc::not_a_directory).message();
    return "";
}

// Refuses a plan whose picture would take the place of a FILE, or whose
// pictures cannot be written where they are to go.
void CheckPlaces(
    TPicturePlan& plan, std::span<const std::string_view> files, std::optional<TFileIdentity> standardInput)
{
    // Keyed by identity, not by name, so a link or another spelling such as "./a.png" is still
    // recognised. Of two names for one FILE the first stays, and a FILE that gives no identity is
    // left out.
    std::map<TFileIdentity, std::string_view> read;
    for (std::string_view file : files) {
        const std::optional<TFileIdentity> identity = file == "-" ? standardInput : IdentityOf(std::string(file));
        if (identity)
            read.emplace(*identity, file);
    }
    for (const std::string& target : plan.Targets) {
        // A target that does not exist has no identity, so it cannot be one of the FILEs and goes
        // straight to the place check.
        if (const std::optional<TFileIdentity> identity = IdentityOf(target)) {
            if (const auto at = read.find(*identity); at != read.end()) {
                const std::string file = at->second == "-" ? "standard input" : "the FILE " + Quoted(at->second);
                plan.Refusal =
                    "option '--picture': " + Quoted(target) + " is " + file + ", which a picture never replaces";
                return;
            }
        }
        if (const std::string problem = PlaceProblem(target); !problem.empty()) {
            plan.Failure = target + ": " + problem;
            return;
        }
    }
}

}  // namespace

TPicturePlan PlanPictures(std::string_view picture, std::span<const std::string_view> files, TPictureFolders folders,
    std::optional<TFileIdentity> standardInput)
{
    std::error_code error;
    const fs::file_status status = fs::status(PathOf(picture), error);
    TPicturePlan plan;
    // Asked before the name's ending, so an existing directory called "out.png" counts as a
    // directory.
    if (fs::is_directory(status) && folders == TPictureFolders::Allowed) {
        plan = PlanFolder(picture, files);
    } else if (fs::is_directory(status)) {
        plan.Refusal =
            "option '--picture' needs a file name ending in '.png' (such as 'loop.png'), not the "
            "directory " +
            Quoted(picture);
    } else if (EndsInSeparator(picture)) {
        // Only a directory's name ends so: say why there is none.
        if (!error)
            error = std::make_error_code(
                fs::exists(status) ? std::errc::not_a_directory : std::errc::no_such_file_or_directory);
        plan.Failure = std::string(picture) + ": " + error.message();
    } else {
        plan = PlanFile(picture, files, folders);
    }
    if (plan.Refusal.empty() && plan.Failure.empty())
        CheckPlaces(plan, files, standardInput);
    return plan;
}

std::optional<int> Unfit(const TTool& tool, const TPicturePlan& plan)
{
    // A refusal is a wrong command line and also gets the --help hint; a failure gets its one
    // line. Both end in ExitFailure.
    if (!plan.Refusal.empty())
        return tool.Refuse(plan.Refusal);
    if (!plan.Failure.empty()) {
        tool.Tell(plan.Failure);
        return ExitFailure;
    }
    return std::nullopt;
}

bool WritePicture(const TTool& tool, const std::string& target)
{
    const std::string failure = WriteFileWhole(target, EvaluatedRoutePng());
    if (failure.empty())
        return true;
    tool.Tell(target, failure);
    return false;
}
