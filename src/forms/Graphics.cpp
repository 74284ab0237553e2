#include "forms/Graphics.h"

#include <QFile>
#include <QGuiApplication>

QFont uiFont(int pixelHeight, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

std::pair<QString, qreal> pictureForScreen(const QString &path)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    if (ratio > 1.0) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const QString dense = path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
        if (QFile::exists(dense))
            return {dense, 2.0};
    }
    return {path, 1.0};
}

QPixmap loadPicture(const QString &path)
{
    const auto [file, ratio] = pictureForScreen(path);
    QPixmap pixmap(file);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}
