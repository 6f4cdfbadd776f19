#pragma once

#include "window/board.h"
#include "window/density.h"
#include "window/game_generator.h"

#include <QScrollArea>

#include <array>

namespace widgets {
class Button;
class Label;
class Panel;
class PictureBox;
class ProgressBar;
class TextArea;
class TextField;
class Timer;
} // namespace widgets

// The game's one window. The game keeps its state in these widgets, named as in the layout
// table (window/layout.cpp); every handler reads and writes their properties directly.
class TForm1 : public QScrollArea {
public:
    explicit TForm1(QWidget* parent = nullptr);

    // The client area: the parent of every widget that lies directly on the window.
    QWidget* client() const { return client_; }

    // The density the table was adapted to at start (layout::adaptDensity). A bound a handler
    // sets is adapted() the same way, so it is the table's own where the two meet.
    const layout::Density& density() const { return density_; }
    void setDensity(const layout::Density& density) { density_ = density; }
    QRect adapted(const QRect& designed) const { return density_(designed); }

    widgets::PictureBox *Image1, *Image2, *Image3, *Image4, *Image5, *Image6;
    widgets::PictureBox *Image7, *Image8, *Image9, *Image10;
    widgets::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
    widgets::Label *Label9, *Label10, *Label11, *Label12, *Label13, *Label14, *Label16;
    widgets::Label *Label17, *Label18, *Label19, *Label20, *Label21, *Label22;
    widgets::Panel *Panel1, *Panel2;
    widgets::ProgressBar *ProgressBar1, *ProgressBar2, *ProgressBar3;
    widgets::TextField* Edit1;
    widgets::Button *Button1, *Button2;
    widgets::TextArea *RichEdit1, *RichEdit2;
    widgets::Timer* Timer1;

    void FormCreate(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void Image7Click(QObject* Sender);
    void Image8Click(QObject* Sender);
    void Image9Click(QObject* Sender);
    void Panel1Click(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(board::Gesture gesture);
    void decodeTheNextLevelAhead();
    void outlineTheResultScreen();
    void fitClientToContents();

    QWidget* client_;
    layout::Density density_;
    GameGenerator generator_;
    // The draw made at the previous tick: the hand always shows one draw behind the generator.
    board::Gesture pendingDraw_ = board::Gesture::Rock;
};

// Each gesture's tiles, in the order of board::gestures: the one the player clicks to pick it,
// with its handler, and the computer's blue one that shows it.
struct GestureTiles {
    widgets::PictureBox* TForm1::*player;
    void (TForm1::*pick)(QObject* Sender);
    widgets::PictureBox* TForm1::*computer;
};
inline constexpr std::array<GestureTiles, board::gestures.size()> gestureTiles = {{
    {&TForm1::Image7, &TForm1::Image7Click, &TForm1::Image4},
    {&TForm1::Image8, &TForm1::Image8Click, &TForm1::Image5},
    {&TForm1::Image9, &TForm1::Image9Click, &TForm1::Image6},
}};

constexpr const GestureTiles& tiles(board::Gesture gesture)
{
    return gestureTiles[static_cast<std::size_t>(gesture)];
}
