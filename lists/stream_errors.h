#pragma once

// The two failures of reading and writing a list that name no file: the player sees these exact
// words in the error box.
namespace lists {

// Raises std::runtime_error("Failed to Load Stream").
[[noreturn]] void raiseLoadFailed();
// Raises std::runtime_error("Failed to Save Stream").
[[noreturn]] void raiseSaveFailed();

} // namespace lists
