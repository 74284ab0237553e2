// Run at build time: decodes each picture and writes its pixels as they are,
// so that the game shows its first window without an image decoder (the JPEG
// plug-in and its library loaded, each picture inflated or decoded).
//   bake-pictures OUTDIR PICTURE...   writes OUTDIR/<picture's file name>
// Each file: "RVP1", then width, height and QImage::Format as 32-bit little-
// endian numbers, then the rows, 4 bytes a pixel.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bake-pictures OUTDIR PICTURE...\n");
        return 2;
    }
    const QDir out(args[1]);
    for (const QString &path : args.mid(2)) {
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "bake-pictures: cannot read %s: %s\n", qPrintable(path),
                         qPrintable(reader.errorString()));
            return 1;
        }
        // The formats QPixmap keeps as they are on a raster screen.
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
        QByteArray data("RVP1");
        for (quint32 n : {quint32(image.width()), quint32(image.height()), quint32(image.format())}) {
            const quint32 little = qToLittleEndian(n);
            data.append(reinterpret_cast<const char *>(&little), 4);
        }
        for (int y = 0; y < image.height(); ++y)
            data.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
        QSaveFile file(out.filePath(QFileInfo(path).fileName()));
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
            std::fprintf(stderr, "bake-pictures: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
