// Converts PNG files into a C++ source holding their pixels in the 32-bit forms that Qt paints
// without converting, as the table of baked_pixels.h. Run by the build:
//
//   bake_pixels OUTPUT.cpp PICTURE.png...
//
// A PNG costs the game a decoder's start and an inflate per tile at every start; the pixels
// themselves cost nothing until painted.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bake_pixels OUTPUT.cpp PICTURE.png...\n");
        return 2;
    }
    QByteArray source = "// Made at build time by bake_pixels from the PNG files in assets/.\n"
                        "#include \"baked_pixels.h\"\n\n"
                        "namespace assets::baked {\n\nnamespace {\n";
    QByteArray rows;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QImage image(path);
        if (image.isNull()) {
            std::fprintf(stderr, "bake_pixels: cannot read %s\n", argv[i]);
            return 1;
        }
        const bool alpha = image.hasAlphaChannel();
        image = image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
        const QByteArray name = QFileInfo(path).completeBaseName().toUtf8();
        source += "alignas(16) const std::uint32_t " + name + "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                source += ((x + y * image.width()) % 8 == 0 ? "\n    0x" : " 0x") +
                          QByteArray::number(line[x], 16).rightJustified(8, '0') + "u,";
        }
        source += "\n};\n";
        rows += QStringLiteral("    {\"%1\", %2, %3, %4, %1},\n")
                    .arg(QString::fromUtf8(name))
                    .arg(image.width())
                    .arg(image.height())
                    .arg(alpha ? QStringLiteral("true") : QStringLiteral("false"))
                    .toUtf8();
    }
    source += "\nconst Pixels rows[] = {\n" + rows + "};\n\n} // namespace\n\n" +
              "const std::span<const Pixels> table = rows;\n\n} // namespace assets::baked\n";
    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size()) {
        std::fprintf(stderr, "bake_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
