#pragma once

#include <QColor>
#include <QPalette>

namespace widgets {

// The 3-D edges of the desktop the board was drawn for, where Qt's own styles draw flat frames,
// in the roles that qDrawWinPanel() and qDrawShadePanel() read.
inline QPalette classicEdges()
{
    const QColor face(192, 192, 192);
    QPalette edges;
    edges.setColor(QPalette::Dark, QColor(128, 128, 128));
    edges.setColor(QPalette::Shadow, Qt::black);
    edges.setColor(QPalette::Light, Qt::white);
    edges.setColor(QPalette::Midlight, face);
    edges.setColor(QPalette::Button, face);
    return edges;
}

} // namespace widgets
