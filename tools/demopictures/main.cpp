// Draws the seven level pictures of the demo folder and writes them as DATA/1/1.jpg to 7.jpg.
// The game ships no pictures; these only let a fresh build show a picture on every level.

#include "jpeg_writer/jpeg_writer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>

namespace {

// Paints seven fixed-size scenes with QPainter and saves each one as a JPEG. main() walks through
// the level numbers, and drawLevel() sets up the canvas, the painter and the random generator,
// runs the scene function that the levels table names, and lays the plate over the result. The
// scenes paint from back to front in absolute pixel coordinates, so later calls hide earlier ones.
// One generator is passed by reference through a scene and its helpers, and pen and brush settings
// also carry over from one call to the next.
const QSize pictureSize(305, 457);
// These repeat pictureSize as doubles for the drawing arithmetic, so both must change together.
// Many scene coordinates are also fixed for this size.
constexpr double width = 305;
constexpr double height = 457;

// Seeded per level, so that every build draws the same pictures.
using Random = std::mt19937;

// Each call advances the shared generator, so adding, removing or moving one changes everything
// random drawn after it in the same picture. Other levels keep their look, because drawLevel()
// makes a new generator for each.
double uniform(Random& random, double from, double to)
{
    return std::uniform_real_distribution<double>(from, to)(random);
}

// Stop positions are fractions of bottom, not of the picture: with bottom 300, a stop at 0.55 lies
// at y = 165. Nothing is painted below bottom, so the scene must cover that part itself.
void fillSky(QPainter& painter, double bottom,
             std::initializer_list<std::pair<double, QColor>> stops)
{
    QLinearGradient sky(0, 0, 0, bottom);
    for (const auto& [at, colour] : stops)
        sky.setColorAt(at, colour);
    painter.fillRect(QRectF(0, 0, width, bottom), sky);
}

// Leaves the pen off and the glow as the brush, so a caller must set its own brush before drawing
// the next shape.
void drawGlow(QPainter& painter, QPointF centre, double radius, QColor core)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, core);
    // The rim keeps the core's red, green and blue and drops only the alpha to 0, so the disc
    // fades out with no visible edge.
    QColor edge = core;
    edge.setAlpha(0);
    glow.setColorAt(1, edge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
}

void drawStars(QPainter& painter, Random& random, int count, double bottom)
{
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Used as a radius below, so stars are 0.8 to 3.2 pixels across.
        const double size = uniform(random, 0.4, 1.6);
        painter.setBrush(QColor(255, 255, 240, static_cast<int>(uniform(random, 90, 255))));
        painter.drawEllipse(QPointF(uniform(random, 0, width), uniform(random, 0, bottom)), size,
                            size);
    }
}

// A band of land whose top edge is a sum of gentle waves, filled down to the picture's bottom.
QPainterPath hills(double base, double amplitude, double waves, double phase)
{
    // A larger base lies lower in the picture. The first sine covers waves half periods across the
    // width, and the second adds up to 0.4 of the amplitude, so the edge stays within 1.4
    // amplitudes of base: 250 with amplitude 14 gives 230.4 to 269.6.
    const auto edge = [&](double x) {
        return base + amplitude * std::sin(x / width * waves * std::numbers::pi + phase) +
               amplitude * 0.4 * std::sin(x / width * waves * 2.7 + phase * 1.3);
    };
    QPainterPath path(QPointF(0, height));
    for (double x = 0; x < width; x += 2)
        path.lineTo(x, edge(x));
    // The loop stops at x = 304, so the point on the right border is added here.
    path.lineTo(width, edge(width));
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

// A jagged ridge by midpoint displacement.
QPainterPath ridge(Random& random, double base, double roughness)
{
    // 65 points make 64 intervals, which halve evenly down to single steps. The two end points are
    // never displaced and stay at base.
    std::vector<double> heights(65, base);
    for (int step = 32; step >= 1; step /= 2) {
        // The random spread shrinks with the step, so big shapes come first and fine jags last:
        // roughness 70 gives 70, 35, 17.5 and so on down to about 2.2.
        const double spread = roughness * step / 32.0;
        // Visits just the midpoints of the current step. At step 16 these are 16 and 48, whose
        // neighbours 0, 32 and 64 are already final.
        for (int i = step; i < 64; i += 2 * step)
            heights[i] =
                (heights[i - step] + heights[i + step]) / 2 + uniform(random, -spread, spread);
    }
    QPainterPath path(QPointF(0, height));
    for (int i = 0; i <= 64; ++i)
        path.lineTo(width * i / 64, heights[i]);
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

// Stacks three triangles, each narrower than the one below and overlapping it by 0.05 of the size.
// For size 50 they span 5 to 22.5, 20 to 37.5 and 35 to 52.5 pixels above the foot.
void drawPine(QPainter& painter, QPointF foot, double size, QColor colour)
{
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    for (int tier = 0; tier < 3; ++tier) {
        const double top = foot.y() - size * (0.45 + 0.3 * tier);
        const double half = size * (0.32 - 0.07 * tier);
        const double bottom = foot.y() - size * (0.1 + 0.3 * tier);
        painter.drawPolygon(QPolygonF{QPointF(foot.x(), top), QPointF(foot.x() - half, bottom),
                                      QPointF(foot.x() + half, bottom)});
    }
}

void drawMeadow(QPainter& painter, Random& random)
{
    fillSky(
        painter, 300,
        {{0, QColor(250, 170, 150)}, {0.55, QColor(255, 215, 170)}, {1, QColor(170, 215, 240)}});
    drawGlow(painter, QPointF(200, 235), 90, QColor(255, 240, 190, 220));
    painter.setBrush(QColor(255, 236, 150));
    painter.drawEllipse(QPointF(200, 235), 30, 30);
    painter.setBrush(QColor(120, 170, 90));
    // The three hills go from far to near, each with a lower base, so each covers the lower part
    // of the one before.
    painter.drawPath(hills(250, 14, 1.5, 0.4));
    painter.setBrush(QColor(80, 150, 70));
    painter.drawPath(hills(290, 18, 2.2, 2.0));
    painter.setBrush(QColor(50, 120, 50));
    painter.drawPath(hills(340, 22, 1.2, 4.0));
    const QColor petals[] = {QColor(250, 250, 250), QColor(250, 220, 60), QColor(230, 80, 120),
                             QColor(170, 120, 230)};
    for (int i = 0; i < 260; ++i) {
        const double y = uniform(random, 350, height);
        // Flowers grow towards the viewer: radius 1 at y = 350, about 3.7 at the bottom edge.
        const double size = 1 + (y - 350) / 40;
        painter.setBrush(petals[i % 4]);
        painter.drawEllipse(QPointF(uniform(random, 0, width), y), size, size);
    }
}

void drawSea(QPainter& painter, Random& random)
{
    fillSky(painter, 250, {{0, QColor(60, 130, 210)}, {1, QColor(190, 225, 245)}});
    // No pen is set here: the clouds have no outline because drawLevel() switched the pen off.
    painter.setBrush(QColor(255, 255, 255, 200));
    for (int i = 0; i < 5; ++i) {
        const QPointF cloud(uniform(random, 30, 275), uniform(random, 105, 180));
        // The puffs sit 12 pixels apart, from -24 to 24, and are 32 wide, so they overlap. As the
        // white is translucent, the overlaps look denser.
        for (int puff = 0; puff < 5; ++puff)
            painter.drawEllipse(cloud + QPointF(puff * 12 - 24, uniform(random, -6, 6)), 16, 10);
    }
    QLinearGradient water(0, 250, 0, height);
    water.setColorAt(0, QColor(30, 110, 170));
    water.setColorAt(1, QColor(10, 40, 90));
    painter.fillRect(QRectF(0, 250, width, height - 250), water);
    // drawPath() would fill even an open path, so the brush must be off for the waves to stay
    // lines.
    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row < 26; ++row) {
        // Row spacing widens towards the viewer: the first rows lie at 258, 260.3 and 263.2, while
        // row 22 is already at 447.2. The centre lines of later rows fall below the picture.
        const double y = 258 + row * row * 0.3 + row * 2;
        painter.setPen(QPen(QColor(200, 230, 250, 70 + row * 5), 1 + row / 10.0));
        QPainterPath wave(QPointF(0, y));
        for (double x = 0; x <= width; x += 3)
            wave.lineTo(x, y + (1 + row * 0.2) * std::sin(x / (8 + row) + row));
        painter.drawPath(wave);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(110, 60, 40));
    painter.drawPolygon(
        QPolygonF{QPointF(95, 300), QPointF(185, 300), QPointF(172, 315), QPointF(108, 315)});
    painter.setBrush(QColor(250, 248, 235));
    painter.drawPolygon(QPolygonF{QPointF(140, 190), QPointF(140, 295), QPointF(100, 295)});
    painter.setBrush(QColor(230, 80, 60));
    painter.drawPolygon(QPolygonF{QPointF(145, 205), QPointF(145, 295), QPointF(180, 295)});
    painter.setPen(QPen(QColor(40, 40, 60), 1.6));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        const QPointF bird(uniform(random, 30, 270), uniform(random, 60, 160));
        // Two mirrored curves meet at the bird's centre, with the wing tips 7 pixels to either
        // side and 3 above it.
        QPainterPath wings(bird - QPointF(7, 3));
        wings.quadTo(bird - QPointF(3, 5), bird);
        wings.quadTo(bird + QPointF(3, -5), bird + QPointF(7, -3));
        painter.drawPath(wings);
    }
}

void drawDesert(QPainter& painter, Random& random)
{
    fillSky(painter, 280, {{0, QColor(240, 120, 40)}, {1, QColor(255, 220, 130)}});
    drawGlow(painter, QPointF(90, 150), 80, QColor(255, 250, 210, 230));
    painter.setBrush(QColor(255, 250, 220));
    painter.drawEllipse(QPointF(90, 150), 34, 34);
    painter.setBrush(QColor(170, 100, 60));
    painter.drawPolygon(QPolygonF{QPointF(170, 262), QPointF(225, 195), QPointF(280, 262)});
    painter.setBrush(QColor(130, 75, 45));
    // Repaints the right part of the pyramid in a darker colour as its shaded side.
    painter.drawPolygon(QPolygonF{QPointF(225, 195), QPointF(280, 262), QPointF(250, 262)});
    const QColor sands[] = {QColor(230, 170, 90), QColor(215, 145, 70), QColor(195, 120, 55),
                            QColor(170, 95, 45)};
    for (int layer = 0; layer < 4; ++layer) {
        painter.setBrush(sands[layer]);
        // Bases run 260, 305, 350, 395 with growing amplitude. The first dune's edge can sink to
        // 276.8 at most, still above the end of the sky at 280, so no black gap opens.
        painter.drawPath(
            hills(260 + layer * 45, 12 + layer * 4, 1.2 + layer * 0.4, uniform(random, 0, 6)));
    }
    painter.setBrush(QColor(60, 110, 60));
    const QPointF cactus(60, 420);
    // The trunk and the arm pieces are measured from the foot and overlap. With one colour and no
    // pen, their joints do not show.
    painter.drawRoundedRect(QRectF(cactus.x() - 7, cactus.y() - 80, 14, 80), 7, 7);
    painter.drawRoundedRect(QRectF(cactus.x() - 25, cactus.y() - 55, 9, 28), 4, 4);
    painter.drawRoundedRect(QRectF(cactus.x() - 25, cactus.y() - 32, 22, 9), 4, 4);
    painter.drawRoundedRect(QRectF(cactus.x() + 16, cactus.y() - 65, 9, 30), 4, 4);
    painter.drawRoundedRect(QRectF(cactus.x() + 3, cactus.y() - 40, 22, 9), 4, 4);
}

void drawMountains(QPainter& painter, Random& random)
{
    fillSky(painter, 300,
            {{0, QColor(70, 40, 110)}, {0.6, QColor(220, 100, 110)}, {1, QColor(255, 190, 120)}});
    drawGlow(painter, QPointF(150, 260), 110, QColor(255, 200, 140, 200));
    const QColor ranges[] = {QColor(150, 90, 130), QColor(105, 60, 110), QColor(60, 35, 80)};
    for (int layer = 0; layer < 3; ++layer) {
        // The ridge is kept in a variable because its random shape must serve twice, for the fill
        // and for the snow's clip.
        const QPainterPath range = ridge(random, 190 + layer * 60, 70 - layer * 15);
        painter.setBrush(ranges[layer]);
        painter.drawPath(range);
        if (layer == 0) {
            // Snow where the far range rises above the snow line.
            painter.save();
            // Clipping to the ridge turns a plain rectangle down to y = 165 into snow on the peaks
            // only. The restore afterwards lifts the clip, or the nearer ranges would be cut to
            // this shape too.
            painter.setClipPath(range);
            painter.fillRect(QRectF(0, 0, width, 165), QColor(250, 240, 245));
            painter.restore();
        }
    }
    QLinearGradient lake(0, 370, 0, height);
    lake.setColorAt(0, QColor(230, 140, 130));
    lake.setColorAt(1, QColor(60, 40, 90));
    painter.fillRect(QRectF(0, 370, width, height - 370), lake);
    painter.setPen(QPen(QColor(255, 220, 200, 120), 1));
    for (int i = 0; i < 30; ++i) {
        const double y = uniform(random, 375, height);
        const double x = uniform(random, 0, width);
        painter.drawLine(QPointF(x, y), QPointF(x + uniform(random, 8, 40), y));
    }
    // The glints needed a pen; from here on shapes are drawn without outlines again.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i)
        drawPine(painter, QPointF(10 + i * 13, 372), uniform(random, 30, 55), QColor(30, 20, 45));
}

void drawNightCity(QPainter& painter, Random& random)
{
    fillSky(painter, height,
            {{0, QColor(5, 10, 40)}, {0.7, QColor(30, 40, 100)}, {1, QColor(80, 60, 120)}});
    drawStars(painter, random, 160, 260);
    drawGlow(painter, QPointF(230, 90), 60, QColor(220, 230, 255, 120));
    painter.setBrush(QColor(245, 245, 220));
    painter.drawEllipse(QPointF(230, 90), 26, 26);
    // A second disc in a dark sky tone, shifted up and to the right, covers most of the moon and
    // leaves a crescent at the lower left.
    painter.setBrush(QColor(10, 15, 45));
    painter.drawEllipse(QPointF(241, 83), 24, 24);
    // Starting left of the border lets the first building run in from outside the picture, and the
    // last may run off the right side. Each round advances by at least 23 pixels, so the loop
    // ends.
    double x = -5;
    while (x < width) {
        const double buildingWidth = uniform(random, 22, 48);
        const double top = uniform(random, 220, 360);
        painter.setBrush(QColor(20, 20, 35 + static_cast<int>(uniform(random, 0, 25))));
        painter.drawRect(QRectF(x, top, buildingWidth, height - top));
        // Windows stand on a grid of 9 by 12 pixels, and the bounds keep them off the walls and
        // the bottom edge. About 45 percent are lit; the others are simply not drawn, though each
        // still uses up a random number.
        for (double wy = top + 8; wy < height - 10; wy += 12)
            for (double wx = x + 5; wx < x + buildingWidth - 6; wx += 9)
                if (uniform(random, 0, 1) < 0.45) {
                    painter.setBrush(
                        QColor(255, 210 + static_cast<int>(uniform(random, 0, 40)), 110));
                    painter.drawRect(QRectF(wx, wy, 4, 6));
                }
        x += buildingWidth + uniform(random, 1, 6);
    }
}

void drawAurora(QPainter& painter, Random& random)
{
    fillSky(painter, height,
            {{0, QColor(3, 8, 25)}, {0.75, QColor(15, 45, 70)}, {1, QColor(15, 45, 70)}});
    drawStars(painter, random, 120, 330);
    for (int ribbon = 0; ribbon < 3; ++ribbon) {
        const double base = 130 + ribbon * 45;
        const double phase = uniform(random, 0, 6);
        // Each ribbon is built from strips 2 pixels wide, each with its own gradient hung from the
        // wave height y, so the light follows the curve.
        for (double xs = 0; xs < width; xs += 2) {
            const double y = base + 35 * std::sin(xs / 70 + phase) + 12 * std::sin(xs / 23 + phase);
            QLinearGradient curtain(0, y - 90, 0, y);
            curtain.setColorAt(0, QColor(60, 255, 170, 0));
            // The brightest point lies 18 pixels above the strip's lower end. Its alpha falls from
            // 60 to 48 to 36, making lower ribbons fainter.
            curtain.setColorAt(0.8, QColor(80, 255, 160, 60 - ribbon * 12));
            curtain.setColorAt(1, QColor(190, 120, 255, 0));
            painter.fillRect(QRectF(xs, y - 90, 2, 92), curtain);
        }
    }
    painter.setBrush(QColor(225, 235, 245));
    painter.drawPath(hills(360, 10, 1.4, 1.0));
    for (int i = 0; i < 14; ++i)
        drawPine(painter, QPointF(uniform(random, 0, width), uniform(random, 372, 440)),
                 uniform(random, 45, 90), QColor(10, 30, 35));
}

void drawSpace(QPainter& painter, Random& random)
{
    painter.fillRect(QRectF(0, 0, width, height), QColor(4, 3, 15));
    drawGlow(painter, QPointF(80, 120), 170, QColor(150, 40, 160, 110));
    drawGlow(painter, QPointF(230, 300), 160, QColor(40, 90, 200, 110));
    drawGlow(painter, QPointF(160, 200), 90, QColor(255, 140, 80, 70));
    drawStars(painter, random, 320, height);
    const QPointF planet(175, 330);
    // The gradient's centre is shifted up and to the left of the planet's, which makes the ball
    // look lit from there.
    QRadialGradient body(planet - QPointF(25, 25), 90);
    body.setColorAt(0, QColor(250, 210, 140));
    body.setColorAt(1, QColor(150, 70, 40));
    painter.setBrush(body);
    painter.drawEllipse(planet, 62, 62);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(240, 220, 180, 190), 5));
    painter.drawEllipse(planet, 105, 20);
    // The ring passes behind the planet's upper half: repaint that half over it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // is the upper half. Using the same gradient as before leaves no seam.
    painter.drawChord(QRectF(planet - QPointF(62, 62), QSizeF(124, 124)), 0, 180 * 16);
    // A golden star for the last level.
    QPolygonF star;
    for (int point = 0; point < 10; ++point) {
        // Points are 36 degrees apart, alternating between outer and inner radius. As y grows
        // downwards, starting at minus a quarter turn puts the first tip at the top, at (235, 61).
        const double angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
        const double radius = point % 2 == 0 ? 34 : 14;
        star << QPointF(235 + radius * std::cos(angle), 95 + radius * std::sin(angle));
    }
    drawGlow(painter, QPointF(235, 95), 60, QColor(255, 220, 90, 150));
    painter.setBrush(QColor(255, 210, 60));
    painter.drawPolygon(star);
}

// The level's number and name on a plate at the top, in the game's own language.
void drawPlate(QPainter& painter, int level, const QString& name)
{
    const QRectF plate(18, 14, width - 36, 62);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawRoundedRect(plate, 14, 14);
    QFont numberFont(QStringLiteral("DejaVu Serif"));
    // Pixel sizes rather than point sizes keep the text fitted to the plate whatever the screen
    // resolution setting.
    numberFont.setPixelSize(44);
    numberFont.setBold(true);
    painter.setFont(numberFont);
    painter.setPen(QColor(255, 225, 120));
    painter.drawText(QRectF(plate.left() + 8, plate.top(), 50, plate.height()), Qt::AlignCenter,
                     QString::number(level));
    // Starts 8 pixels after the number's box. The caption is aligned to the top and the name to
    // the bottom of the same 46-pixel-high area, which holds both sizes, 13 and 24.
    const QRectF text = plate.adjusted(66, 8, -12, -8);
    QFont captionFont(QStringLiteral("DejaVu Sans"));
    captionFont.setPixelSize(13);
    painter.setFont(captionFont);
    painter.setPen(QColor(230, 230, 230));
    painter.drawText(text, Qt::AlignTop | Qt::AlignLeft, QStringLiteral("УРОВЕНЬ"));
    QFont nameFont(QStringLiteral("DejaVu Sans"));
    nameFont.setPixelSize(24);
    nameFont.setBold(true);
    painter.setFont(nameFont);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(text, Qt::AlignBottom | Qt::AlignLeft, name);
}

struct Level {
    const char16_t* name;
    void (*draw)(QPainter&, Random&);
};

// The position sets the level: the first entry is level 1 and becomes 1.jpg. The loop in main()
// runs to 7, so it must change with the number of entries.
const Level levels[] = {
    {u"Рассвет", drawMeadow}, {u"Море", drawSea},       {u"Пустыня", drawDesert},
    {u"Горы", drawMountains}, {u"Ночь", drawNightCity}, {u"Сияние", drawAurora},
    {u"Звёзды", drawSpace},
};

// The level must be from 1 to 7, since it indexes the table without a check.
QImage drawLevel(int level)
{
    QImage image(pictureSize, QImage::Format_RGB888);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    Random random(static_cast<Random::result_type>(level * 7919));
    const Level& shown = levels[level - 1];
    shown.draw(painter, random);
    // Comes after the scene so that the plate lies on top of it.
    drawPlate(painter, level, QString::fromUtf16(shown.name));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing text needs a GUI application, but the tool never opens a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable must be set before it. The
    // constructor also removes the Qt options it knows from argc, which is why the arguments are
    // counted afterwards.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: demopictures <folder for 1.jpg .. 7.jpg>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself along with missing parents, and also succeeds if it already
    // exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "demopictures: cannot make %s\n", argv[1]);
        return 1;
    }
    for (int level = 1; level <= 7; ++level) {
        QFile file(folder.filePath(QStringLiteral("%1.jpg").arg(level)));
        const QByteArray jpeg = pictures::writeJpeg(drawLevel(level), {.quality = 92});
        // A short or failed write gives a count other than the full size and ends the run with 1.
        // Pictures written before that stay in the folder.
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
            std::fprintf(stderr, "demopictures: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
