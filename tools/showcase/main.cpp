// Starts the game as the program does, in the working folder, and plays it on its own to one of
// the screens the README shows, then prints "ready" and leaves the window up until it is ended.
// tools/screenshots photographs the window from the X server at that point.
//
//   showcase board        level 2 under way: a few wins and losses on the bars
//   showcase completion   level 7 finished: the completion screen with the hall of fame

#include "app/start.h"
#include "widgets/dispatch.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "window/board.h"
#include "window/form.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

// One round as the player would play it between two ticks: the gesture the computer shows,
// or for a loss the next one, then a click on the banner to close the result.
void playRound(TForm1& form, bool win)
{
    const board::Gesture shown =
        board::gestureShown(form.Label2->text()).value_or(board::Gesture::Rock);
    const board::Gesture picked =
        win ? shown : board::gestures[(std::size_t(shown) + 1) % board::gestures.size()];
    widgets::dispatch([&] { (form.*tiles(picked).pick)(form.*tiles(picked).player); });
    widgets::dispatch([&] { form.Panel1Click(form.Panel1); });
    QApplication::processEvents();
}

// The rounds that lead to a screen, as counts of wins and losses played in turn.
struct Rounds {
    int wins;
    int losses;
};

void play(TForm1& form, std::initializer_list<Rounds> plan)
{
    for (const Rounds& rounds : plan) {
        for (int i = 0; i < rounds.losses; ++i)
            playRound(form, false);
        for (int i = 0; i < rounds.wins; ++i)
            playRound(form, true);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const bool board = argc == 2 && std::strcmp(argv[1], "board") == 0;
    const bool completion = argc == 2 && std::strcmp(argv[1], "completion") == 0;
    if (!board && !completion) {
        std::fprintf(stderr, "usage: showcase board|completion\n");
        return 2;
    }
    // Play once the window has its frame and the hand has flickered for a while.
    app::StartHooks hooks;
    hooks.windowCreated = [board](TForm1& form) {
        QTimer::singleShot(1000, &form, [&form, board] {
            if (board)
                play(form, {{10, 0}, {6, 4}});
            else
                play(form, {{10, 0}, {10, 2}, {10, 5}, {10, 0}, {10, 3}, {10, 0}, {10, 1}});
            // The result of the last pick and the new level's picture are painted before the
            // window is photographed.
            QTimer::singleShot(500, [] {
                std::printf("ready\n");
                std::fflush(stdout);
            });
        });
    };
    return app::run(argc, argv, hooks);
}
