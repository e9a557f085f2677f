// The graph as an image in a file or on the clipboard.
#include "sortie_essai.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

namespace {

// Exports one graph through each image path, then reads the result back with Qt's own decoders
// instead of relying on the returned bool alone. Files go through VersFichier or VersPng, the
// clipboard through VersPressePapier. The file test also checks that an export leaves the graph's
// state as it was.
class ImagesGraphe : public SortieEssai {
protected:
    void SetUp() override
    {
        SortieEssai::SetUp();
        echelle();
    }
    static QByteArray Debut(const QString& nom, int n)
    {
        QFile f(nom);
        // A file that can't be opened gives an empty array and a short one fewer than n bytes, so
        // callers check the size before indexing.
        return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
    }
    // The image is the whole graph: its red curve is in it.
    static void VerifieImage(const QImage& image)
    {
        // An image that failed to decode is null, with size 0x0, and stops here. The ASSERT leaves
        // only this helper; the calling test goes on.
        ASSERT_EQ(image.size(), QSize(800, 450));
        EXPECT_GT(ComptePixels(image.convertToFormat(QImage::Format_RGB32), rouge), 50);
    }
};

TEST_F(ImagesGraphe, TheExtensionChoosesTheKindOfFile)
{
    struct Cas {
        const char* nom;
        const char* ecrit;
        const char* format;
    };
    // A name without extension gets ".PNG" added; a known extension is matched in either case and
    // kept as typed.
    const Cas cas[] = {
        {"graph", "graph.PNG", "png"},     {"graph.png", "graph.png", "png"}, {"g.bmp", "g.bmp", "bmp"},
        {"g.BMP", "g.BMP", "bmp"},         {"g.jpg", "g.jpg", "jpeg"},        {"g.JPEG", "g.JPEG", "jpeg"},
        {"g.jpeg", "g.jpeg", "jpeg"},
    };
    const QRect courbe = g.LimiteCourbe;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(g.VersFichier(chemin(QString::fromLatin1(c.nom))));
        const QString ecrit = chemin(QString::fromLatin1(c.ecrit));
        QImageReader lecteur(ecrit);
        EXPECT_EQ(lecteur.format(), QByteArray(c.format));
        const QImage image = lecteur.read();
        // JPEG is lossy and can shift the exact red, so only the size is compared.
        if (qstrcmp(c.format, "jpeg") != 0)
            VerifieImage(image);
        else
            EXPECT_EQ(image.size(), QSize(800, 450));
        EXPECT_EQ(g.LimiteCourbe, courbe);
        EXPECT_EQ(g.canvas, nullptr);
        EXPECT_FALSE(imageEnCours);
    }
    // 24 bits a pixel: the bitmap says so in its header.
    const QByteArray bmp = Debut(chemin("g.bmp"), 30);
    ASSERT_EQ(bmp.size(), 30);
    EXPECT_EQ(bmp.left(2), "BM");
    // Offset 28 holds the low byte of the bitmap's bits-per-pixel field, hence the 30 bytes read.
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(ImagesGraphe, UnknownExtensionsAndUnwritableFilesAreReported)
{
    EXPECT_FALSE(g.VersFichier(chemin("graph.gif")));
    EXPECT_FALSE(QFile::exists(chemin("graph.gif")));
    EXPECT_FALSE(g.VersPng(chemin("missing/graph.png")));
    ASSERT_EQ(utilisateur.erreurs.size(), 2U);
    EXPECT_TRUE(utilisateur.erreurs[0].texte.contains(".GIF")) << utilisateur.erreurs[0].texte.toStdString();
    // The reason in the middle depends on the system, so only the start and end are compared.
    EXPECT_TRUE(utilisateur.erreurs[1].texte.startsWith("The image file " + chemin("missing/graph.png") +
                                                        " could not be written: "))
        << utilisateur.erreurs[1].texte.toStdString();
    EXPECT_TRUE(utilisateur.erreurs[1].texte.endsWith("or choose another name."))
        << "the message says what the user can do";
}

TEST_F(ImagesGraphe, TheClipboardReceivesTheFormatOfTheSetting)
{
    struct Cas {
        TgrapheClipBoard format;
        const char* mime;
        const char* lecteur;
    };
    const Cas cas[] = {{gcPng, "image/png", "png"}, {gcJpeg, "image/jpeg", "jpeg"}, {gcBitmap, "image/bmp", "bmp"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.mime);
        // Without this, the image left by the previous format could satisfy the checks.
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(g.VersPressePapier(c.format));
        const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(donnees, nullptr);
        ASSERT_TRUE(donnees->hasFormat(QString::fromLatin1(c.mime)));
        QByteArray octets = donnees->data(QString::fromLatin1(c.mime));
        // QBuffer doesn't copy the array, so octets must outlive the reader.
        QBuffer tampon(&octets);
        QImageReader lecteur(&tampon);
        EXPECT_EQ(lecteur.format(), QByteArray(c.lecteur));
        EXPECT_EQ(lecteur.read().size(), QSize(800, 450));
        VerifieImage(QGuiApplication::clipboard()->image());
    }
}

} // namespace
