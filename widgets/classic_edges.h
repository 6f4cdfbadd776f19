#pragma once

#include <QColor>
#include <QPalette>

namespace widgets {

// The 3-D colours of the classic desktop the board was drawn for, in the roles Qt's
// qDrawWinPanel() and qDrawShadePanel() read: a sunken edge is dark grey and black above and to
// the left, white and light grey below and to the right, around a light grey face. The desktop
// styles Qt ships draw flat frames instead.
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
