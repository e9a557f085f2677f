// The spectrum window rebuilds its spectra when what they show changes, from the event loop: a
// paint only draws what it finds, so nothing waits on a paint for a long page to be transformed.
#include "cadre_fourier.h"

#include "../shell/cadre_test.h"

#include "graph/graphetav.h"
#include "io/tw3_fenetres.h"
#include "io/txml_fenetres.h"
#include "model/compile_page.h"

#include <QToolButton>

namespace {

class ReconstructionFourier : public Cadre {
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
        return G.modif.vide() && FGrapheFFT->GrapheTemps->modif.vide() && G.grapheOK && G.courbes.Count() > 0;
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

} // namespace
