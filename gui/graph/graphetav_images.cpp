// The graph as an image of 800 × 450 pixels: in a PNG, JPEG or bitmap file, or on the clipboard.
#include "graph/graphetav.h"
#include "graph/sortiegraphe.h"
#include "util/tavutil_messages.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>

#include <memory>

namespace {

// The image formats, by their writer's name and their clipboard type.
struct TformatImage {
    const char* writer;
    const char* mime;
};
constexpr TformatImage formatBitmap{"bmp", "image/bmp"};
constexpr TformatImage formatJpeg{"jpg", "image/jpeg"};
constexpr TformatImage formatPng{"png", "image/png"};

// 96 dots per inch, the resolution the graph's sizes are reckoned at on the screen.
constexpr int pointsParMetreImage = 3780;

} // namespace

QImage TgrapheTav::ImageGraphe()
{
    QImage image(largeurImageGraphe, hauteurImageGraphe, QImage::Format_RGB888);
    image.setDotsPerMeterX(pointsParMetreImage);
    image.setDotsPerMeterY(pointsParMetreImage);
    image.fill(Qt::white);
    struct Retour {
        TgrapheTav& g;
        QRect limiteCourbe;
        QPainter* canvas;
        ~Retour()
        {
            imageEnCours = false;
            g.LimiteCourbe = limiteCourbe;
            g.canvas = canvas;
        }
    } retour{*this, LimiteCourbe, canvas};
    QPainter peintre(&image);
    LimiteFenetre = image.rect();
    imageEnCours = true;
    canvas = &peintre;
    Draw();
    peintre.end();
    return image;
}

namespace {

// Draws the graph into an image and saves it to the file, or puts it on the clipboard when the
// name is empty; an error is reported to the user.
bool EcritImage(TgrapheTav& g, const QString& NomFichier, const TformatImage& f)
{
    const QImage image = g.ImageGraphe();
    if (NomFichier.isEmpty()) {
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        QImageWriter codeur(&tampon, f.writer);
        if (!codeur.write(image)) {
            AfficheErreur(QStringLiteral("The graph could not be copied: ") + codeur.errorString(), 0);
            return false;
        }
        // The encoded picture under its own type, and the picture itself for programs that take
        // any image.
        auto donnees = std::make_unique<QMimeData>();
        donnees->setData(QString::fromLatin1(f.mime), octets);
        donnees->setImageData(image);
        QGuiApplication::clipboard()->setMimeData(donnees.release());
        return true;
    }
    QImageWriter fichier(NomFichier, f.writer);
    if (!fichier.write(image)) {
        AfficheErreur(QStringLiteral("The image file %1 could not be written: %2. Check that its folder "
                                     "exists and can be written to, or choose another name.")
                          .arg(NomFichier, fichier.errorString()),
                      0);
        return false;
    }
    return true;
}

} // namespace

bool TgrapheTav::VersBitmap(const QString& NomFichier)
{
    return EcritImage(*this, NomFichier, formatBitmap);
}

bool TgrapheTav::VersJpeg(const QString& NomFichier)
{
    return EcritImage(*this, NomFichier, formatJpeg);
}

bool TgrapheTav::VersPng(const QString& NomFichier)
{
    return EcritImage(*this, NomFichier, formatPng);
}

bool TgrapheTav::VersFichier(const QString& NomFichier)
{
    const QString nom = QFileInfo(NomFichier).fileName();
    const qsizetype point = nom.lastIndexOf(u'.');
    const QString extension = point < 0 ? QString() : nom.mid(point).toUpper();
    if (extension.isEmpty())
        return VersPng(NomFichier + QStringLiteral(".PNG"));
    if (extension == QStringLiteral(".BMP"))
        return VersBitmap(NomFichier);
    if (extension == QStringLiteral(".PNG"))
        return VersPng(NomFichier);
    if (extension == QStringLiteral(".JPG") || extension == QStringLiteral(".JPEG"))
        return VersJpeg(NomFichier);
    AfficheErreur(QStringLiteral("The graph cannot be saved as \"%1\": the image file name must end in .png, .jpg, "
                                 ".jpeg or .bmp.")
                      .arg(extension),
                  0);
    return false;
}

bool TgrapheTav::VersPressePapier(TgrapheClipBoard grapheCB)
{
    switch (grapheCB) {
    case gcJpeg:
        return VersJpeg(QString());
    case gcBitmap:
        return VersBitmap(QString());
    case gcPng:
    default:
        return VersPng(QString());
    }
}
