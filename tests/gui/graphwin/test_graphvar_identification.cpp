// "Identify curves" on the graph window: page labels of superposed pages or the side legend, and
// one label per curve; and the commands that reach the cursor dialogs.
#include "modele_essai.h"

#include "graph/bordsrect.h"
#include "graph/couleursgraphe.h"
#include "graph/dessin.h"
#include "graphwin/choixidentpagesdlg.h"
#include "graphwin/reticuledata.h"
#include "graphwin/savepositiondlg.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

class Identification : public FenetreModele {
protected:
    void TearDown() override
    {
        delete ChoixIdentPagesDlg;
        delete SavePositionDlg;
        FenetreModele::TearDown();
    }
    TgrapheTav& G1() const { return *fenetre->Graphes[1]; }
    QAction* Action(const char* nom) const { return Enfant<QAction>(QString::fromLatin1(nom)); }
    void Redessine(TmodifGraphe m = gmXY)
    {
        G1().modif.fixe(m, true);
        fenetre->RepaintGraphe(1);
        QTRY_VERIFY(G1().modif.vide());
    }
    // The next page identification dialog answers OK, with or without its side panel.
    static void Options(bool lateral)
    {
        Repond([lateral](QDialog& d) {
            d.findChild<QCheckBox*>(QStringLiteral("NewIdentPageCB"))->setChecked(lateral);
            d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
    }
    std::vector<const Tdessin*> Etiquettes(bool pages) const
    {
        std::vector<const Tdessin*> liste;
        for (int i = 0; i < G1().Dessins.Count(); ++i) {
            const Tdessin* d = G1().Dessins[i];
            if (pages ? d->NumPage > 0 && d->Identification == identNone : d->Identification == identCoord)
                liste.push_back(d);
        }
        return liste;
    }
    const Tdessin* EtiquettePage(int b) const
    {
        for (const Tdessin* d : Etiquettes(true))
            if (d->NumPage == b)
                return d;
        return nullptr;
    }
};

class IdentificationPages : public Identification {
protected:
    void Document() override
    {
        Pages(14, 20);
        for (int p = 1; p <= 14; ++p)
            Droite(*tabPages[p], p, 1);
    }
    void Superpose()
    {
        G1().superposePage = true;
        Redessine();
        ASSERT_TRUE(Action("IdentAction")->isEnabled());
    }
};

TEST_F(IdentificationPages, WithTheSidePanelNoPageLabelIsMadeAndTheGraphsDrawTheirLegend)
{
    Superpose();
    Options(true);
    Action("IdentAction")->trigger();
    EXPECT_TRUE(Action("IdentAction")->isChecked());
    EXPECT_TRUE(Action("IdentifierPagesItemN")->isChecked());
    EXPECT_TRUE(Etiquettes(true).empty());
    for (int g = 1; g <= 3; ++g)
        EXPECT_TRUE(fenetre->Graphes[g]->identificationPages) << g;
    // Switched off, the legend goes.
    Action("IdentAction")->trigger();
    for (int g = 1; g <= 3; ++g)
        EXPECT_FALSE(fenetre->Graphes[g]->identificationPages) << g;
}

TEST_F(IdentificationPages, EachActivePageGetsALabelInItsSlotAndColours)
{
    Superpose();
    Options(false);
    Action("IdentAction")->trigger();
    ASSERT_EQ(Etiquettes(true).size(), 14u);
    const Tdessin* quatorze = EtiquettePage(14);
    ASSERT_NE(quatorze, nullptr);
    EXPECT_EQ(quatorze->pen.couleur, couleurCourbe[1]);
    EXPECT_EQ(quatorze->MotifCourbe, motifCourbe[1]);
    EXPECT_EQ(quatorze->Texte, QStringList{QStringLiteral("%S")});
    EXPECT_FALSE(G1().identificationPages);
    const double x2 = EtiquettePage(2)->x1;

    // A page made inactive loses its label at the next run; made active again, it gets it back.
    tabPages[2]->Active = false;
    Options(false);
    fenetre->IdentifiePagesSuperposees();
    EXPECT_EQ(EtiquettePage(2), nullptr);
    EXPECT_EQ(Etiquettes(true).size(), 13u);
    tabPages[2]->Active = true;
    Options(false);
    fenetre->IdentifiePagesSuperposees();
    ASSERT_NE(EtiquettePage(2), nullptr);
    EXPECT_NEAR(EtiquettePage(2)->x1, x2, 1e-9);

    // Switched off, every page label goes.
    Action("IdentAction")->trigger();
    EXPECT_TRUE(Etiquettes(true).empty());
}

// A text the user put on page 2 (the page field of the text editor) is neither taken for that
// page's label nor removed with the labels.
TEST_F(IdentificationPages, TheUsersOwnTextOfAPageStaysAsItWas)
{
    Superpose();
    auto texte = std::make_unique<Tdessin>(&G1());
    texte->isTexte = true;
    texte->NumPage = 2;
    texte->Texte = QStringList{QStringLiteral("second run, %S")};
    const Tdessin* mien = texte.get();
    G1().Dessins.Add(std::move(texte));

    Options(false);
    Action("IdentAction")->trigger();
    EXPECT_EQ(mien->Texte, QStringList{QStringLiteral("second run, %S")});
    ASSERT_NE(EtiquettePage(1), nullptr);
    int deLaPage2 = 0;
    for (int i = 0; i < G1().Dessins.Count(); ++i)
        deLaPage2 += G1().Dessins[i]->NumPage == 2 && G1().Dessins[i]->Texte == QStringList{QStringLiteral("%S")};
    EXPECT_EQ(deLaPage2, 1) << "page 2 has its own label";

    Action("IdentAction")->trigger();
    ASSERT_EQ(Etiquettes(true).size(), 1u);
    EXPECT_EQ(Etiquettes(true)[0], mien);
    EXPECT_EQ(mien->Texte, QStringList{QStringLiteral("second run, %S")});
}

TEST_F(IdentificationPages, TheTickedConstantsAndParametersMakeTheLabelText)
{
    Grandeur(QStringLiteral("k1"), QString(), Constante);
    Grandeur(QStringLiteral("k2"), QString(), Constante);
    Superpose();
    Repond([](QDialog& d) {
        d.findChild<QCheckBox*>(QStringLiteral("NewIdentPageCB"))->setChecked(false);
        d.findChild<QCheckBox*>(QStringLiteral("CommentaireCB"))->setChecked(false);
        auto* liste = d.findChild<QListWidget*>(QStringLiteral("ListeConstBox"));
        liste->item(0)->setCheckState(Qt::Checked);
        liste->item(1)->setCheckState(Qt::Checked);
        d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    Action("IdentAction")->trigger();
    ASSERT_NE(EtiquettePage(1), nullptr);
    EXPECT_EQ(EtiquettePage(1)->Texte, QStringList{QStringLiteral("%C1; %C2")});
}

class IdentificationCourbes : public Identification {
protected:
    void Document() override
    {
        y = Grandeur("y", "m");
        texte = Grandeur("nom", QString(), Variable, g_texte);
        FenetreModele::Document();
    }
    // Curves x(t), y(t) and the text quantity against t.
    void TroisCourbes()
    {
        const char* noms[] = {"x", "y", "nom"};
        for (int j = 1; j <= 3; ++j) {
            G1().coordonnee[j].nomX = QStringLiteral("t");
            G1().coordonnee[j].nomY = QString::fromLatin1(noms[j - 1]);
        }
        G1().NbreOrdonnee = 3;
        Redessine();
        ASSERT_TRUE(Action("IdentAction")->isEnabled());
    }
    Tgrandeur* y = nullptr;
    Tgrandeur* texte = nullptr;
};

TEST_F(IdentificationCourbes, EachCurveButTextGetsOneLabelRemovedWhenSwitchedOff)
{
    TroisCourbes();
    modifDonnees = false;
    Action("IdentAction")->trigger();
    EXPECT_TRUE(modifDonnees) << "the labels are kept by Save";
    auto etiquettes = Etiquettes(false);
    ASSERT_EQ(etiquettes.size(), 2u);
    EXPECT_EQ(etiquettes[0]->Texte, QStringList{QStringLiteral("x")});
    EXPECT_EQ(etiquettes[0]->NumCoord, x->indexG);
    EXPECT_EQ(etiquettes[1]->NumCoord, y->indexG);
    EXPECT_EQ(etiquettes[0]->NumPage, 1);
    EXPECT_FALSE(etiquettes[0]->avecLigneRappel);
    // A curve already labelled gets no second label.
    fenetre->IdentifieCourbes(1);
    EXPECT_EQ(Etiquettes(false).size(), 2u);

    modifDonnees = false;
    Action("IdentAction")->trigger();
    EXPECT_TRUE(Etiquettes(false).empty());
    EXPECT_TRUE(modifDonnees) << "so is their removal";
    modifDonnees = false;
}

// On every scale a label stands a tenth of the plot's height from its point, inside the plot.
TEST_F(IdentificationCourbes, ALabelStandsATenthOfThePlotFromItsPointOnEveryScale)
{
    TroisCourbes();
    // x alone on its world: y holds zeros, which a log scale cannot show.
    G1().coordonnee[2].iMondeC = 2;
    for (const Tgraduation graduation : {gLin, gLog, gInv}) {
        SCOPED_TRACE(static_cast<int>(graduation));
        if (Action("IdentAction")->isChecked())
            Action("IdentAction")->trigger();
        // As the coordinates dialog leaves it: the scale is searched again on the new graduation.
        G1().monde[mondeY].Graduation = graduation;
        G1().monde[mondeX].defini = false;
        Redessine(gmEchelle);
        ASSERT_EQ(G1().monde[mondeY].Graduation, graduation);
        Action("IdentAction")->trigger();
        Redessine(gmPage);
        const auto etiquettes = Etiquettes(false);
        ASSERT_EQ(etiquettes.size(), 2u);
        const Tdessin& d = *etiquettes[0];
        // Row 4 of 20 for the first of three curves: x = 3·4 + 1 + 0.1.
        EXPECT_DOUBLE_EQ(d.y1, 13.1);
        const Tmonde& w = G1().monde[mondeY];
        const double dixieme = std::abs(w.a * (w.maxi - w.mini)) / 10;
        // On the inverse scale x = 13.1 lies within a tenth of the plot's edge: its label is held
        // inside, more than a tenth from the point.
        if (graduation != gInv)
            EXPECT_NEAR(std::abs(d.y2i - d.y1i), dixieme, 1.5);
        else
            EXPECT_GT(std::abs(d.y2i - d.y1i), dixieme);
        EXPECT_GE(d.y2i, Haut(G1().LimiteCourbe));
        EXPECT_LE(d.y2i, Bas(G1().LimiteCourbe));
    }
}

TEST_F(IdentificationCourbes, ANewDocumentStartsWithTheActionOff)
{
    TroisCourbes();
    Action("IdentAction")->trigger();
    ASSERT_TRUE(Action("IdentAction")->isChecked());
    EnvoieMajDirect(fenetre.get(), MajDebutFichier);
    EnvoieMajDirect(fenetre.get(), MajFinFichier);
    EXPECT_FALSE(Action("IdentAction")->isChecked());
    EXPECT_FALSE(Action("IdentifierPagesItemN")->isChecked());
}

// ---- The commands that reach the cursor dialogs

TEST_F(Identification, SavePositionFromTheCrosshairMenuStoresTheReadingAndTellsTheDocument)
{
    fenetre->AffecteCurseur(curReticule);
    G1().CurseurOsc[1].grandeur = x;
    G1().valeurCurseur[coX] = 4;
    G1().valeurCurseur[coY] = 13;
    Repond([](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click(); });
    auto* menu = Enfant<QMenu>(QStringLiteral("MenuReticule"));
    ASSERT_TRUE(menu->actions().contains(Action("SavePosItemBis")));
    Action("SavePosItemBis")->trigger();
    const TcodeGrandeur x0 = IndexNom(QStringLiteral("x0"));
    ASSERT_LT(x0, NbreMaxGrandeurs);
    EXPECT_EQ(Page().ValeurConst[x0], 13);
    EXPECT_EQ(tabGrandeurs[x0]->nomUnite(), QStringLiteral("m"));
    EXPECT_EQ(journal.Compte(MajGrandeur), 1);
    EXPECT_TRUE(fenetre->modeleConserve);
}

TEST_F(Identification, TheDataCursorToolOpensItsDialogAndACancelEndsTheTool)
{
    Repond([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Data cursor"));
        d.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    });
    Action("curDataItem")->trigger();
    EXPECT_EQ(fenetre->Curseur, curSelect);

    Repond([](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click(); });
    Action("curDataItem")->trigger();
    EXPECT_EQ(fenetre->Curseur, curReticuleData);
    EXPECT_EQ(G1().CurseurOsc[4].grandeur, x);
}

} // namespace
