// The fit caption of a graph and the dialog that chooses what it shows.
#include "../../core/fit/modelisation_factice.h"
#include "controle_essai.h"

#include "analysis/OptionsAffModeleU.h"
#include "fit/legendemodele.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"

#include <QGroupBox>
#include <QListWidget>

namespace {

// Checks the caption that describes the fits on a graph, a text drawing made of codes such as
// "%M1" and "%P1", and the dialog that ticks what it shows. SetUp adds an unrelated note to the
// graph, so the first test can tell that only the caption is rewritten or removed. The second test
// works on compiled models and follows the ticks as the dialog is hidden and shown again.
class LegendeModele : public DocumentAjustement {
protected:
    void SetUp() override
    {
        DocumentAjustement::SetUp();
        G.monde[mondeX].mini = 0;
        G.monde[mondeX].maxi = 10;
        G.monde[mondeY].mini = -2;
        G.monde[mondeY].maxi = 30;
        auto note = std::make_unique<Tdessin>(&G);
        note->Texte = QStringList{"a note"};
        G.Dessins.Add(std::move(note));
    }
    int Legendes() const
    {
        int n = 0;
        // Asking for value(0) gives an empty string when a drawing has no text, so such a drawing
        // is simply not counted.
        for (int i = 0; i < G.Dessins.Count(); ++i)
            n += G.Dessins[i]->Texte.value(0).startsWith("%M") ? 1 : 0;
        return n;
    }
    TgrapheTav G;
};

TEST_F(LegendeModele, UneSeuleLegendeReecriteEtSaSuppression)
{
    // Set before the caption is written, since its pen is expected to take the colour of model 1.
    couleurModele[1] = clRed;
    Tdessin* d = EcritLegendeModele(G, {1, 2}, {1});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Texte, (QStringList{"%M1", "%M2", "%P1"}));
    EXPECT_TRUE(d->isTexte && d->avecCadre && d->paramModeleBrut);
    EXPECT_FALSE(d->avecLigneRappel || d->vertical);
    EXPECT_EQ(d->hauteur, 4);
    EXPECT_EQ(d->pen.couleur, clRed);
    EXPECT_EQ(d->NumPage, 0);
    // The middle of the 0 to 10 abscissa range set in SetUp.
    EXPECT_EQ(d->x1, 5);
    EXPECT_EQ(d->y1, 29);
    EXPECT_EQ(d->y2, 29);

    EXPECT_EQ(EcritLegendeModele(G, {2}, {}), d) << "the same annotation is rewritten";
    EXPECT_EQ(d->Texte, QStringList{"%M2"});
    EXPECT_EQ(G.Dessins.Count(), 2);

    SupprimeLegendeModele(G);
    EXPECT_EQ(G.Dessins.Count(), 1);
    EXPECT_EQ(G.Dessins[0]->Texte, QStringList{"a note"});

    // With nothing to show, no drawing is made and the result is null.
    EXPECT_EQ(EcritLegendeModele(G, {}, {}), nullptr);
    EXPECT_EQ(Legendes(), 0);
}

TEST_F(LegendeModele, LeDialogueGardeSesCoches)
{
    Ajoute("z");
    Page({0, 1, 2, 3}, {1, 3, 5, 7});
    fenetre.Compile("y=a*x+b\nz=c*x");
    // Without computed values the parameter group stays hidden; setting this back to true while
    // the dialog is hidden takes effect at the next show.
    page().ModeleCalcule = false;
    TOptionsAffModeleDlg dlg;
    dlg.show();
    EXPECT_FALSE(Controle<QGroupBox>(dlg, "ParamGB")->isVisible()) << "no fitted values on the page";
    EXPECT_TRUE(Controle<QGroupBox>(dlg, "ListeModeleGB")->isVisible());
    ASSERT_EQ(Controle<QListWidget>(dlg, "ListeModeleBox")->count(), 2);
    EXPECT_EQ(dlg.ModelesCoches(), std::vector<int>{1}) << "the first model when none was checked";
    // List items count from 0 but the dialog returns model numbers from 1, so ticking item 1 alone
    // gives model 2.
    Controle<QListWidget>(dlg, "ListeModeleBox")->item(0)->setCheckState(Qt::Unchecked);
    Controle<QListWidget>(dlg, "ListeModeleBox")->item(1)->setCheckState(Qt::Checked);
    dlg.hide();

    page().ModeleCalcule = true;
    dlg.show();
    EXPECT_EQ(dlg.ModelesCoches(), std::vector<int>{2});
    EXPECT_TRUE(Controle<QGroupBox>(dlg, "ParamGB")->isVisible());
    ASSERT_EQ(Controle<QListWidget>(dlg, "ListeParamBox")->count(), 3);
    Controle<QListWidget>(dlg, "ListeParamBox")->item(2)->setCheckState(Qt::Checked);
    dlg.hide();
    dlg.show();
    EXPECT_EQ(dlg.ParametresCoches(), std::vector<int>{3});
}

} // namespace
