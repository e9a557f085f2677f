#include "../shell/dialogues_test.h"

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

} // namespace
