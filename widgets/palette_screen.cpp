#include "widgets/palette_screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

#include <xcb/xcb.h>

namespace widgets {

namespace {

// The colours a palette screen of the classic desktop always kept: the board's grey, navy,
// maroon, blue, red, black, lime and white, and the light grey of its 3-D edges, are among them.
constexpr std::array<QRgb, 20> steadyColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xc0c0c0, 0xc0dcc0, 0xa6caf0, 0xfffbf0, 0xa0a0a4, 0x808080, 0xff0000,
    0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff,
};
// What the picture colours may take: the classic desktop left 236 of its 256 to the pictures.
constexpr int pictureCellsWanted = 236;

struct Cell {
    QRgb colour;
    quint32 pixel;
};

quint16 channel16(int channel)
{
    return quint16(channel * 0x101);
}

QRgb colourOf(quint16 red, quint16 green, quint16 blue)
{
    return qRgb(red >> 8, green >> 8, blue >> 8);
}

int distance(QRgb a, QRgb b)
{
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue;
}

xcb_screen_t* defaultScreen(xcb_connection_t* connection)
{
    // The screen Qt took: the one $DISPLAY names, as the game passes Qt no -display.
    char* host = nullptr;
    int display = 0;
    int number = 0;
    if (xcb_parse_display(nullptr, &host, &display, &number))
        std::free(host);
    else
        number = 0;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screens.rem && i < number; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data : nullptr;
}

const xcb_format_t* formatOfDepth(xcb_connection_t* connection, int depth)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_format_t* formats = xcb_setup_pixmap_formats(setup);
    for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i)
        if (formats[i].depth == depth)
            return &formats[i];
    return nullptr;
}

QtMessageHandler qtMessageHandler = nullptr;

class PaletteScreen;
PaletteScreen* paletteScreen = nullptr;

// Qt goes on painting each window into its own backing store too, which has no pixel format on
// this screen: those paints change nothing and only warn, twice each time a window is drawn.
void withoutBackingStoreWarnings(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message)
{
    if (type == QtWarningMsg &&
        (message == u"QPainter::begin: Paint device returned engine == 0, type: 3" ||
         message == u"QPainter::setCompositionMode: Painter not active"))
        return;
    qtMessageHandler(type, context, message);
}

// Draws the application's windows through the screen's colour map: every paint Qt sends a
// widget of a window is held back, and once the events at hand are handled the window's changed
// part is rendered in one go and written to the screen, so one handler's changes show in one
// frame as they do through Qt's own backing store.
class PaletteScreen : public QObject {
public:
    PaletteScreen(xcb_connection_t* connection, xcb_screen_t* screen, int scanlinePad)
        : connection_(connection), colourMap_(screen->default_colormap),
          scanlinePad_(std::max(8, scanlinePad)), context_(xcb_generate_id(connection))
    {
        xcb_create_gc(connection_, context_, screen->root, 0, nullptr);
        allocateSteadyColours();
        allocatePictureCells();
        // The largest request the server takes, in 4-byte units, less room for the request's
        // own fields.
        maxRequestBytes_ =
            std::max<qint64>(4096, qint64(xcb_get_maximum_request_length(connection_)) * 4 - 64);
    }

    bool hasColours() const { return !cells_.isEmpty(); }

    ~PaletteScreen() override
    {
        xcb_free_gc(connection_, context_);
        paletteScreen = nullptr;
    }

    void showPictureColours(const QList<QRgb>& colours)
    {
        if (pictureCells_.isEmpty())
            return;
        // Cells the new picture does not need keep their colours but take no part in matching.
        cells_.resize(steadyCount_);
        std::vector<xcb_coloritem_t> items;
        for (qsizetype i = 0; i < std::min(pictureCells_.size(), colours.size()); ++i) {
            const QRgb colour = colours[i];
            items.push_back({pictureCells_[i], channel16(qRed(colour)), channel16(qGreen(colour)),
                             channel16(qBlue(colour)),
                             XCB_COLOR_FLAG_RED | XCB_COLOR_FLAG_GREEN | XCB_COLOR_FLAG_BLUE, 0});
            cells_.push_back({qRgb(qRed(colour), qGreen(colour), qBlue(colour)), pictureCells_[i]});
        }
        if (!items.empty())
            xcb_store_colors(connection_, colourMap_, quint32(items.size()), items.data());
        known_ = {};
        // Whatever was written in the cells' old colours shows their new ones until it is
        // written again.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                holdBack(window, window->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || rendering_ || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = widget->window();
        if (!window->windowHandle())
            return false;
        holdBack(window, static_cast<QPaintEvent*>(event)->region().translated(
                             widget->mapTo(window, QPoint())));
        return true;
    }

private:
    void allocateSteadyColours()
    {
        for (QRgb colour : steadyColours) {
            const auto reply = replyOf(xcb_alloc_color_reply(
                connection_,
                xcb_alloc_color(connection_, colourMap_, channel16(qRed(colour)),
                                channel16(qGreen(colour)), channel16(qBlue(colour))),
                nullptr));
            if (reply)
                cells_.push_back({colourOf(reply->red, reply->green, reply->blue), reply->pixel});
        }
        steadyCount_ = cells_.size();
    }

    // Writable cells exist only in a colour map of changeable colours and as far as the server
    // and other programs left them free; the picture takes as many as it can, in ever smaller
    // requests, and without any it is drawn in the steady colours.
    void allocatePictureCells()
    {
        int request = pictureCellsWanted;
        while (request > 0 && pictureCells_.size() < pictureCellsWanted) {
            request = std::min<int>(request, pictureCellsWanted - int(pictureCells_.size()));
            const auto reply = replyOf(xcb_alloc_color_cells_reply(
                connection_, xcb_alloc_color_cells(connection_, 0, colourMap_, quint16(request), 0),
                nullptr));
            if (!reply) {
                request /= 2;
                continue;
            }
            const quint32* pixels = xcb_alloc_color_cells_pixels(reply.get());
            for (int i = 0; i < xcb_alloc_color_cells_pixels_length(reply.get()); ++i)
                pictureCells_.push_back(pixels[i]);
        }
    }

    template <class Reply> static std::unique_ptr<Reply, decltype(&std::free)> replyOf(Reply* reply)
    {
        return {reply, &std::free};
    }

    void holdBack(QWidget* window, const QRegion& region)
    {
        pending_[window] += region;
        if (presentQueued_)
            return;
        presentQueued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { present(); }, Qt::QueuedConnection);
    }

    void present()
    {
        presentQueued_ = false;
        const QHash<QWidget*, QRegion> windows = std::exchange(pending_, {});
        const QWidgetList shown = QApplication::topLevelWidgets();
        for (auto it = windows.begin(); it != windows.end(); ++it) {
            QWidget* window = it.key();
            if (!shown.contains(window) || !window->isVisible())
                continue;
            const QRect changed = (it.value() & window->rect()).boundingRect();
            if (!changed.isEmpty())
                draw(*window, changed);
        }
        xcb_flush(connection_);
    }

    void draw(QWidget& window, const QRect& area)
    {
        QImage frame(area.size(), QImage::Format_RGB32);
        rendering_ = true;
        window.render(&frame, {}, QRegion(area));
        rendering_ = false;

        const int padBytes = scanlinePad_ / 8;
        const int stride = (area.width() + padBytes - 1) / padBytes * padBytes;
        const int rowsPerRequest =
            int(std::clamp<qint64>(maxRequestBytes_ / stride, 1, area.height()));
        QByteArray rows(qsizetype(stride) * rowsPerRequest, '\0');
        const auto drawable = xcb_drawable_t(window.winId());
        for (int top = 0; top < area.height(); top += rowsPerRequest) {
            const int count = std::min(rowsPerRequest, area.height() - top);
            for (int y = 0; y < count; ++y)
                writeRow(reinterpret_cast<const QRgb*>(frame.constScanLine(top + y)), area.width(),
                         reinterpret_cast<quint8*>(rows.data()) + qsizetype(y) * stride);
            xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, context_,
                          quint16(area.width()), quint16(count), qint16(area.x()),
                          qint16(area.y() + top), 0, 8, quint32(stride * count),
                          reinterpret_cast<const quint8*>(rows.constData()));
        }
    }

    void writeRow(const QRgb* from, int width, quint8* to)
    {
        QRgb last = 0;
        quint8 lastPixel = 0;
        bool started = false;
        for (int x = 0; x < width; ++x) {
            const QRgb colour = from[x] | 0xff000000;
            if (!started || colour != last) {
                last = colour;
                lastPixel = pixelFor(colour);
                started = true;
            }
            to[x] = lastPixel;
        }
    }

    // The nearest colour is searched once per colour: a frame holds few of them but many
    // pixels of each.
    quint8 pixelFor(QRgb colour)
    {
        Known& slot = known_[(colour * 2654435761u) >> (32 - knownBits)];
        if (!slot.valid || slot.colour != colour)
            slot = {colour, nearestPixel(colour), true};
        return slot.pixel;
    }

    quint8 nearestPixel(QRgb colour) const
    {
        int best = std::numeric_limits<int>::max();
        quint32 pixel = 0;
        for (const Cell& cell : cells_) {
            const int apart = distance(colour, cell.colour);
            if (apart < best) {
                best = apart;
                pixel = cell.pixel;
            }
        }
        return quint8(pixel);
    }

    struct Known {
        QRgb colour = 0;
        quint8 pixel = 0;
        bool valid = false;
    };
    static constexpr int knownBits = 12;

    xcb_connection_t* connection_;
    xcb_colormap_t colourMap_;
    int scanlinePad_;
    xcb_gcontext_t context_;
    qint64 maxRequestBytes_ = 0;
    QList<Cell> cells_;
    qsizetype steadyCount_ = 0;
    QList<quint32> pictureCells_;
    std::array<Known, 1 << knownBits> known_ = {};
    QHash<QWidget*, QRegion> pending_;
    bool presentQueued_ = false;
    bool rendering_ = false;
};

} // namespace

bool screenNeedsPalette()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return QGuiApplication::platformName() == u"xcb" && screen && screen->depth() <= 8;
}

std::optional<QString> drawThroughPalette()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    xcb_screen_t* screen = connection ? defaultScreen(connection) : nullptr;
    if (!screen)
        return QStringLiteral("The game cannot reach the X11 screen to draw its window on.");
    const xcb_format_t* format = formatOfDepth(connection, screen->root_depth);
    if (screen->root_depth != 8 || !format || format->bits_per_pixel != 8)
        return QStringLiteral("This screen shows %1 colours; the game draws its window on screens "
                              "of 256 colours or more.")
            .arg(1 << std::min<int>(screen->root_depth, 24));
    auto drawing = std::make_unique<PaletteScreen>(connection, screen, format->scanline_pad);
    if (!drawing->hasColours())
        return QStringLiteral("The screen's colour map has no colour left for the game's window.");
    paletteScreen = drawing.release();
    paletteScreen->setParent(qApp);
    qApp->installEventFilter(paletteScreen);
    qtMessageHandler = qInstallMessageHandler(withoutBackingStoreWarnings);
    return std::nullopt;
}

void showPictureColours(const QList<QRgb>& colours)
{
    if (paletteScreen)
        paletteScreen->showPictureColours(colours);
}

} // namespace widgets
