#pragma once

#include <cstdint>

// The computer's hand follows this linear congruential generator from a zero state, never
// seeded: every game flickers through the same sequence, and players and tests rely on that.
// Do not change the multiplier, the increment or the way a draw is taken from the state.
class GameGenerator {
public:
    // An integer in 0..range-1, taken from the high bits of state × range.
    int draw(std::uint32_t range)
    {
        state_ = state_ * 134775813u + 1u;
        return static_cast<int>((static_cast<std::uint64_t>(state_) * range) >> 32);
    }

    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_ = 0;
};
