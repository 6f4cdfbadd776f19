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
    // The library's own code for running out of memory, for limits the game sets itself.
    static JpegError insufficientMemory();
    int code() const { return code_; }

private:
    int code_;
};

} // namespace pictures
