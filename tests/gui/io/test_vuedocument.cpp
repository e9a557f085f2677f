/*
 * Checks the view through which document pages reach indicators and equivalence points. An
 * indicator is known by its place in the open dialog, with null or -1 for what has no place there.
 * Points are held by the view until a graph window exists, and are then read from and added to
 * that window's Graphes[1].
 */
#include "../shell/dialogues_test.h"

#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/vuedocument.h"
#include "shell/indicateur.h"

namespace {

using VueDocumentProgramme = Dialogues;

TEST_F(VueDocumentProgramme, LesPagesNommentLeurIndicateurParSaPlaceDansLeDialogue)
{
    TvueDocumentProgramme vue;
    EXPECT_EQ(vue.Indicateur(0), nullptr) << "no indicator dialog yet";
    TindicateurDlg dlg;
    ASSERT_NE(vue.Indicateur(9), nullptr);
    EXPECT_EQ(vue.Indicateur(9)->nom, "Phenolphthalein");
    EXPECT_EQ(vue.PositionIndicateur(dlg.indicateurs[3].get()), 3);
    EXPECT_EQ(vue.Indicateur(static_cast<int>(dlg.indicateurs.size())), nullptr);
    EXPECT_EQ(vue.Indicateur(-1), nullptr);
    EXPECT_EQ(vue.PositionIndicateur(nullptr), -1);
}

TEST_F(VueDocumentProgramme, LesPointsDEquivalenceDesPagesSontLesMarqueursDuPremierGraphe)
{
    TvueDocumentProgramme vue;
    const TdonneesEquivalence point{1.5, 2, 7, 1, 2, 3, 4, 10, 20, 30, 40};
    vue.AjouteEquivalence(2, point);
    EXPECT_EQ(vue.Equivalences(2), std::vector<TdonneesEquivalence>{point}) << "kept until the window exists";

    TFgrapheVariab fenetre;
    FgrapheVariab = &fenetre;
    EXPECT_TRUE(vue.Equivalences(2).empty());
    vue.AjouteEquivalence(2, point);
    // A page beyond the last one must not disturb the points of page 2.
    vue.AjouteEquivalence(NbreMaxPages + 1, point);
    ASSERT_EQ(fenetre.Graphes[1]->Equivalences[2].Count(), 1);
    EXPECT_EQ(fenetre.Graphes[1]->Equivalences[2][0]->y2i, 40);
    EXPECT_EQ(vue.Equivalences(2), std::vector<TdonneesEquivalence>{point});
    // Cleared while the local window still lives; the global would otherwise point to a destroyed
    // one.
    FgrapheVariab = nullptr;
}

} // namespace
