// The spectrum window's commands: the manual scale, saving the current frequency, the peak labels
// under the space bar and their count, the sonogram's maximum, the harmonics table's commands,
// the files it writes, and its keys on the whole main window.
#include "fenetre_fourier.h"

#include "../../core/support/utilisateur_factice.h"
#include "../quand_modal.h"
#include "../shell/cadre_ouvert_test.h"

#include "analysis/ZoomManuelFFT.h"
#include "analysis/optionsfft.h"
#include "analysis/saveHarm.h"
#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "graph/lecturetextedlg.h"
#include "graph/monde.h"
#include "io/latex.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "platform/controles.h"
#include "platform/grouperadio.h"
#include "shell/modif.h"
#include "util/fft.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOptionSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr double pi = std::numbers::pi;

template <typename T> T* E(QWidget* d, const char* nom)
{
    return d->findChild<T*>(QString::fromLatin1(nom));
}

// The next file dialog of the window answers `nom`.
void ChoisitFichier(const QString& nom)
{
    QuandModal<QFileDialog>([nom](QFileDialog* d) {
        NommeFichier(d, nom);
        static_cast<QDialog*>(d)->accept();
    });
}

QStringList Lignes(const QString& nom)
{
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

class CommandesFourier : public FenetreFourier {
protected:
    void TearDown() override
    {
        delete ZoomManuelFFTdlg;
        delete SaveHarmoniqueDlg;
        FenetreFourier::TearDown();
    }
    int LabelsRaies() const
    {
        int n = 0;
        const TgrapheTav& G = *fenetre->GrapheFrequence;
        for (int i = 0; i < G.Dessins.Count(); ++i)
            n += G.Dessins[i]->Identification == identRaie ? 1 : 0;
        return n;
    }
};

TEST_F(CommandesFourier, QuantityButtonsEditTheListAndNeverEmptyIt)
{
    Grandeur("z", "V");
    tabPages[1]->ValeurVar[2].assign(4096, 1.0);
    fenetre->MajBoutonsGrandeurs();
    AttendReconstruction();
    ASSERT_EQ(fenetre->boutonsGrandeurs.size(), 2u);
    QToolButton* y = fenetre->boutonsGrandeurs[0];
    QToolButton* z = fenetre->boutonsGrandeurs[1];
    z->click();
    EXPECT_EQ(fenetre->ListeY, QStringList({"y", "z"}));
    y->click();
    EXPECT_EQ(fenetre->ListeY, QStringList{"z"});
    // The only pressed button raised: the second variable comes back.
    z->click();
    EXPECT_EQ(fenetre->ListeY, QStringList{"y"});
    EXPECT_TRUE(fenetre->GrapheFrequence->modif.contient(gmXY));
}

TEST_F(CommandesFourier, ManualScaleTakesTypedLimitsOrFallsBack)
{
    AttendReconstruction();
    const struct {
        const char* mini;
        const char* maxi;
        double attenduMin, attenduMax;
    } cas[] = {{"20", "", 20, 2000}, {"abc", "?", 1, 100}, {"10", "2*150", 10, 300}};
    for (const auto& c : cas) {
        QuandModal<TZoomManuelFFTdlg>([&c](TZoomManuelFFTdlg* d) {
            EXPECT_FALSE(E<QLineEdit>(d, "FmaxEdit")->text().isEmpty());
            // The caption whole in a bold face, beside the title bar's icon and three buttons.
            QFont gras = d->font();
            gras.setBold(true);
            const QFontMetrics mesure(gras);
            EXPECT_GE(d->width(), mesure.horizontalAdvance(d->windowTitle()) + 4 * mesure.height());
            E<QLineEdit>(d, "FminEdit")->setText(QString::fromLatin1(c.mini));
            E<QLineEdit>(d, "FmaxEdit")->setText(QString::fromLatin1(c.maxi));
            E<QPushButton>(d, "OKBtn")->click();
        });
        fenetre->ZoomManuelBtnClick();
        AttendReconstruction();
        const Tmonde& x = fenetre->GrapheFrequence->monde[mondeX];
        EXPECT_TRUE(fenetre->GrapheFrequence->useDefautX) << c.mini;
        EXPECT_DOUBLE_EQ(x.mini, c.attenduMin) << c.mini;
        EXPECT_DOUBLE_EQ(x.maxi, c.attenduMax) << c.mini;
    }
    EXPECT_EQ(ZoomManuelFFTdlg->windowTitle(), "Manual scale of the spectrum");
    fenetre->PopupMenuFFTPopup();
    EXPECT_TRUE(fenetre->ZoomManuelItem->isChecked());

    // The automatic scale comes back to the whole spectrum.
    QuandModal<TZoomManuelFFTdlg>([](TZoomManuelFFTdlg* d) { E<QPushButton>(d, "CancelBtn")->click(); });
    fenetre->ZoomManuelBtnClick();
    AttendReconstruction();
    EXPECT_FALSE(fenetre->GrapheFrequence->useDefautX);
    EXPECT_GT(fenetre->GrapheFrequence->monde[mondeX].maxi, 3000);
}

TEST_F(CommandesFourier, SavedFrequencyFillsTheDialogAndOverwritesTheCurrentPageOnly)
{
    tabPages[2] = std::make_unique<Tpage>();
    Signal(*tabPages[2], 4096);
    NbrePages = 2;
    const TcodeGrandeur f0 = AjouteGrandeurExp(QStringLiteral("f0"), Constante);
    ASSERT_NE(f0, grandeurInconnue);
    MajListesGrandeurs();
    tabGrandeurs[f0]->isCurseur = true;
    tabGrandeurs[f0]->optionCurseur = coX;
    tabPages[2]->ValeurConst[f0] = 7;
    AttendReconstruction();

    QuandModal<TSaveHarmoniqueDlg>([](TSaveHarmoniqueDlg* d) {
        auto* liste = E<QListWidget>(d, "ParamListBox");
        EXPECT_EQ(liste->item(0)->text(), "Frequency");
        EXPECT_EQ(liste->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(liste->item(1)->checkState(), Qt::Unchecked);
        EXPECT_EQ(E<QLineEdit>(d, "Edit1")->text(), "f0");
        EXPECT_EQ(E<QLineEdit>(d, "Edit2")->text(), "y0");
        EXPECT_FALSE(E<QLineEdit>(d, "Edit3")->text().isEmpty());
        E<QPushButton>(d, "OKBtn")->click();
    });
    fenetre->SauveFrequence(440, 0.8);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurConst[f0], 440);
    EXPECT_DOUBLE_EQ(tabPages[2]->ValeurConst[f0], 7);

    // An empty name is refused on its own edit; the other item is still stored.
    TutilisateurFactice utilisateur;
    bool ouvert = false;
    QuandModal<TSaveHarmoniqueDlg>([&ouvert](TSaveHarmoniqueDlg* d) {
        // The focus given back below is the application's once the box is the active window; a
        // user's click on OK makes it so, while a loaded machine may show the box well before.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        auto* liste = E<QListWidget>(d, "ParamListBox");
        liste->item(0)->setCheckState(Qt::Checked);
        liste->item(1)->setCheckState(Qt::Checked);
        E<QLineEdit>(d, "Edit1")->clear();
        E<QLineEdit>(d, "Edit2")->setText(QStringLiteral("A1"));
        E<QLineEdit>(d, "Edit6")->setText(QStringLiteral("height"));
        E<QPushButton>(d, "OKBtn")->click();
        ouvert = d->isVisible();
        EXPECT_EQ(QApplication::focusWidget(), E<QLineEdit>(d, "Edit1"));
        d->reject();
    });
    fenetre->SauveFrequence(880, 0.3);
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Empty name"});
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurConst[f0], 440);
    const TcodeGrandeur a1 = IndexNom(QStringLiteral("A1"));
    ASSERT_NE(a1, grandeurInconnue);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurConst[a1], 0.3);
    EXPECT_EQ(tabGrandeurs[a1]->optionCurseur, coY);
    EXPECT_EQ(tabGrandeurs[a1]->nomUnite(), "V");
    EXPECT_EQ(tabGrandeurs[a1]->fonct->expression, "height");
}

TEST_F(CommandesFourier, SaveFrequencyTakesTheCrosshairOnItsPeak)
{
    AttendReconstruction();
    TgrapheTav& G = *fenetre->GrapheFrequence;
    fenetre->ReticuleItem->trigger();
    BoiteFrequence()->repaint();
    QMouseEvent bouge(QEvent::MouseMove, QPointF(G.WindowX(441), BoiteFrequence()->height() / 2.0),
                      QPointF(BoiteFrequence()->mapToGlobal(QPoint(G.WindowX(441), BoiteFrequence()->height() / 2))),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(BoiteFrequence(), &bouge);
    std::array<double, 2> lu{};
    QuandModal<TSaveHarmoniqueDlg>([&lu](TSaveHarmoniqueDlg* d) {
        EXPECT_EQ(d->findChild<QLabel*>("Label2")->text(), "Meaning");
        lu = d->valeur;
        d->reject();
    });
    fenetre->PopupMenuFFTPopup();
    ASSERT_TRUE(fenetre->SaveFreqItem->isVisible());
    fenetre->SaveFreqItem->trigger();
    // The frequency and the height of a line of the spectrum, not of the pixel under the mouse.
    const TCourbe& c = *G.courbes[0];
    const auto i = static_cast<std::size_t>(std::lround(lu[0] / ((*c.valX)[1] - (*c.valX)[0])));
    EXPECT_DOUBLE_EQ(lu[0], (*c.valX)[i]);
    EXPECT_DOUBLE_EQ(lu[1], (*c.valY)[i]);
    EXPECT_NEAR(lu[0], 440, 2);
}

// Whatever the ordinate drawn, the saved amplitude is the line's: 2 V for the line of 2 V at
// 50 Hz, read 4 on the power and 1 on the reduced ordinate (its main line).
TEST_F(CommandesFourier, SaveFrequencyKeepsTheAmplitudeOfTheLineWhateverTheOrdinate)
{
    Remplit(1000, 1000, [](double t) { return 2 * std::sin(2 * pi * 50 * t) + 0.5 * std::sin(2 * pi * 150 * t); });
    for (const TordonneeFFT ordonnee : {oAmplitude, oPuissance, oReduite}) {
        SCOPED_TRACE(static_cast<int>(ordonnee));
        QuandModal<TOptionsFFTDlg>([ordonnee](TOptionsFFTDlg* d) {
            E<GroupeRadio>(d, "OrdonneeRG")->setItemIndex(static_cast<int>(ordonnee));
            E<QPushButton>(d, "BtnOK")->click();
        });
        fenetre->OptionsFourierItemClick(false);
        fenetre->GrapheFrequence->modif.fixe(gmXY, true);
        AttendReconstruction();
        TgrapheTav& G = *fenetre->GrapheFrequence;
        fenetre->ReticuleItem->trigger();
        BoiteFrequence()->repaint();
        const QPoint sur(G.WindowX(50), BoiteFrequence()->height() / 2);
        QMouseEvent bouge(QEvent::MouseMove, QPointF(sur), QPointF(BoiteFrequence()->mapToGlobal(sur)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(BoiteFrequence(), &bouge);
        std::array<double, 2> lu{};
        QuandModal<TSaveHarmoniqueDlg>([&lu](TSaveHarmoniqueDlg* d) {
            lu = d->valeur;
            d->reject();
        });
        fenetre->PopupMenuFFTPopup();
        fenetre->SaveFreqItem->trigger();
        EXPECT_DOUBLE_EQ(lu[0], 50);
        EXPECT_NEAR(lu[1], 2, 1e-9);
    }
}

// The power ordinate is in the square of the amplitude's unit, the reduced one without unit (a
// ratio), on every road that shows it: the axis title on screen and in LaTeX, the harmonics
// table and the peaks' grid, the crosshair's read-out, the status bar and the saved spectrum.
// Lines of a1 and a2 at 50 and 150 Hz over a DC of a0: a line of 2 mV written in V is
// 4·10⁻⁶ V², written in mV 4 mV²; the DC line keeps its amplitude in the reduced ordinate, and
// says so.
TEST_F(CommandesFourier, OrdinateShowsTheUnitOfWhatItDraws)
{
    const struct {
        TordonneeFFT ordonnee;
        const char* unite;
        double a0, a1, a2, hauteur;
        const char *titre, *latex, *celluleUnite, *dc, *raie1, *raie2, *lecture, *lectureDC;
    } cas[] = {
        {oAmplitude, "V", 1e-3, 2e-3, 5e-4, 2e-3, "y/mV", "{$y/\\si{\\milli V}$}", "V", "0.001000", "0.002000",
         "0.0005000", "y=2 mV", "y=1 mV"},
        {oPuissance, "V", 1e-3, 2e-3, 5e-4, 4e-6, "y/10⁻⁶ V²", "{$y/\\si{10^{-6}\\cdot V^{2}}$}", "V²",
         "1.000·10⁻⁶", "4.000·10⁻⁶", "2.500·10⁻⁷", "y=4·10⁻⁶ V²", "y=1·10⁻⁶ V²"},
        {oPuissance, "mV", 1, 2, 0.5, 4, "y/mV²", "{$y/\\si{mV^{2}}$}", "mV²", "1.000", "4.000", "0.2500",
         "y=4 mV²", "y=1 mV²"},
        {oReduite, "V", 0.25, 2, 0.5, 1, "y", "{$y$}", "", "250 mV", "1.000", "0.2500", "y=1", "y=250 mV"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.unite) + " ordinate " + std::to_string(static_cast<int>(c.ordonnee)));
        tabGrandeurs[1]->AffecteNomUnite(QString::fromUtf8(c.unite));
        Remplit(1000, 1000, [&c](double t) {
            return c.a0 + c.a1 * std::sin(2 * pi * 50 * t) + c.a2 * std::sin(2 * pi * 150 * t);
        });
        QuandModal<TOptionsFFTDlg>([&c](TOptionsFFTDlg* d) {
            E<GroupeRadio>(d, "OrdonneeRG")->setItemIndex(static_cast<int>(c.ordonnee));
            E<QCheckBox>(d, "ContinuCB")->setChecked(true);
            E<QPushButton>(d, "BtnOK")->click();
        });
        fenetre->OptionsFourierItemClick(false);
        fenetre->GrapheFrequence->modif.fixe(gmXY, true);
        AttendReconstruction();
        TgrapheTav& G = *fenetre->GrapheFrequence;
        BoiteFrequence()->repaint();

        const Tmonde& y = G.monde[mondeY];
        ASSERT_NE(y.Axe, nullptr);
        EXPECT_EQ(y.Axe->TitreAff() + y.Axe->UniteAxe(y.Fexposant, y.ArrondiAxe), QString::fromUtf8(c.titre));
        listeLatex.clear();
        fenetre->VersLatex(dossier.filePath(QStringLiteral("spectre.tex")));
        EXPECT_TRUE(listeLatex.contains(QStringLiteral(",ylabel=") + QString::fromUtf8(c.latex)))
            << listeLatex.join(u'\n').toStdString();
        listeLatex.clear();

        const QTableWidget* table = E<QTableWidget>(fenetre.get(), "ValeursGrid");
        auto cellule = [table](int l) {
            return table->item(l, 1) != nullptr ? table->item(l, 1)->text() : QString();
        };
        EXPECT_EQ(cellule(1), QString::fromUtf8(c.celluleUnite));
        EXPECT_EQ(cellule(2), QString::fromUtf8(c.dc));
        EXPECT_EQ(cellule(3), QString::fromUtf8(c.raie1));
        EXPECT_EQ(cellule(4), QString::fromUtf8(c.raie2));
        // The spectrum saved as a file: its unit over the values drawn (the 50 Hz line).
        const QString fichier =
            dossier.filePath(QStringLiteral("spectre%1%2.csv").arg(c.unite).arg(static_cast<int>(c.ordonnee)));
        ChoisitFichier(fichier);
        fenetre->EnregistrerSpectreItemClick();
        const QStringList lignes = Lignes(fichier);
        ASSERT_GT(lignes.size(), 52);
        EXPECT_EQ(lignes[1], QStringLiteral("Hz,") + QString::fromUtf8(c.celluleUnite));
        const QStringList raie = lignes[52].split(u',');
        ASSERT_EQ(raie.size(), 2);
        EXPECT_DOUBLE_EQ(raie[0].toDouble(), 50);
        EXPECT_NEAR(raie[1].toDouble(), c.hauteur, 1e-9 * c.hauteur);

        // A peak's row saved from the table is the line's amplitude, in the quantity's unit.
        E<QTableWidget>(fenetre.get(), "ValeursGrid")->setCurrentCell(3, 0);
        std::array<double, 2> sauve{};
        QuandModal<TSaveHarmoniqueDlg>([&sauve](TSaveHarmoniqueDlg* d) {
            sauve = d->valeur;
            d->reject();
        });
        fenetre->SauverLigneItem->trigger();
        EXPECT_DOUBLE_EQ(sauve[0], 50);
        EXPECT_NEAR(sauve[1], c.a1, 1e-3 * c.a1);

        // The grid of the peaks labelled on the graph, the highest first.
        afficheHarmoniques = true;
        fenetre->harmoniqueAffItem->setChecked(true);
        E<QSpinBox>(fenetre.get(), "NbreHarmAffSpin")->setValue(2);
        fenetre->majRaiesAfaire = true;
        BoiteFrequence()->repaint();
        const QTableWidget* pics = E<QTableWidget>(fenetre.get(), "CurseurGrid");
        ASSERT_GE(pics->rowCount(), 3);
        EXPECT_EQ(pics->item(1, 1)->text(), QString::fromUtf8(c.celluleUnite));
        EXPECT_EQ(pics->item(2, 1)->text(), QString::fromUtf8(c.raie1));

        fenetre->ReticuleItem->trigger();
        auto lit = [&](double f) {
            const QPoint sur(G.WindowX(f), BoiteFrequence()->height() / 2);
            QMouseEvent bouge(QEvent::MouseMove, QPointF(sur), QPointF(BoiteFrequence()->mapToGlobal(sur)),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(BoiteFrequence(), &bouge);
            return E<QLabel>(fenetre.get(), "LabelY")->text().trimmed();
        };
        EXPECT_EQ(lit(0), QString::fromUtf8(c.lectureDC));
        EXPECT_EQ(lit(50), QString::fromUtf8(c.lecture));
        EXPECT_EQ(plateforme::Panneau(E<QStatusBar>(fenetre.get(), "ValeurCouranteH"), 3)->text().trimmed(),
                  QString::fromUtf8(c.lecture));
        fenetre->ReticuleItem->trigger();
    }
}

// The peaks saved as a file name the units their values are held in: against a time in ms the
// lines are in kHz, and their heights in the unit of the ordinate drawn. Lines of 2 mV at 50 Hz
// and 0.5 mV at 150 Hz: 4 and 0.25 mV² in power.
TEST_F(CommandesFourier, SavedPeaksNameTheUnitsOfTheirValues)
{
    const struct {
        TordonneeFFT ordonnee;
        const char* unites;
        double h1, h2;
    } cas[] = {{oAmplitude, "kHz,mV", 2, 0.5}, {oPuissance, "kHz,mV²", 4, 0.25}};
    tabGrandeurs[0]->AffecteNomUnite(QStringLiteral("ms"));
    tabGrandeurs[1]->AffecteNomUnite(QStringLiteral("mV"));
    Remplit(1000, 1, [](double t) { return 1 + 2 * std::sin(2 * pi * 0.05 * t) + 0.5 * std::sin(2 * pi * 0.15 * t); });
    nbreHarmAff = 8;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.unites);
        QuandModal<TOptionsFFTDlg>([&c](TOptionsFFTDlg* d) {
            E<GroupeRadio>(d, "OrdonneeRG")->setItemIndex(static_cast<int>(c.ordonnee));
            E<QPushButton>(d, "BtnOK")->click();
        });
        fenetre->OptionsFourierItemClick(false);
        fenetre->GrapheFrequence->modif.fixe(gmXY, true);
        AttendReconstruction();
        const QString fichier = dossier.filePath(QStringLiteral("raies%1.csv").arg(static_cast<int>(c.ordonnee)));
        ChoisitFichier(fichier);
        fenetre->SaveHarmItemClick();
        const QStringList lignes = Lignes(fichier);
        ASSERT_EQ(lignes.size(), 4);
        EXPECT_EQ(lignes[0].toStdString(), "f,a");
        EXPECT_EQ(lignes[1].toStdString(), c.unites);
        const double attendues[2][2] = {{0.05, c.h1}, {0.15, c.h2}};
        for (int k = 0; k < 2; ++k) {
            const QStringList raie = lignes[k + 2].split(u',');
            ASSERT_EQ(raie.size(), 2);
            EXPECT_NEAR(raie[0].toDouble(), attendues[k][0], 1e-12);
            EXPECT_NEAR(raie[1].toDouble(), attendues[k][1], 1e-9 * attendues[k][1]);
        }
    }
}

TEST_F(CommandesFourier, SpaceOverAPeakRemovesItsLabelAndAddsItAgain)
{
    Remplit(1024, 102.4, [](double t) { return std::sin(2 * pi * 0.5 * t) + 0.6 * std::sin(2 * pi * 2 * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    afficheHarmoniques = true;
    fenetre->harmoniqueAffItem->setChecked(true);
    nbreHarmAff = 2;
    AttendReconstruction();
    BoiteFrequence()->repaint();
    ASSERT_EQ(LabelsRaies(), 2);
    TgrapheTav& G = *fenetre->GrapheFrequence;
    const double f = fenetre->listePic[1].picsF[0];
    int px = 0;
    int py = 0;
    G.WindowRT(f, fenetre->listePic[1].picsH[0], mondeY, px, py);
    QCursor::setPos(BoiteFrequence()->mapToGlobal(QPoint(px, py)));
    fenetre->activateWindow();
    BoiteFrequence()->setFocus();
    QTest::keyClick(BoiteFrequence(), Qt::Key_Space);
    EXPECT_EQ(LabelsRaies(), 1);
    QTest::keyClick(BoiteFrequence(), Qt::Key_Space);
    ASSERT_EQ(LabelsRaies(), 2);
    BoiteFrequence()->repaint(); // a paint keeps the labels the user chose
    EXPECT_EQ(LabelsRaies(), 2);

    // Away from every peak nothing changes.
    G.WindowRT(10, 0, mondeY, px, py);
    QCursor::setPos(BoiteFrequence()->mapToGlobal(QPoint(px, py)));
    QTest::keyClick(BoiteFrequence(), Qt::Key_Space);
    EXPECT_EQ(LabelsRaies(), 2);
    EXPECT_EQ(fenetre->iCourant, -1);
}

// The user steps the count with the arrows, moves over a peak and types a space: the space marks
// the peak, and the count keeps its value.
TEST_F(CommandesFourier, SpaceAfterThePeakCountArrowsMarksAPeak)
{
    Remplit(1024, 102.4,
            [](double t) { return std::sin(2 * pi * 0.5 * t) + 0.6 * std::sin(2 * pi * 2 * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    afficheHarmoniques = true;
    fenetre->harmoniqueAffItem->setChecked(true);
    nbreHarmAff = 1;
    AttendReconstruction();
    BoiteFrequence()->repaint();
    fenetre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    auto* spin = Enfant<QSpinBox>("NbreHarmAffSpin");
    spin->setValue(1);
    BoiteFrequence()->repaint();
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled;
    const QRect haut = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
    QTest::mouseClick(spin, Qt::LeftButton, {}, haut.center());
    ASSERT_EQ(nbreHarmAff, 2);
    BoiteFrequence()->repaint();
    ASSERT_EQ(LabelsRaies(), 2);

    TgrapheTav& G = *fenetre->GrapheFrequence;
    int px = 0;
    int py = 0;
    G.WindowRT(fenetre->listePic[1].picsF[0], fenetre->listePic[1].picsH[0], mondeY, px, py);
    QCursor::setPos(BoiteFrequence()->mapToGlobal(QPoint(px, py)));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(LabelsRaies(), 1);
    EXPECT_EQ(spin->text(), "2");
    EXPECT_EQ(nbreHarmAff, 2);
}

TEST_F(CommandesFourier, PeakCountArrowsWaitForTheLabels)
{
    nbreHarmAff = 3;
    afficheHarmoniques = true;
    fenetre->harmoniqueAffItem->setChecked(true);
    AttendReconstruction();
    BoiteFrequence()->repaint();
    auto* spin = Enfant<QSpinBox>("NbreHarmAffSpin");
    spin->setValue(3);
    BoiteFrequence()->repaint();
    spin->stepBy(1);
    spin->stepBy(1); // before the paint that shows the fourth label
    EXPECT_EQ(nbreHarmAff, 4);
    EXPECT_EQ(spin->value(), 4);
    BoiteFrequence()->repaint();
    spin->stepBy(-1);
    BoiteFrequence()->repaint();
    for (int k = 0; k < 3; ++k) {
        spin->stepBy(-1);
        BoiteFrequence()->repaint();
    }
    EXPECT_EQ(nbreHarmAff, 0);
    EXPECT_FALSE(afficheHarmoniques);
    EXPECT_FALSE(fenetre->harmoniqueAffItem->isChecked());
    spin->stepBy(1);
    EXPECT_TRUE(afficheHarmoniques);
    fenetre->PopupMenuFFTPopup();
    EXPECT_FALSE(fenetre->SaveHarmItem->isVisible()); // six peaks or fewer
    EXPECT_FALSE(fenetre->SaveFreqItem->isVisible()); // no crosshair
}

// The sonogram read by a space over it: at 8000 Hz in slices of 0.1 s (800 samples, bins of
// 8000/1024 = 7.8125 Hz), only slice 2, drawn from 0.2 s to 0.3 s, holds a tone, 750 Hz (bin 96).
// Pointed anywhere across that slice near 760 Hz, the label reads 750 Hz; pointed in the silent
// slices beside it, it reads the row pointed at, 97 x 7.8125 = 757.8125 Hz.
TEST_F(CommandesFourier, TheSonogramReadsTheSliceDrawnUnderThePointer)
{
    const double pas = pasSonAff;
    const int calcul = pasSonCalcul;
    pasSonAff = 0.1;
    pasSonCalcul = 1;
    Remplit(9600, 8000, [](double t) { return t >= 0.2 && t < 0.3 ? std::sin(2 * pi * 750 * t) : 0.0; });
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    Action("SonagrammeBtn")->trigger();
    AttendReconstruction();
    BoiteFrequence()->repaint();
    ASSERT_EQ(pasTranche, 800);
    ASSERT_DOUBLE_EQ(pasFreqSonagramme, 7.8125);
    TgrapheTav& G = *fenetre->GrapheFrequence;
    fenetre->activateWindow();
    BoiteFrequence()->setFocus();
    const struct {
        double t;
        const char* lu;
    } cas[] = {{0.21, "750 Hz"},  {0.25, "750 Hz"},   {0.28, "750 Hz"},
               {0.295, "750 Hz"}, {0.19, "757.8 Hz"}, {0.32, "757.8 Hz"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.t);
        int px = 0;
        int py = 0;
        G.WindowRT(c.t, 760, mondeY, px, py);
        // The picture shows the tone under the pointer exactly where the label reads it.
        int pxSilence = 0;
        int pySilence = 0;
        G.WindowRT(c.t, 2000, mondeY, pxSilence, pySilence);
        const QImage& image = *G.bitmapTav;
        EXPECT_EQ(image.pixel(px, py) != image.pixel(px, pySilence), QLatin1String(c.lu) == "750 Hz");
        G.Dessins.Clear();
        QCursor::setPos(BoiteFrequence()->mapToGlobal(QPoint(px, py)));
        QTest::keyClick(BoiteFrequence(), Qt::Key_Space);
        ASSERT_EQ(G.Dessins.Count(), 1);
        ASSERT_EQ(G.Dessins[0]->Texte.size(), 1);
        EXPECT_EQ(G.Dessins[0]->Texte[0], QString::fromLatin1(c.lu));
    }
    pasSonAff = pas;
    pasSonCalcul = calcul;
    freqSonMax = 5000;
}

// The sonogram's step is typed in seconds and its highest frequency in hertz whatever the unit of
// the time: a page in ms at 8 samples per ms is sampled at 8000 Hz like a page in s. A step of
// 0.1 s is 800 samples; the 1024-point slices are 8000/1024 = 7.8125 Hz apart (0.0078125 kHz on
// the page in ms), and their 511 bins above 0 stop at 3992.1875 Hz.
TEST_F(CommandesFourier, TheSonogramTakesItsStepInSecondsAndItsMaximumInHertz)
{
    const double pas = pasSonAff;
    const struct {
        const char* unite;
        double fe, secondes;
    } cas[] = {{"s", 8000, 1}, {"ms", 8, 1e-3}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.unite);
        tabGrandeurs[0]->AffecteNomUnite(QString::fromLatin1(c.unite));
        Remplit(20000, c.fe, [&c](double t) { return std::sin(2 * pi * 750 * c.secondes * t); });
        pasSonAff = 0.1;
        freqSonMax = 5000;
        if (Action("SonagrammeBtn")->isChecked())
            Action("SonagrammeBtn")->trigger();
        fenetre->GrapheFrequence->modif = {gmXY};
        AttendReconstruction();
        Action("SonagrammeBtn")->trigger();
        AttendReconstruction();
        BoiteFrequence()->repaint();
        EXPECT_EQ(pasTranche, 800);
        EXPECT_DOUBLE_EQ(pasFreqSonagramme, 7.8125 * c.secondes);
        EXPECT_EQ(Enfant<QSpinBox>("FreqMaxSonUD")->maximum(), 3992);
        auto* edit = Enfant<QLineEdit>("FreqmaxEdit");
        edit->setText(QStringLiteral("900"));
        fenetre->FreqmaxEditExit();
        EXPECT_DOUBLE_EQ(freqSonMax, 900);
        edit->setText(QStringLiteral("1e9"));
        fenetre->FreqmaxEditExit();
        EXPECT_DOUBLE_EQ(freqSonMax, 3992.1875);
    }
    pasSonAff = pas;
    freqSonMax = 5000;
}

TEST_F(CommandesFourier, SonogramMaximumStaysWithinItsCells)
{
    Remplit(20000, 8000, [](double t) { return std::sin(2 * pi * (300 + 2000 * t) * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    Action("SonagrammeBtn")->trigger();
    AttendReconstruction();
    BoiteFrequence()->repaint();
    ASSERT_GT(pasFreqSonagramme, 0);
    // Each slice computes 511 bins above 0 Hz.
    const double plafond = 511 * pasFreqSonagramme;
    auto* edit = Enfant<QLineEdit>("FreqmaxEdit");

    edit->setText(QStringLiteral("1e9"));
    fenetre->FreqmaxEditExit();
    EXPECT_DOUBLE_EQ(freqSonMax, plafond);

    edit->setText(QStringLiteral("900"));
    fenetre->FreqmaxEditExit();
    EXPECT_DOUBLE_EQ(freqSonMax, 900);
    {
        TutilisateurFactice utilisateur;
        edit->setText(QStringLiteral("abc"));
        fenetre->FreqmaxEditExit();
        EXPECT_EQ(utilisateur.erreurs.size(), 1u);
        EXPECT_DOUBLE_EQ(freqSonMax, 900);
        Enfant<QLineEdit>("PasSonAffEdit")->setText(QStringLiteral("x"));
        const double pas = pasSonAff;
        fenetre->PasSonAffEditExit();
        EXPECT_EQ(utilisateur.erreurs.size(), 2u);
        EXPECT_DOUBLE_EQ(pasSonAff, pas);
    }

    // Dragged up from near the bottom, the maximum grows no further than the cells.
    BoiteFrequence()->repaint();
    const QRect& zone = fenetre->GrapheFrequence->LimiteCourbe;
    fenetre->AjusteFreqMaxSonagramme(Bas(zone) - 16, Haut(zone) + 1);
    EXPECT_DOUBLE_EQ(freqSonMax, plafond);
    freqSonMax = 5000;
}

// One second at 44100 Hz: each slice's window is decimated by two, so the sonogram computes up
// to about 11 kHz, and the axis drawn and the maximum accepted stop there.
TEST_F(CommandesFourier, SonogramMaximumStopsAtTheLastBinComputed)
{
    Remplit(44100, 44100, [](double t) { return std::sin(2 * pi * (300 + 5000 * t) * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    Action("SonagrammeBtn")->trigger();
    AttendReconstruction();
    auto* edit = Enfant<QLineEdit>("FreqmaxEdit");
    for (const char* demande : {"15000", "30000"}) {
        SCOPED_TRACE(demande);
        edit->setText(QString::fromLatin1(demande));
        fenetre->FreqmaxEditExit();
        BoiteFrequence()->repaint();
        const TCourbe& frequences = *fenetre->GrapheFrequence->courbes[0];
        const double haut = *std::max_element(frequences.valY->begin(), frequences.valY->end());
        EXPECT_NEAR(haut, 11025, 30);
        EXPECT_NEAR(freqSonMax, haut, pasFreqSonagramme / 2);
        EXPECT_LE(Enfant<QSpinBox>("FreqMaxSonUD")->maximum(), haut);
    }
    freqSonMax = 5000;
}

// A sonogram of 44100 Hz in slices of 25 ms (1102.5 samples, 1102 taken, decimated by 2) reads
// its resolution from the sampling rate: 44100/2048 = 21.533 Hz.
TEST_F(CommandesFourier, SonogramResolutionIsTheSamplingRateOverItsTransform)
{
    const double pas = pasSonAff;
    pasSonAff = 0.025;
    Remplit(44100, 44100, [](double t) { return std::sin(2 * pi * (300 + 5000 * t) * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    Action("SonagrammeBtn")->trigger();
    AttendReconstruction();
    BoiteFrequence()->repaint();
    auto* statut = Enfant<QStatusBar>("ValeurCouranteH");
    EXPECT_EQ(plateforme::Panneau(statut, 1)->text().trimmed(), QStringLiteral("Δf=21.53 Hz"));
    pasSonAff = pas;
    freqSonMax = 5000;
}

TEST_F(CommandesFourier, HarmonicsTableCommands)
{
    AttendReconstruction();
    Action("TableauBtn")->trigger();
    auto* table = Enfant<QTableWidget>("ValeursGrid");
    ASSERT_TRUE(table->isVisible());
    ASSERT_GE(table->columnCount(), 2);
    // Header cells open their quantity: frequencies (even columns) or the quantity named above.
    table->setColumnCount(4);
    table->setItem(0, 3, new QTableWidgetItem(QStringLiteral("y")));
    const struct {
        int ligne, colonne;
        int index;
    } cas[] = {{0, 0, cFrequence}, {1, 1, 1}, {0, 2, cFrequence}, {1, 3, 1}};
    for (const auto& c : cas) {
        int vu = -1;
        QuandModal<TModifDlg>([&vu](TModifDlg* d) {
            vu = d->index;
            d->reject();
        });
        fenetre->ValeursGridDblClick(c.ligne, c.colonne);
        EXPECT_EQ(vu, c.index) << c.colonne;
    }
    fenetre->ValeursGridDblClick(3, 1); // a row of values opens nothing

    fenetre->copierTableauItemClick();
    EXPECT_TRUE(QApplication::clipboard()->text().trimmed().startsWith(QStringLiteral("f\ty")))
        << QApplication::clipboard()->text().left(40).toStdString();
    table->setCurrentCell(2, 0); // the DC row
    fenetre->PopupMenuGridPopup();
    EXPECT_FALSE(fenetre->SauverLigneItem->isVisible());
    // A peak's row is saved in the quantities' units, whatever the table shows them in.
    table->setCurrentCell(3, 0);
    fenetre->PopupMenuGridPopup();
    ASSERT_TRUE(fenetre->SauverLigneItem->isVisible());
    EXPECT_EQ(table->item(1, 0)->text(), "kHz");
    std::array<double, 2> lu{};
    QuandModal<TSaveHarmoniqueDlg>([&lu](TSaveHarmoniqueDlg* d) {
        lu = d->valeur;
        d->reject();
    });
    fenetre->SauverLigneItem->trigger();
    EXPECT_NEAR(lu[0], fenetre->listePic[1].picsF[0], 0.05);
    EXPECT_NEAR(lu[1], fenetre->listePic[1].picsH[0], 1e-3);
    fenetre->CacherGridClick();
    EXPECT_FALSE(Action("TableauBtn")->isChecked());
    EXPECT_FALSE(table->isVisible());
}

TEST_F(CommandesFourier, FilesOfSpectraPeaksAndGraphs)
{
    for (int p = 2; p <= 3; ++p) {
        tabPages[p] = std::make_unique<Tpage>();
        Signal(*tabPages[p], 4096);
    }
    NbrePages = 3;
    fenetre->GrapheFrequence->superposePage = true;
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    ASSERT_EQ(fenetre->GrapheFrequence->courbes.Count(), 3);

    const QString a = dossier.filePath(QStringLiteral("a.csv"));
    ChoisitFichier(a);
    fenetre->EnregistrerSpectreItemClick();
    for (const char* nom : {"a.csv", "a1.csv", "a2.csv"}) {
        const QStringList lignes = Lignes(dossier.filePath(QString::fromLatin1(nom)));
        ASSERT_GT(lignes.size(), 3) << nom;
        EXPECT_EQ(lignes[0], "f,y") << nom;
        EXPECT_EQ(lignes[1], "Hz,V") << nom;
    }

    nbreHarmAff = 8;
    const QString raies = dossier.filePath(QStringLiteral("raies.csv"));
    ChoisitFichier(raies);
    fenetre->SaveHarmItemClick();
    EXPECT_EQ(Lignes(raies).value(0), "f,a");

    const QString image = dossier.filePath(QStringLiteral("spectre.png"));
    ChoisitFichier(image);
    fenetre->EnregistrerGrapheItemClick();
    EXPECT_FALSE(QImage(image).isNull());
    EXPECT_FALSE(fenetre->grapheUtilise);
}

// The peaks file names the units its numbers are in, as the spectrum's file does: a time in ms
// gives frequencies in kHz, and the heights are in the unit of the ordinate drawn. A 50 Hz line
// of 2 mV read back through the units of the file is 50 Hz and 2 mV, whatever the units.
TEST_F(CommandesFourier, PeaksFileNamesTheUnitsOfItsNumbers)
{
    const struct {
        const char *temps, *signal;
        double fe, amplitude; // samples per unit of time, in the signal's unit
        TordonneeFFT ordonnee;
        double hauteurSI; // of the 50 Hz line in the file, read through its unit
    } cas[] = {
        {"s", "V", 1000, 2e-3, oAmplitude, 2e-3}, {"ms", "V", 1, 2e-3, oAmplitude, 2e-3},
        {"ms", "mV", 1, 2, oAmplitude, 2e-3},     {"µs", "V", 1e-3, 2e-3, oPuissance, 4e-6},
        {"m", "V", 1000, 2e-3, oAmplitude, 2e-3},
    };
    int fichier = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.temps) + " " + c.signal);
        tabGrandeurs[0]->AffecteNomUnite(QString::fromUtf8(c.temps));
        tabGrandeurs[1]->AffecteNomUnite(QString::fromUtf8(c.signal));
        AffecteVariableTri();
        // 50 cycles per second of the time's unit, i.e. 50 Hz: 0.05 per ms, 5·10⁻⁵ per µs.
        const double f0 = 50 * tabGrandeurs[0]->coeffSI;
        Remplit(1000, c.fe, [&](double t) { return c.amplitude * std::sin(2 * pi * f0 * t); });
        QuandModal<TOptionsFFTDlg>([&c](TOptionsFFTDlg* d) {
            E<GroupeRadio>(d, "OrdonneeRG")->setItemIndex(static_cast<int>(c.ordonnee));
            E<QPushButton>(d, "BtnOK")->click();
        });
        fenetre->OptionsFourierItemClick(false);
        fenetre->GrapheFrequence->modif.fixe(gmXY, true);
        AttendReconstruction();
        ASSERT_GT(fenetre->listePic[1].nbre(), 0);

        nbreHarmAff = 8;
        const QString raies = dossier.filePath(QStringLiteral("raies%1.csv").arg(++fichier));
        ChoisitFichier(raies);
        fenetre->SaveHarmItemClick();
        const QStringList lignes = Lignes(raies);
        ASSERT_GE(lignes.size(), 3);
        EXPECT_EQ(lignes[0], "f,a");
        const QStringList unites = lignes[1].split(u',');
        ASSERT_EQ(unites.size(), 2) << lignes[1].toStdString();
        Tunite uniteF;
        uniteF.AffecteNomUnite(unites[0]);
        Tunite uniteA;
        uniteA.AffecteNomUnite(unites[1]);
        ASSERT_TRUE(uniteF.Correct && uniteA.Correct) << lignes[1].toStdString();
        // The frequency's unit is the inverse of the time's: hertz for seconds, m⁻¹ for metres.
        EXPECT_EQ(uniteF.Dimension,
                  (TexposantsUnite{static_cast<int8_t>(-tabGrandeurs[0]->Dimension[0]), 0,
                                   static_cast<int8_t>(-tabGrandeurs[0]->Dimension[2]), 0, 0, 0, 0}));
        // The highest line is the 50 Hz one.
        QStringList raie;
        for (qsizetype l = 2; l < lignes.size(); ++l)
            if (raie.isEmpty() || lignes[l].section(u',', 1).toDouble() > raie.value(1).toDouble())
                raie = lignes[l].split(u',');
        ASSERT_EQ(raie.size(), 2);
        EXPECT_NEAR(raie[0].toDouble() * uniteF.coeffSI, 50, 0.5);
        EXPECT_NEAR(raie[1].toDouble() * uniteA.coeffSI, c.hauteurSI, 0.01 * c.hauteurSI);
    }
}

// ---- Keys on the whole main window

class CadreFourier : public CadreOuvert {
protected:
    void SetUp() override
    {
        CadreOuvert::SetUp();
        EnregistreFenetreFourier();
        Ouvre();
        cadre->UpdateMenuItems();
        Commande("FourierBtn")->trigger();
        ASSERT_NE(FGrapheFFT, nullptr);
        Active(FGrapheFFT);
        QTRY_VERIFY(FGrapheFFT->GrapheFrequence->modif.vide() && FGrapheFFT->GrapheFrequence->grapheOK);
        boite = FGrapheFFT->findChild<QWidget*>("PaintBoxFrequence");
        boite->setFocusPolicy(Qt::ClickFocus);
        boite->setFocus();
        QTRY_VERIFY(boite->hasFocus());
    }
    void TearDown() override
    {
        delete SaveHarmoniqueDlg;
        CadreOuvert::TearDown();
    }
    QWidget* boite = nullptr;
};

TEST_F(CadreFourier, F10SavesTheCrosshairReadingOnly)
{
    int ouvertures = 0;
    QuandModal<TSaveHarmoniqueDlg>([&ouvertures](TSaveHarmoniqueDlg* d) {
        ++ouvertures;
        d->reject();
    });
    QTest::keyClick(boite, Qt::Key_F10);
    EXPECT_EQ(ouvertures, 0); // the standard tool
    FGrapheFFT->ReticuleItem->trigger();
    QTest::keyClick(boite, Qt::Key_F10);
    EXPECT_EQ(ouvertures, 1);
}

TEST_F(CadreFourier, AfterSavingAFrequencyTheStatusBarTellsTheToolInUse)
{
    FGrapheFFT->ReticuleItem->trigger();
    QTest::mouseMove(boite, boite->rect().center());
    QTRY_VERIFY(cadre->statusBar()->currentMessage().startsWith("F10: save current position"));
    QuandModal<TSaveHarmoniqueDlg>(
        [](TSaveHarmoniqueDlg* d) { d->findChild<QPushButton*>("OKBtn")->click(); });
    QTest::keyClick(boite, Qt::Key_F10);
    // The constant made rebuilds the spectrum with the standard tool: the hint, the menu and the
    // read-outs go with it.
    QTRY_VERIFY(FGrapheFFT->GrapheFrequence->modif.vide() && FGrapheFFT->CurseurF == curSelectF);
    QTRY_COMPARE(cadre->statusBar()->currentMessage(), QStringLiteral("Right-click for the context menu"));
    EXPECT_TRUE(FGrapheFFT->StandardItem->isChecked());
    EXPECT_FALSE(FGrapheFFT->ReticuleItem->isChecked());
    EXPECT_FALSE(Dans<QLabel>(FGrapheFFT, "LabelX")->isVisible());
}

TEST_F(CadreFourier, FrameKeysReachTheSpectrumWindow)
{
    // Ctrl+C is the frame's copy: it copies the spectrum graph of the active window.
    QApplication::clipboard()->clear();
    QTest::keyClick(boite, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
    // F2 stays the frame's Save from inside the window, and no key of the window takes it.
    QSignalSpy sauve(Commande("FileSaveItem"), &QAction::triggered);
    QTest::keyClick(boite, Qt::Key_F2);
    EXPECT_EQ(sauve.count(), 1);
}

// The annotations of the spectrum are the document's: one added, changed in its editor, dragged
// or deleted is a change Exit asks about, while an editor cancelled changes nothing.
TEST_F(CadreFourier, AnAnnotationAddedChangedOrDeletedIsAChangeToSave)
{
    TgrapheTav& G = *FGrapheFFT->GrapheFrequence;
    const int avant = G.Dessins.Count();
    const QPoint p = boite->rect().center();
    const QPoint q = p + QPoint(0, 80);
    auto place = [&](const char* ligne, QPoint ou) {
        FGrapheFFT->TexteItem->trigger();
        QuandModal<TLectureTexteDlg>([ligne](TLectureTexteDlg* d) {
            d->findChild<QPlainTextEdit*>(QStringLiteral("Edit"))->setPlainText(QString::fromLatin1(ligne));
            d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        QTest::mouseClick(boite, Qt::LeftButton, {}, ou);
    };
    // The menu of the first annotation, and one of its items.
    auto menu = [&](const char* item) {
        const Tdessin& d = *G.Dessins[avant];
        QTest::mouseClick(boite, Qt::RightButton, {}, QPoint(d.x2i, d.y2i));
        QTRY_VERIFY(FGrapheFFT->MenuDessin->isVisible());
        FGrapheFFT->MenuDessin->close();
        Dans<QAction>(FGrapheFFT->MenuDessin, item)->trigger();
    };
    auto edite = [&](const char* ligne, const char* bouton) {
        QuandModal<TLectureTexteDlg>([ligne, bouton](TLectureTexteDlg* d) {
            d->findChild<QPlainTextEdit*>(QStringLiteral("Edit"))->setPlainText(QString::fromLatin1(ligne));
            d->findChild<QPushButton*>(QString::fromLatin1(bouton))->click();
        });
        menu("ProprietesMenu");
    };
    struct Cas {
        const char* quoi;
        std::function<void()> fait;
        QStringList textes;
        bool change;
    };
    const Cas cas[] = {
        {"a text placed", [&] { place("peak", p); }, {"peak"}, true},
        {"its editor cancelled", [&] { edite("other", "CancelBtn"); }, {"peak"}, false},
        {"its text changed", [&] { edite("first peak", "OKBtn"); }, {"first peak"}, true},
        {"dragged",
         [&] {
             const Tdessin& d = *G.Dessins[avant];
             const QPoint a(d.x2i, d.y2i);
             QTest::mouseMove(boite, a);
             QTest::mousePress(boite, Qt::LeftButton, {}, a);
             QTest::mouseMove(boite, a + QPoint(5, 0));
             QTest::mouseRelease(boite, Qt::LeftButton, {}, a + QPoint(10, 0));
         },
         {"first peak"},
         true},
        {"a second text placed", [&] { place("second peak", q); }, {"first peak", "second peak"}, true},
        {"the first one deleted", [&] { menu("DessinSupprimerItem"); }, {"second peak"}, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        modifDonnees = false;
        ASSERT_FALSE(cadre->ChangementsNonSauves());
        c.fait();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr && G.modif.vide());
        QStringList textes;
        for (int i = avant; i < G.Dessins.Count(); ++i)
            textes.append(G.Dessins[i]->Texte.value(0));
        EXPECT_EQ(textes, c.textes);
        EXPECT_EQ(cadre->ChangementsNonSauves(), c.change);
    }
    modifDonnees = false;
}

TEST_F(CadreFourier, TheDocumentKeepsTheTimeGraphAtTheHeightShown)
{
    Dans<QAction>(FGrapheFFT, "TempsBtn")->trigger();
    auto* temps = Dans<QWidget>(FGrapheFFT, "PaintBoxTemps");
    QTRY_VERIFY(temps->isVisible() && temps->height() > 2);
    const int montree = Dans<QSplitter>(FGrapheFFT, "SplitterTemps")->sizes().value(0);
    ASSERT_EQ(montree, temps->height());
    ASSERT_NE(montree, 100);

    // Its line in the block's options, the splitter never dragged.
    const QList<QByteArray> lignes = EnregistreSous(QStringLiteral("spectre.tw3")).split('\n');
    const auto options = std::find_if(lignes.begin(), lignes.end(),
                                      [](const QByteArray& ligne) { return ligne.endsWith("18 OPTIONS\r"); });
    ASSERT_GT(std::distance(options, lignes.end()), 13);
    EXPECT_EQ(options[13].trimmed(), QByteArray::number(montree));
}

} // namespace
