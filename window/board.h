#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// The board's values that both the widget table and the handlers use, each written once here.
// Texts are UTF-8, as the table holds them.
namespace board {

// The window's outer bounds: a 1024 × 768 screen with the 4-pixel sizing frame just outside it.
inline constexpr QPoint outerPosition{-4, -4};
inline constexpr QSize outerSize{1032, 776};

// Bounds here are those of the design at 96 pixels per inch; the table and the handlers both
// adapt them to the screen's density (TForm1::adapted).
//
// The banner between rounds: "или" in its caption's gap reads as lost-or-won.
struct Banner {
    QRect bounds;
    const char* caption;
};
inline constexpr Banner banner{{296, 8, 417, 89}, "ПРОИГРАЛ        ВЫЙГРАЛ"};
// The banner showing a result covers the whole board.
inline constexpr QRect resultScreen{0, 0, 1023, 740};

// What the five result labels say: the outcome of the last pick, or "или" between rounds.
inline constexpr char undecided[] = "или";
inline constexpr char won[] = "ВЫЙГРАЛ";
inline constexpr char lost[] = "ПРОИГРАЛ";

// The computer's hand flickers at this interval; while a result shows, the long interval keeps
// it still until the player closes the result.
inline constexpr int flickerInterval = 80;
inline constexpr int resultShowingInterval = 5'000'000;

// The three gestures, in the order the computer's hand draws them: a draw of n shows the nth.
// The player wins a round by picking the gesture the hand shows at that moment.
enum class Gesture { Rock, Scissors, Paper };
inline constexpr std::array gestures = {Gesture::Rock, Gesture::Scissors, Gesture::Paper};
static_assert(gestures[0] == Gesture::Rock && gestures[1] == Gesture::Scissors &&
              gestures[2] == Gesture::Paper);

// How the hand shows a gesture in Label2, and the text a pick compares with it.
constexpr const char* digit(Gesture gesture)
{
    constexpr std::array<const char*, gestures.size()> digits = {"0", "1", "2"};
    return digits[static_cast<std::size_t>(gesture)];
}

// The gesture whose digit the text is; none before the hand's first tick.
inline std::optional<Gesture> gestureShown(const QString& text)
{
    for (Gesture gesture : gestures)
        if (text == QLatin1String(digit(gesture)))
            return gesture;
    return std::nullopt;
}

// The ladder's levels as the level label shows them, from the first.
inline constexpr std::array<const char*, 7> levels = {"1", "2", "3", "4", "5", "6", "7"};
inline constexpr int winsToRise = 10;
inline constexpr int lossesToFall = 20;

inline QString levelPicturePath(const char* level)
{
    return QStringLiteral("DATA/1/%1.jpg").arg(QLatin1String(level));
}

// The hall of fame: line i of one list belongs to line i of the other.
inline constexpr char namesPath[] = "DATA/Name.txt";
inline constexpr char recordsPath[] = "DATA/Record.txt";

} // namespace board
