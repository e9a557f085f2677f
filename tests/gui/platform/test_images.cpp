// The average colour of a picture and the conversion of GIF pictures into bitmaps.
#include "platform/images.h"

#include "../acquisition/gif_essai.h"

#include "util/erreurs.h"
#include "util/tavutil_messages.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Images, CouleurMoyenneDesSoixanteQuatrePoints)
{
    // Every pixel black but the 64 samples: the mean is the samples' colour.
    QImage image(90, 45, QImage::Format_RGB888);
    image.fill(Qt::black);
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 8; ++j)
            image.setPixelColor(10 * j, 5 * i, QColor(200, 100, 30));
    EXPECT_EQ(CouleurMoyenneBitmap(image), RGBVersCouleur(200, 100, 30));

    // Half the samples white, half black (rows 1..4 white), each component sum div 64.
    QImage moitie(27, 27, QImage::Format_RGB32);
    moitie.fill(Qt::black);
    QPainter peintre(&moitie);
    peintre.fillRect(0, 0, 27, 13, QColor(255, 255, 255));
    peintre.end();
    EXPECT_EQ(CouleurMoyenneBitmap(moitie), RGBVersCouleur(127, 127, 127));

    // The pixels between the samples do not count.
    QImage blanche(90, 45, QImage::Format_RGB888);
    blanche.fill(Qt::white);
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 8; ++j)
            blanche.setPixelColor(10 * j, 5 * i, Qt::black);
    EXPECT_EQ(CouleurMoyenneBitmap(blanche), clBlack);
    EXPECT_EQ(CouleurMoyenneBitmap(QImage()), clBlack);
}

TEST(Images, GifEnBitmapHorsDuDossierUtilisateur)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString documents = repertoireDocuments;
    repertoireDocuments = dossier.path() + '/';

    const std::array<QRgb, 4> palette = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    std::vector<int> pixels;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
            pixels.push_back((x + y) % 4);
    QFile gif(dossier.filePath("motif.gif"));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(Gif(5, 6, palette, pixels));
    gif.close();

    // A picture of the user's own that happens to bear the converter's name.
    QFile sienne(dossier.filePath("gif.bmp"));
    ASSERT_TRUE(sienne.open(QIODevice::WriteOnly));
    sienne.write("the user's own picture");
    sienne.close();

    // The name given may carry another extension: the GIF beside it is read. The bitmap goes
    // to a folder of the program's own; the user's file keeps its bytes.
    QString nomBmp;
    GifVersBmp(dossier.filePath("motif.png"), nomBmp);
    EXPECT_FALSE(nomBmp.startsWith(dossier.path()));
    ASSERT_TRUE(sienne.open(QIODevice::ReadOnly));
    EXPECT_EQ(sienne.readAll(), QByteArray("the user's own picture"));
    sienne.close();
    QFile bmp(nomBmp);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray entete = bmp.read(30);
    EXPECT_TRUE(entete.startsWith("BM"));
    EXPECT_EQ(quint8(entete[28]), 24); // bits per pixel
    bmp.close();
    const QImage image(nomBmp);
    ASSERT_EQ(image.size(), QSize(5, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, palette[(x + y) % 4] & 0xFFFFFF) << x << ',' << y;

    // An unreadable picture: the reader's reason reaches the caller, nothing is written.
    QFile::remove(nomBmp);
    QFile abime(dossier.filePath("abime.gif"));
    ASSERT_TRUE(abime.open(QIODevice::WriteOnly));
    abime.write("GIF89a pas une image");
    abime.close();
    QString autre;
    EXPECT_THROW(GifVersBmp(dossier.filePath("abime.gif"), autre), EInOutError);
    EXPECT_THROW(GifVersBmp(dossier.filePath("absent.gif"), autre), EInOutError);
    EXPECT_TRUE(autre.isEmpty());
    EXPECT_FALSE(QFile::exists(nomBmp));
    repertoireDocuments = documents;
}

} // namespace
