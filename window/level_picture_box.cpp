#include "window/level_picture_box.h"

#include "widgets/dispatch.h"
#include "widgets/palette_screen.h"

#include <QHash>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace views {

namespace {

// A picture decoded for a palette display holds at most the 236 colours of its palette; the
// most used come first, for a screen with fewer free entries.
QList<QRgb> coloursOf(const QImage& pixels)
{
    QHash<QRgb, int> uses;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            ++uses[row[x]];
    }
    QList<QRgb> colours = uses.keys();
    std::stable_sort(colours.begin(), colours.end(),
                     [&uses](QRgb a, QRgb b) { return uses.value(a) > uses.value(b); });
    return colours;
}

} // namespace

void ShownLevelPicture::paint(QPainter& painter, QSize box)
{
    const bool decoded = picture_.isDecoded();
    const std::optional<QString> error = picture_.decode(box);
    // The palette display shows the picture in its own colours, as the screen's colour map
    // takes them from the picture shown last.
    if (!decoded && pictures::paletteDisplay())
        widgets::showPictureColours(coloursOf(picture_.pixels()));
    if (error) {
        // Reported once, after this paint: an error box opened from inside a paint event
        // would repaint the window beneath it while the paint is still running.
        QTimer::singleShot(0, [message = *error] { widgets::reportError(message); });
    }
    if (!picture_.pixels().isNull())
        painter.drawImage(0, 0, picture_.pixels());
}

void loadLevelPicture(widgets::PictureBox& box, const QString& path)
{
    box.setPicture(std::make_shared<ShownLevelPicture>(pictures::LevelPicture::load(path)));
}

} // namespace views
