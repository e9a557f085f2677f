// The curve digitizing window reached from the main frame: a drawn picture loaded, the scale
// dialog, points placed, moved and deleted with the mouse and keys, the automatic trace, and the
// table handed over as a new document.
#include "../../core/acquisition/python_numpy.h"
#include "../quand_modal.h"
#include "../shell/cadre_test.h"

#include "acquisition/CourbesU.h"
#include "acquisition/courbesEch.h"
#include "acquisition/fenetre_image.h"
#include "acquisition/loupeU.h"
#include "controles_son.h"
#include "io/formdde.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "photo_exif.h"
#include "platform/boitecouleur.h"
#include "platform/messages.h"
#include "reglages/options.h"
#include "reglages/options_reglages.h"
#include "util/inifile.h"

#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QRegion>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

namespace {

class CourbesCadre : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        sauveConfigAvant_ = sauveConfigAcquisition;
        modifConfig = true;
        Cree();
        CableEchange(*cadre);
        CableCourbes(*cadre);
        cadre->resize(1000, 700);
        cadre->show();
    }
    void TearDown() override
    {
        delete CourbesForm;
        sauveConfigAcquisition = sauveConfigAvant_;
        Cadre::TearDown();
        modifConfig = false;
        modifDonnees = false;
        NomFichierData.clear();
    }

    // A white 1000 x 500 picture with a black line drawn without antialiasing.
    QString Image(const QString& nom)
    {
        QImage image(1000, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(100, 300, 900, 150);
        p.end();
        const QString chemin = dossier.filePath(nom);
        EXPECT_TRUE(image.save(chemin));
        return chemin;
    }

    // Opens the window and loads the picture, the scale dialog answered with `reglage` then OK.
    TCourbesForm* Charge(const std::function<void(TEchelleBmpDlg*)>& reglage = {})
    {
        Commande("CourbesItem")->trigger();
        EXPECT_NE(CourbesForm, nullptr);
        QuandModal<TEchelleBmpDlg>([reglage](TEchelleBmpDlg* d) {
            if (reglage)
                reglage(d);
            Controle<QAbstractButton>(d, "OKBtn")->click();
        });
        EXPECT_TRUE(CourbesForm->ChargeImage(Image("courbe.png")));
        QCoreApplication::processEvents();
        Controle<QWidget>(CourbesForm, "PaintBox")->repaint();
        return CourbesForm;
    }

    bool sauveConfigAvant_ = false;

    static QPointF Ecran(TCourbesForm* f, int x, int y) { return QPointF(x, y) * f->pasZoom; }
    static void Clic(TCourbesForm* f, QPointF p)
    {
        f->ImageMouseDown(p, Qt::LeftButton);
        f->ImageMouseUp(p, Qt::LeftButton);
    }
};

TEST_F(CourbesCadre, FileNewCurvesOpensTheWindowAndLoadsAPicture)
{
    TCourbesForm* f = Charge();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isWindow());
    EXPECT_EQ(modeAcquisition, acqCourbes);
    EXPECT_EQ(f->windowTitle(), "Reading curves [courbe.png]");
    EXPECT_EQ(f->mesure.repere(TrepereCourbe::origine), QPointF(200, 400));
    EXPECT_TRUE(Controle<QAbstractButton>(f, "MesureBtn")->isEnabled());
    EXPECT_GT(f->pasZoom, 0);

    // A file that is not a picture is refused; the window keeps everything.
    const QString faux = dossier.filePath("faux.png");
    QFile(faux).open(QIODevice::WriteOnly);
    f->mesure.AjoutePoint({10, 10});
    EXPECT_FALSE(f->ChargeImage(faux));
    EXPECT_EQ(f->NomFichier, dossier.filePath("courbe.png"));
    EXPECT_EQ(f->mesure.NbrePoints(), 1);
}

// A photo of a graph taken with the phone on its side, opened with the window's own button: the
// picture is upright, as the phone was held.
TEST_F(CourbesCadre, PhotoOpenedAsTheCameraWasHeld)
{
    Commande("CourbesItem")->trigger();
    ASSERT_NE(CourbesForm, nullptr);
    const QString photo = dossier.filePath("graphe.jpg");
    ASSERT_TRUE(EcritPhotoTournee(photo));
    RepondFichier(photo);
    QuandModal<TEchelleBmpDlg>([](TEchelleBmpDlg* d) { Controle<QAbstractButton>(d, "OKBtn")->click(); });
    Controle<QAbstractButton>(CourbesForm, "FileBtn")->click();
    EXPECT_EQ(CourbesForm->NomFichier, photo);
    EXPECT_EQ(CourbesForm->Abitmap.size(), QSize(240, 320));
    EXPECT_LT(qGray(CourbesForm->Abitmap.pixel(120, 20)), 60);
    EXPECT_GT(qGray(CourbesForm->Abitmap.pixel(120, 300)), 200);
}

TEST_F(CourbesCadre, PointsPlacedMovedDeletedAndHandedOver)
{
    TCourbesForm* f = Charge();
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    Clic(f, Ecran(f, 800, 100));
    Clic(f, Ecran(f, 500, 250));
    Clic(f, Ecran(f, 500 + 3, 250)); // within 8 pixels: moves the point
    ASSERT_EQ(f->mesure.NbrePoints(), 2);
    EXPECT_EQ(Controle<QTableWidget>(f, "Grid")->item(0, 0)->text(), "1");
    EXPECT_EQ(Controle<QTableWidget>(f, "Grid")->item(0, 1)->text(), "1");

    // Keys on the window move the virtual pointer; Enter places a point there.
    f->activateWindow();
    f->ImageMouseMove(Ecran(f, 350, 325), Qt::NoButton);
    QTest::keyClick(f, Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(f, Qt::Key_Up);
    QTest::keyClick(f, Qt::Key_8, Qt::KeypadModifier);
    QTest::keyClick(f, Qt::Key_Space);
    ASSERT_EQ(f->mesure.NbrePoints(), 3);
    EXPECT_NEAR(f->mesure.points()[2].x, 350 + 10 / f->pasZoom, 1);
    EXPECT_NEAR(f->mesure.points()[2].y, 325 - 2 / f->pasZoom, 1);
    QTest::keyClick(Controle<QLineEdit>(f, "EditBidon"), Qt::Key_Backspace); // does nothing
    EXPECT_EQ(f->mesure.NbrePoints(), 3);

    // Delete on empty picture deletes nothing and restores the mode.
    Controle<QAbstractButton>(f, "SupprBtn")->click();
    Clic(f, Ecran(f, 900, 450));
    EXPECT_EQ(f->mesure.NbrePoints(), 3);
    EXPECT_EQ(f->BorneSelect, TmodeCourbes::bsMesure);
    Controle<QAbstractButton>(f, "SupprBtn")->click();
    Clic(f, Ecran(f, 800, 100));
    EXPECT_EQ(f->mesure.NbrePoints(), 2);

    Controle<QAbstractButton>(f, "MesureBtn")->click(); // released: the points stay
    EXPECT_EQ(f->mesure.NbrePoints(), 2);
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    Clic(f, Ecran(f, 300, 350));
    Clic(f, Ecran(f, 700, 200));
    ASSERT_TRUE(Controle<QAbstractButton>(f, "TavinexoBtn")->isEnabled());
    sauveConfigAcquisition = true;
    Controle<QAbstractButton>(f, "TavinexoBtn")->click();
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 4);
    EXPECT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(modeAcquisition, acqCourbes);
    EXPECT_TRUE(cadre->ModifConfigAcq);

    // Page/Add opens the window again, points kept; its hand-over becomes page 2.
    Commande("PageAddItem")->trigger();
    ASSERT_TRUE(f->isVisible());
    Controle<QAbstractButton>(f, "TavinexoBtn")->click();
    EXPECT_EQ(NbrePages, 2);
}

TEST_F(CourbesCadre, LocalMenuAndTableColumns)
{
    TCourbesForm* f = Charge();
    // The local menu holds the tool bar's commands as they stand; an item clicks its button.
    const std::unique_ptr<QMenu> menu = MenuLocalImage(Controle<QWidget>(f, "ToolBar1"));
    QStringList textes;
    QAction* mesurer = nullptr;
    for (QAction* a : menu->actions()) {
        textes << a->text();
        if (a->text() == "Measure")
            mesurer = a;
        if (a->text() == "Process") {
            EXPECT_FALSE(a->isEnabled());
        }
    }
    EXPECT_TRUE(textes.contains("Auto. measure"));
    ASSERT_NE(mesurer, nullptr);
    mesurer->trigger();
    EXPECT_EQ(f->BorneSelect, TmodeCourbes::bsMesure);

    // The two columns share the table's width, wherever the splitter stands.
    auto* grille = Controle<QTableWidget>(f, "Grid");
    auto* separateur = Controle<QSplitter>(f, "Splitter");
    separateur->setSizes({600, 300});
    QCoreApplication::processEvents();
    const int largeur = grille->viewport()->width();
    EXPECT_NEAR(grille->columnWidth(0) + grille->columnWidth(1), largeur, 1);
    EXPECT_NEAR(grille->columnWidth(0), largeur / 2, 1);
}

TEST_F(CourbesCadre, SettingsWrittenAtCloseAndReadBack)
{
    TCourbesForm* f = Charge([](TEchelleBmpDlg* d) {
        Controle<QLineEdit>(d, "NomX")->setText("t");
        Controle<QLineEdit>(d, "UniteX")->setText("s");
        Controle<QLineEdit>(d, "signify")->setText("tension");
        Controle<QLineEdit>(d, "EditX")->setText("20");
        Controle<QLineEdit>(d, "EditY0")->setText("-5");
        Controle<QAbstractButton>(d, "logycb")->setChecked(true);
        Controle<QAbstractButton>(d, "OrthoCB")->setChecked(true);
        Controle<QAbstractButton>(d, "modifPointCB")->setChecked(false);
    });
    auto* points = Controle<BoiteCouleur>(f, "CouleurPointsCB");
    points->setCurrentIndex(points->findText("Teal"));
    EXPECT_EQ(f->Couleur, clTeal);
    f->close();
    const TfichierIni ini(fichierIni);
    EXPECT_EQ(ini.ReadString("CourbesBMP", "NomX", ""), "t");
    EXPECT_EQ(ini.ReadString("CourbesBMP", "MaxiX", ""), "20");
    EXPECT_EQ(ini.ReadInteger("CourbesBMP", "Couleur1", 0), clTeal);

    delete CourbesForm;
    Commande("CourbesItem")->trigger();
    ASSERT_NE(CourbesForm, nullptr);
    TCourbesForm* g = CourbesForm;
    TEchelleBmpDlg* d = g->echelleDlg();
    EXPECT_EQ(Controle<QLineEdit>(d, "NomX")->text(), "t");
    EXPECT_EQ(Controle<QLineEdit>(d, "UniteX")->text(), "s");
    EXPECT_EQ(Controle<QLineEdit>(d, "signify")->text(), "tension");
    EXPECT_FALSE(Controle<QAbstractButton>(d, "modifPointCB")->isChecked());
    EXPECT_EQ(g->mesure.echelle.MaxiX, 20);
    // A logarithmic axis cannot start at -5: its origin falls back to 2.
    EXPECT_EQ(g->mesure.echelle.miniY, 2);
    EXPECT_TRUE(g->mesure.echelle.echelleLogY);
    EXPECT_TRUE(g->mesure.echelle.orthonorme);
    EXPECT_EQ(g->Couleur, clTeal);
}

TEST_F(CourbesCadre, AutomaticTraceFollowsTheLine)
{
    TCourbesForm* f = Charge();
    Controle<QAbstractButton>(f, "AutoBtn")->click(); // the message box is answered by the test interface
    EXPECT_EQ(f->BorneSelect, TmodeCourbes::bsChronoInit);
    auto* statut = Controle<QStatusBar>(f, "StatusBar");
    EXPECT_EQ(statut->currentMessage(), "Click on the curve to pick its color");
    Clic(f, Ecran(f, 500, 225)); // on the line
    EXPECT_EQ(f->BorneSelect, TmodeCourbes::bsNone);
    EXPECT_EQ(statut->currentMessage(), QString()) << "the answered prompt leaves the status bar";
    ASSERT_GT(f->mesure.NbrePoints(), 10);
    EXPECT_NEAR(f->mesure.points().front().x, 100, 2); // the pen of width 3 starts a pixel or two early
    EXPECT_TRUE(Controle<QAbstractButton>(f, "TavinexoBtn")->isEnabled());
}

// A graph of y = x^2 drawn on axes of its own: x = (column - 100) / 125, y = (450 - row) / 10.
// The handles, left where the window puts them, stand for values read off those axes; every
// traced point handed over to the document lies on the parabola to a pixel.
TEST_F(CourbesCadre, TracedParabolaReachesTheDocumentOnTheGraphsOwnScale)
{
    QImage image(1000, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(100, 450, 950, 450);
        p.drawLine(100, 450, 100, 20);
        p.setPen(QPen(Qt::red, 1));
        QPolygonF parabole;
        for (int k = 0; k <= 630; ++k) {
            const double x = k / 100.0;
            parabole << QPointF(100 + 125 * x, 450 - 10 * x * x);
        }
        p.drawPolyline(parabole);
    }
    const QString chemin = dossier.filePath("parabole.png");
    ASSERT_TRUE(image.save(chemin));
    Commande("CourbesItem")->trigger();
    ASSERT_NE(CourbesForm, nullptr);
    TCourbesForm* f = CourbesForm;
    // Origin handle at (200, 400), x-axis end at column 800, y-axis end at row 100.
    QuandModal<TEchelleBmpDlg>([](TEchelleBmpDlg* d) {
        Controle<QLineEdit>(d, "EditX0")->setText("0.8");
        Controle<QLineEdit>(d, "EditX")->setText("5.6");
        Controle<QLineEdit>(d, "EditY0")->setText("5");
        Controle<QLineEdit>(d, "EditY")->setText("35");
        Controle<QAbstractButton>(d, "OKBtn")->click();
    });
    ASSERT_TRUE(f->ChargeImage(chemin));
    QCoreApplication::processEvents();
    Controle<QWidget>(f, "PaintBox")->repaint();
    int ligne = 0;
    while (ligne < 500 && image.pixelColor(475, ligne) != QColor(Qt::red))
        ++ligne;
    ASSERT_LT(ligne, 500);
    Controle<QAbstractButton>(f, "AutoBtn")->click();
    Clic(f, Ecran(f, 475, ligne));
    ASSERT_GT(f->mesure.NbrePoints(), 30);
    Controle<QAbstractButton>(f, "TavinexoBtn")->click();
    ASSERT_EQ(NbrePages, 1);
    const TVecteur& xs = tabPages[1]->ValeurVar[static_cast<std::size_t>(IndexNom(Controle<QLineEdit>(f->echelleDlg(), "NomX")->text()))];
    const TVecteur& ys = tabPages[1]->ValeurVar[static_cast<std::size_t>(IndexNom(Controle<QLineEdit>(f->echelleDlg(), "NomY")->text()))];
    const int n = tabPages[1]->nmes();
    ASSERT_EQ(n, f->mesure.NbrePoints());
    EXPECT_NEAR(xs[0], 0, 0.009);
    EXPECT_GT(xs[static_cast<std::size_t>(n - 1)], 6.2);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        // One row of the picture is 0.1 in y; the drawn line may stand a slope's worth off.
        const double tolerance = 0.1 * (1 + 0.16 * xs[i]) + 0.05;
        EXPECT_NEAR(ys[i], xs[i] * xs[i], tolerance) << "point " << i;
        // x read to the step of one pixel (0.008): 0.001
        EXPECT_NEAR(xs[i] * 1000, std::nearbyint(xs[i] * 1000), 1e-6);
    }
}

// Orthonormal axes: a point above the origin reads a positive y, as on any axis pointing up.
TEST_F(CourbesCadre, OrthonormalAxesReadUpwards)
{
    TCourbesForm* f = Charge([](TEchelleBmpDlg* d) {
        Controle<QLineEdit>(d, "EditX0")->setText("0");
        Controle<QLineEdit>(d, "EditX")->setText("6");
        Controle<QAbstractButton>(d, "OrthoCB")->setChecked(true);
    });
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    Clic(f, Ecran(f, 500, 250)); // 300 pixels right of the origin, 150 above: 0.01 per pixel
    Clic(f, Ecran(f, 350, 450)); // 150 right, 50 below
    auto* grille = Controle<QTableWidget>(f, "Grid");
    ASSERT_EQ(f->mesure.NbrePoints(), 2);
    EXPECT_EQ(grille->item(0, 0)->text(), "3");
    EXPECT_EQ(grille->item(0, 1)->text(), "1.5");
    EXPECT_EQ(grille->item(1, 0)->text(), "1.5");
    EXPECT_EQ(grille->item(1, 1)->text(), "-0.5");
}

// The end of the x axis dragged onto the origin's column leaves the x values without a number:
// the exported script still runs and gives numpy's NaN for them, the y values read as usual
// (0 to 1 over the 300 pixels above the origin).
TEST_F(CourbesCadre, PythonScriptRunsWhenTheScaleGivesNoNumber)
{
    const QString python = PythonAvecNumpy();
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with numpy";
    TCourbesForm* f = Charge([](TEchelleBmpDlg* d) {
        Controle<QLineEdit>(d, "NomX")->setText("X");
        Controle<QLineEdit>(d, "NomY")->setText("Y");
    });
    f->ImageMouseDown(Ecran(f, 800, 400), Qt::LeftButton);
    f->ImageMouseUp(Ecran(f, 200, 400), Qt::LeftButton);
    ASSERT_EQ(f->mesure.repere(TrepereCourbe::echelleX), QPointF(200, 400));
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    Clic(f, Ecran(f, 500, 250));
    Clic(f, Ecran(f, 300, 350));
    ASSERT_EQ(f->mesure.NbrePoints(), 2);
    const QString chemin = dossier.filePath("courbe.py");
    ASSERT_TRUE(f->ExportePython(chemin));
    QFile script(chemin);
    ASSERT_TRUE(script.open(QIODevice::Append));
    script.write("print(bool(np.isnan(X).all()), Y.tolist())\r\n");
    script.close();
    EXPECT_EQ(LanceScript(python, chemin), "True [0.5, 0.167]");
}

TEST_F(CourbesCadre, TheBoxOfTheAutomaticTraceStandsBesideItsButtonClearOfThePicture)
{
    TCourbesForm* f = Charge();
    auto* bouton = Controle<QAbstractButton>(f, "AutoBtn");
    // The program's own boxes, as the user sees them.
    plateforme::MessagesFenetres fenetres;
    TinterfaceUtilisateur* avant = FixeInterfaceUtilisateur(&fenetres);
    QRect boite;
    QString texte;
    QuandModal<QMessageBox>([&](QMessageBox* m) {
        boite = m->frameGeometry();
        texte = m->text();
        m->button(QMessageBox::Ok)->click();
    });
    bouton->click();
    FixeInterfaceUtilisateur(avant);
    EXPECT_EQ(texte, "Click on the curve to pick its color");
    EXPECT_EQ(boite.topLeft(), bouton->mapToGlobal(QPoint(-bouton->width(), bouton->height())));
    // The line whose colour is clicked next stays in sight.
    const QWidget* image = Controle<QWidget>(f, "PaintBox");
    EXPECT_FALSE(boite.contains(image->mapToGlobal(Ecran(f, 500, 225).toPoint())));
    EXPECT_EQ(f->BorneSelect, TmodeCourbes::bsChronoInit);
}

TEST_F(CourbesCadre, ScaleDialogPolarAndBounds)
{
    TCourbesForm* f = Charge([](TEchelleBmpDlg* d) {
        Controle<QAbstractButton>(d, "logxcb")->setChecked(true);
        Controle<QLineEdit>(d, "EditX0")->setText("0");
        Controle<QLineEdit>(d, "EditX")->setText("100");
    });
    EXPECT_DOUBLE_EQ(f->mesure.echelle.MiniX, 2);
    EXPECT_DOUBLE_EQ(f->mesure.echelle.MaxiX, 100);
    TEchelleBmpDlg* d = f->echelleDlg();
    Controle<QLineEdit>(d, "UniteX")->setText("s");
    Controle<QAbstractButton>(d, "PolaireCB")->setChecked(true);
    EXPECT_EQ(Controle<QLabel>(d, "LabelSignif")->text(), "Meaning");
    EXPECT_EQ(Controle<QLabel>(d, "LabelX")->text(), "Angle");
    EXPECT_EQ(Controle<QLabel>(d, "LabelY")->text(), "Radius");
    EXPECT_EQ(Controle<QLineEdit>(d, "EditY0")->text(), "0");
    EXPECT_EQ(Controle<QLineEdit>(d, "UniteX")->text(), "°");
    Controle<QAbstractButton>(d, "PolaireCB")->setChecked(false);
    EXPECT_EQ(Controle<QLineEdit>(d, "UniteX")->text(), "s");
}

// The scale dialog shows the values in force so that OK without a change keeps them: an axis from
// 1000.25 to 1000.75 shown with five digits came back as 1000.3 to 1000.8 (and 299792458 as
// 299790000), every point then read off the shifted axis, and the settings stored it so.
TEST_F(CourbesCadre, ScaleAnsweredUnchangedKeepsTheValuesTyped)
{
    TCourbesForm* f = Charge([](TEchelleBmpDlg* d) {
        Controle<QLineEdit>(d, "EditX0")->setText("1000.25");
        Controle<QLineEdit>(d, "EditX")->setText("1000.75");
        Controle<QLineEdit>(d, "EditY0")->setText("0.000123456789");
        Controle<QLineEdit>(d, "EditY")->setText("299792458");
    });
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    Clic(f, Ecran(f, 200, 400)); // the origin
    Clic(f, Ecran(f, 500, 100)); // halfway along x, at the end of y
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    auto* grille = Controle<QTableWidget>(f, "Grid");
    for (int fois = 0; fois < 2; ++fois) {
        SCOPED_TRACE(fois);
        EXPECT_EQ(f->mesure.echelle.MiniX, 1000.25);
        EXPECT_EQ(f->mesure.echelle.MaxiX, 1000.75);
        EXPECT_EQ(f->mesure.echelle.miniY, 0.000123456789);
        EXPECT_EQ(f->mesure.echelle.maxiY, 299792458);
        // x step 0.0001 (0.5 over 600 pixels), y step 1e5 (3e8 over 300 pixels).
        ASSERT_EQ(grille->item(0, 0)->text(), "1000.25");
        EXPECT_EQ(grille->item(1, 0)->text(), "1000.5");
        EXPECT_EQ(grille->item(1, 1)->text(), "299800000");
        QuandModal<TEchelleBmpDlg>([](TEchelleBmpDlg* d) { Controle<QAbstractButton>(d, "OKBtn")->click(); });
        Controle<QAbstractButton>(f, "EchelleBtn")->click();
    }
    f->close();
    const TfichierIni ini(fichierIni);
    EXPECT_EQ(ini.ReadString("CourbesBMP", "MiniX", ""), "1000.25");
    EXPECT_EQ(ini.ReadString("CourbesBMP", "MaxiY", ""), "299792458");
}

// A logarithmic y box ticked before "Polar curve" hides it takes no part in the radius: the radius
// runs from 0 at the origin to the typed end, 2 here (the end handle is 300 pixels above the
// origin, so a point 150 pixels above it reads 1).
TEST_F(CourbesCadre, PolarRadiusIgnoresTheHiddenLogBox)
{
    TCourbesForm* f = Charge([](TEchelleBmpDlg* d) {
        Controle<QAbstractButton>(d, "logycb")->setChecked(true);
        Controle<QAbstractButton>(d, "PolaireCB")->setChecked(true);
        Controle<QLineEdit>(d, "EditY")->setText("2");
    });
    EXPECT_DOUBLE_EQ(f->mesure.echelle.maxiY, 2);
    EXPECT_FALSE(f->mesure.echelle.echelleLogY);
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    Clic(f, Ecran(f, 200, 250));
    ASSERT_EQ(f->mesure.NbrePoints(), 1);
    auto* grille = Controle<QTableWidget>(f, "Grid");
    EXPECT_EQ(grille->item(0, 0)->text(), "90");
    EXPECT_EQ(grille->item(0, 1)->text(), "1");
}

// Measuring near the picture's corner: the lens shows the picture only, every pixel of it drawn,
// so that no part of it is left to a compositor (black without one).
TEST_F(CourbesCadre, TheLensAtThePicturesCornerShowsThePictureOnly)
{
    TCourbesForm* f = Charge();
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    Controle<QSpinBox>(f, "zoomUD")->setValue(2);
    f->ImageMouseMove(Ecran(f, 3, 3), Qt::NoButton);
    ASSERT_NE(LoupeForm, nullptr);
    ASSERT_TRUE(LoupeForm->isVisible());
    const QRegion montre = LoupeForm->mask();
    const QImage& vue = LoupeForm->image;
    ASSERT_FALSE(montre.isEmpty());
    int transparents = 0;
    int pixels = 0;
    for (int y = 0; y < vue.height(); ++y)
        for (int x = 0; x < vue.width(); ++x)
            if (montre.contains(QPoint(x, y))) {
                ++pixels;
                transparents += qAlpha(vue.pixel(x, y)) < 255 ? 1 : 0;
            }
    EXPECT_EQ(transparents, 0);
    // The picture's quarter of the lens, beyond its corner nothing.
    EXPECT_GT(pixels, 0);
    EXPECT_FALSE(montre.contains(QPoint(vue.width() / 2, 4)));
    EXPECT_TRUE(montre.contains(QPoint(vue.width() * 2 / 3, vue.height() * 2 / 3)));

    // Stop takes the lens away with the measure.
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    EXPECT_FALSE(LoupeForm->isVisible());
}

TEST(Loupe, SizeAndViewOfTheLens)
{
    EXPECT_EQ(CoteLoupe(1460, 2), 90);
    EXPECT_EQ(CoteLoupe(1460, 3), 60);
    EXPECT_EQ(CoteLoupe(1460, 4), 44);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Near the top-left corner the part beyond the picture is see-through.
    const QImage vue = VueLoupe(image, 1, QSize(100, 100), 5, 5, 2, 60);
    EXPECT_EQ(qAlpha(vue.pixel(2, 2)), 0);
    EXPECT_EQ(vue.pixelColor(40, 45), QColor(Qt::red));
    // A side that the magnification does not divide is covered to its edges.
    const QImage pleine = VueLoupe(image, 1, QSize(100, 100), 50, 50, 2, 38);
    EXPECT_EQ(pleine.pixelColor(37, 10), QColor(Qt::red));
    EXPECT_EQ(pleine.pixelColor(10, 37), QColor(Qt::red));
}

} // namespace
