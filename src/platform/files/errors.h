// SPDX-License-Identifier: MIT
// The errors the platform raises. Their texts are what the error box shows.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    std::string Message() const { return what(); }
    // Why, in the system's words, where the system gave a reason: the tools
    // show it after the file's name. Never part of the text above.
    const std::string& Reason() const { return reason_; }

protected:
    EPlatformError(const std::string& message, std::string reason)
        : std::runtime_error(message), reason_(std::move(reason))
    {
    }

private:
    std::string reason_;
};

// A file that cannot be opened for reading: missing, unreadable, a directory,
// or anything else that is no regular file.
class EFileOpenError : public EPlatformError {
public:
    explicit EFileOpenError(const std::string& fileName) : EPlatformError("Cannot open file " + fileName) {}
    EFileOpenError(const std::string& fileName, std::string reason)
        : EPlatformError("Cannot open file " + fileName, std::move(reason))
    {
    }
};

// A file shorter than its headers or its pixel data say it must be, or one
// the system could not read.
class EStreamReadError : public EPlatformError {
public:
    EStreamReadError() : EPlatformError("Stream read error") {}
    explicit EStreamReadError(std::string reason) : EPlatformError("Stream read error", std::move(reason)) {}
};

// A file that is no bitmap, or one whose header cannot describe a picture.
class EInvalidBitmap : public EPlatformError {
public:
    EInvalidBitmap() : EPlatformError("Bitmap image is not valid") {}
};

// A picture file whose extension names no picture kind we read.
class EUnknownPictureKind : public EPlatformError {
public:
    explicit EUnknownPictureKind(const std::string& extension)
        : EPlatformError("Unknown picture file extension (." + extension + ")")
    {
    }
};
