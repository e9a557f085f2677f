#pragma once
// Photos as a camera held on its side writes them: the pixels as the sensor saw them, and an
// EXIF orientation tag that says how to turn them to show them upright.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>

// The picture as JPEG with the EXIF segment holding `orientation` (6: turn a quarter clockwise)
// right after the start of the file.
inline QByteArray JpegOriente(const QImage& image, quint16 orientation)
{
    QByteArray jpeg;
    QBuffer tampon(&jpeg);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "JPEG", 95);
    // A little-endian TIFF header and one directory of one entry: tag 0x0112, a SHORT, count 1.
    QByteArray exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
    exif += char(orientation & 0xFF);
    exif += char(orientation >> 8);
    exif += QByteArray(6, '\0'); // the value's padding, then no next directory
    const int longueur = int(exif.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(longueur >> 8);
    segment += char(longueur & 0xFF);
    jpeg.insert(2, segment + exif);
    return jpeg;
}

// A landscape of 320 x 240 as the sensor saw it: dark on the left, bright on the right. Shown
// upright after a quarter turn clockwise, it is a portrait, dark at the top.
inline QImage PaysageCapteur()
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 160, 240, QColor(20, 20, 20));
    return image;
}

// Writes at `chemin` the landscape above as a phone on its side takes it (orientation 6).
inline bool EcritPhotoTournee(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(JpegOriente(PaysageCapteur(), 6)) > 0;
}
