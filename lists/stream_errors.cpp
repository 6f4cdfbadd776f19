/*
 * Reports failed loads and saves by throwing, so callers such as byteTable can dereference a
 * checked pointer straight afterwards.
 */
#include "lists/stream_errors.h"

#include <stdexcept>

namespace lists {

void raiseLoadFailed()
{
    throw std::runtime_error("Failed to Load Stream");
}

void raiseSaveFailed()
{
    throw std::runtime_error("Failed to Save Stream");
}

} // namespace lists
