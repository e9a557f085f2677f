// The graphical models of the parameter graph: a predefined kind chosen in "Definition of a
// model", estimated from one point per page and shaped with the mouse by its handle points, and
// the annotations that print the models on the graph.
#include "analysis/graphpar.h"

#include "ui_graphpar.h"

#include "analysis/OptionsAffModeleU.h"
#include "analysis/choixmodeleGlb.h"
#include "fit/legendemodele.h"
#include "fit/modelegr_graphe.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_recalcul.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_messages.h"

#include <QAction>

#include <algorithm>
#include <numeric>

namespace {

const QString texteModeleIncoherent = QStringLiteral("Data inconsistent with the model");

} // namespace

void TfgrapheParam::ActivePages()
{
    for (int p = 1; p <= NbrePages; ++p)
        tabPages[p]->Active = true;
    // The point labels follow the page comments at the next paint when they are shown.
    GrapheP->modif.fixe(gmXY, true);
}

void TfgrapheParam::ModeLinBtnClick()
{
    TChoixModeleGlbDlg& dialogue = ChoixModeleGlbDlgCree(this);
    ActivePages();
    if (NbreModelesGlb < NbreMaxModeles) {
        const TgrapheTav& G = *GrapheP;
        Tmodele& m = *tabModelesGlb[NbreModelesGlb + 1];
        if (const Tgrandeur* x = G.monde[mondeX].Axe)
            m.indexX = IndexNom(x->nom);
        for (int monde = mondeY; monde <= 3; ++monde)
            if (const Tgrandeur* y = G.monde[static_cast<std::size_t>(monde)].Axe) {
                m.indexY = IndexNom(y->nom);
                break;
            }
    }
    dialogue.AppelQuibex = true;
    dialogue.PageDepart(true);
    if (dialogue.exec() != QDialog::Accepted)
        return;
    if (dialogue.ModeleChoisi != mgManuel) {
        ModeleGraphique();
        MarqueSiChange();
        return;
    }
    const bool permis = MajModelePermis;
    MajModelePermis = false;
    if (dialogue.EffaceModele)
        ui->MemoModele->clear();
    const Tmodele& dernier = *tabModelesGlb[std::clamp(NbreModelesGlb, 1, NbreMaxModeles)];
    if (!dernier.enTete.isEmpty()) {
        QStringList lignes = LignesModele();
        lignes << dernier.enTete + u'=' + dernier.expression;
        ui->MemoModele->setPlainText(lignes.join(u'\n'));
    }
    MajModelePermis = permis;
    // A typed model is no predefined one: the handles of the model it follows or replaces go.
    IsModeleQuibex = false;
    if (Curseur == curModeleGr)
        AffecteCurseur(curSelect);
    etatModele.vide();
    EffectueAjustement(dernier.genreC == g_fonction);
    // The model chosen is written by a save.
    MarqueSiChange();
}

void TfgrapheParam::ModeleGraphique()
{
    const int n = NbreModelesGlb;
    if (n < 1 || n > NbreMaxModeles)
        return;
    TmodeleGr& modele = modelesGraphiquesGlb[n];
    const TChoixModeleGlbDlg& dialogue = ChoixModeleGlbDlgCree(this);
    // The parameters of a text about to be replaced leave their names free.
    if (dialogue.EffaceModele)
        NbreParametres[ParamGlb] = 0;
    modele.Init(dialogue.ModeleChoisi, vueModeleGr.get(), n, n);
    // One point per page, taken in the order of the abscissa as the estimates read a curve.
    const TcodeGrandeur x = IndexNom(modele.nX);
    const TcodeGrandeur y = IndexNom(modele.nY);
    std::vector<int> pages(static_cast<std::size_t>(std::max(NbrePages, 0)));
    std::iota(pages.begin(), pages.end(), 1);
    if (x != grandeurInconnue)
        std::stable_sort(pages.begin(), pages.end(), [x](int a, int b) {
            return ValeurParametre(*tabPages[a], x) < ValeurParametre(*tabPages[b], x);
        });
    TVecteur vx;
    TVecteur vy;
    for (int p : pages) {
        vx.push_back(x != grandeurInconnue ? ValeurParametre(*tabPages[p], x) : NAN);
        vy.push_back(y != grandeurInconnue ? ValeurParametre(*tabPages[p], y) : NAN);
    }
    int debut = 0;
    int fin = NbrePages - 1;
    modele.InitialiseParametre(vx, vy, debut, fin);
    if (!modele.modeleOK) {
        AfficheErreur(texteModeleIncoherent, 0);
        NbreModelesGlb = 0;
        return;
    }
    MajModelePermis = false;
    QStringList lignes = dialogue.EffaceModele ? QStringList() : LignesModele();
    lignes << modele.Expression;
    ui->MemoModele->setPlainText(lignes.join(u'\n'));
    MajModelePermis = true;
    MemoModeleChange();
    etatModele.vide();
    FormResize();
    IsModeleQuibex = true;
    CompileModeles();
    GrapheP->modif.fixe(gmModele, true);
    AffecteCurseur(NbreModelesGlb == 1 ? curModeleGr : curSelect);
    LitModeleGraphique(n);
    EffectueAjustement(ajusteAutoGr);
}

void TfgrapheParam::LitModeleGraphique(int n)
{
    if (n < 1 || n > NbreMaxModeles)
        return;
    const TmodeleGr& modele = modelesGraphiquesGlb[n];
    modele.GetParamGlb();
    if (modele.modeleOK && etatModele.contient(ModeleConstruit)) {
        AjusteModeles(false);
        MajPanneauxParam();
        AfficheResultat();
    }
    etatModele.ajoute(AjustementGraphique);
    GrapheP->modif.fixe(gmEchelle, true);
    GrapheP->modif.fixe(gmModele, true);
    Redessine();
}

// ---- Annotations of the models

void TfgrapheParam::TitreModeleBtnClick()
{
    TgrapheTav& G = *GrapheP;
    if (!G.grapheOK)
        return;
    auto d = std::make_unique<Tdessin>(&G);
    PlaceCadreModele(G, *d, 20);
    d->pen.couleur = clBlack;
    d->Texte = LignesModele();
    G.Dessins.Add(std::move(d));
    Redessine();
}

void TfgrapheParam::TitreModeleItemClick()
{
    TOptionsAffModeleDlg& dialogue = OptionsAffModeleDlgCree();
    dialogue.isGlobal = true;
    dialogue.exec();
    std::vector<int> modeles;
    // The global models are the codes %M6 to %M9.
    for (int m : dialogue.ModelesCoches())
        if (m >= 1 && m <= NbreModelesGlb)
            modeles.push_back(m + 5);
    // A parameter list the dialog did not show holds no choice of this window's.
    const bool parametres = dialogue.findChild<QWidget*>(QStringLiteral("ParamGB"))->isVisibleTo(&dialogue);
    if (Tdessin* d = EcritLegendeModele(*GrapheP, modeles, parametres ? dialogue.ParametresCoches()
                                                                       : std::vector<int>{}))
        d->pen.couleur = couleurCourbe[5];
    Redessine();
}
