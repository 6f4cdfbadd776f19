#include "window/level_picture_box.h"

#include "widgets/dispatch.h"

#include <QPainter>
#include <QTimer>

namespace views {

void ShownLevelPicture::paint(QPainter& painter, QSize box)
{
    if (const std::optional<QString> error = picture_.decode(box)) {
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
