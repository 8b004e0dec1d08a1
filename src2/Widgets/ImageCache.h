// Every icon and image of the console at a pixel size: rendered once, then kept in memory and as a
// PNG file under the product folder, so later starts load bitmaps instead of rendering SVG again.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace ImageCache
{
QPixmap pixmap(const QString& path, const QSize& size);
QPixmap pixmap(const char* path, const QSize& size);

// The cache folder: "imagecache" under the product folder, created on first use.
QString cacheFolder();
QString cacheFileName(const QString& path, const QSize& size);

// SVG scaled into the size keeping its aspect ratio; null for a path not ending in "svg".
QPixmap renderSvg(const QString& path, const QSize& size);
QPixmap renderImage(const QString& path, const QSize& size);
} // namespace ImageCache
