#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegion>
#include <QString>

struct _XDisplay; // Xlib's Display; its header stays in x_display.cpp, as its macros clash with Qt

// Lets a started process end with the test: it gets SIGKILL should the test die before ending it.
void endWithThisProcess(QProcess& process);
// Ends a started process by its id: SIGTERM, then SIGKILL if it is still there after a while.
void stopProcess(QProcess& process);

// What the private screen is like: its bits per pixel, and the density desktops announce in the
// Xft.dpi resource (as `xrdb -merge` sets it), none when 0.
struct ScreenSetup {
    int depth = 24;
    int announcedDotsPerInch = 0;
};

// What a window drew over a stretch of time, as the X server's DAMAGE extension reports it, in
// the window's coordinates: every rectangle a drawing request wrote, and how many flushes they
// came in (a frame of Qt's is one flush, of a rectangle or more written one after the other).
struct Drawn {
    QList<QRect> rectangles;
    int flushes = 0;

    QRegion region() const;
    qint64 area() const; // pixels of the region, each counted once
};

// A private X server for one test run (Xvfb on the first free display number), and a connection
// to it that moves and presses the real pointer through XTest and reads the screen back. The
// server is ended by its process id when this object goes.
class XDisplay {
public:
    explicit XDisplay(const ScreenSetup& setup = {});
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool isOpen() const { return connection_ != nullptr; }
    QString errorText() const { return error_; }
    QString name() const { return name_; } // ":N", for DISPLAY
    QSize size() const;

    // The mapped top-level window with this title, or 0 once the time is up.
    unsigned long waitForWindow(const QString& title, int milliseconds);
    QPoint origin(unsigned long window);
    // Gives the window the keyboard focus, as a window manager does for a new window.
    void focus(unsigned long window);

    void moveTo(QPoint at);
    void press();
    void release();
    void click(QPoint at);

    // Binds the characters to free keys of the server's keymap. Do it well before typing them:
    // a client reads the keys that follow a keymap change with its old map until the change
    // has reached it.
    bool bindCharacters(const QString& characters);
    // Presses and releases the bound key of each character in turn.
    bool type(const QString& text);
    // Presses and releases the key that the server's own keymap gives an X keysym name
    // ("Return", "space", "q").
    bool pressKey(const char* keysymName);

    // From now on every drawing into the window is reported, for drawnUntilSettled(). False
    // where the server has no DAMAGE extension.
    bool watchDrawing(unsigned long window);
    // Forgets what was drawn so far.
    void forgetDrawn();
    // What the window drew since it was last asked or told to forget, up to the moment it has
    // drawn nothing for `quietMilliseconds` after its first draw, or until `timeoutMilliseconds`
    // have passed without any.
    Drawn drawnUntilSettled(int quietMilliseconds, int timeoutMilliseconds = 3000);

    // The screen's pixels in one request, so that they all show the same moment; on a screen of
    // a colour map, in the colours its cells held when asked.
    QImage grab(const QRect& area);
    QRgb pixel(QPoint at);

private:
    bool hasColourMap() const;
    QList<QRgb> colourMap();

    QProcess server_;
    _XDisplay* connection_ = nullptr;
    QHash<char32_t, unsigned char> keys_;
    int damageEvents_ = -1; // the first event number of the DAMAGE extension, -1 before asked
    unsigned long damage_ = 0;
    QString name_;
    QString error_;
};
