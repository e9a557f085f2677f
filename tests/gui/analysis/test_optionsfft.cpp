// The Fourier options dialog and the spectrum window's commands around it: the exchange of
// settings, the Fourier window's menu, Alt+C on the whole main window, printing.
#include "cadre_fourier.h"

#include "../graphwin/modele_essai.h"
#include "../quand_modal.h"
#include "../shell/cadre_test.h"

#include "platform/grouperadio.h"

#include "analysis/optionsfft.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "model/compile_document.h"
#include "model/notification.h"
#include "platform/impression.h"
#include "graph/reglagesgraphe.h"
#include "reglages/options_reglages.h"
#include "util/fft.h"
#include "../../core/support/utilisateur_factice.h"

#include <QFileInfo>
#include <QPrinter>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <numbers>

namespace {

// Looks a control up by both type and object name. findChild gives null when either differs, and
// the tests use the result at once, so the names passed here must match those set in the dialog.
template <typename T> T* E(QDialog* d, const char* nom)
{
    return d->findChild<T*>(QString::fromLatin1(nom));
}

// Works on the window's own options dialog and saves the global Fourier settings around each test,
// because an OK in the dialog writes to these globals and would otherwise carry over to the next
// test.
class OptionsFourier : public FenetreFourier {
protected:
    void SetUp() override
    {
        FenetreFourier::SetUp();
        // The window type shares an array of doubles with the precision; a small integer survives
        // the trip unchanged and TearDown casts it back.
        gardes = {precisionFFT, static_cast<double>(typeFenetreFFT)};
        dureeGardee = dureeAnalyseFixee;
        decadesGardees = decadeDB;
    }
    void TearDown() override
    {
        // The settings go back before the base class takes its window down, in the reverse order
        // of SetUp.
        precisionFFT = gardes[0];
        typeFenetreFFT = static_cast<std::uint8_t>(gardes[1]);
        dureeAnalyseFixee = dureeGardee;
        decadeDB = decadesGardees;
        FenetreFourier::TearDown();
    }
    TOptionsFFTDlg& Dialogue() { return *fenetre->OptionsFFTDlg; }
    std::array<double, 2> gardes{};
    bool dureeGardee = false;
    int decadesGardees = 0;
};

TEST_F(OptionsFourier, PrecisionAndDecibelMinimum)
{
    TOptionsFFTDlg& d = Dialogue();
    // One step of HarmMinSE is worth 0.001, so 0.0004 shows as 0. FormActivate loads the globals
    // into the controls and BtnOKClick writes them back, which makes 1 read as 0.001.
    precisionFFT = 0.0004;
    d.FormActivate();
    EXPECT_EQ(E<QSpinBox>(&d, "HarmMinSE")->value(), 0);
    E<QSpinBox>(&d, "HarmMinSE")->setValue(1);
    d.BtnOKClick();
    EXPECT_DOUBLE_EQ(precisionFFT, 0.001);

    // The dB minimum steps by ten within ±200, checked at the value before the step.
    const struct {
        int depart;
        bool haut;
        int attendu;
    } cas[] = {{-200, false, -200}, {195, true, 205}, {200, true, 200}, {-60, true, -50}};
    E<QCheckBox>(&d, "DecibelCB")->setChecked(true);
    // 195 is still under 200, so its step goes through and lands on 205; 200 has reached the limit
    // and stays there, as does -200 on the way down.
    for (const auto& c : cas) {
        E<QLineEdit>(&d, "EditMindB")->setText(QString::number(c.depart));
        E<QSpinBox>(&d, "SpinMindB")->stepBy(c.haut ? 1 : -1);
        EXPECT_EQ(E<QLineEdit>(&d, "EditMindB")->text().toInt(), c.attendu) << c.depart;
        // MiniDecibel is kept as an amplitude ratio, not in decibels: -50 dB gives 10^(-2.5),
        // about 0.00316.
        EXPECT_DOUBLE_EQ(d.MiniDecibel, std::pow(10.0, c.attendu / 20.0));
        // The spin box only serves as a pair of arrows. It falls back to 0 after each step, so the
        // level lives in the edit alone and the next step can go either way.
        EXPECT_EQ(E<QSpinBox>(&d, "SpinMindB")->value(), 0);
    }
    E<QCheckBox>(&d, "DecibelCB")->setChecked(false);
    EXPECT_TRUE(E<QLineEdit>(&d, "EditMindB")->isHidden());
}

// The power on a decibel axis is 10·log10 P, the level of its amplitude: a line of 2 V reads
// 6.02 dB whether the ordinate is the amplitude or the power, and 4 V² on a linear axis.
TEST_F(OptionsFourier, ThePowerOnADecibelAxisIsTheLevelOfItsAmplitude)
{
    typeFenetreFFT = 0;
    Remplit(1000, 1000, [](double t) { return 2 * std::sin(2 * std::numbers::pi * 50 * t); });
    struct Cas {
        int ordonnee;
        bool dB;
        double pic; // as the axis shows it
    };
    const Cas cas[] = {
        {static_cast<int>(oAmplitude), true, 20 * std::log10(2.0)},
        {static_cast<int>(oPuissance), true, 10 * std::log10(4.0)},
        {static_cast<int>(oPuissance), false, 4},
    };
    for (const Cas& c : cas) {
        // In the trace number the last digit is the decibel flag and the digits before it are the
        // ordinate's index.
        SCOPED_TRACE(c.ordonnee * 10 + c.dB);
        // The handler is set before the call that opens the dialog, since a modal dialog holds
        // that call until something closes it.
        QuandModal<TOptionsFFTDlg>([&c](TOptionsFFTDlg* d) {
            E<QCheckBox>(d, "DecibelCB")->setChecked(c.dB);
            E<GroupeRadio>(d, "OrdonneeRG")->setItemIndex(c.ordonnee);
            E<QPushButton>(d, "BtnOK")->click();
        });
        fenetre->OptionsFourierItemClick(false);
        // Marks the graph as due for a rebuild, so that the curve read below is computed with the
        // settings just accepted.
        fenetre->GrapheFrequence->modif.fixe(gmXY, true);
        AttendReconstruction();
        const TCourbe& k = *fenetre->GrapheFrequence->courbes[0];
        const TVecteur& y = *k.valY;
        // finC is the index of the last point in use, hence the + 1 for the end of the range; the
        // minimum with the size keeps that end inside the vector.
        const double pic = *std::max_element(y.begin(), y.begin() + std::min<std::ptrdiff_t>(k.finC + 1, std::ssize(y)));
        // With a decibel axis the curve holds a linear level that the axis turns into 20·log10.
        // Power in decibels must therefore store 2, read as 6.02 dB; storing 4 would read as 12.04
        // dB. On the linear axis power is stored as 4.
        EXPECT_NEAR(c.dB ? 20 * std::log10(pic) : pic, c.pic, 1e-6);
    }
}

// The reduced ordinate divides by the main line: lines of 2 mV at 50 Hz and 0.5 mV at 150 Hz over
// whole periods, above 1 mV of DC, read 1 and 0.25, on the graph and in the harmonics table. Such
// lines fall on bins; between them only the rounding of the values to twelve digits is left,
// which rises and falls at every bin.
TEST_F(OptionsFourier, TheReducedOrdinateIsTheRatioToTheMainLine)
{
    typeFenetreFFT = 0;
    constexpr double pi = std::numbers::pi;
    Remplit(1024, 1024, [](double t) {
        const double u = 1E-3 * (1 + 2 * std::sin(2 * pi * 50 * t) + 0.5 * std::sin(2 * pi * 150 * t + 0.3));
        return QString::number(u, 'g', 12).toDouble();
    });
    QuandModal<TOptionsFFTDlg>([](TOptionsFFTDlg* d) {
        E<QCheckBox>(d, "DecibelCB")->setChecked(false);
        E<GroupeRadio>(d, "OrdonneeRG")->setItemIndex(static_cast<int>(oReduite));
        E<QPushButton>(d, "BtnOK")->click();
    });
    fenetre->OptionsFourierItemClick(false);
    fenetre->GrapheFrequence->modif.fixe(gmXY, true);
    fenetre->findChild<QAction*>("TableauBtn")->trigger();
    AttendReconstruction();
    const TVecteur& y = *fenetre->GrapheFrequence->courbes[0]->valY;
    // Here the bins are 1 Hz apart, so the index is the frequency: y[50] is the main line, 2 mV /
    // 2 mV = 1, and y[150] is 0.5 mV / 2 mV = 0.25.
    ASSERT_GT(y.size(), 150u);
    EXPECT_NEAR(y[50], 1, 1e-9);
    EXPECT_NEAR(y[150], 0.25, 1e-9);
    auto* table = fenetre->findChild<QTableWidget*>("ValeursGrid");
    ASSERT_GE(table->rowCount(), 5);
    EXPECT_NEAR(table->item(3, 1)->text().replace(u',', u'.').toDouble(), 1, 1e-9);
    EXPECT_NEAR(table->item(4, 1)->text().replace(u',', u'.').toDouble(), 0.25, 1e-9);
}

TEST_F(OptionsFourier, ExchangeTakesTheSettingsBackAfterOkOnly)
{
    for (const char* nom : {"a", "b", "c", "d", "e", "f", "g"})
        Grandeur(nom, "V");
    for (int i = 0; i < NbreGrandeurs; ++i)
        tabPages[1]->ValeurVar[static_cast<std::size_t>(i)].resize(4096);

    // A first opening closed by a cancel gives the list to compare with, so the change seen later
    // can only come from the OK.
    QuandModal<TOptionsFFTDlg>([](TOptionsFFTDlg* d) { d->reject(); });
    fenetre->OptionsFourierItemClick(false);
    const QStringList avant = fenetre->ListeY;

    QuandModal<TOptionsFFTDlg>([](TOptionsFFTDlg* d) {
        // Seven chosen: the first six in list order stay.
        for (int i = 0; i < E<QListWidget>(d, "ListeVariableBox")->count(); ++i)
            E<QListWidget>(d, "ListeVariableBox")->item(i)->setSelected(true);
        E<QCheckBox>(d, "ContinuCB")->setChecked(true);
        E<QCheckBox>(d, "DecibelCB")->setChecked(true);
        E<GroupeRadio>(d, "OrdonneeRG")->setItemIndex(2);
        E<GroupeRadio>(d, "FenetreRadioG")->setItemIndex(3);
        E<QCheckBox>(d, "DureeFixeeCB")->setChecked(true);
        E<QPushButton>(d, "BtnOK")->click();
    });
    fenetre->OptionsFourierItemClick(true);
    EXPECT_NE(fenetre->ListeY, avant);
    // Selecting all the rows still leaves six names: f and g are not taken.
    EXPECT_EQ(fenetre->ListeY, QStringList({"y", "a", "b", "c", "d", "e"}));
    EXPECT_TRUE(fenetre->ContinuInclus);
    EXPECT_EQ(fenetre->ordonneeFFTgr, oReduite);
    EXPECT_EQ(fenetre->GrapheFrequence->monde[mondeY].Graduation, gdB);
    // The radio index is the window type itself; 3 is the value the Blackman menu entry sets in
    // the next test.
    EXPECT_EQ(typeFenetreFFT, 3);
    EXPECT_TRUE(dureeAnalyseFixee);
    // OK only marks the graph for a rebuild here; the flag stays set until the graph is redrawn.
    EXPECT_TRUE(fenetre->GrapheFrequence->modif.contient(gmXY));
}

TEST_F(OptionsFourier, BlackmanSendsOneValueNotice)
{
    JournalMaj journal;
    FixeFenetreGrandeurs(&journal);
    QAction* blackman = nullptr;
    for (QAction* a : fenetre->FenetrageMenu->actions())
        if (a->text() == "Blackman")
            blackman = a;
    ASSERT_NE(blackman, nullptr);
    blackman->trigger();
    // The journal is a local object, so it is unhooked before the test ends and no later notice
    // can reach it.
    FixeFenetreGrandeurs(nullptr);
    EXPECT_EQ(typeFenetreFFT, 3);
    EXPECT_TRUE(blackman->isChecked());
    EXPECT_EQ(journal.Compte(MajValeur), 1);
}

TEST_F(OptionsFourier, PrintingTheSpectrumAloneGoesLandscape)
{
    TutilisateurFactice utilisateur;
    utilisateur.reponses = {true};
    QTemporaryDir sortie;
    const QString pdf = sortie.filePath("spectre.pdf");
    DirigeImpressionVersPdf(pdf);
    // setChecked does not emit triggered, so TempsItemClick is called by hand afterwards to apply
    // the new state. Only the spectrum is then left to print.
    fenetre->findChild<QAction*>("TempsBtn")->setChecked(false);
    fenetre->findChild<QAction*>("TableauBtn")->setChecked(false);
    fenetre->TempsItemClick();
    fenetre->ImprimeBtnClick();
    // This comes before the first ASSERT, because a failed ASSERT returns from the test at once
    // and would skip it.
    DirigeImpressionVersPdf({});
    ASSERT_EQ(utilisateur.questions.size(), 1U);
    EXPECT_EQ(utilisateur.questions[0].texte, "Printing graph");
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    // The page is wider than high.
    const auto i = octets.indexOf("/MediaBox [");
    ASSERT_GE(i, 0);
    // The 11 skipped bytes are the length of "/MediaBox [". The box lists left, bottom, right and
    // top, so with an origin at 0 0 the third number is the width and the fourth the height.
    const QList<QByteArray> boite = octets.mid(i + 11, 40).split(']').first().simplified().split(' ');
    ASSERT_EQ(boite.size(), 4);
    EXPECT_GT(boite[2].toDouble(), boite[3].toDouble());
}

class OptionsFourierCadre : public Cadre {};

TEST_F(OptionsFourierCadre, AltCOnTheMainWindowOpensTheOptions)
{
    DocumentSignal({"t", "y"}, 1024);
    OuvreFourierParLeCadre(cadre);
    ASSERT_NE(FGrapheFFT, nullptr);
    cadre->activateWindow();
    // From a control inside the window, as the user's focus usually is.
    QWidget* spin = nullptr;
    // Takes the first visible child that accepts the focus, whatever its kind; the key must reach
    // the command from there and not only from the window itself.
    for (QWidget* w : FGrapheFFT->findChildren<QWidget*>())
        if (w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
            spin = w;
            break;
        }
    ASSERT_NE(spin, nullptr);
    spin->setFocus();
    // Activation and focus come through the event loop, so the key is sent only once the control
    // really has the focus.
    QTRY_VERIFY(spin->hasFocus());
    bool ouvert = false;
    QuandModal<TOptionsFFTDlg>([&ouvert](TOptionsFFTDlg* d) {
        ouvert = true;
        d->reject();
    });
    QTest::keyClick(spin, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(ouvert);
    cadre.reset();
    // The frame is destroyed first, then its Fourier factory is replaced by an empty one, so
    // neither stays behind for the next test.
    EnregistreFabriqueFenetre(TfenetreCadre::fourier, {});
}

TEST_F(OptionsFourierCadre, TheOptionsHintsShowTheirShortPartAndGiveTheLongOneToTheStatusBar)
{
    DocumentSignal({"t", "y"}, 1024);
    OuvreFourierParLeCadre(cadre);
    ASSERT_NE(FGrapheFFT, nullptr);
    const struct {
        const char* nom;
        QString court, long_;
    } cas[] = {
        {"HarmMinSE", "Validity range", "Smaller values are not listed"},
        {"DecalageSE", "", "Offset (pixels) between spectra"},
        {"PagesBtn", "Choice", "Choice of overlapping pages"},
    };
    QStringList vus;
    QuandModal<TOptionsFFTDlg>([&](TOptionsFFTDlg* d) {
        for (const auto& c : cas) {
            const auto* controle = d->findChild<QWidget*>(QString::fromLatin1(c.nom));
            // A control that is not found gives an empty string, which lacks the slash of the
            // expected text: the comparison fails instead of the test crashing.
            vus << (controle ? controle->toolTip() + u'/' + controle->statusTip() : QString());
        }
        d->reject();
    });
    FGrapheFFT->findChild<QAction*>(QStringLiteral("OptionsBtn"))->trigger();
    // The handler only collects the hints. If the dialog never opened the list would be empty, and
    // this check stops the test before the loop indexes it.
    ASSERT_EQ(vus.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vus[i], cas[i].court + u'/' + cas[i].long_) << cas[i].nom;
    cadre.reset();
    EnregistreFabriqueFenetre(TfenetreCadre::fourier, {});
}

} // namespace
