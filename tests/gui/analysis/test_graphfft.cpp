// The spectrum window on a document built by the test: its controls, the rebuild at the next
// paint after notifications, the harmonics table, the play button, and its opening from the frame.
#include "fenetre_fourier.h"

#include "../shell/cadre_test.h"

#include "graph/courbe.h"
#include "graph/graphetav.h"
#include "model/compile_page.h"
#include "platform/controles.h"
#include "reglages/options_reglages.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace {

// The window publishes itself in FGrapheFFT for as long as it lives: the pointer equals the
// fixture's window at the start and is null once that window is destroyed. TearDown resets
// `fenetre` again, which does nothing on an empty unique_ptr.
TEST_F(FenetreFourier, ControlsAndTheGlobalInstance)
{
    EXPECT_EQ(FGrapheFFT, fenetre.get());
    EXPECT_EQ(fenetre->windowTitle(), "Fourier");
    for (const char* nom :
         {"PaintBoxFrequence", "PaintBoxTemps", "FFTToolBar", "NbreHarmAffSpin", "PeriodeFFTEdit",
          "ToolBarGrandeurs", "PanelCourbe", "SplitterTemps", "LabelX", "LabelY", "CurseurGrid",
          "ValeursGrid", "SplitterGrid", "DecibelCB", "PasSonAffEdit", "FreqmaxEdit", "FaussesCouleursCB"})
        EXPECT_NE(Enfant<QWidget>(nom), nullptr) << nom;
    for (const char* nom : {"SelectBtn", "OptionsBtn", "limitesBtn", "FenetrageBtn", "SonagrammeBtn",
                            "ZoomBtn", "ZoomAutoBtn", "TableauBtn", "TempsBtn", "PlayBtn", "ImprimeBtn"})
        EXPECT_NE(Enfant<QAction>(nom), nullptr) << nom;
    // One button per variable other than the sort variable.
    ASSERT_EQ(fenetre->boutonsGrandeurs.size(), 1u);
    EXPECT_EQ(fenetre->boutonsGrandeurs[0]->text(), "y");
    fenetre.reset();
    EXPECT_EQ(FGrapheFFT, nullptr);
}

TEST_F(FenetreFourier, FirstPaintShowsTheSpectrumOfTheSecondVariable)
{
    // The curves and ListeY are filled by a paint, not by the constructor, so every check below
    // has to come after this wait.
    AttendReconstruction();
    EXPECT_EQ(fenetre->ListeY, QStringList{"y"});
    EXPECT_TRUE(fenetre->boutonsGrandeurs[0]->isChecked());
    EXPECT_EQ(fenetre->GrapheFrequence->courbes.Count(), 1);
    EXPECT_TRUE(fenetre->GrapheFrequence->courbes[0]->trace.contient(trPoint));
    auto* statut = Enfant<QStatusBar>("ValeurCouranteH");
    EXPECT_TRUE(plateforme::Panneau(statut, 0)->text().contains("DC y="))
        << plateforme::Panneau(statut, 0)->text().toStdString();

    fenetre->findChild<QAction*>("TableauBtn")->trigger();
    auto* table = Enfant<QTableWidget>("ValeursGrid");
    EXPECT_TRUE(table->isVisible());
    // The rows are names (0), units (1), DC (2), then one per line of the spectrum. The size is
    // asserted because item() returns null outside the table and the result is dereferenced.
    ASSERT_GE(table->rowCount(), 5);
    EXPECT_EQ(table->item(0, 0)->text(), "f");
    EXPECT_EQ(table->item(0, 1)->text(), "y");
    EXPECT_EQ(table->item(2, 0)->text(), "DC");
    EXPECT_NEAR(table->item(3, 0)->text().replace(',', '.').toDouble(), 0.44, 0.002);
}

// A line on the last line below half the sampling rate is drawn and listed with its amplitude:
// with an odd count of rows that line lies below half the rate, with an even one it is followed
// by the line at half the rate, which is left out. Exact lines of 1.5 V at 50 Hz and 0.8 V there.
TEST_F(FenetreFourier, TheLastLineBelowHalfTheRateIsDrawnAndListed)
{
    constexpr double pi = std::numbers::pi;
    // Rows equal the rate in each case, so the page lasts one second and the lines are 1 Hz apart:
    // both tones fall exactly on a line, which allows the 1e-9 tolerances. Half the rate is 499.5,
    // 500 and 48.5 Hz, so the last lines below it are 499, 499 and 48 Hz.
    const struct {
        int n;
        double fe, derniere;
    } cas[] = {{999, 999, 499}, {1000, 1000, 499}, {97, 97, 48}};
    fenetre->findChild<QAction*>("TableauBtn")->trigger();
    auto* table = Enfant<QTableWidget>("ValeursGrid");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.n);
        Remplit(c.n, c.fe, [&](double t) {
            return 1.5 * std::sin(2 * pi * 10 * t) + 0.8 * std::cos(2 * pi * c.derniere * t);
        });
        // Remplit writes to the page without telling the window. Without this mark `modif` would
        // still be empty from the previous case, and the wait would return at once with the old
        // curve.
        fenetre->GrapheFrequence->modif = {gmXY};
        AttendReconstruction();
        const TCourbe& courbe = *fenetre->GrapheFrequence->courbes[0];
        // Index of the line, rounded to the nearest: 48 * 97 / 97 + 0.5 = 48.5, truncated to 48.
        const auto k = static_cast<std::size_t>(c.derniere * c.n / c.fe + 0.5);
        ASSERT_GT(courbe.valX->size(), k);
        EXPECT_DOUBLE_EQ((*courbe.valX)[k], c.derniere);
        EXPECT_NEAR((*courbe.valY)[k], 0.8, 1e-9);
        EXPECT_GE(courbe.finC, static_cast<int>(k));
        // Rows 3 and 4 of the table: the lines in increasing frequency.
        ASSERT_GE(table->rowCount(), 5);
        EXPECT_NEAR(table->item(3, 0)->text().replace(u',', u'.').toDouble(), 10, 1e-9);
        EXPECT_NEAR(table->item(3, 1)->text().replace(u',', u'.').toDouble(), 1.5, 1e-9);
        // A table may have the row but no item in the cell, so the pointer is checked before it is
        // used.
        ASSERT_NE(table->item(4, 0), nullptr);
        EXPECT_NEAR(table->item(4, 0)->text().replace(u',', u'.').toDouble(), c.derniere, 1e-9);
        EXPECT_NEAR(table->item(4, 1)->text().replace(u',', u'.').toDouble(), 0.8, 1e-9);
    }
}

// A square wave of 8 samples per period has lines at 128 and 384 Hz only (amplitudes
// (2/8)·|1 + e^(-iπk/4) + e^(-iπk/2) + e^(-3iπk/4)|: 0.6533 and 0.2706), exactly 0 between them.
// The automatic scale keeps both drawn.
TEST_F(FenetreFourier, TheAutomaticScaleDrawsTheLinesBeyondExactZeros)
{
    // One second of signal, so an index in the spectrum is also its frequency in Hz. Rounding t *
    // 1024 recovers the sample number: samples 0 to 3 of each period are 1 and samples 4 to 7 are
    // 0, which gives 1024 / 8 = 128 Hz.
    Remplit(1024, 1024, [](double t) { return std::fmod(std::round(t * 1024), 8) < 4 ? 1.0 : 0.0; });
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    fenetre->findChild<QAction*>("ZoomAutoBtn")->trigger();
    const TCourbe& courbe = *fenetre->GrapheFrequence->courbes[0];
    ASSERT_GT(courbe.valY->size(), 384u);
    EXPECT_EQ((*courbe.valY)[200], 0.0);
    EXPECT_NEAR((*courbe.valY)[128], 0.653281482438188, 1e-12);
    EXPECT_NEAR((*courbe.valY)[384], 0.270598050073099, 1e-12);
    // The range drawn starts after index 0, the DC line. It must reach 384 in spite of the zeros
    // on the way, yet leave out the last element.
    EXPECT_EQ(courbe.DebutC, 1);
    EXPECT_GE(courbe.finC, 384);
    EXPECT_LT(courbe.finC, static_cast<int>(courbe.valY->size()) - 1); // the closing zero
    // The axis limits are read after a synchronous repaint, so that they are those of the scale
    // just asked for.
    fenetre->findChild<QWidget*>("PaintBoxFrequence")->repaint();
    EXPECT_GE(fenetre->GrapheFrequence->monde[mondeX].maxi, 384);
}

TEST_F(FenetreFourier, NotificationsOnlyMarkTheRebuild)
{
    AttendReconstruction();
    // Kept only to compare addresses: the same pointer after the notifications shows that no curve
    // was replaced. It must not be dereferenced after the next rebuild.
    TCourbe* avant = fenetre->GrapheFrequence->courbes[0];
    TWMTavMessage m;
    m.WParam = MajValeur;
    fenetre->WMTavMaj(m);
    m.WParam = MajRedessine;
    fenetre->WMTavMaj(m);
    // Nothing is rebuilt before the paint, and a later notification keeps the mark.
    EXPECT_TRUE(fenetre->GrapheFrequence->modif.contient(gmValeurs));
    EXPECT_TRUE(fenetre->GrapheTemps->modif.contient(gmValeurs));
    EXPECT_EQ(fenetre->GrapheFrequence->courbes[0], avant);
    // Clears the marks, so that the empty `modif` checked after the next notification can be put
    // down to that notification.
    AttendReconstruction();

    m.WParam = MajDebutFichier;
    fenetre->WMTavMaj(m);
    EXPECT_TRUE(fenetre->majFichierEnCours);
    EXPECT_TRUE(fenetre->GrapheFrequence->modif.vide());
    m.WParam = MajFinFichier;
    // Set beforehand so that the end of the file load can be seen to put it back to false.
    analyseSurPeriode = true;
    fenetre->WMTavMaj(m);
    EXPECT_FALSE(fenetre->majFichierEnCours);
    EXPECT_FALSE(analyseSurPeriode);
    EXPECT_TRUE(fenetre->GrapheFrequence->modif.contient(gmXY));
    AttendReconstruction();

    // Superposed pages: a change of page keeps the spectra, a deleted page takes its own away.
    fenetre->GrapheFrequence->superposePage = true;
    m.WParam = MajPage;
    fenetre->WMTavMaj(m);
    EXPECT_TRUE(fenetre->GrapheFrequence->modif.vide());
    m.WParam = MajSupprPage;
    fenetre->WMTavMaj(m);
    EXPECT_TRUE(fenetre->GrapheFrequence->modif.contient(gmValeurs));
    AttendReconstruction();

    // Names that no longer denote a variable are dropped at the next rebuild.
    fenetre->ListeY = {"w", "y"};
    m.WParam = MajGroupePage;
    fenetre->WMTavMaj(m);
    AttendReconstruction();
    EXPECT_EQ(fenetre->ListeY, QStringList{"y"});
}

TEST_F(FenetreFourier, TimeGraphAndPlayButton)
{
    AttendReconstruction();
    auto* temps = fenetre->findChild<QAction*>("TempsBtn");
    auto* lecture = fenetre->findChild<QAction*>("PlayBtn");
    EXPECT_FALSE(lecture->isVisible());
    tabPages[1]->debutFFT = 0;
    // 2048 points are too few for the play button and the 4000 set below are enough. The button is
    // hidden until the time graph is shown, then visible but disabled, with the reason in its
    // tooltip.
    tabPages[1]->finFFT = 2048;
    temps->trigger();
    EXPECT_TRUE(Enfant<QWidget>("PaintBoxTemps")->isVisible());
    EXPECT_TRUE(lecture->isVisible());
    EXPECT_FALSE(lecture->isEnabled());
    EXPECT_EQ(lecture->toolTip(), "Unavailable: too few points");
    tabPages[1]->finFFT = 4000;
    // Changing the page's bounds notifies nobody; this call makes the window look at them again.
    fenetre->TempsItemClick();
    EXPECT_TRUE(lecture->isEnabled());
}

TEST_F(FenetreFourier, SonogramMode)
{
    Remplit(10000, 8000, [](double t) { return std::sin(2 * std::numbers::pi * 440 * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    fenetre->findChild<QAction*>("SonagrammeBtn")->trigger();
    AttendReconstruction();
    EXPECT_TRUE(fenetre->GrapheFrequence->courbes[0]->trace.contient(trSonagramme));
    EXPECT_TRUE(Enfant<QWidget>("OptionsSonagramme")->isVisible());
    EXPECT_TRUE(fenetre->findChild<QAction*>("TempsBtn")->isChecked());
    EXPECT_FALSE(fenetre->findChild<QAction*>("OptionsBtn")->isEnabled());
    EXPECT_EQ(Enfant<QSpinBox>("NbreHarmAffSpin")->toolTip(), "Not available for the sonogram");

    // The same action toggles the mode, so a second trigger must bring back the point plot and the
    // options command.
    fenetre->findChild<QAction*>("SonagrammeBtn")->trigger();
    AttendReconstruction();
    EXPECT_TRUE(fenetre->GrapheFrequence->courbes[0]->trace.contient(trPoint));
    EXPECT_FALSE(Enfant<QWidget>("OptionsSonagramme")->isVisible());
    EXPECT_TRUE(fenetre->findChild<QAction*>("OptionsBtn")->isEnabled());
}

TEST_F(FenetreFourier, FewerThanTwoVariablesSaySoOnceAndDrawNothing)
{
    AttendReconstruction();
    TutilisateurFactice utilisateur;
    // The document holds only t and y, so turning y into a constant leaves a single variable. The
    // lists are rebuilt for the window to see it.
    tabGrandeurs[1]->genreG = Constante;
    MajListesGrandeurs();
    TWMTavMessage m;
    m.WParam = MajGrandeur;
    fenetre->WMTavMaj(m);
    fenetre->findChild<QWidget*>("PaintBoxFrequence")->repaint();
    // The message may arrive through the event loop after the paint, hence the wait. Further down,
    // a second paint followed by processEvents() gives a repeated message the chance to show up
    // before the count is checked again.
    QTRY_COMPARE(utilisateur.erreurs.size(), std::size_t{1});
    EXPECT_EQ(utilisateur.erreurs[0].texte, "At least two quantities are needed");
    EXPECT_EQ(fenetre->GrapheFrequence->courbes.Count(), 0);
    fenetre->findChild<QWidget*>("PaintBoxFrequence")->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(utilisateur.erreurs.size(), 1u);
    tabGrandeurs[1]->genreG = Variable;
    MajListesGrandeurs();
}

class FourierCadre : public Cadre {};

TEST_F(FourierCadre, TheFourierButtonOpensTheWindowOnTheDocument)
{
    // t goes first because Signal writes the times to variable 0 and the signal to variable 1.
    for (const char* nom : {"t", "y"}) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, QString(), QString(), Variable);
        AjouteGrandeur(g);
    }
    MajListesGrandeurs();
    tabPages[1] = std::make_unique<Tpage>();
    NbrePages = 1;
    pageCourante = 1;
    Signal(*tabPages[1], 1024);
    EnregistreFenetreFourier();
    cadre = std::make_unique<TFTavinexoMain>();
    cadre->show();
    auto* bouton = cadre->findChild<QAction*>("FourierBtn");
    ASSERT_NE(bouton, nullptr);
    // Refreshes the enabled state of the commands from the document. It has to precede trigger(),
    // which does nothing on a disabled action.
    cadre->UpdateMenuItems();
    EXPECT_TRUE(bouton->isEnabled());
    bouton->trigger();
    ASSERT_NE(FGrapheFFT, nullptr);
    EXPECT_FALSE(FGrapheFFT->majFichierEnCours);
    EXPECT_EQ(cadre->Fenetre(TfenetreCadre::fourier), FGrapheFFT);
    // Destroying the frame destroys the spectrum window too, which clears FGrapheFFT. The empty
    // factory then withdraws the registration, so that it doesn't outlast this test.
    cadre.reset();
    EXPECT_EQ(FGrapheFFT, nullptr);
    EnregistreFabriqueFenetre(TfenetreCadre::fourier, {});
}

// On a page too short for a spectrum the window offers neither the sonogram nor, with the
// analysis duration left free in the options, the duration's controls.
TEST_F(FourierCadre, APageTooShortOffersNoSonogramAndTheDurationControlsFollowTheOption)
{
    // The option is a global shared by the tests of the process, so its value is kept here and put
    // back at the end.
    const bool fixee = dureeAnalyseFixee;
    dureeAnalyseFixee = false;
    for (const char* nom : {"t", "y"}) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, QString(), QString(), Variable);
        AjouteGrandeur(g);
    }
    MajListesGrandeurs();
    tabPages[1] = std::make_unique<Tpage>();
    NbrePages = 1;
    pageCourante = 1;
    Signal(*tabPages[1], 15);
    EnregistreFenetreFourier();
    cadre = std::make_unique<TFTavinexoMain>();
    cadre->resize(1000, 700);
    cadre->show();
    cadre->UpdateMenuItems();
    cadre->findChild<QAction*>("FourierBtn")->trigger();
    ASSERT_NE(FGrapheFFT, nullptr);
    // Waited for rather than read at once, since the button's state may settle only after the
    // window has processed its events.
    QTRY_VERIFY(!FGrapheFFT->findChild<QAction*>("SonagrammeBtn")->isEnabled());
    for (const char* nom : {"DebutFFTspin", "PeriodeFFTEdit", "FinFFTspin"}) {
        SCOPED_TRACE(nom);
        EXPECT_FALSE(FGrapheFFT->findChild<QWidget*>(nom)->isVisible());
    }
    cadre.reset();
    EnregistreFabriqueFenetre(TfenetreCadre::fourier, {});
    dureeAnalyseFixee = fixee;
}

} // namespace
