#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

// A working folder for one test with the DATA layout the game reads, entered on construction
// and left on destruction. Level pictures are plain colours so a test can tell them apart.
class GameFolder {
public:
    GameFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
    ~GameFolder() { QDir::setCurrent(previous_); }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    static QColor levelColour(int level) { return QColor::fromHsv(level * 45, 255, 230); }

    void addPictures(std::initializer_list<int> levels)
    {
        QDir().mkpath(QStringLiteral("DATA/1"));
        for (int level : levels) {
            QImage picture(305, 457, QImage::Format_RGB32);
            picture.fill(levelColour(level));
            picture.save(QStringLiteral("DATA/1/%1.jpg").arg(level), "JPG", 95);
        }
    }
    void addAllPictures() { addPictures({1, 2, 3, 4, 5, 6, 7}); }

    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QString previous_;
};
