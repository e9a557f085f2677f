// The curve of the current page heard as a WAV file.
#include "sortie_essai.h"

#include "model/compile_page.h"
#include "util/fft.h"
#include "util/tavutil_messages.h"

#include <QFile>

namespace {

class SonGraphe : public SortieEssai {
protected:
    void SetUp() override
    {
        SortieEssai::SetUp();
        // Saved before the next line overwrites it, so that TearDown can put it back. The trailing
        // slash matters because the file name is appended directly: page 2 gives tavinexo2.WAV
        // inside dossier.
        tempAvant = repertoireTemp;
        repertoireTemp = dossier.path() + u'/';
        // Cleared so that whatever a test reads here was set by its own call of GenereSon.
        nomFichierSon.clear();
        frequenceSon = 0;
    }
    void TearDown() override
    {
        repertoireTemp = tempAvant;
        SortieEssai::TearDown();
    }
    // n + 1 points sampled at parSeconde points a second, of ordinate f(i).
    TCourbe* signal(int n, double parSeconde, double (*f)(int), int pageCourbe, TsetTrace trace = {trLigne})
    {
        TVecteur vx, vy;
        // The inclusive bound gives n + 1 points for n intervals: with n = 1000 and 22050 points a
        // second, the last abscissa is 1000 / 22050.
        for (int i = 0; i <= n; ++i) {
            vx.push_back(i / parSeconde);
            vy.push_back(f(i));
        }
        return courbe(vx, vy, trace, mondeY, x, y, pageCourbe);
    }
    void Pages(int n)
    {
        // Pages are numbered from 1, and the end 1000 is the last index of the 1001-point signals
        // used here.
        for (int p = 1; p <= n; ++p) {
            tabPages[p] = std::make_unique<Tpage>();
            tabPages[p]->Numero = static_cast<TCodePage>(p);
            tabPages[p]->debutFFT = 0;
            tabPages[p]->finFFT = 1000;
        }
        NbrePages = n;
    }
    TvecteurSon Lu(const QString& nom)
    {
        TvecteurSon son;
        son.lit(nom);
        return son;
    }

    QString tempAvant;
};

TEST_F(SonGraphe, TheCurveOfTheCurrentPageIsWrittenAndAttachedToThePage)
{
    g.courbes.Clear();
    Pages(2);
    pageCourante = 2;
    // Belongs to page 1 while page 2 is current: taking it by mistake would give a frequency of
    // 5000 instead of 22050.
    signal(1000, 5000, [](int i) { return i % 2 == 0 ? 1.0 : -1.0; }, 1);
    signal(1000, 22050, [](int i) { return i % 2 == 0 ? 100.0 : -100.0; }, 2);
    // A flat second curve on the same page; the peaks checked below show that the first one is
    // written.
    signal(1000, 22050, [](int) { return 0.0; }, 2);
    ASSERT_TRUE(g.GenereSon());
    const QString nom = dossier.filePath("tavinexo2.WAV");
    EXPECT_EQ(nomFichierSon, nom);
    EXPECT_EQ(frequenceSon, 22050);
    EXPECT_EQ(tabPages[2]->FNomFichierBitMap, nom);
    const TvecteurSon son = Lu(nom);
    EXPECT_EQ(son.freqAudio, 22050U);
    ASSERT_EQ(son.FNbrePoints, 1000);
    // Samples are read back as fractions of 32768. The ordinate 100 becomes a peak of 29000, so
    // the curve's own amplitude does not set the level.
    EXPECT_EQ(std::nearbyint(son.valeur[0] * 32768), 29000);
    EXPECT_EQ(std::nearbyint(son.valeur[1] * 32768), -29000);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(SonGraphe, PointsShownAsPixelsGiveWayToTheirLine)
{
    g.courbes.Clear();
    Pages(1);
    TCourbe* points = signal(1000, 4000, [](int) { return 0.0; }, 1, {trPoint});
    // The flat pixel curve stands first in the list, so order alone would choose it; the line
    // added next must win instead.
    points->Motif = mPixel;
    signal(1000, 4000, [](int i) { return i % 2 == 0 ? 4.0 : 0.0; }, 1);
    ASSERT_TRUE(g.GenereSon());
    const TvecteurSon son = Lu(nomFichierSon);
    EXPECT_EQ(son.freqAudio, 4000U);
    EXPECT_EQ(std::nearbyint(son.valeur[0] * 32768), 29000);
}

TEST_F(SonGraphe, ACurveThatCannotBeHeardIsReportedAndWritesNothing)
{
    g.courbes.Clear();
    Pages(1);
    // A step of 1/900 gives 900 points per unit of abscissa, under the 1000 that the message
    // demands.
    signal(1000, 900, [](int i) { return double(i); }, 1);
    EXPECT_FALSE(g.GenereSon());
    ASSERT_EQ(utilisateur.erreurs.size(), 1U);
    EXPECT_EQ(utilisateur.erreurs[0].texte,
              "The curve cannot be heard: it needs more than 1000 points per unit of its abscissa.");
    EXPECT_FALSE(QFile::exists(dossier.filePath("tavinexo1.WAV")));
    EXPECT_TRUE(nomFichierSon.isEmpty());
    EXPECT_TRUE(tabPages[1]->FNomFichierBitMap.isEmpty());

    // At 4000 points per unit the new curve is dense enough, so what fails is writing into a
    // folder that was never created. The error list is not emptied in between, hence the index 1.
    repertoireTemp = dossier.filePath("missing") + u'/';
    g.courbes.Clear();
    signal(1000, 4000, [](int i) { return double(i); }, 1);
    EXPECT_FALSE(g.GenereSon());
    ASSERT_EQ(utilisateur.erreurs.size(), 2U);
    EXPECT_TRUE(utilisateur.erreurs[1].texte.startsWith("The sound file ")) << utilisateur.erreurs[1].texte.toStdString();
}

} // namespace
