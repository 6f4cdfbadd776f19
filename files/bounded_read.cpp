#include "files/bounded_read.h"

#include <QFile>

#include <algorithm>

namespace files {

// QFile::readAll() reads on to whatever end the file has by then, and QIODevice::read(n)
// allocates n bytes before it reads one; hence a loop of our own.
QByteArray readAtMost(QFile& file, qint64 count)
{
    // One byte beyond the size it said, so that a file that keeps its size is read in one
    // buffer, its end seen in the byte to spare.
    const qint64 said = std::max<qint64>(file.size() - file.pos(), 0);
    QByteArray bytes;
    // reserve() takes exactly what it is asked for, where resize() alone would round the
    // capacity up past the bound.
    const qint64 first = std::min(count, said + 1);
    bytes.reserve(first);
    bytes.resize(first);
    qint64 filled = 0;
    while (filled < count) {
        if (filled == bytes.size()) {
            // The file has grown since it was opened: straight to the bound, so that the bytes
            // are moved at most once.
            bytes.reserve(count);
            bytes.resize(count);
        }
        const qint64 got = file.read(bytes.data() + filled, bytes.size() - filled);
        if (got <= 0)
            break;
        filled += got;
    }
    bytes.resize(filled);
    bytes.squeeze();
    return bytes;
}

} // namespace files
