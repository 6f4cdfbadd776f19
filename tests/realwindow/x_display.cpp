/*
 * Runs Xvfb as a child process and drives it over one Xlib connection. The constructor ends either
 * with that connection open or with an error text and no server; the other methods use the
 * connection unchecked, so isOpen() has to be true before they are called. Input is faked through
 * XTest, and type() can send just the characters that bindCharacters() has given a key. Drawing is
 * followed through damage events, which watchDrawing() turns on, forgetDrawn() throws away and
 * drawnUntilSettled() collects, all from the connection's single event queue.
 */
#include "x_display.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

namespace {

// Counts the zero bits below the mask's lowest set bit: 0xff0000 gives 16. An empty mask gives 0,
// as the loop would otherwise never end on it.
int lowestBit(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// With a colour map the pixel value is an index into it, and one past its end gives 0. Without a
// map the image's masks cut out the channels: 0x123456 under a green mask of 0xff00 gives 0x34.
QRgb colourOf(XImage* image, int x, int y, const QList<QRgb>& map)
{
    const unsigned long value = XGetPixel(image, x, y);
    if (!map.isEmpty())
        return value < unsigned(map.size()) ? map[qsizetype(value)] : 0;
    auto channel = [value](unsigned long mask) {
        return int((value & mask) >> lowestBit(mask)) & 0xff;
    };
    return qRgb(channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask));
}

QString windowTitle(Display* display, Window window)
{
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    QString title;
    // The length of 1024 is in units of four bytes, so up to 4096 bytes of title are read. A
    // window without the property, or with one of another type, gives an empty title.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &items,
                           &left, &data) == Success &&
        data) {
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(items));
        XFree(data);
    }
    return title;
}

// Xlib's own handler ends the process; a failed request here only makes its call fail.
int keepGoing(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

void endWithThisProcess(QProcess& process)
{
    // The modifier runs in the child between fork and exec, so it must be set before start().
    // Linux sends this signal when the thread that started the child ends, not just when the whole
    // process does.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // Each wait blocks for at most three seconds, so a process that ignores SIGTERM can hold the
    // caller for up to six.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

QRegion Drawn::region() const
{
    QRegion region;
    for (const QRect& rectangle : rectangles)
        region += rectangle;
    return region;
}

qint64 Drawn::area() const
{
    qint64 pixels = 0;
    // A QRegion iterates over rectangles that do not overlap. Two 10x10 rectangles shifted by 5
    // pixels sideways therefore count as 150 pixels, not 200.
    for (const QRect& rectangle : region())
        pixels += qint64(rectangle.width()) * rectangle.height();
    return pixels;
}

XDisplay::XDisplay(const ScreenSetup& setup)
{
    // -displayfd: the server takes the first free display number and writes it to our pipe
    // once it accepts connections. -noreset keeps it from resetting when its last client
    // leaves, which can turn away a client connecting in that moment.
    endWithThisProcess(server_);
    server_.start(QStringLiteral(XVFB_PROGRAM),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1280x1024x%1").arg(setup.depth),
                   QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QByteArray number;
    const QDeadlineTimer deadline(15000);
    // The number can arrive in pieces, and the newline alone shows that it is whole: "1" followed
    // by "2\n" is display 12, not 1. A server that exits ends the wait before the 15 seconds are
    // over.
    while (!number.endsWith('\n') && !deadline.hasExpired() &&
           server_.state() != QProcess::NotRunning)
        if (server_.waitForReadyRead(100))
            number += server_.readAllStandardOutput();
    if (!number.endsWith('\n')) {
        error_ = QStringLiteral("Xvfb did not start: ") +
                 QString::fromLocal8Bit(server_.readAllStandardError());
        stopProcess(server_);
        return;
    }
    name_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    // Xlib keeps one error handler for the whole process, so this also covers any other Xlib
    // connection in it.
    XSetErrorHandler(keepGoing);
    connection_ = XOpenDisplay(name_.toLatin1().constData());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!connection_)
        error_ = QStringLiteral("cannot connect to Xvfb on ") + name_;
    else if (!XTestQueryExtension(connection_, &event, &error, &major, &minor))
        error_ = QStringLiteral("Xvfb has no XTest extension");
    // Set before the constructor returns, so that a client started on name() afterwards finds it
    // when it connects. A density of 120 is written as "Xft.dpi:\t120\n".
    if (error_.isEmpty() && setup.announcedDotsPerInch > 0) {
        // What `xrdb -merge` leaves on the root window for a resource file of this one line.
        const QByteArray resources =
            "Xft.dpi:\t" + QByteArray::number(setup.announcedDotsPerInch) + '\n';
        XChangeProperty(connection_, DefaultRootWindow(connection_), XA_RESOURCE_MANAGER, XA_STRING,
                        8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources.constData()),
                        int(resources.size()));
        XSync(connection_, False);
    }
    // A half-made setup is taken down here, which leaves connection_ null and so isOpen() false.
    // The connection is closed while its server still runs.
    if (!error_.isEmpty()) {
        if (connection_)
            XCloseDisplay(connection_);
        connection_ = nullptr;
        stopProcess(server_);
    }
}

XDisplay::~XDisplay()
{
    // The order matters: the damage object needs an open connection, and the connection needs a
    // running server, because Xlib ends the process when it finds its server gone.
    if (connection_ && damage_)
        XDamageDestroy(connection_, damage_);
    if (connection_)
        XCloseDisplay(connection_);
    stopProcess(server_);
}

QSize XDisplay::size() const
{
    return {DisplayWidth(connection_, DefaultScreen(connection_)),
            DisplayHeight(connection_, DefaultScreen(connection_))};
}

unsigned long XDisplay::waitForWindow(const QString& title, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    // The windows are looked at before the time is checked, so even a wait of 0 milliseconds makes
    // one attempt.
    do {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children,
                       &count)) {
            for (unsigned int i = 0; i < count && !found; ++i) {
                XWindowAttributes attributes;
                // A window can vanish after the tree was read. Its request then fails, keepGoing()
                // swallows the error, and the window is passed over.
                if (XGetWindowAttributes(connection_, children[i], &attributes) &&
                    attributes.map_state == IsViewable &&
                    windowTitle(connection_, children[i]) == title)
                    found = children[i];
            }
            XFree(children);
        }
        if (found)
            return found;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return 0;
}

QPoint XDisplay::origin(unsigned long window)
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(connection_, window, DefaultRootWindow(connection_), 0, 0, &x, &y,
                          &child);
    return {x, y};
}

void XDisplay::focus(unsigned long window)
{
    // The server refuses focus to a window that is not viewable, and keepGoing() hides that error,
    // so wait for the window first.
    XSetInputFocus(connection_, window, RevertToParent, CurrentTime);
    XSync(connection_, False);
}

// Each event is synced, so that it has reached the server when the call returns.
void XDisplay::moveTo(QPoint at)
{
    // Screen -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(connection_, -1, at.x(), at.y(), CurrentTime);
    XSync(connection_, False);
}

void XDisplay::press()
{
    XTestFakeButtonEvent(connection_, Button1, True, CurrentTime);
    XSync(connection_, False);
}

void XDisplay::release()
{
    XTestFakeButtonEvent(connection_, Button1, False, CurrentTime);
    XSync(connection_, False);
}

void XDisplay::click(QPoint at)
{
    moveTo(at);
    press();
    release();
}

bool XDisplay::bindCharacters(const QString& characters)
{
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(connection_, &first, &last);
    // The map holds perKey symbols for each key code, one code after the other. With first 8 and
    // perKey 7, the symbols of code 10 start at index 14.
    KeySym* map = XGetKeyboardMapping(connection_, KeyCode(first), last - first + 1, &perKey);
    if (!map)
        return false;
    QList<int> free;
    for (int code = first; code <= last; ++code) {
        bool unused = true;
        for (int level = 0; level < perKey; ++level)
            unused = unused && map[(code - first) * perKey + level] == NoSymbol;
        if (unused)
            free << code;
    }
    XFree(map);
    for (char32_t character : characters.toUcs4()) {
        // A character bound by an earlier call, or repeated in this one, keeps its key and uses up
        // no other.
        if (keys_.contains(character))
            continue;
        // When the keys run out, the characters bound so far stay bound and can still be typed.
        if (free.isEmpty())
            return false;
        const int code = free.takeLast();
        // X's keysym for any Unicode character, on both levels so that no shift state changes it.
        KeySym symbols[2] = {KeySym(0x01000000 | character), KeySym(0x01000000 | character)};
        XChangeKeyboardMapping(connection_, code, 2, symbols, 1);
        keys_.insert(character, static_cast<unsigned char>(code));
    }
    XSync(connection_, False);
    return true;
}

bool XDisplay::type(const QString& text)
{
    // An unbound character stops the typing at that point; those before it have already been sent.
    for (char32_t character : text.toUcs4()) {
        if (!keys_.contains(character))
            return false;
        XTestFakeKeyEvent(connection_, keys_.value(character), True, CurrentTime);
        XTestFakeKeyEvent(connection_, keys_.value(character), False, CurrentTime);
        XSync(connection_, False);
        QThread::msleep(30);
    }
    return true;
}

bool XDisplay::pressKey(const char* keysymName)
{
    const KeySym symbol = XStringToKeysym(keysymName);
    // No key has code 0, so it serves both for an unknown name and for a symbol that is on no key.
    // The key is pressed without modifiers, so a symbol on a shifted level does not come out as
    // itself.
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(connection_, symbol);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(connection_, code, True, CurrentTime);
    XTestFakeKeyEvent(connection_, code, False, CurrentTime);
    XSync(connection_, False);
    QThread::msleep(30);
    return true;
}

bool XDisplay::watchDrawing(unsigned long window)
{
    int error = 0;
    if (damageEvents_ < 0 && !XDamageQueryExtension(connection_, &damageEvents_, &error))
        return false;
    int major = 1, minor = 1;
    // The DAMAGE protocol wants the version agreed on before its other requests.
    if (!XDamageQueryVersion(connection_, &major, &minor))
        return false;
    // One window is watched at a time; a second call drops the first watch.
    if (damage_)
        XDamageDestroy(connection_, damage_);
    // Raw rectangles: one report for each rectangle each request draws, none merged or held back
    // until the damage is taken away.
    damage_ = XDamageCreate(connection_, window, XDamageReportRawRectangles);
    XSync(connection_, False);
    forgetDrawn();
    return damage_ != 0;
}

void XDisplay::forgetDrawn()
{
    // The sync brings in the events of all requests the server has handled so far. Then everything
    // queued is dropped, whatever its type.
    XSync(connection_, False);
    while (XPending(connection_)) {
        XEvent event;
        XNextEvent(connection_, &event);
    }
}

Drawn XDisplay::drawnUntilSettled(int quietMilliseconds, int timeoutMilliseconds)
{
    Drawn drawn;
    QElapsedTimer clock;
    clock.start();
    qint64 lastDrawAt = -1;
    Time lastStamp = 0;
    // The timeout limits just the wait for the first draw. After that, each draw moves the end:
    // with 100 quiet milliseconds, a draw seen at 40 ends the loop at 140 unless another comes. A
    // window that never pauses that long keeps it running.
    while (lastDrawAt < 0 ? clock.elapsed() < timeoutMilliseconds
                          : clock.elapsed() < lastDrawAt + quietMilliseconds) {
        XSync(connection_, False);
        bool any = false;
        while (XPending(connection_)) {
            XEvent event;
            XNextEvent(connection_, &event);
            // Extension event numbers are given out by the server, hence the base from
            // watchDrawing(). Other events are taken off the queue and lost.
            if (event.type != damageEvents_ + XDamageNotify)
                continue;
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            drawn.rectangles << QRect(notify.area.x, notify.area.y, notify.area.width,
                                      notify.area.height);
            // The server stamps its reports in milliseconds; the rectangles of one flush share
            // a stamp or follow within one.
            if (drawn.flushes == 0 || notify.timestamp > lastStamp + 1)
                ++drawn.flushes;
            // Each stamp is compared with the one just before it, not with the first of its flush:
            // 500, 501, 502 and 510 make two flushes.
            lastStamp = notify.timestamp;
            any = true;
        }
        if (any)
            lastDrawAt = clock.elapsed();
        else
            QThread::usleep(500);
    }
    return drawn;
}

bool XDisplay::hasColourMap() const
{
    // In these two classes a pixel holds its channels, which the image's masks can separate; in
    // the others it is the number of a cell.
    const Visual* visual = DefaultVisual(connection_, DefaultScreen(connection_));
    return visual->c_class != TrueColor && visual->c_class != DirectColor;
}

// The colours of every cell of the default colour map, where pixels are cells, not colours.
QList<QRgb> XDisplay::colourMap()
{
    if (!hasColourMap())
        return {};
    QList<XColor> cells(DefaultVisual(connection_, DefaultScreen(connection_))->map_entries);
    for (qsizetype i = 0; i < cells.size(); ++i)
        cells[i].pixel = static_cast<unsigned long>(i);
    XQueryColors(connection_, DefaultColormap(connection_, DefaultScreen(connection_)),
                 cells.data(), int(cells.size()));
    QList<QRgb> colours;
    // X gives 16 bits a channel, of which the upper eight are kept: 0xabcd becomes 0xab.
    for (const XColor& cell : cells)
        colours << qRgb(cell.red >> 8, cell.green >> 8, cell.blue >> 8);
    return colours;
}

QImage XDisplay::grab(const QRect& area)
{
    // Where the colours are in cells, the server is held while the pixels and the cells are
    // read, so that both are of one moment.
    const bool held = hasColourMap();
    if (held)
        XGrabServer(connection_);
    // An area that reaches outside the screen makes the request fail, and the caller gets a null
    // image.
    XImage* image = XGetImage(connection_, DefaultRootWindow(connection_), area.x(), area.y(),
                              unsigned(area.width()), unsigned(area.height()), AllPlanes, ZPixmap);
    const QList<QRgb> map = image ? colourMap() : QList<QRgb>();
    // Released before the null check, so a failed read does not leave the server held. The sync
    // sends the release at once; while it sat in Xlib's buffer, other clients would stay blocked.
    if (held) {
        XUngrabServer(connection_);
        XSync(connection_, False);
    }
    if (!image)
        return {};
    QImage result(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            result.setPixel(x, y, colourOf(image, x, y, map));
    XDestroyImage(image);
    return result;
}

QRgb XDisplay::pixel(QPoint at)
{
    const QImage one = grab(QRect(at, QSize(1, 1)));
    // A failed read gives 0, which differs from a black pixel, as that has its alpha set:
    // 0xff000000.
    return one.isNull() ? 0 : one.pixel(0, 0);
}
