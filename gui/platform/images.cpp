/*
 * Averages a picture's colour, turns a GIF into a bitmap file, and converts between QImage and
 * rows of blue, green, red bytes. The two row conversions mirror each other, and both go through a
 * QImage in BGR order so that rows can be copied whole.
 */
#include "platform/images.h"

#include "shell/tavmain_formats.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <algorithm>

TColor CouleurMoyenneBitmap(const QImage& b)
{
    if (b.isNull())
        return clBlack;
    // A width of 90 gives columns 10 to 80, inside the picture; below 9 pixels the step is 0 and
    // column 0 is read each time.
    const int pasX = b.width() / 9;
    const int pasY = b.height() / 9;
    int rouge = 0;
    int vert = 0;
    int bleu = 0;
    for (int i = 1; i <= 8; ++i) {
        for (int j = 1; j <= 8; ++j) {
            const QRgb p = b.pixel(pasX * j, pasY * i);
            rouge += qRed(p);
            vert += qGreen(p);
            bleu += qBlue(p);
        }
    }
    return RGBVersCouleur(rouge / 64, vert / 64, bleu / 64);
}

void GifVersBmp(const QString& nomFichier, QString& nomBmp)
{
    QImageReader lecteur(ChangeExtension(nomFichier, QStringLiteral(".gif")), "gif");
    const QImage image = lecteur.read();
    if (image.isNull())
        throw EInOutError(lecteur.fileName() + QStringLiteral(": ") + lecteur.errorString());
    // A folder of this program's own, removed when it ends: the user's folder may hold a picture
    // of any name, which a conversion must never overwrite.
    static QTemporaryDir prive(QDir(QDir::tempPath()).filePath(QStringLiteral("tavinexo-gif-XXXXXX")));
    if (!prive.isValid())
        throw EInOutError(prive.path() + QStringLiteral(": ") + prive.errorString());
    const QString nom = prive.filePath(QStringLiteral("gif.bmp"));
    QImageWriter ecrivain(nom, "bmp");
    if (!ecrivain.write(image.convertToFormat(QImage::Format_RGB888)))
        throw EInOutError(nom + QStringLiteral(": ") + ecrivain.errorString());
    // Set only once the file is written: after an exception the caller's name is unchanged.
    nomBmp = nom;
}

TimageBGR VersBGR(const QImage& image)
{
    // QImage pads its rows to a multiple of 4 bytes, so rows are copied one by one without the
    // padding: 5 pixels take 15 bytes of 16.
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    TimageBGR resultat(bgr.width(), bgr.height());
    for (int r = 0; r < bgr.height(); ++r)
        std::copy_n(bgr.constScanLine(r), 3 * bgr.width(), resultat.ligne(r));
    return resultat;
}

QImage DepuisBGR(const TimageBGR& image)
{
    QImage resultat(image.largeur, image.hauteur, QImage::Format_BGR888);
    for (int r = 0; r < image.hauteur; ++r)
        std::copy_n(image.ligne(r), 3 * image.largeur, resultat.scanLine(r));
    return resultat.convertToFormat(QImage::Format_RGB888);
}
