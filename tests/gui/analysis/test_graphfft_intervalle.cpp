// The spectrum window's analysis interval on its time graph (drags, typed duration, spins, Period
// and Tout) and the playback of the interval, against a player made up by the test and once on
// the real player of a private sound server.
#include "fenetre_fourier.h"

#include "../../core/support/utilisateur_factice.h"
#include "../acquisition/audio_factice.h"
#include "../acquisition/serveur_son.h"
#include "../quand_modal.h"

#include "analysis/intervallefft.h"
#include "analysis/optionsfft.h"
#include "graph/bordsrect.h"
#include "graph/monde.h"
#include "graph/sortiegraphe.h"
#include "model/compile_grandeur.h"
#include "platform/controles.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QFileInfo>
#include <QLineEdit>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

namespace {

void EvenementSouris(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton bouton, Qt::MouseButtons boutons)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), bouton, boutons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void GlisseSouris(QWidget* w, QPoint a, QPoint b)
{
    EvenementSouris(w, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    const int n = std::max(std::abs(b.x() - a.x()) / 3, 1);
    for (int k = 1; k <= n; ++k)
        EvenementSouris(w, QEvent::MouseMove, a + (b - a) * k / n, Qt::NoButton, Qt::LeftButton);
    EvenementSouris(w, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

class IntervalleFourier : public FenetreFourier {
protected:
    Tpage& Page() const { return *tabPages[1]; }
    double T(int i) const { return Page().ValeurVar[0][static_cast<std::size_t>(i)]; }
    TgrapheTav& GT() const { return *fenetre->GrapheTemps; }
    int Y() const { return BoiteTemps()->height() / 2; }
};

TEST_F(IntervalleFourier, ReleasingTheStartLeftOfThePlotTakesTheFirstRows)
{
    MontreTemps();
    Page().debutFFT = 1000;
    Page().finFFT = 3000;
    fenetre->RepeintTemps();
    BoiteTemps()->repaint();
    EXPECT_EQ(fenetre->XdebutInt, GT().WindowX(T(1000)));
    GlisseSouris(BoiteTemps(), {fenetre->XdebutInt, Y()}, {2, Y()});
    EXPECT_EQ(fenetre->XdebutInt, Gauche(GT().LimiteCourbe));
    double t0 = 0;
    double v = 0;
    GT().MondeRT(Gauche(GT().LimiteCourbe), 0, mondeY, t0, v);
    EXPECT_GE(T(Page().debutFFT), t0);
    EXPECT_TRUE(Page().debutFFT == 0 || T(Page().debutFFT - 1) < t0);
    // The duration shown is the rows taken times the row step.
    const double duree = (Page().finFFT - Page().debutFFT + 1) / 8000.0;
    EXPECT_NEAR(Page().PeriodeFFT, duree, 1e-12);
    EXPECT_EQ(Enfant<QLineEdit>("PeriodeFFTEdit")->text(), tabGrandeurs[0]->formatValeurEtUnite(duree));
    EXPECT_TRUE(fenetre->RazSon);
    EXPECT_TRUE(fenetre->GrapheFrequence->modif.contient(gmEchelle));
}

TEST_F(IntervalleFourier, ShortReleasesKeepThirtyTwoSteps)
{
    MontreTemps();
    // First half: the end is pulled near the start, then moves on 32 rows.
    Page().debutFFT = 500;
    Page().finFFT = 1500;
    fenetre->RepeintTemps();
    BoiteTemps()->repaint();
    GlisseSouris(BoiteTemps(), {fenetre->XfinInt, Y()}, {fenetre->XdebutInt + 6, Y()});
    EXPECT_EQ(Page().finFFT - Page().debutFFT, pasMiniFFT);
    EXPECT_EQ(fenetre->XfinInt, GT().WindowX(T(Page().finFFT)));
    // Second half: the start is pulled near the end, then moves back 32 rows.
    Page().debutFFT = 2500;
    Page().finFFT = 3500;
    fenetre->RepeintTemps();
    BoiteTemps()->repaint();
    const int xFin = fenetre->XfinInt;
    GlisseSouris(BoiteTemps(), {fenetre->XdebutInt, Y()}, {xFin - 6, Y()});
    EXPECT_EQ(Page().finFFT - Page().debutFFT, pasMiniFFT);
    EXPECT_EQ(fenetre->XdebutInt, GT().WindowX(T(Page().debutFFT)));
    // The whole interval moves with the mouse.
    fenetre->ToutBtnClick();
    Page().debutFFT = 1000;
    Page().finFFT = 2000;
    AttendReconstruction();
    fenetre->RepeintTemps();
    BoiteTemps()->repaint();
    const int milieu = (fenetre->XdebutInt + fenetre->XfinInt) / 2;
    GlisseSouris(BoiteTemps(), {milieu, Y()}, {milieu + 60, Y()});
    EXPECT_GT(Page().debutFFT, 1000);
    EXPECT_NEAR(Page().finFFT - Page().debutFFT, 1000, 20);
}

TEST_F(IntervalleFourier, TypedDurationSpinsPeriodAndTout)
{
    dureeAnalyseFixee = true;
    MontreTemps();
    fenetre->FormPaint();
    auto* edit = Enfant<QLineEdit>("PeriodeFFTEdit");
    EXPECT_TRUE(edit->isEnabled());
    // The tool bar shows the controls the option brings back once it has laid itself out.
    QTRY_VERIFY(edit->isVisible());
    // "0,5" followed by the unit of t.
    edit->setFocus();
    edit->setText(QStringLiteral("0,5 s"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Page().PeriodeFFT, 0.5);
    EXPECT_EQ(Page().debutFFT, 0);
    EXPECT_EQ(Page().finFFT, 3999);
    // Not a number, or not a positive duration: nothing changes.
    for (const char* texte : {"abc", "0", "-2 s"}) {
        edit->setText(QString::fromLatin1(texte));
        EXPECT_FALSE(fenetre->LitPeriodeFFT()) << texte;
        EXPECT_EQ(Page().finFFT, 3999) << texte;
    }

    auto* debut = Enfant<QSpinBox>("DebutFFTspin");
    auto* fin = Enfant<QSpinBox>("FinFFTspin");
    debut->stepBy(1);
    EXPECT_EQ(Page().debutFFT, 1);
    debut->stepBy(-1);
    debut->stepBy(-1);
    EXPECT_EQ(Page().debutFFT, 0);
    fin->stepBy(1);
    EXPECT_EQ(Page().finFFT, 4000);
    Page().finFFT = 40;
    fin->stepBy(-1);
    EXPECT_EQ(Page().finFFT, 39);
    for (int k = 0; k < 10; ++k)
        fin->stepBy(-1);
    EXPECT_EQ(Page().finFFT, pasMiniFFT);
    EXPECT_EQ(fin->value(), pasMiniFFT);

    // Period: one period of y, 1/440 s or some 18 rows.
    Enfant<QMenu>("DureeMenu")->findChild<QAction*>("PeriodeBtn")->trigger();
    EXPECT_TRUE(analyseSurPeriode);
    EXPECT_NEAR(Page().finFFT - Page().debutFFT, 8000 / 440.0, 1.5);
    Enfant<QMenu>("DureeMenu")->findChild<QAction*>("ToutBtn")->trigger();
    EXPECT_FALSE(analyseSurPeriode);
    EXPECT_EQ(Page().debutFFT, 0);
    EXPECT_EQ(Page().finFFT, 4095);
    dureeAnalyseFixee = false;
}

// Period on y = 2 sin(2π·50t) + 0.5 sin(2π·150t) + 0.3, 1024 rows at 1024 Hz, takes one period
// of 20 rows (rows 1 to 20): its fundamental is bin 1 of the spectrum, at 1024/20 = 51.2 Hz, and
// leads the harmonics table after the DC; the third harmonic follows. The signal's period is 20.48
// rows: the heights are those of the 20 rows themselves, numpy's rfft·2/20 of them (0.2932 DC,
// 2.0129 and 0.5373), not quite the sines' 2 and 0.5.
// With the corrected natural window a line between two bins is moved to its frequency, and the
// interval stays what it is: 1000 rows 1 ms apart last 1 s and are 1 Hz apart in frequency,
// and leaving the duration's edit takes no row away.
TEST_F(IntervalleFourier, TheCorrectedNaturalWindowKeepsTheDurationOfTheInterval)
{
    typeFenetreFFT = 4;
    dureeAnalyseFixee = true;
    Remplit(1000, 1000, [](double t) { return 1.3 * std::sin(2 * std::numbers::pi * 50.3 * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    MontreTemps();
    fenetre->FormPaint();
    BoiteFrequence()->repaint();
    EXPECT_NEAR(Page().PeriodeFFT, 1, 1e-12);
    EXPECT_EQ(plateforme::Panneau(Enfant<QStatusBar>("ValeurCouranteH"), 1)->text().trimmed(),
              QStringLiteral("Δ") + tabGrandeurs[cFrequence]->formatNomEtUnite(1, false).trimmed());
    auto* edit = Enfant<QLineEdit>("PeriodeFFTEdit");
    EXPECT_EQ(edit->text(), tabGrandeurs[0]->formatValeurEtUnite(1));
    // Before any change of the interval, its spins show its first and last rows.
    EXPECT_EQ(Enfant<QSpinBox>("DebutFFTspin")->value(), 0);
    EXPECT_EQ(Enfant<QSpinBox>("FinFFTspin")->value(), 999);
    // The line itself is corrected: 1.3 V at 50.3 Hz.
    const TlistePic& pics = fenetre->listePic[1];
    ASSERT_GE(pics.nbre(), 1);
    EXPECT_NEAR(pics.picsF[0], 50.3, 1e-3);
    EXPECT_NEAR(pics.picsH[0], 1.3, 1e-3);
    for (int i = 0; i < 2; ++i) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        AttendReconstruction();
        EXPECT_EQ(Page().debutFFT, 0);
        EXPECT_EQ(Page().finFFT, 999);
    }
    typeFenetreFFT = 0;
    dureeAnalyseFixee = false;
}

// The duration and the row spins are typed into only while the time graph is shown: turning the
// option on with the graph hidden shows them grey, and an interval set by Enter or by a command,
// with the spectra built again, leaves them as they were.
TEST_F(IntervalleFourier, DurationControlsAreEnabledOnlyWithTheTimeGraph)
{
    AttendReconstruction();
    ASSERT_FALSE(Action("TempsBtn")->isChecked());
    QuandModal<TOptionsFFTDlg>([](TOptionsFFTDlg* d) {
        d->findChild<QCheckBox*>(QStringLiteral("DureeFixeeCB"))->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    });
    Action("OptionsBtn")->trigger();
    ASSERT_TRUE(dureeAnalyseFixee);
    AttendReconstruction();
    const std::array<QWidget*, 3> saisies{Enfant<QLineEdit>("PeriodeFFTEdit"), Enfant<QSpinBox>("DebutFFTspin"),
                                          Enfant<QSpinBox>("FinFFTspin")};
    const auto actives = [&saisies](bool attendu) {
        for (QWidget* w : saisies)
            EXPECT_EQ(w->isEnabled(), attendu) << w->objectName().toStdString();
    };
    QTRY_VERIFY(saisies[0]->isVisible());
    actives(false);

    Action("TempsBtn")->trigger();
    actives(true);
    // 0.25 s at 8000 rows per second: rows 0 to 1999.
    auto* edit = static_cast<QLineEdit*>(saisies[0]);
    edit->setFocus();
    edit->setText(QStringLiteral("0,25 s"));
    QTest::keyClick(edit, Qt::Key_Return);
    AttendReconstruction();
    EXPECT_DOUBLE_EQ(Page().PeriodeFFT, 0.25);
    EXPECT_EQ(Page().finFFT, 1999);
    actives(true);

    Action("TempsBtn")->trigger();
    actives(false);
    // "Tout" with the graph hidden: the spectra are built again over every row.
    Enfant<QMenu>("DureeMenu")->findChild<QAction*>("ToutBtn")->trigger();
    AttendReconstruction();
    EXPECT_EQ(Page().finFFT, 4095);
    actives(false);
    dureeAnalyseFixee = false;
}

TEST_F(IntervalleFourier, PeriodKeepsTheFundamentalInTheHarmonicsTable)
{
    Remplit(1024, 1024, [](double t) {
        return 2 * std::sin(2 * std::numbers::pi * 50 * t) + 0.5 * std::sin(2 * std::numbers::pi * 150 * t) +
               0.3;
    });
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    Enfant<QMenu>("DureeMenu")->findChild<QAction*>("PeriodeBtn")->trigger();
    AttendReconstruction();
    ASSERT_EQ(Page().debutFFT, 1);
    ASSERT_EQ(Page().finFFT, 20);
    Action("TableauBtn")->trigger();
    auto* table = Enfant<QTableWidget>("ValeursGrid");
    ASSERT_TRUE(table->isVisible());
    const auto nombre = [&](int ligne, int colonne) {
        const QTableWidgetItem* item = table->item(ligne, colonne);
        return item ? item->text().replace(u',', u'.').toDouble() : std::nan("");
    };
    EXPECT_EQ(table->item(2, 0)->text(), "DC");
    EXPECT_NEAR(nombre(2, 1), 0.29324037, 0.0001);
    EXPECT_NEAR(nombre(3, 0), 51.2, 0.05);
    EXPECT_NEAR(nombre(3, 1), 2.01286267, 0.001);
    int troisieme = 4;
    while (troisieme < table->rowCount() && !(std::fabs(nombre(troisieme, 0) - 153.6) < 0.05))
        ++troisieme;
    ASSERT_LT(troisieme, table->rowCount());
    EXPECT_NEAR(nombre(troisieme, 1), 0.53730681, 0.0001);
}

TEST_F(IntervalleFourier, PlaybackOnAPlayerMadeUpByTheTest)
{
    SystemeFactice systeme;
    MontreTemps();
    auto* lecture = Action("PlayBtn");
    ASSERT_TRUE(lecture->isEnabled());
    lecture->trigger();
    ASSERT_NE(systeme.lecteur, nullptr);
    LecteurFactice& lecteur = *systeme.lecteur;
    ASSERT_EQ(lecteur.lectures.size(), 1u);
    EXPECT_EQ(lecteur.fichier(), nomFichierSon);
    EXPECT_TRUE(QFileInfo::exists(nomFichierSon));
    EXPECT_EQ(frequenceSon, 8000);
    EXPECT_EQ(lecture->text(), "Stop");
    // 0.512 s: the line moves with the playing position.
    EXPECT_TRUE(fenetre->TimerWav->isActive());
    lecteur.positionCourante = 250;
    fenetre->TimerWavTimer();
    EXPECT_EQ(fenetre->positionPB, GT().WindowX(0.25 + 0.0275));
    lecteur.Termine();
    EXPECT_EQ(lecture->text(), "Play");
    EXPECT_FALSE(fenetre->TimerWav->isActive());

    // Played again without a change, the same file is heard without being written.
    QFile::remove(nomFichierSon);
    lecture->trigger();
    EXPECT_EQ(lecteur.lectures.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(nomFichierSon));
    lecture->trigger();
    EXPECT_EQ(lecture->text(), "Play");
    EXPECT_GE(lecteur.arrets, 1);

    // A shorter interval, set by a spin, is written again and plays without the moving line.
    Page().finFFT = 3001;
    Enfant<QSpinBox>("FinFFTspin")->stepBy(-1);
    ASSERT_EQ(Page().finFFT, 3000);
    lecture->trigger();
    EXPECT_TRUE(QFileInfo::exists(nomFichierSon));
    EXPECT_EQ(lecteur.lectures.size(), 3u);
    EXPECT_FALSE(fenetre->TimerWav->isActive());
    EXPECT_EQ(lecture->text(), "Stop");
    lecteur.Termine();
    EXPECT_EQ(lecture->text(), "Play");
}

using LectureReelle = IntervalleFourier;

TEST_F(LectureReelle, TheIntervalIsHeardToItsEnd)
{
    QString raison;
    if (!serveurSon::Demarre(raison))
        GTEST_SKIP() << raison.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QMediaDevices::audioOutputs().isEmpty(); }, 20000));
    MontreTemps();
    auto* lecture = Action("PlayBtn");
    lecture->trigger();
    EXPECT_EQ(lecture->text(), "Stop");
    EXPECT_TRUE(fenetre->MediaPlayerOpen);
    QTRY_COMPARE_WITH_TIMEOUT(lecture->text(), QStringLiteral("Play"), 20000);
    EXPECT_FALSE(fenetre->TimerWav->isActive());
}

} // namespace
