#pragma once

#include <stdexcept>
#include <string>

namespace pictures {

// A fatal libjpeg error, carrying the library's message code that the player sees.
class JpegError : public std::runtime_error {
public:
    explicit JpegError(int code)
        : std::runtime_error("JPEG error #" + std::to_string(code)), code_(code)
    {}
    // The library's own codes, for checks the game makes before the library sees the file:
    // running out of memory, for limits the game sets itself, and a file that is no JPEG.
    static JpegError insufficientMemory();
    static JpegError notAJpeg();
    int code() const { return code_; }

private:
    int code_;
};

} // namespace pictures
