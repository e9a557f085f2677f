// The chronophotography window reached from the main frame: a drawn picture loaded, the scale
// dialog, the handles dragged, points placed, moved and deleted with the mouse and keys, the table,
// the settings, and the positions handed over as a new document, a new page or a Python script.
#include "../quand_modal.h"
#include "../shell/cadre_test.h"

#include "acquisition/ChronoBitmap.h"
#include "acquisition/ChronoEch.h"
#include "acquisition/fenetre_image.h"
#include "acquisition/loupeU.h"
#include "io/formdde.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "reglages/options.h"
#include "reglages/options_reglages.h"
#include "util/inifile.h"
#include "controles_son.h"
#include "platform/boitecouleur.h"
#include "util/tavutil_nombres.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

namespace {

class ChronoCadre : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        sauveConfigAvant_ = sauveConfigAcquisition;
        Cree();
        CableEchange(*cadre);
        CableChrono(*cadre);
        cadre->resize(1000, 700);
        cadre->show();
    }
    void TearDown() override
    {
        delete ChronoForm;
        sauveConfigAcquisition = sauveConfigAvant_;
        Cadre::TearDown();
        modifConfig = false;
        modifDonnees = false;
        NomFichierData.clear();
    }

    // A white 800 x 600 picture with black dots along a parabola, drawn without antialiasing.
    QString Image(const QString& nom)
    {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::black);
        for (int i = 0; i < 8; ++i)
            p.drawEllipse(QPoint(100 + 80 * i, 100 + (i - 4) * (i - 4) * 25), 4, 4);
        p.end();
        const QString chemin = dossier.filePath(nom);
        EXPECT_TRUE(image.save(chemin));
        return chemin;
    }

    // Opens the window from File/New and loads the picture, the scale dialog answered with `reglage` then OK.
    TChronoForm* Charge(const std::function<void(TEchelleMecaBmpDlg*)>& reglage = {})
    {
        Commande("FileNewChronophoto")->trigger();
        EXPECT_NE(ChronoForm, nullptr);
        QuandModal<TEchelleMecaBmpDlg>([reglage](TEchelleMecaBmpDlg* d) {
            if (reglage)
                reglage(d);
            Controle<QAbstractButton>(d, "OKBtn")->click();
        });
        EXPECT_TRUE(ChronoForm->ChargeImage(Image("chrono.png")));
        QCoreApplication::processEvents();
        Controle<QWidget>(ChronoForm, "PaintBox")->repaint();
        return ChronoForm;
    }

    bool sauveConfigAvant_ = false;

    static QPointF Ecran(TChronoForm* f, double x, double y) { return QPointF(x, y) * f->pasZoom; }
    static void Clic(TChronoForm* f, QPointF p)
    {
        f->ImageMouseDown(p, Qt::LeftButton);
        f->ImageMouseUp(p, Qt::LeftButton);
    }
    static QAbstractButton* Bouton(TChronoForm* f, const char* nom) { return Controle<QAbstractButton>(f, nom); }
    static QString Cellule(TChronoForm* f, int r, int c)
    {
        const QTableWidgetItem* item = Controle<QTableWidget>(f, "Grid")->item(r, c);
        return item ? item->text() : QString();
    }
};

TEST_F(ChronoCadre, FileNewOpensTheWindowAndLoadsAPicture)
{
    Commande("FileNewChronophoto")->trigger();
    TChronoForm* f = ChronoForm;
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isWindow());
    EXPECT_EQ(modeAcquisition, acqChronophoto);
    // Before a picture the measuring tools are off and a click adds nothing.
    EXPECT_FALSE(Bouton(f, "MesureBtn")->isEnabled());
    EXPECT_FALSE(Bouton(f, "EchelleBtn")->isEnabled());
    Clic(f, QPointF(50, 50));
    EXPECT_EQ(f->mesure.NbrePoints(), 0);

    f = Charge();
    EXPECT_EQ(f->windowTitle(), "Reading a chronophotograph [chrono.png]");
    EXPECT_EQ(f->mesure.repere(TrepereChrono::origine), QPointF(160, 480));
    EXPECT_EQ(f->mesure.repere(TrepereChrono::echelle1), QPointF(266, 150));
    EXPECT_EQ(f->mesure.repere(TrepereChrono::echelle2), QPointF(266, 450));
    EXPECT_TRUE(Bouton(f, "MesureBtn")->isEnabled());
    EXPECT_TRUE(Bouton(f, "EchelleBtn")->isEnabled());
    EXPECT_FALSE(Bouton(f, "TavinexoBtn")->isEnabled());
    EXPECT_EQ(Controle<QStatusBar>(f, "StatusBar")->currentMessage(),
              "Click on the Scale button for the settings");
    EXPECT_GT(f->pasZoom, 0);
    EXPECT_DOUBLE_EQ(f->mesure.arrondiXY, 0.001);

    // A file that is not a picture is refused; the window keeps everything.
    const QString faux = dossier.filePath("faux.png");
    QFile(faux).open(QIODevice::WriteOnly);
    f->mesure.AjoutePoint({10, 10});
    EXPECT_FALSE(f->ChargeImage(faux));
    EXPECT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_EQ(f->NomFichier, dossier.filePath("chrono.png"));
    EXPECT_EQ(f->mesure.NbrePoints(), 1);
    EXPECT_EQ(f->windowTitle(), "Reading a chronophotograph [chrono.png]");
}

TEST_F(ChronoCadre, PointsPlacedMovedDeletedWithTheMouseAndTheKeys)
{
    TChronoForm* f = Charge();
    Bouton(f, "MesureBtn")->click();
    EXPECT_EQ(f->BorneSelect, grapheu::bsMesure);
    EXPECT_EQ(Bouton(f, "MesureBtn")->text(), "Stop");
    EXPECT_FALSE(Bouton(f, "EchelleBtn")->isEnabled());
    Clic(f, Ecran(f, 160, 480)); // on the origin
    Clic(f, Ecran(f, 460, 180));
    ASSERT_EQ(f->mesure.NbrePoints(), 2);
    EXPECT_EQ(Cellule(f, 0, 1), "0");
    EXPECT_EQ(Cellule(f, 0, 2), "0");
    EXPECT_EQ(Cellule(f, 1, 1), "1");
    EXPECT_EQ(Cellule(f, 1, 2), "1"); // y upwards
    EXPECT_EQ(Cellule(f, 1, 0), QStringLiteral("1") + separateurDecimal() + "00");
    EXPECT_EQ(Controle<QTableWidget>(f, "Grid")->horizontalHeaderItem(1)->text(), "X(m)");
    EXPECT_FALSE(Bouton(f, "TavinexoBtn")->isEnabled());

    // A press within a distance sum of 9 pixels moves the point, 10 adds one.
    f->ImageMouseDown(Ecran(f, 465, 184), Qt::LeftButton);
    f->ImageMouseUp(Ecran(f, 400, 200), Qt::LeftButton);
    ASSERT_EQ(f->mesure.NbrePoints(), 2);
    EXPECT_NEAR(f->mesure.points()[1].x, 400, 1);
    Clic(f, Ecran(f, 405, 205));
    EXPECT_EQ(f->mesure.NbrePoints(), 3);
    EXPECT_TRUE(Bouton(f, "TavinexoBtn")->isEnabled());

    // Keys on the window move the virtual pointer; Enter places a point there.
    f->activateWindow();
    f->ImageMouseMove(Ecran(f, 300, 300), Qt::NoButton);
    QTest::keyClick(f, Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(f, Qt::Key_Down);
    QTest::keyClick(f, Qt::Key_Return);
    ASSERT_EQ(f->mesure.NbrePoints(), 4);
    EXPECT_NEAR(f->mesure.points()[3].x, 300 + 10 / f->pasZoom, 1);
    EXPECT_NEAR(f->mesure.points()[3].y, 300 + 1 / f->pasZoom, 1);
    QTest::keyClick(f, Qt::Key_Delete); // does nothing
    EXPECT_EQ(f->mesure.NbrePoints(), 4);

    // Delete on empty picture removes nothing and restores the mode; on a point it removes it.
    Bouton(f, "SupprBtn")->click();
    EXPECT_EQ(f->BorneSelect, grapheu::bsSuppr);
    Clic(f, Ecran(f, 700, 550));
    EXPECT_EQ(f->mesure.NbrePoints(), 4);
    EXPECT_EQ(f->BorneSelect, grapheu::bsMesure);
    Bouton(f, "SupprBtn")->click();
    Clic(f, Ecran(f, 160, 480));
    ASSERT_EQ(f->mesure.NbrePoints(), 3);
    EXPECT_NEAR(f->mesure.points()[0].x, 400, 1);
    Bouton(f, "UndoBtn")->click();
    EXPECT_EQ(f->mesure.NbrePoints(), 2);

    // Three sets of points: seven columns, the last four empty.
    Bouton(f, "MesureBtn")->click();
    EXPECT_EQ(f->BorneSelect, grapheu::bsNone);
    EXPECT_EQ(f->mesure.NbrePoints(), 2);
    Controle<QSpinBox>(f->echelleDlg(), "NbreSE")->setValue(3);
    Bouton(f, "MesureBtn")->click();
    auto* grille = Controle<QTableWidget>(f, "Grid");
    EXPECT_EQ(grille->columnCount(), 7);
    EXPECT_EQ(grille->item(0, 3), nullptr);
    EXPECT_EQ(grille->item(1, 6), nullptr);

    Bouton(f, "RazBtn")->click();
    EXPECT_EQ(f->mesure.NbrePoints(), 0);
    EXPECT_EQ(Cellule(f, 0, 1), "");
    EXPECT_FALSE(Bouton(f, "UndoBtn")->isEnabled());
}

// A press on a point released where it began leaves the point on the pixel it was added on, and
// a point dragged goes to the pixel a click there would add, whatever part of a picture pixel the
// pointer is on: the table keeps its values.
TEST_F(ChronoCadre, APointPressedAndReleasedInPlaceStaysWhereItWasAdded)
{
    TChronoForm* f = Charge();
    Bouton(f, "MesureBtn")->click();
    const double z = f->pasZoom;
    ASSERT_GT(z, 0);
    // Picture pixels and the parts of them pointed at; each point added there, pressed and
    // released in place, then dragged 40 pixels right, to the same part of that pixel.
    const struct {
        double c, r;
    } cas[] = {{460.6, 180.7}, {300.55, 300.45}, {200.2, 400.9}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.c);
        const QPointF ecran(c.c * z, c.r * z);
        Clic(f, ecran);
        const int i = f->mesure.NbrePoints() - 1;
        const TpointChrono ajoute = f->mesure.points()[static_cast<std::size_t>(i)];
        EXPECT_EQ(ajoute, (TpointChrono{static_cast<int>(std::nearbyint(c.c)),
                                        static_cast<int>(std::nearbyint(c.r))}));
        const QStringList ligne{Cellule(f, i, 1), Cellule(f, i, 2)};
        Clic(f, ecran);
        ASSERT_EQ(f->mesure.NbrePoints(), i + 1);
        EXPECT_EQ(f->mesure.points()[static_cast<std::size_t>(i)], ajoute);
        EXPECT_EQ((QStringList{Cellule(f, i, 1), Cellule(f, i, 2)}), ligne);
        f->ImageMouseDown(ecran, Qt::LeftButton);
        f->ImageMouseUp(ecran + QPointF(40 * z, 0), Qt::LeftButton);
        ASSERT_EQ(f->mesure.NbrePoints(), i + 1);
        EXPECT_EQ(f->mesure.points()[static_cast<std::size_t>(i)], (TpointChrono{ajoute.x + 40, ajoute.y}));
    }
}

TEST_F(ChronoCadre, ScaleDialogAndHandles)
{
    TChronoForm* f = Charge([](TEchelleMecaBmpDlg* d) {
        EXPECT_EQ(Controle<QLineEdit>(d, "EchelleEdit")->text(), "1");
        Controle<QLineEdit>(d, "EchelleEdit")->setText("abc"); // not a number: 1
        Controle<QLineEdit>(d, "EditT")->setText("0,04");
        Controle<QAbstractButton>(d, "signeYCB")->setChecked(true);
    });
    EXPECT_DOUBLE_EQ(f->mesure.Longueur, 1);
    EXPECT_DOUBLE_EQ(f->mesure.deltaT, 0.04);
    EXPECT_DOUBLE_EQ(f->mesure.signeY, 1);
    EXPECT_EQ(Cellule(f, 2, 0), QStringLiteral("0") + separateurDecimal() + "08");

    // Without a time reference the interval is 1 and the time fields are hidden.
    QuandModal<TEchelleMecaBmpDlg>([](TEchelleMecaBmpDlg* d) {
        Controle<QAbstractButton>(d, "ReferenceCB")->setChecked(false);
        EXPECT_FALSE(Controle<QLineEdit>(d, "EditT")->isVisible());
        Controle<QLineEdit>(d, "EchelleEdit")->setText("3");
        Controle<QAbstractButton>(d, "OKBtn")->click();
    });
    Bouton(f, "EchelleBtn")->click();
    EXPECT_FALSE(f->mesure.AvecT);
    EXPECT_DOUBLE_EQ(f->mesure.deltaT, 1);
    EXPECT_EQ(Cellule(f, 2, 0), QStringLiteral("2") + separateurDecimal() + "00");
    EXPECT_DOUBLE_EQ(f->mesure.Echelle, 3.0 / 300);

    // Dragging the end of the scale halves the vector: twice the scale.
    const QPointF fin = Ecran(f, 266, 450);
    EXPECT_EQ(f->RepereProche(fin), grapheu::bsEchelle2);
    f->ImageMouseDown(fin, Qt::LeftButton);
    EXPECT_EQ(f->BorneSelect, grapheu::bsEchelle2);
    f->ImageMouseUp(Ecran(f, 266, 300), Qt::LeftButton);
    EXPECT_EQ(f->BorneSelect, grapheu::bsNone);
    EXPECT_NEAR(f->mesure.Echelle, 3.0 / 150, 1e-4);

    // Dropped on the other end it would give no length: refused, the handle goes back.
    const QPointF debut = Ecran(f, 266, 150);
    const QPointF avant = f->mesure.repere(TrepereChrono::echelle1);
    f->ImageMouseDown(debut, Qt::LeftButton);
    ASSERT_EQ(f->BorneSelect, grapheu::bsEchelle1);
    f->ImageMouseUp(f->mesure.repere(TrepereChrono::echelle2) * f->pasZoom, Qt::LeftButton);
    EXPECT_EQ(f->mesure.repere(TrepereChrono::echelle1), avant);
    EXPECT_NEAR(f->mesure.Echelle, 3.0 / 150, 1e-4);
    EXPECT_EQ(utilisateur.messages.size(), 1);
}

// A length or an interval of zero (or less) is refused with its box: the dialog stays open on the
// field, and Cancel then leaves the positions and times the table showed.
TEST_F(ChronoCadre, AScaleOfNoLengthIsRefusedAndChangesNothing)
{
    TChronoForm* f = Charge([](TEchelleMecaBmpDlg* d) {
        Controle<QLineEdit>(d, "EchelleEdit")->setText("3");
        Controle<QLineEdit>(d, "EditT")->setText("0,04");
    });
    Bouton(f, "MesureBtn")->click();
    Clic(f, Ecran(f, 160, 480)); // on the origin
    Clic(f, Ecran(f, 460, 180));
    Bouton(f, "MesureBtn")->click();
    // 300 pixels of picture to the metre and a third: 1 m each way, 0.04 s.
    const QStringList avant{Cellule(f, 1, 0), Cellule(f, 1, 1), Cellule(f, 1, 2)};
    EXPECT_EQ(avant, (QStringList{QStringLiteral("0") + separateurDecimal() + "04", "3", "3"}));
    const struct {
        const char* champ;
        const char* texte;
        const char* message;
    } cas[] = {
        {"EchelleEdit", "0", "The length of the scale must be a positive number."},
        {"EchelleEdit", "-2", "The length of the scale must be a positive number."},
        {"EditT", "0", "The time between two points must be a positive number."},
        {"EditT", "-0,04", "The time between two points must be a positive number."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.champ) + " " + c.texte);
        utilisateur.erreurs.clear();
        bool resteOuvert = false;
        bool surLeChamp = false;
        QuandModal<TEchelleMecaBmpDlg>([&](TEchelleMecaBmpDlg* d) {
            auto* champ = Controle<QLineEdit>(d, c.champ);
            champ->setText(QString::fromLatin1(c.texte));
            Controle<QAbstractButton>(d, "OKBtn")->click();
            resteOuvert = d->isVisible();
            surLeChamp = champ->hasFocus() || QApplication::focusWidget() == champ;
            EXPECT_EQ(champ->text(), QString::fromLatin1(c.texte));
            Controle<QAbstractButton>(d, "CancelBtn")->click();
        });
        Bouton(f, "EchelleBtn")->click();
        EXPECT_TRUE(resteOuvert);
        EXPECT_TRUE(surLeChamp);
        ASSERT_EQ(utilisateur.erreurs.size(), 1u);
        EXPECT_EQ(utilisateur.erreurs[0].texte, QString::fromLatin1(c.message));
        EXPECT_EQ((QStringList{Cellule(f, 1, 0), Cellule(f, 1, 1), Cellule(f, 1, 2)}), avant);
    }
    // Without a time reference the interval field is not read.
    QuandModal<TEchelleMecaBmpDlg>([](TEchelleMecaBmpDlg* d) {
        Controle<QAbstractButton>(d, "ReferenceCB")->setChecked(false);
        Controle<QLineEdit>(d, "EditT")->setText("0");
        Controle<QAbstractButton>(d, "OKBtn")->click();
    });
    utilisateur.erreurs.clear();
    Bouton(f, "EchelleBtn")->click();
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_EQ(Cellule(f, 1, 0), QStringLiteral("1") + separateurDecimal() + "00");
    EXPECT_EQ(Cellule(f, 1, 1), "3");
}

TEST_F(ChronoCadre, PositionsHandedOverAsADocumentThenAsAPage)
{
    sauveConfigAcquisition = true;
    TChronoForm* f = Charge([](TEchelleMecaBmpDlg* d) { Controle<QAbstractButton>(d, "ReferenceCB")->setChecked(false); });
    Bouton(f, "MesureBtn")->click();
    for (int i = 0; i < 4; ++i)
        Clic(f, Ecran(f, 160 + 100 * i, 300));
    // Without a time reference the points must spread both ways.
    Bouton(f, "TavinexoBtn")->click();
    EXPECT_EQ(utilisateur.messages,
              QStringList{"The points spread too little to make a graph: measure over a wider area."});
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->BorneSelect, grapheu::bsNone);
    EXPECT_EQ(NbrePages, 0);

    QuandModal<TEchelleMecaBmpDlg>([](TEchelleMecaBmpDlg* d) {
        Controle<QAbstractButton>(d, "ReferenceCB")->setChecked(true);
        Controle<QAbstractButton>(d, "OKBtn")->click();
    });
    Bouton(f, "EchelleBtn")->click();
    Bouton(f, "TavinexoBtn")->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(modeAcquisition, acqChronophoto);
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 4);
    EXPECT_EQ(tabPages[1]->CommentaireP, "Chronophotography");
    EXPECT_EQ(NbreGrandeurs, 3);
    EXPECT_TRUE(cadre->ModifConfigAcq);
    EXPECT_TRUE(Commande("FocusAcquisitionBtn")->isVisible());

    // The acquisition button opens the window again; its hand-over becomes page 2.
    Commande("FocusAcquisitionBtn")->trigger();
    ASSERT_TRUE(f->isVisible());
    EXPECT_EQ(f->mesure.NbrePoints(), 4);
    Bouton(f, "TavinexoBtn")->click();
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[2]->CommentaireP, "Chronophotography");
    EXPECT_FALSE(f->isVisible());
}

TEST_F(ChronoCadre, PythonScriptLocalMenuAndLens)
{
    TChronoForm* f = Charge();
    // No point: empty lists.
    const QString chemin = dossier.filePath("chrono.py");
    ASSERT_TRUE(f->ExportePython(chemin));
    QFile script(chemin);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(script.readAll().contains("XList=[]\r\n"));
    EXPECT_FALSE(f->ExportePython(dossier.filePath("absent/chrono.py")));
    EXPECT_EQ(utilisateur.erreurs.size(), 1u);

    // The local menu holds the tool bar's commands as they stand; an item clicks its button.
    const std::unique_ptr<QMenu> menu = MenuLocalImage(Controle<QWidget>(f, "ToolBar1"));
    QAction* mesure = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text() == "Measure")
            mesure = a;
        if (a->text() == "Undo") {
            EXPECT_FALSE(a->isEnabled());
        }
    }
    ASSERT_NE(mesure, nullptr);
    mesure->trigger();
    EXPECT_EQ(f->BorneSelect, grapheu::bsMesure);

    // Measuring at zoom 2: the lens shows under the pointer and serves this window.
    Controle<QSpinBox>(f, "zoomUD")->setValue(2);
    f->ImageMouseMove(Ecran(f, 400, 300), Qt::NoButton);
    ASSERT_NE(LoupeForm, nullptr);
    EXPECT_TRUE(LoupeForm->isVisible());
    EXPECT_EQ(LoupeForm->hote, f);
    f->ImageMouseMove(QPointF(-1, -1), Qt::NoButton);
    EXPECT_FALSE(LoupeForm->isVisible());
}

// The lens serves the measure under the pointer: Stop takes it away, and so does any box that
// holds the program while it shows (the file dialog of Open here), which it would cover.
TEST_F(ChronoCadre, TheLensGoesWithStopAndUnderEveryBox)
{
    TChronoForm* f = Charge();
    Controle<QSpinBox>(f, "zoomUD")->setValue(2);
    QWidget* image = Controle<QWidget>(f, "PaintBox");
    const auto mesure = [&] {
        Bouton(f, "MesureBtn")->click();
        ASSERT_EQ(f->BorneSelect, grapheu::bsMesure);
        const QPointF p = Ecran(f, 400, 300);
        QMouseEvent survol(QEvent::MouseMove, p, image->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(image, &survol);
        ASSERT_NE(LoupeForm, nullptr);
        ASSERT_TRUE(LoupeForm->isVisible());
    };
    mesure();
    Bouton(f, "MesureBtn")->click();
    EXPECT_EQ(f->BorneSelect, grapheu::bsNone);
    EXPECT_FALSE(LoupeForm->isVisible());

    mesure();
    bool loupeSousBoite = true;
    QuandModal<QFileDialog>([&loupeSousBoite](QFileDialog* d) {
        loupeSousBoite = LoupeForm->isVisible();
        d->reject();
    });
    Bouton(f, "FileBtn")->click();
    EXPECT_FALSE(loupeSousBoite);
}

TEST_F(ChronoCadre, SettingsWrittenAtCloseAndReadBack)
{
    TChronoForm* f = Charge();
    Controle<QLineEdit>(f->echelleDlg(), "UniteEdit")->setText("cm");
    Controle<QAbstractButton>(f->echelleDlg(), "signeYCB")->setChecked(true);
    Controle<BoiteCouleur>(f, "CouleurPointsCB")->setCurrentIndex(Controle<BoiteCouleur>(f, "CouleurPointsCB")->findText("Navy"));
    EXPECT_EQ(f->Couleur[1], clNavy);
    f->close();
    const TfichierIni ini(fichierIni);
    EXPECT_EQ(ini.ReadString("Chronophoto", "UniteX", ""), "cm");
    EXPECT_TRUE(ini.ReadBool("Chronophoto", "SigneY", false));
    EXPECT_EQ(ini.ReadInteger("Chronophoto", "Couleur1", 0), clNavy);

    delete ChronoForm;
    delete EchelleMecaBmpDlg;
    Commande("FileNewChronophoto")->trigger();
    ASSERT_NE(ChronoForm, nullptr);
    EXPECT_EQ(Controle<QLineEdit>(ChronoForm->echelleDlg(), "UniteEdit")->text(), "cm");
    EXPECT_TRUE(Controle<QAbstractButton>(ChronoForm->echelleDlg(), "signeYCB")->isChecked());
    EXPECT_EQ(ChronoForm->Couleur[1], clNavy);
}

} // namespace
