// Draws the six gesture tiles, the program icon and the larger icons for desktop menus and
// writes them as PNG files into the folder given as the only argument. Not run by the build: its
// output is committed in assets/, so run it by hand after changing a drawing.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

enum class Gesture { Rock, Scissors, Paper };

// The colours that make a tile red or blue; everything else is shared.
struct TileColours {
    QColor brightest; // top right of the gradient
    QColor darkest;   // bottom left of the gradient
    QColor skin;
};

const QColor windowGrey(128, 128, 128);
const QColor outlineBlack(0, 0, 0);
const QColor cuffGreen(0, 168, 0);
const QColor cuffShade(0, 112, 0);
const TileColours redTile{QColor(248, 0, 0), QColor(127, 0, 0), QColor(255, 204, 102)};
const TileColours blueTile{QColor(0, 0, 248), QColor(18, 5, 131), QColor(255, 204, 204)};

// Where the four fingers leave the back of the hand drawn by backOfHand(), from the index to
// the little finger.
constexpr QPointF indexRoot(-13.5, -5.5);
constexpr QPointF middleRoot(-4, -6.5);
constexpr QPointF ringRoot(5.5, -5.5);
constexpr QPointF littleRoot(14.5, -3);

constexpr int tileBorder = 8;
constexpr double outerCornerRadius = 14;
constexpr double innerCornerRadius = 7;
constexpr double outlineWidth = 1.6;
constexpr double detailWidth = 1.0;

// One drawn piece of a hand: the area it fills and the line drawn around it. The outline may be
// open where the piece grows out of another one, so that no seam shows there.
struct Piece {
    QPainterPath area;
    QPainterPath outline;
};

QPainterPath mapped(const QPainterPath& path, QPointF origin, double angle)
{
    QTransform transform;
    transform.translate(origin.x(), origin.y());
    transform.rotate(angle);
    return transform.map(path);
}

// A straight finger whose root is at `root` (the middle of where it leaves the hand), pointing
// up when `angle` is 0 and turned clockwise by `angle` degrees. It tapers slightly to a round
// tip. The round root end lies inside the hand and its outline is open there.
Piece finger(QPointF root, double angle, double length, double width)
{
    const double rootHalf = width / 2;
    const double tipHalf = width * 0.44;
    const double tipCentre = -length + tipHalf;
    QPainterPath outline;
    outline.moveTo(-rootHalf, 0);
    outline.lineTo(-tipHalf, tipCentre);
    outline.arcTo(QRectF(-tipHalf, -length, 2 * tipHalf, 2 * tipHalf), 180, -180);
    outline.lineTo(rootHalf, 0);
    QPainterPath area = outline;
    area.arcTo(QRectF(-rootHalf, -rootHalf, width, width), 0, -180);
    area.closeSubpath();
    return {mapped(area, root, angle), mapped(outline, root, angle)};
}

// Paints one hand in its own upright frame: fingers up, the wrist and cuff down, centred
// near the origin. The caller's transform places and turns it.
class HandPainter {
public:
    HandPainter(QPainter& painter, QColor skin)
        : painter_(painter), skin_(skin), crease_(skin.darker(150)), nail_(skin.lighter(112))
    {
        painter_.setRenderHint(QPainter::Antialiasing);
    }

    void draw(Gesture gesture)
    {
        switch (gesture) {
        case Gesture::Rock:
            drawRock();
            break;
        case Gesture::Scissors:
            drawScissors();
            break;
        case Gesture::Paper:
            drawPaper();
            break;
        }
    }

private:
    void fill(const QPainterPath& area, const QColor& colour)
    {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(colour);
        painter_.drawPath(area);
    }

    void stroke(const QPainterPath& line, const QColor& colour, double width)
    {
        painter_.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(line);
    }

    void skinPiece(const Piece& piece)
    {
        fill(piece.area, skin_);
        stroke(piece.outline, outlineBlack, outlineWidth);
    }

    void skinShape(const QPainterPath& shape) { skinPiece({shape, shape}); }

    // A crease across a finger at `along` of its length from the root, bowed towards the tip.
    void crease(QPointF root, double angle, double along, double width)
    {
        QPainterPath line;
        const double half = width * 0.28;
        line.moveTo(-half, -along);
        line.quadTo(0, -along - width * 0.22, half, -along);
        stroke(mapped(line, root, angle), crease_, detailWidth);
    }

    // A fingernail on the tip of a finger built by finger() with the same measures.
    void nail(QPointF root, double angle, double length, double width)
    {
        const double half = width * 0.27;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(-half, -length + width * 0.16, 2 * half, width * 0.78), half,
                             half * 0.9);
        const QPainterPath placed = mapped(shape, root, angle);
        fill(placed, nail_);
        stroke(placed, crease_, detailWidth * 0.8);
    }

    // An extended finger from the back of the hand: outline, nail and the middle joint's crease.
    void backFinger(QPointF root, double angle, double length, double width)
    {
        skinPiece(finger(root, angle, length, width));
        nail(root, angle, length, width);
        crease(root, angle, length * 0.50, width);
        crease(root, angle, length * 0.56, width * 0.8);
    }

    // A shirt cuff around the wrist that runs on off the tile, with the hem as a second line.
    void cuff(double top, double halfWidth)
    {
        QPainterPath sleeve;
        sleeve.addRoundedRect(QRectF(-halfWidth, top, 2 * halfWidth, 60), 3, 3);
        fill(sleeve, cuffGreen);
        QPainterPath band;
        band.addRect(QRectF(-halfWidth, top + 7, 2 * halfWidth, 3));
        fill(band, cuffShade);
        QPainterPath hem;
        hem.moveTo(-halfWidth + 0.5, top + 7);
        hem.lineTo(halfWidth - 0.5, top + 7);
        stroke(hem, outlineBlack, detailWidth);
        stroke(sleeve, outlineBlack, outlineWidth);
    }

    // The back of a right hand, its knuckle line at y = -6 and its wrist at y = 30.
    QPainterPath backOfHand() const
    {
        QPainterPath palm;
        palm.moveTo(-18, -5);
        palm.cubicTo(-8, -8, 8, -7, 18, -3);
        palm.cubicTo(20, 6, 17, 20, 14, 32);
        palm.lineTo(-13, 32);
        palm.cubicTo(-16, 22, -21, 10, -18, -5);
        palm.closeSubpath();
        return palm;
    }

    void drawPaper()
    {
        // The thumb lies behind the hand's edge so that only its outer part shows.
        const QPointF thumbRoot(-12, 7);
        skinPiece(finger(thumbRoot, -34, 30, 11));
        crease(thumbRoot, -34, 19, 11);
        nail(thumbRoot, -34, 30, 11);
        skinShape(backOfHand());
        // Fingers from the pinky to the index, so that each overlaps its outer neighbour.
        backFinger(littleRoot, 9, 27, 8.2);
        backFinger(ringRoot, 3, 35, 9.4);
        backFinger(middleRoot, -2, 38, 10);
        backFinger(indexRoot, -8, 34, 9.6);
        knuckles({indexRoot, middleRoot, ringRoot, littleRoot});
        cuff(28, 16);
    }

    // The knuckles on the back of the hand: a short arc below the root of each finger.
    void knuckles(std::initializer_list<QPointF> fingerRoots)
    {
        QPainterPath lines;
        for (const QPointF fingerRoot : fingerRoots) {
            const QPointF root = fingerRoot + QPointF(0, 4.5);
            lines.moveTo(root + QPointF(-2.8, 0));
            lines.quadTo(root + QPointF(0, 1.8), root + QPointF(2.8, 0));
        }
        stroke(lines, crease_, detailWidth);
    }

    void drawScissors()
    {
        // The thumb is pressed against the side of the palm, its tip beside the index finger.
        const QPointF thumbRoot(-15.5, 13);
        skinShape(finger(thumbRoot, -17, 22, 10.5).area);
        crease(thumbRoot, -17, 13, 10.5);
        skinShape(backOfHand());
        // The ring and little fingers are bent under: only their first joints show, as knuckles.
        bentFinger(littleRoot, 8, 8.2);
        bentFinger(ringRoot + QPointF(0, 0.5), 4, 9.4);
        backFinger(middleRoot, 11, 40, 10);
        backFinger(indexRoot, -16, 37, 9.6);
        knuckles({indexRoot, middleRoot});
        cuff(28, 16);
    }

    // A finger bent down at its first joint, seen from behind: a short rounded stub.
    void bentFinger(QPointF root, double angle, double width)
    {
        const double length = width * 1.05;
        skinPiece(finger(root, angle, length, width));
        crease(root, angle, length * 0.55, width);
    }

    // A fist seen from the front, knuckles forward: four bent fingers side by side across the
    // top, the thumb folded across below them, the wrist under it.
    void drawRock()
    {
        QPainterPath wrist;
        wrist.addRoundedRect(QRectF(-14, 12, 28, 22), 4, 4);
        skinShape(wrist);
        QPainterPath body;
        body.moveTo(-23, -8);
        body.cubicTo(-23, -16, 23, -16, 24, -6);
        body.cubicTo(26, 4, 25, 14, 16, 20);
        body.cubicTo(6, 24, -14, 24, -20, 16);
        body.cubicTo(-24, 10, -23, 0, -23, -8);
        body.closeSubpath();
        skinShape(body);
        // The middle phalanges face the viewer; the fingertips are curled under, out of sight.
        const double top[] = {-17, -20.5, -19.5, -16};
        for (int i = 0; i < 4; ++i) {
            const double left = -23 + i * 11.5;
            QPainterPath segment;
            segment.addRoundedRect(QRectF(left, top[i], 11.5, 8 - top[i]), 5, 5);
            skinShape(segment);
            QPainterPath knuckle;
            knuckle.moveTo(left + 3, top[i] + 5.5);
            knuckle.quadTo(left + 5.75, top[i] + 3.8, left + 8.5, top[i] + 5.5);
            stroke(knuckle, crease_, detailWidth);
        }
        // The thumb grows out of the right side of the palm and lies across the fingers.
        const QPointF thumbRoot(17, 7);
        skinPiece(finger(thumbRoot, -97, 33, 12.5));
        nail(thumbRoot, -97, 33, 12.5);
        crease(thumbRoot, -97, 13, 12.5);
        cuff(28, 15);
    }

    QPainter& painter_;
    QColor skin_;
    QColor crease_;
    QColor nail_;
};

// Where the hand's upright frame goes on the tile: its origin, its turn in degrees and its
// scale.
struct Placement {
    QPointF origin;
    double angle;
    double scale;
};

Placement placement(Gesture gesture)
{
    switch (gesture) {
    case Gesture::Rock:
        return {{47, 46}, -18, 1.1};
    case Gesture::Scissors:
        return {{55, 55}, -42, 1};
    case Gesture::Paper:
        return {{53, 53}, -42, 1};
    }
    return {};
}

// Every tile is drawn at the red tiles' size. The blue pictures are one pixel narrower and one
// or two pixels shorter, and the game only ever shows them over the red tile of the same
// gesture at the same top-left corner. So each is the top-left part of a full blue tile: the
// red tile's last column and rows beneath, white border and grey corner just as the blue
// tile's would be, complete it on the screen.
constexpr QSize fullTileSize(99, 99);

QImage drawTile(QSize pictureSize, const TileColours& colours, Gesture gesture)
{
    const QSize size = fullTileSize;
    QImage tile(size, QImage::Format_RGB888);
    tile.fill(windowGrey);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size), outerCornerRadius, outerCornerRadius);

    const QRectF inside =
        QRectF(QPointF(0, 0), size).adjusted(tileBorder, tileBorder, -tileBorder, -tileBorder);
    QLinearGradient gradient(inside.topRight(), inside.bottomLeft());
    gradient.setColorAt(0, colours.brightest);
    gradient.setColorAt(1, colours.darkest);
    QPainterPath insidePath;
    insidePath.addRoundedRect(inside, innerCornerRadius, innerCornerRadius);
    painter.setBrush(gradient);
    painter.drawPath(insidePath);

    // The hand is painted on its own layer first, so that it can cast a soft shadow.
    QImage hand(size, QImage::Format_ARGB32_Premultiplied);
    hand.fill(Qt::transparent);
    {
        QPainter handPainter(&hand);
        const Placement where = placement(gesture);
        handPainter.translate(where.origin);
        handPainter.rotate(where.angle);
        handPainter.scale(where.scale, where.scale);
        HandPainter(handPainter, colours.skin).draw(gesture);
    }
    QImage shadow = hand;
    {
        QPainter shadowPainter(&shadow);
        shadowPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shadowPainter.fillRect(shadow.rect(), QColor(0, 0, 0, 90));
    }
    painter.setClipPath(insidePath);
    painter.drawImage(QPointF(1.5, 2), shadow);
    painter.drawImage(QPointF(0, 0), hand);
    painter.end();
    return tile.copy(QRect(QPoint(0, 0), pictureSize));
}

// The icon's colours, the same at every size.
const QColor black(0, 0, 0);
const QColor silver(192, 192, 192);
const QColor grey(128, 128, 128);
const QColor darkGrey(80, 80, 80);
const QColor red(192, 0, 0);
const QColor ink(0, 0, 160);

// The program icon: open scissors at the top left, a stone at the right and a written sheet
// at the bottom left, in black outline. Drawn without antialiasing so that every pixel is one
// of the few colours of the icon's palette.
QImage drawIcon()
{
    const QColor white(255, 255, 255);
    const std::vector<QColor> palette = {QColor(0, 0, 0, 0), black, white, silver, grey,
                                         darkGrey,           red,   ink};

    QImage canvas(32, 32, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, false);

        // The stone, lit from the top left.
        painter.setPen(black);
        painter.setBrush(grey);
        painter.drawPolygon(QPolygon({{19, 11},
                                      {23, 8},
                                      {28, 9},
                                      {31, 13},
                                      {31, 21},
                                      {28, 26},
                                      {21, 27},
                                      {17, 24},
                                      {16, 16}}));
        painter.setPen(silver);
        painter.drawLine(18, 15, 18, 19);
        painter.drawLine(19, 13, 20, 12);
        painter.drawLine(21, 11, 23, 10);
        painter.drawLine(24, 10, 26, 10);
        painter.setPen(darkGrey);
        painter.drawLine(30, 15, 30, 21);
        painter.drawLine(29, 22, 27, 25);
        painter.drawLine(26, 26, 21, 26);
        painter.drawPoint(24, 17);
        painter.drawPoint(26, 20);
        painter.drawPoint(22, 21);

        // The sheet with its folded corner and lines of writing.
        painter.setPen(black);
        painter.setBrush(white);
        painter.drawPolygon(QPolygon({{1, 15}, {11, 15}, {15, 19}, {15, 31}, {1, 31}}));
        painter.setBrush(silver);
        painter.drawPolygon(QPolygon({{11, 15}, {11, 19}, {15, 19}}));
        painter.setPen(ink);
        const QLine writing[] = {{3, 18, 8, 18},   {3, 21, 6, 21}, {8, 21, 13, 21}, {3, 24, 9, 24},
                                 {11, 24, 13, 24}, {3, 27, 5, 27}, {7, 27, 12, 27}, {3, 29, 8, 29}};
        for (const QLine& line : writing)
            painter.drawLine(line);

        // The scissors, opened: two rings at the left, each joined through the pivot to the
        // blade on the other side, the blades spread to the right.
        painter.setPen(black);
        painter.setBrush(silver);
        painter.drawPolygon(QPolygon({{11, 10}, {20, 14}, {22, 14}, {23, 13}, {13, 6}}));
        painter.drawPolygon(QPolygon({{11, 4}, {20, 0}, {22, 0}, {23, 1}, {13, 8}}));
        painter.setPen(white);
        painter.drawLine(14, 4, 20, 1);
        painter.setPen(QPen(black, 2));
        painter.drawLine(7, 4, 12, 7);
        painter.drawLine(7, 10, 12, 7);
        painter.setPen(black);
        painter.setBrush(red);
        painter.drawEllipse(QRect(0, 0, 8, 6));
        painter.drawEllipse(QRect(0, 8, 8, 6));
        // The finger holes: Source mode writes the transparent fill instead of blending it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setBrush(Qt::transparent);
        painter.drawEllipse(QRect(2, 2, 4, 2));
        painter.drawEllipse(QRect(2, 10, 4, 2));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(white);
        painter.drawPoint(12, 7);
    }

    QImage icon(32, 32, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const QColor& colour : palette)
        table.append(colour.rgba());
    icon.setColorTable(table);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = canvas.pixel(x, y);
            int best = 0;
            if (qAlpha(pixel) >= 128) {
                int bestDistance = 1 << 30;
                for (int i = 1; i < table.size(); ++i) {
                    const int redDifference = qRed(pixel) - qRed(table[i]);
                    const int greenDifference = qGreen(pixel) - qGreen(table[i]);
                    const int blueDifference = qBlue(pixel) - qBlue(table[i]);
                    const int distance = redDifference * redDifference +
                                         greenDifference * greenDifference +
                                         blueDifference * blueDifference;
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = i;
                    }
                }
            }
            icon.setPixel(x, y, best);
        }
    }
    return icon;
}

// The closed outline of a polygon with its corners rounded off, its sides kept straight in their
// middle part so that it still looks hewn.
QPainterPath rounded(const QPolygonF& corners)
{
    constexpr double cut = 0.3; // how far along each side a corner's curve reaches
    const qsizetype count = corners.size();
    QPainterPath path;
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF corner = corners[i];
        const QPointF before = corner + (corners[(i + count - 1) % count] - corner) * cut;
        const QPointF after = corner + (corners[(i + 1) % count] - corner) * cut;
        if (i == 0)
            path.moveTo(before);
        else
            path.lineTo(before);
        path.quadTo(corner, after);
    }
    path.closeSubpath();
    return path;
}

// The program icon at a size for desktop menus: the picture of drawIcon() drawn again at that
// size, with smooth edges and shading, rather than the 32 x 32 pixels scaled up. It is laid out
// in the 32 x 32 icon's units, a pixel's centre at its coordinates.
QImage drawLargeIcon(int size)
{

    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = size / 32.0;
    painter.scale(unit, unit);
    painter.translate(0.5, 0.5);
    // Outlines thin out relative to the picture as it grows, so that a large icon does not
    // look drawn with a marker.
    const double outline = std::max(1.5, size / 64.0) / unit;
    const QPen outlinePen(black, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // The stone, lit from the top left.
    QRadialGradient stoneLight(QPointF(21, 12), 17);
    stoneLight.setColorAt(0, silver);
    stoneLight.setColorAt(0.45, grey);
    stoneLight.setColorAt(1, darkGrey);
    painter.setPen(outlinePen);
    painter.setBrush(stoneLight);
    painter.drawPath(rounded(QPolygonF(
        {{19, 11}, {23, 8}, {28, 9}, {31, 13}, {31, 21}, {28, 26}, {21, 27}, {17, 24}, {16, 16}})));
    painter.setPen(Qt::NoPen);
    painter.setBrush(darkGrey);
    for (const QPointF speck : {QPointF(24, 17), QPointF(26.5, 20.5), QPointF(22, 21.5)})
        painter.drawEllipse(speck, 0.6, 0.5);

    // The sheet with its folded corner and lines of writing.
    painter.setPen(outlinePen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({{1, 15}, {11, 15}, {15, 19}, {15, 31}, {1, 31}}));
    painter.setBrush(silver);
    painter.drawPolygon(QPolygonF({{11, 15}, {11, 19}, {15, 19}}));
    painter.setPen(QPen(ink, 0.9, Qt::SolidLine, Qt::RoundCap));
    const QLineF writing[] = {{3, 18, 8, 18},   {3, 21, 6, 21}, {8, 21, 13, 21}, {3, 24, 9, 24},
                              {11, 24, 13, 24}, {3, 27, 5, 27}, {7, 27, 12, 27}, {3, 29, 8, 29}};
    for (const QLineF& line : writing)
        painter.drawLine(line);

    // The scissors, opened: two rings at the left, each joined through the pivot to the blade
    // on the other side, the blades spread to the right.
    QLinearGradient steel(QPointF(12, 0), QPointF(16, 14));
    steel.setColorAt(0, Qt::white);
    steel.setColorAt(1, silver.darker(115));
    painter.setPen(outlinePen);
    painter.setBrush(steel);
    painter.drawPolygon(QPolygonF({{11, 10}, {20, 14}, {22, 14}, {23, 13}, {13, 6}}));
    painter.drawPolygon(QPolygonF({{11, 4}, {20, 0}, {22, 0}, {23, 1}, {13, 8}}));
    painter.setPen(QPen(Qt::white, outline, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QLineF(14.5, 3.8, 20, 1.2));
    painter.setPen(QPen(black, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QLineF(7, 4, 12, 7));
    painter.drawLine(QLineF(7, 10, 12, 7));
    // The rings are filled only between their two edges, so the finger holes stay transparent.
    for (const double top : {0.0, 8.0}) {
        QPainterPath ring;
        ring.addEllipse(QRectF(0, top, 8, 6));
        ring.addEllipse(QRectF(2, top + 1.8, 4, 2.4));
        painter.setPen(outlinePen);
        painter.setBrush(red);
        painter.drawPath(ring);
    }
    painter.setPen(QPen(black, outline / 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(12, 7), 0.7, 0.7);
    painter.end();
    return icon;
}

// The six tiles with the sizes the board lays them out at.
struct TileFile {
    const char* fileName;
    Gesture gesture;
    const TileColours& colours;
    QSize size;
};

const TileFile tileFiles[] = {
    {"red_rock.png", Gesture::Rock, redTile, {99, 99}},
    {"red_scissors.png", Gesture::Scissors, redTile, {99, 99}},
    {"red_paper.png", Gesture::Paper, redTile, {99, 99}},
    {"blue_rock.png", Gesture::Rock, blueTile, {98, 98}},
    {"blue_scissors.png", Gesture::Scissors, blueTile, {98, 97}},
    {"blue_paper.png", Gesture::Paper, blueTile, {98, 97}},
};

const char* const iconFileName = "icon.png";
constexpr QSize iconSize(32, 32);
// The sizes of the icon that desktop menus and software centres ask the icon theme for.
constexpr int largeIconSizes[] = {48, 64, 128, 256};

QString largeIconFileName(int size)
{
    return QStringLiteral("icon_%1.png").arg(size);
}

bool fail(const QString& path, const char* problem)
{
    std::fprintf(stderr, "gestures: %s %s\n", qPrintable(path), problem);
    return false;
}

// Reads a written tile back: the file itself must have the size, carry 24-bit colour without
// an alpha channel and have the window's grey in its corner, whatever the PNG writer did.
bool tileIsValid(const QString& path, QSize size)
{
    const QImage written(path);
    if (written.isNull())
        return fail(path, "cannot be read back");
    if (written.size() != size)
        return fail(path, "does not have the size the board expects");
    if (written.format() != QImage::Format_RGB32 && written.format() != QImage::Format_RGB888)
        return fail(path, "is not a 24-bit RGB picture without alpha");
    if (written.pixel(0, 0) != windowGrey.rgb())
        return fail(path, "does not have grey 128,128,128 at pixel 0,0");
    return true;
}

bool iconIsValid(const QString& path)
{
    const QImage written(path);
    if (written.isNull())
        return fail(path, "cannot be read back");
    if (written.size() != iconSize)
        return fail(path, "is not 32 x 32");
    if (written.format() != QImage::Format_Indexed8 || written.colorCount() > 16)
        return fail(path, "does not have a palette of at most 16 colours");
    if (qAlpha(written.pixel(0, 0)) != 0)
        return fail(path, "does not have a transparent background");
    return true;
}

bool largeIconIsValid(const QString& path, int size)
{
    const QImage written(path);
    if (written.isNull())
        return fail(path, "cannot be read back");
    if (written.size() != QSize(size, size))
        return fail(path, "does not have its size");
    if (!written.hasAlphaChannel() || qAlpha(written.pixel(0, 0)) != 0)
        return fail(path, "does not have a transparent background");
    return true;
}

bool save(const QImage& image, const QString& path)
{
    return image.save(path, "PNG") || fail(path, "cannot be written");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gestures <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "gestures: no folder %s\n", argv[1]);
        return 1;
    }

    bool valid = true;
    for (const TileFile& file : tileFiles) {
        const QString path = folder.filePath(QString::fromLatin1(file.fileName));
        valid = save(drawTile(file.size, file.colours, file.gesture), path) &&
                tileIsValid(path, file.size) && valid;
    }
    const QString iconPath = folder.filePath(QString::fromLatin1(iconFileName));
    valid = save(drawIcon(), iconPath) && iconIsValid(iconPath) && valid;
    for (const int size : largeIconSizes) {
        const QString path = folder.filePath(largeIconFileName(size));
        valid = save(drawLargeIcon(size), path) && largeIconIsValid(path, size) && valid;
    }
    return valid ? 0 : 1;
}
