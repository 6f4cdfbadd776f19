#pragma once

#include "window/board.h"

class TForm1;

// Rounds played as the player plays them: by the gesture the computer's hand shows.

// The gesture that wins against the hand now, or for a loss the one after it; fails the test
// when the hand shows none.
board::Gesture gestureToPick(const TForm1& form, bool win);

// Picks it through the handlers as the event loop runs them, then closes the result screen.
void playRound(TForm1& form, bool win);
