// The spectrum window rebuilds its spectra when what they show changes, from the event loop: a
// paint only draws what it finds, so nothing waits on a paint for a long page to be transformed.
#include "cadre_fourier.h"

#include "../shell/cadre_test.h"

#include "graph/graphetav.h"
#include "io/tw3_fenetres.h"
#include "io/txml_fenetres.h"
#include "model/compile_fourier.h"
#include "model/compile_page.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include <mutex>

namespace {

// The frame, its spectrum window forgotten at the end.
class CadreFourier : public Cadre {
protected:
    void TearDown() override
    {
        cadre.reset();
        EnregistreFabriqueFenetre(TfenetreCadre::fourier, {});
        EnregistreBlocFenetre(blocFourier, {});
        EnregistreElementFenetre(elementFourier, {});
        Cadre::TearDown();
    }
    static bool Construit()
    {
        const TgrapheTav& G = *FGrapheFFT->GrapheFrequence;
        return !FGrapheFFT->CalculEnCours() && G.modif.vide() && FGrapheFFT->GrapheTemps->modif.vide() &&
               G.grapheOK && G.courbes.Count() > 0;
    }
};

class ReconstructionFourier : public CadreFourier {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        DocumentSignal({"t", "y", "z"}, 4096);
        for (int i = 0; i < 4096; ++i)
            tabPages[1]->ValeurVar[2][static_cast<std::size_t>(i)] = std::sin(i * 0.3);
        OuvreFourierParLeCadre(cadre);
        ASSERT_NE(FGrapheFFT, nullptr);
        QTRY_VERIFY(Construit());
    }
    // The boxes of both graphs get no paint at all.
    static void SansPeinture()
    {
        for (const char* nom : {"PaintBoxFrequence", "PaintBoxTemps"})
            FGrapheFFT->findChild<QWidget*>(QString::fromLatin1(nom))->setUpdatesEnabled(false);
    }
};

TEST_F(ReconstructionFourier, ASecondSpectrumIsBuiltWithoutAPaint)
{
    SansPeinture();
    ASSERT_EQ(FGrapheFFT->boutonsGrandeurs.size(), 2u);
    FGrapheFFT->boutonsGrandeurs[1]->click();
    QTRY_VERIFY(Construit() && FGrapheFFT->GrapheFrequence->NbreOrdonnee == 2);
    EXPECT_EQ(FGrapheFFT->nomY[2], QStringLiteral("z"));
    EXPECT_GT(FGrapheFFT->listePic[2].nbre(), 0);

    // A paint asked for at once, the rebuild still pending, draws without rebuilding.
    FGrapheFFT->boutonsGrandeurs[1]->click();
    for (const char* nom : {"PaintBoxFrequence", "PaintBoxTemps"}) {
        QWidget* boite = FGrapheFFT->findChild<QWidget*>(QString::fromLatin1(nom));
        boite->setUpdatesEnabled(true);
        boite->repaint();
    }
    EXPECT_EQ(FGrapheFFT->GrapheFrequence->NbreOrdonnee, 2);
    QTRY_VERIFY(Construit() && FGrapheFFT->GrapheFrequence->NbreOrdonnee == 1);
}

// Two long pages: the window transforms them on a thread of its own. The test holds the
// transform's lock, so that the computation stays pending as long as it looks.
class SpectreLong : public CadreFourier {
protected:
    static constexpr int lignes = 131072;
    void SetUp() override
    {
        Cadre::SetUp();
        DocumentSignal({"t", "y", "z"}, lignes);
        for (int i = 0; i < lignes; ++i)
            tabPages[1]->ValeurVar[2][static_cast<std::size_t>(i)] =
                std::sin(i * 0.3) + 0.1 * std::sin(i * 0.071);
        tabPages[2] = std::make_unique<Tpage>();
        Signal(*tabPages[2], lignes);
        for (int i = 0; i < lignes; ++i)
            tabPages[2]->ValeurVar[1][static_cast<std::size_t>(i)] =
                std::sin(2 * std::numbers::pi * 1500 * i / 8000.0);
        NbrePages = 2;
    }
    // What the window shows and lists of its spectra, and what they leave in page 1: its Fourier
    // columns of y and z, the times of its transformed samples and the frequency axis.
    struct Resultat {
        std::vector<TVecteur> X, Y;
        std::vector<QByteArray> colonnes; // bit for bit, NaN included
        int N = 0;
        double periode = 0;
        std::vector<int> pages;
        std::vector<std::vector<double>> picsF, picsH;
        std::vector<QString> cellules;
        bool operator==(const Resultat&) const = default;
    };
    static Resultat Lu()
    {
        Resultat r;
        for (const TcourbeFFT& c : FGrapheFFT->courbesFrequence) {
            r.X.push_back(*c.X);
            r.Y.push_back(*c.Y);
            r.pages.push_back(c.page);
        }
        for (const TlistePic& l : FGrapheFFT->listePic) {
            r.picsF.push_back(l.picsF);
            r.picsH.push_back(l.picsH);
        }
        for (int c = 0; c < FGrapheFFT->tableau.colonnes(); ++c)
            for (int l = 0; l < FGrapheFFT->tableau.lignes(); ++l)
                r.cellules.push_back(FGrapheFFT->tableau.cellule(c, l));
        const Tpage& p = *tabPages[1];
        auto garde = [&r](const TVecteur& v) {
            r.colonnes.emplace_back(reinterpret_cast<const char*>(v.data()),
                                    static_cast<qsizetype>(v.size() * sizeof(double)));
        };
        for (int q : {1, 2})
            for (const auto* v : {&p.FFTreel, &p.FFTimag, &p.FFTampl, &p.FenetreFourier})
                garde((*v)[static_cast<std::size_t>(q)]);
        garde(p.TempsFourier);
        garde(tabGrandeurs[cFrequence]->valeurPropre);
        r.N = p.NbreFFT;
        r.periode = p.PeriodeFFT;
        return r;
    }
    // Page 1 and the frequency axis as they were before any spectrum.
    void Garde()
    {
        frequences = tabGrandeurs[cFrequence]->valeurPropre;
        N0 = tabPages[1]->NbreFFT;
        periode0 = tabPages[1]->PeriodeFFT;
    }
    void Efface() const
    {
        Tpage& p = *tabPages[1];
        p.LibereFourierP(1);
        p.LibereFourierP(2);
        p.TempsFourier = TVecteur();
        p.NbreFFT = N0;
        p.PeriodeFFT = periode0;
        tabGrandeurs[cFrequence]->valeurPropre = frequences;
    }
    TVecteur frequences;
    int N0 = 0;
    double periode0 = 0;
};

TEST_F(SpectreLong, TheWindowAnswersWhileItsSpectraAreComputedAndShowsWhatTheyGiveAtOnce)
{
    std::unique_lock verrou(VerrouFourier());
    Garde();
    OuvreFourierParLeCadre(cadre);
    ASSERT_NE(FGrapheFFT, nullptr);
    QTRY_VERIFY(FGrapheFFT->CalculEnCours());
    const QProgressBar* barre = FGrapheFFT->findChild<QProgressBar*>(QStringLiteral("CalculSpectreBarre"));
    ASSERT_NE(barre, nullptr);
    EXPECT_TRUE(barre->isVisible());

    // The event loop runs meanwhile: a timer fires, and a second quantity is added.
    bool tic = false;
    QTimer::singleShot(0, FGrapheFFT, [&tic] { tic = true; });
    QTRY_VERIFY(tic);
    ASSERT_EQ(FGrapheFFT->boutonsGrandeurs.size(), 2u);
    FGrapheFFT->boutonsGrandeurs[1]->click();
    EXPECT_EQ(FGrapheFFT->ListeY, (QStringList{"y", "z"}));
    EXPECT_TRUE(FGrapheFFT->CalculEnCours());
    EXPECT_EQ(FGrapheFFT->GrapheFrequence->courbes.Count(), 0);

    verrou.unlock();
    QTRY_VERIFY(Construit() && FGrapheFFT->GrapheFrequence->NbreOrdonnee == 2);
    EXPECT_FALSE(barre->isVisible());
    const Resultat separe = Lu();
    ASSERT_EQ(separe.Y.size(), 2u);
    EXPECT_GT(FGrapheFFT->listePic[1].nbre(), 0);
    EXPECT_GT(FGrapheFFT->listePic[2].nbre(), 0);

    // The same spectra computed on the spot from the same page, resampled and zero-padded.
    auto surPlace = [this] {
        Efface();
        FGrapheFFT->GrapheFrequence->modif = {gmValeurs};
        EXPECT_TRUE(FGrapheFFT->Reconstruit(true));
        EXPECT_FALSE(FGrapheFFT->CalculEnCours());
        return Lu();
    };
    EXPECT_TRUE(surPlace() == separe);
    avecZeroPadding = true;
    Efface();
    FGrapheFFT->GrapheFrequence->modif = {gmValeurs};
    FGrapheFFT->RepeintFrequence();
    QTRY_VERIFY(Construit());
    const Resultat complete = Lu();
    EXPECT_FALSE(complete == separe);
    EXPECT_TRUE(surPlace() == complete);
    avecZeroPadding = false;
}

TEST_F(SpectreLong, TurningThePageOrClosingTheWindowDuringTheComputationLeavesNoStaleSpectrum)
{
    std::unique_lock verrou(VerrouFourier());
    OuvreFourierParLeCadre(cadre);
    ASSERT_NE(FGrapheFFT, nullptr);
    QTRY_VERIFY(FGrapheFFT->CalculEnCours());
    cadre->findChild<QAction*>(QStringLiteral("PageSuivItem"))->trigger();
    ASSERT_EQ(pageCourante, 2);
    verrou.unlock();
    QTRY_VERIFY(Construit());
    ASSERT_EQ(FGrapheFFT->courbesFrequence.size(), 1u);
    EXPECT_EQ(FGrapheFFT->courbesFrequence[0].page, 2);
    ASSERT_GT(FGrapheFFT->listePic[1].nbre(), 0);
    // The highest peak is page 2's 1500 Hz, not page 1's 440 Hz.
    EXPECT_NEAR(FGrapheFFT->listePic[1].picsF[0], 1500, 0.5);

    verrou.lock();
    FGrapheFFT->boutonsGrandeurs[1]->click();
    QTRY_VERIFY(FGrapheFFT->CalculEnCours());
    QPointer<TFGrapheFFT> fenetre = FGrapheFFT;
    auto* sousFenetre = qobject_cast<QMdiSubWindow*>(fenetre->parentWidget());
    ASSERT_NE(sousFenetre, nullptr);
    sousFenetre->close();
    EXPECT_EQ(FGrapheFFT, nullptr);
    verrou.unlock();
    QTRY_VERIFY(fenetre.isNull());
}

} // namespace
