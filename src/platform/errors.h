// The errors the platform raises. Their texts are what the error box shows.
#pragma once

#include <stdexcept>
#include <string>

class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    std::string Message() const { return what(); }
};

// A file that cannot be opened for reading: missing, unreadable, a directory.
class EFileOpenError : public EPlatformError {
public:
    explicit EFileOpenError(const std::string& fileName)
        : EPlatformError("Cannot open file " + fileName) {}
};

// A file shorter than its headers or its pixel data say it must be.
class EStreamReadError : public EPlatformError {
public:
    EStreamReadError() : EPlatformError("Stream read error") {}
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
        : EPlatformError("Unknown picture file extension (." + extension + ")") {}
};
