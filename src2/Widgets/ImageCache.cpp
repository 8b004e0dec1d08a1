#include "ImageCache.h"

#include "Tools/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

QString ImageCache::cacheFolder()
{
    // Decided on first use rather than at static initialisation, so the install root it lies under
    // is the one the process runs with.
    static const QString folder = []
    {
        const QString path = QDir(QString::fromStdString(AppPaths::strProductDir())).absoluteFilePath("imagecache");
        QDir().mkpath(path); // when this fails every save fails and images stay in memory only
        return path;
    }();
    return folder;
}

QString ImageCache::cacheFileName(const QString& path, const QSize& size)
{
    QString name = QString("%1[%2x%3].%4").arg(path).arg(size.width()).arg(size.height()).arg("png");
    name.replace(':', '-');
    name.replace('/', '_');
    name.remove(".svg");
    return QDir(cacheFolder()).absolutePath() + "/" + name;
}

QPixmap ImageCache::renderSvg(const QString& path, const QSize& size)
{
    if (path.isEmpty() || !path.endsWith("svg", Qt::CaseInsensitive))
        return QPixmap();
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QPixmap();
    const QSize fitted = renderer.defaultSize().scaled(size, Qt::KeepAspectRatio);
    if (fitted.isEmpty())
        return QPixmap();
    QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap ImageCache::renderImage(const QString& path, const QSize& size)
{
    QImage image(path);
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation));
}

QPixmap ImageCache::pixmap(const QString& path, const QSize& size)
{
    if (path.isEmpty())
        return QPixmap();
    const QString fileName = cacheFileName(path, size);
    QPixmap result;
    if (QPixmapCache::find(fileName, &result))
        return result;
    // A cache file that no longer loads is rendered again rather than giving a blank icon forever.
    if (!QFile::exists(fileName) || !result.load(fileName, "PNG"))
    {
        result = path.endsWith("svg", Qt::CaseInsensitive) ? renderSvg(path, size) : renderImage(path, size);
        if (result.isNull())
            return result;
        // Written beside and moved into place, so a cache file is never half written.
        const QString temporary = fileName + "~";
        QFile::remove(temporary);
        if (result.save(temporary, "PNG", 100))
        {
            QFile::remove(fileName);
            QFile::rename(temporary, fileName);
        }
    }
    QPixmapCache::insert(fileName, result);
    return result;
}

QPixmap ImageCache::pixmap(const char* path, const QSize& size) { return pixmap(QString::fromUtf8(path), size); }
