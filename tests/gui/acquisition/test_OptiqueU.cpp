// The light-intensity window reached from the main frame: pictures drawn here (cos² fringes, RGB
// bars) loaded as PNG and JPEG, the profile read along the measuring segment, the zoom,
// the scale and gamma edits, and the profiles handed over as a new document.
#include "../shell/cadre_test.h"

#include "acquisition/Grapheu_optique.h"
#include "acquisition/OptiqueU.h"
#include "controles_son.h"
#include "gif_essai.h"
#include "io/formdde.h"
#include "model/compile_document.h"
#include "photo_exif.h"
#include "reglages/options.h"
#include "util/inifile.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStatusBar>
#include <QTest>

#include <cmath>
#include <utility>

namespace {

class OptiqueCadre : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        Cree();
        CableEchange(*cadre);
        CableOptique(*cadre);
        cadre->resize(1200, 800);
        cadre->show();
    }
    void TearDown() override
    {
        delete OptiqueForm;
        Cadre::TearDown();
        modifConfig = false;
        modifDonnees = false;
        NomFichierData.clear();
    }

    // Vertical cos² fringes of period 100 pixels, bright at x = 0, on a 1600 × 1200 picture.
    QString Franges(const QString& nom, const char* format = nullptr)
    {
        QImage image(1600, 1200, QImage::Format_RGB32);
        QPainter p(&image);
        for (int x = 0; x < image.width(); ++x) {
            const double c = std::cos(M_PI * x / 100);
            const int v = static_cast<int>(std::lround(255 * c * c));
            p.setPen(QColor(v, v, v));
            p.drawLine(x, 0, x, image.height() - 1);
        }
        p.end();
        const QString chemin = dossier.filePath(nom);
        EXPECT_TRUE(image.save(chemin, format));
        return chemin;
    }

    TOptiqueForm* Ouvre()
    {
        Commande("FileNewIntensite")->trigger();
        EXPECT_NE(OptiqueForm, nullptr);
        QCoreApplication::processEvents();
        return OptiqueForm;
    }
};

TEST_F(OptiqueCadre, FileNewOpensTheWindowAndFitsAPicture)
{
    TOptiqueForm* f = Ouvre();
    ASSERT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isWindow());
    EXPECT_FALSE(Controle<QAbstractButton>(f, "TavinexoBtn")->isEnabled());
    EXPECT_FALSE(Controle<QWidget>(f, "CouleursGB")->isEnabled());
    EXPECT_FALSE(Controle<QAbstractButton>(f, "SaveBtn")->isEnabled());

    f->OuvreFichier(Franges("franges.png"));
    EXPECT_EQ(f->windowTitle(), "Light intensity reading [franges.png]");
    EXPECT_TRUE(Controle<QAbstractButton>(f, "TavinexoBtn")->isEnabled());
    const QSize panneau = Controle<QWidget>(f, "PanelImage")->size();
    // The picture fills the panel one way and fits the other, at its own proportions.
    const QSize taille(f->bitmapOriginal.largeur, f->bitmapOriginal.hauteur);
    EXPECT_TRUE(taille.width() == panneau.width() || taille.height() == panneau.height());
    EXPECT_NEAR(taille.width() * 3.0 / 4, taille.height(), 1);
    EXPECT_EQ(f->PointRepere.P1, QPoint(taille.width() / 16, taille.height() / 2));
    // Fringes along the segment: the luminance swings from dark to bright.
    ASSERT_GT(f->profil->Nbre, 100);
    const auto [mini, maxi] = std::minmax_element(f->profil->intensite.begin(), f->profil->intensite.begin() + f->profil->Nbre);
    EXPECT_LT(*mini, 0.1);
    EXPECT_GT(*maxi, 0.9);
    EXPECT_EQ(f->graphe->nbreG, f->profil->Nbre);

    // A resize fits again from the loaded picture; the ends stay on the same fringes.
    const QPoint avant = f->PointRepere.P2;
    const std::vector<std::uint8_t> premier = f->bitmapOriginal.octets;
    const QSize fenetre = f->size();
    f->resize(fenetre - QSize(200, 150));
    QCoreApplication::processEvents();
    ASSERT_LT(f->bitmapOriginal.largeur, taille.width());
    EXPECT_NEAR(f->PointRepere.P2.x(), avant.x() * f->bitmapOriginal.largeur / double(taille.width()), 1);
    // Back to the first size: the same pixels, not a picture degraded by two resamplings.
    f->resize(fenetre);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->bitmapOriginal.octets == premier);
}

TEST_F(OptiqueCadre, JpegDecodedWithoutWritingBesideTheSource)
{
    TOptiqueForm* f = Ouvre();
    const QString jpeg = Franges("interference.jpg", "JPEG");
    QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::ExeOwner);
    f->OuvreFichier(jpeg);
    QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_EQ(f->NomFichier, jpeg);
    EXPECT_EQ(f->windowTitle(), "Light intensity reading [interference.jpg]");
    EXPECT_FALSE(QFile::exists(dossier.filePath("interference.BMP")));
    EXPECT_FALSE(QFile::exists(dossier.filePath("interference.bmp")));

    // A picture that cannot be read, or a file of another kind, is refused: nothing changes.
    const QString faux = dossier.filePath("faux.png");
    QFile(faux).open(QIODevice::WriteOnly);
    const QString texte = dossier.filePath("notes.txt");
    QFile(texte).open(QIODevice::WriteOnly);
    const int nbre = f->profil->Nbre;
    for (const QString& nom : {faux, texte}) {
        utilisateur.erreurs.clear();
        f->OuvreFichier(nom);
        EXPECT_EQ(utilisateur.erreurs.size(), 1U) << nom.toStdString();
        EXPECT_EQ(f->NomFichier, jpeg);
        EXPECT_EQ(f->profil->Nbre, nbre);
    }
}

// A phone photo opened with File > Open: the window shows it as the phone was held.
TEST_F(OptiqueCadre, PhotoShownAsTheCameraWasHeld)
{
    const QString photo = dossier.filePath("photo.jpg");
    ASSERT_TRUE(EcritPhotoTournee(photo));
    RepondFichier(photo);
    Commande("FileOpenItem")->trigger();
    ASSERT_NE(OptiqueForm, nullptr);
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_EQ(OptiqueForm->NomFichier, photo);
    const TimageRVB& b = OptiqueForm->bitmapOriginal;
    ASSERT_GT(b.hauteur, b.largeur);
    EXPECT_NEAR(b.hauteur * 3.0 / 4, b.largeur, 1);
    EXPECT_LT(b.pixel(b.largeur / 2, b.hauteur / 8)[0], 60);
    EXPECT_GT(b.pixel(b.largeur / 2, b.hauteur * 7 / 8)[0], 200);
}

// A GIF opened with the window's Open button is shown, and a picture of the user's that bears
// the name of the converted bitmap keeps its bytes.
TEST_F(OptiqueCadre, AGifIsShownWithoutWritingOverTheUsersPictures)
{
    const QString documents = repertoireDocuments;
    repertoireDocuments = dossier.path() + u'/';
    const QByteArray sienne = "the user's own picture";
    {
        QFile f(dossier.filePath("gif.bmp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sienne);
    }
    // Left half red, right half blue, 40 × 30 pixels.
    const std::array<QRgb, 4> palette = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    std::vector<int> pixels;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.push_back(x < 20 ? 1 : 3);
    const QString gif = dossier.filePath("bandes.gif");
    {
        QFile f(gif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Gif(40, 30, palette, pixels));
    }
    TOptiqueForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    RepondFichier(gif);
    Controle<QAbstractButton>(f, "OpenBtn")->click();
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_EQ(f->NomFichier, gif);
    const TimageRVB& b = f->bitmapOriginal;
    ASSERT_GT(b.largeur, 8);
    EXPECT_EQ(b.pixel(b.largeur / 8, b.hauteur / 2)[0], 255);
    EXPECT_EQ(b.pixel(b.largeur / 8, b.hauteur / 2)[2], 0);
    EXPECT_EQ(b.pixel(b.largeur * 7 / 8, b.hauteur / 2)[0], 0);
    EXPECT_EQ(b.pixel(b.largeur * 7 / 8, b.hauteur / 2)[2], 255);
    QFile lue(dossier.filePath("gif.bmp"));
    ASSERT_TRUE(lue.open(QIODevice::ReadOnly));
    EXPECT_EQ(lue.readAll(), sienne);
    repertoireDocuments = documents;
}

TEST_F(OptiqueCadre, ACaptureIsShownWithoutWritingOverTheUsersPictures)
{
    const QString documents = repertoireDocuments;
    repertoireDocuments = dossier.path() + u'/';
    const QByteArray sienne = "the user's own picture";
    {
        QFile f(dossier.filePath("interf.bmp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sienne);
    }
    TOptiqueForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    QImage capture(40, 30, QImage::Format_RGB32);
    capture.fill(qRgb(255, 0, 0));
    // What the capture dialog hands over when the user takes a picture.
    f->MajCapture(capture);
    EXPECT_FALSE(f->NomFichier.startsWith(dossier.path()));
    EXPECT_TRUE(Controle<QAbstractButton>(f, "SaveBtn")->isEnabled());
    const TimageRVB& b = f->bitmapOriginal;
    ASSERT_GT(b.largeur, 0);
    EXPECT_EQ(b.pixel(b.largeur / 2, b.hauteur / 2)[0], 255);
    QFile lue(dossier.filePath("interf.bmp"));
    ASSERT_TRUE(lue.open(QIODevice::ReadOnly));
    EXPECT_EQ(lue.readAll(), sienne);
    repertoireDocuments = documents;
}

TEST_F(OptiqueCadre, ZoomOnARectangleAndReset)
{
    TOptiqueForm* f = Ouvre();
    f->OuvreFichier(Franges("franges.png"));
    const int largeur = f->imageSource.largeur;
    auto zoom = [f](QPoint a, QPoint b) {
        Controle<QAbstractButton>(f, "ZoomBtn")->click();
        EXPECT_EQ(f->BorneSelect, TOptiqueForm::bsZoom);
        f->ImageMouseDown(a, Qt::LeftButton);
        f->ImageMouseMove(b, Qt::LeftButton);
        f->ImageMouseUp(b);
        EXPECT_EQ(f->BorneSelect, TOptiqueForm::bsNone);
    };
    auto statut = [f] { return Controle<QStatusBar>(f, "StatusBar")->currentMessage(); };
    for (const auto& [a, b] : {std::pair{QPoint(100, 100), QPoint(140, 300)}, std::pair{QPoint(140, 300), QPoint(100, 100)},
                               std::pair{QPoint(300, 100), QPoint(100, 140)}}) {
        zoom(a, b); // too narrow or too low, whatever the direction
        EXPECT_EQ(f->imageSource.largeur, largeur);
        EXPECT_TRUE(statut().contains(QLatin1String("nothing zoomed"))) << statut().toStdString();
    }
    // The rectangle from (100, 100) to (300, 250), dragged from each of its corners: the crop begins
    // at the source column 100 / f, where the fringes read 255 cos²(pi x / 100).
    for (const auto& [a, b] : {std::pair{QPoint(100, 100), QPoint(300, 250)}, std::pair{QPoint(300, 250), QPoint(100, 100)},
                               std::pair{QPoint(300, 100), QPoint(100, 250)}, std::pair{QPoint(100, 250), QPoint(300, 100)}}) {
        const double k = 1.0 / f->facteur;
        zoom(a, b);
        EXPECT_EQ(statut(), QString());
        EXPECT_NEAR(f->imageSource.largeur, 200 * k, 1);
        EXPECT_NEAR(f->imageSource.hauteur, 150 * k, 1);
        const long x0 = std::lround(100 * k);
        const double c = std::cos(M_PI * x0 / 100);
        EXPECT_NEAR(f->imageSource.pixel(0, 0)[0], 255 * c * c, 1) << "source column " << x0;
        // The crop is fitted to the panel again, with the segments at their defaults.
        EXPECT_EQ(f->PointRepere.P1, QPoint(f->bitmapOriginal.largeur / 16, f->bitmapOriginal.hauteur / 2));
        Controle<QAbstractButton>(f, "ZoomRazBtn")->click();
        EXPECT_EQ(f->imageSource.largeur, largeur);
    }
}

TEST_F(OptiqueCadre, SegmentDraggedScaleAndGammaEdits)
{
    TOptiqueForm* f = Ouvre();
    f->OuvreFichier(Franges("franges.png"));
    // The end of the measuring segment is taken and moved.
    const QPoint P2 = f->PointRepere.P2;
    f->ImageMouseDown(P2 + QPoint(1, 1), Qt::LeftButton);
    EXPECT_EQ(f->BorneSelect, TOptiqueForm::bsPoint2);
    f->ImageMouseMove(P2 - QPoint(100, 0), Qt::LeftButton);
    f->ImageMouseUp(P2 - QPoint(100, 0));
    EXPECT_EQ(f->PointRepere.P2, P2 - QPoint(100, 0));
    EXPECT_EQ(f->profil->Nbre, P2.x() - 100 - f->PointRepere.P1.x());

    // Pixel mode, 10 µm: the abscissas grow by 1e-5 m a point.
    Controle<QAbstractButton>(f, "EchelleRB1")->click();
    auto* echelle = Controle<QLineEdit>(f, "EchelleEdit");
    echelle->setText("10");
    Q_EMIT echelle->editingFinished();
    EXPECT_NEAR(f->profil->Position[3], 3e-5, 1e-12);
    // Not a number: the user told, the edit back to 1, the computation goes on.
    echelle->setText("abc");
    Q_EMIT echelle->editingFinished();
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Incorrect scale"});
    EXPECT_EQ(echelle->text(), "1");
    EXPECT_NEAR(f->profil->Position[3], 3e-6, 1e-12);

    // The spin keeps gamma within 1..3; a typed value may leave it; an unreadable one is 1.
    auto* gamma = Controle<QLineEdit>(f, "GammaEdit");
    for (int k = 0; k < 3; ++k)
        Controle<QAbstractButton>(f, "GammaBasBtn")->click();
    EXPECT_DOUBLE_EQ(f->Gamma, 1);
    for (int k = 0; k < 25; ++k)
        Controle<QAbstractButton>(f, "GammaHautBtn")->click();
    EXPECT_DOUBLE_EQ(f->Gamma, 3);
    gamma->setText("4");
    Q_EMIT gamma->editingFinished();
    EXPECT_DOUBLE_EQ(f->Gamma, 4);
    gamma->setText("x");
    Q_EMIT gamma->editingFinished();
    EXPECT_DOUBLE_EQ(f->Gamma, 1);
}

TEST_F(OptiqueCadre, AScaleSegmentOfNoLengthIsRefused)
{
    TOptiqueForm* f = Ouvre();
    f->OuvreFichier(Franges("franges.png"));
    ASSERT_FALSE(Controle<QAbstractButton>(f, "EchelleRB1")->isChecked());
    const QPoint E1 = f->PointRepere.E1;
    const QPoint E2 = f->PointRepere.E2;
    ASSERT_NE(E1, E2);
    // The end of the scale segment dropped on its other end goes back where it was.
    f->ImageMouseDown(E2, Qt::LeftButton);
    ASSERT_EQ(f->BorneSelect, TOptiqueForm::bsEchelle2);
    f->ImageMouseMove(E1, Qt::LeftButton);
    f->ImageMouseUp(E1);
    EXPECT_EQ(f->PointRepere.E2, E2);
    EXPECT_TRUE(std::isfinite(f->profil->Position[3]));
    EXPECT_GT(f->profil->Position[3], 0);
}

TEST_F(OptiqueCadre, ProcessHandsTheProfilesOverAsANewDocument)
{
    TOptiqueForm* f = Ouvre();
    const QString nom = Franges("franges.png");
    f->OuvreFichier(nom);
    Controle<QAbstractButton>(f, "redBtnDown")->click();
    // The zero level: a click on a dark fringe.
    Controle<QAbstractButton>(f, "ZeroBtn")->click();
    f->ImageMouseDown(QPoint(f->bitmapOriginal.largeur / 16, 10), Qt::LeftButton);
    EXPECT_TRUE(f->graphe->traceMini);
    const int n = f->profil->Nbre + 1;
    Controle<QAbstractButton>(f, "TavinexoBtn")->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(modeAcquisition, acqRS232);
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), n);
    ASSERT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(tabGrandeurs[0]->nom, "x");
    EXPECT_EQ(tabGrandeurs[1]->nom, "R");
    EXPECT_EQ(tabGrandeurs[2]->nom, "L");
    // The settings are written when the window closes.
    EXPECT_EQ(TfichierIni(fichierIni).ReadInteger("Optique", "Unite", -1), 2);

    // File > New > Light intensity on the document made: not saved, and the window it shows
    // stays once the windows let go are freed.
    ASSERT_TRUE(modifDonnees);
    NeSauvePas();
    Commande("FileNewIntensite")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(OptiqueForm, nullptr);
    EXPECT_TRUE(OptiqueForm->isVisible());
    EXPECT_EQ(cadre->Fenetre(TfenetreCadre::optique), OptiqueForm);
    EXPECT_EQ(NbrePages, 0);
}

} // namespace
