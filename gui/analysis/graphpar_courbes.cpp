// The curves of the parameter graph: the choice of the axes from the names of the ordinates, and
// one curve of NbrePages points per ordinate, with its error bars, point labels, smoothing and
// the curves of the global models.
#include "analysis/graphpar.h"

#include "ui_graphpar.h"

#include "analysis/graphfft_spectre.h"
#include "graph/courbe.h"
#include "graph/graphetav.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "platform/couleurs.h"
#include "reglages/options_reglages.h"
#include "util/maths_lissage.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A null quantity counts as not variable, so table entries can be passed without a test.
bool EstVariable(const Tgrandeur* g)
{
    return g && g->genreG == Variable;
}

// Gives the code of the page parameter k, counted from 1. Past the number of parameters it gives
// grandeurInconnue, which NomDe turns into an empty name, so the default axes can be built without
// testing the count first.
TcodeGrandeur ParametrePage(int k)
{
    return k <= NbreParametres[ParamNormal] ? CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(k))
                                            : grandeurInconnue;
}

QString NomDe(TcodeGrandeur code)
{
    const Tgrandeur* g = code != grandeurInconnue ? tabGrandeurs[code] : nullptr;
    return g ? g->nom : QString();
}

} // namespace

// Smooths the finite points into xs and ys. Both come back empty when fewer than two usable points
// remain, which the caller detects by their size.
void TfgrapheParam::Lisse(const TVecteur& x, const TVecteur& y, TVecteur& xs, TVecteur& ys)
{
    // The pages that give no value are left out of the line, not drawn through as zeros.
    TVecteur px;
    TVecteur py;
    // A point is dropped if either coordinate is not finite: x = 1, 2, 3 with y = 4, NaN, 6 leaves
    // (1, 4) and (3, 6).
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (std::isfinite(x[i]) && std::isfinite(y[i])) {
            px.push_back(x[i]);
            py.push_back(y[i]);
        }
    xs.clear();
    ys.clear();
    int nbre = static_cast<int>(px.size());
    if (nbre < 2)
        return;
    CourbeBSpline(px, py, ordreSpline, nbre, xs, ys);
    // Both vectors are cut to the shortest length, so that each abscissa keeps its ordinate.
    const std::size_t n = std::min({static_cast<std::size_t>(nbre), xs.size(), ys.size()});
    xs.resize(n);
    ys.resize(n);
}

void TfgrapheParam::ColoreLigneModele(int ligne, TColor couleur)
{
    // The line of the model takes its curve's colour; what is typed next is black again. The
    // model text handler is quiet meanwhile (the rebuild keeps it so).
    const QTextBlock bloc = ui->MemoModele->document()->findBlockByNumber(ligne);
    // A line number beyond the text gives an invalid block, and nothing is coloured.
    if (!bloc.isValid())
        return;
    QTextCursor curseur(bloc);
    curseur.select(QTextCursor::LineUnderCursor);
    QTextCharFormat format;
    format.setForeground(plateforme::VersQColor(couleur));
    curseur.mergeCharFormat(format);
    ui->MemoModele->setTextColor(Qt::black);
}

// Makes the ordinates plottable: packs the complete ones, gives the first one default axes if its
// abscissa can't serve, turns names into codes while dropping unknown ordinates, then packs again.
// CourbesOrdonnee depends on the codes set here, so this must run before it.
void TfgrapheParam::VerifCoordonnees()
{
    TgrapheTav& G = *GrapheP;
    // The ordinates with both names, packed to the front.
    int n = 0;
    // With ordinates 1 and 3 complete and 2 not, 3 is copied into 2 and n ends at 2. The loop
    // after this one empties the slots from 3 on, which would otherwise keep a duplicate.
    for (int k = 1; k <= maxOrdonnee; ++k) {
        if (G.coordonnee[k].nomX.isEmpty() || G.coordonnee[k].nomY.isEmpty())
            continue;
        ++n;
        if (n != k)
            G.coordonnee[n] = G.coordonnee[k];
    }
    for (int k = n + 1; k <= maxOrdonnee; ++k) {
        G.coordonnee[k].nomX.clear();
        G.coordonnee[k].nomY.clear();
    }

    TCoordonnee& premier = G.coordonnee[1];
    const TcodeGrandeur x = IndexNom(premier.nomX);
    // The first abscissa must be a known quantity with a value per page or for the whole document.
    // The replacement prefers constants, then page parameters: with one constant and one parameter
    // the parameter is plotted against the constant; with one constant alone, a variable is.
    if (x == grandeurInconnue || EstVariable(tabGrandeurs[x])) {
        if (NbreConst >= 1) {
            premier.nomX = NomDe(indexConst[0]);
            if (NbreConst >= 2)
                premier.nomY = NomDe(indexConst[1]);
            else if (NbreParametres[ParamNormal] >= 1)
                premier.nomY = NomDe(ParametrePage(1));
            else
                premier.nomY = NomDe(indexVariab[1]);
        } else if (NbreParametres[ParamNormal] >= 2) {
            premier.nomX = NomDe(ParametrePage(1));
            premier.nomY = NomDe(ParametrePage(2));
        } else {
            premier.nomX = NomDe(ParametrePage(1));
            premier.nomY = NomDe(indexVariab[1]);
        }
        premier.iMondeC = mondeY;
    }

    int connues = 0;
    for (int k = 1; k <= maxOrdonnee; ++k) {
        TCoordonnee& o = G.coordonnee[k];
        if (o.nomY.isEmpty())
            continue;
        o.codeX = IndexNom(o.nomX);
        // An abscissa no longer known falls back on that of the first ordinate, which was settled
        // above.
        if (o.codeX == grandeurInconnue) {
            o.nomX = premier.nomX;
            o.codeX = IndexNom(o.nomX);
        }
        o.codeY = IndexNom(o.nomY);
        if (o.codeY == grandeurInconnue) {
            o.nomY.clear();
            // The first abscissa stays: the ordinate put in the place of a lost one is plotted
            // against it.
            if (k != 1)
                o.nomX.clear();
            continue;
        }
        ++connues;
    }
    if (connues == 0) {
        // As the default axes have it: with one constant and no page model, the second variable.
        premier.nomY = NbreConst > 1                      ? NomDe(indexConst[1])
                       : NbreParametres[ParamNormal] >= 1 ? NomDe(ParametrePage(1))
                                                          : NomDe(indexVariab[1]);
        if (IndexNom(premier.nomX) == grandeurInconnue)
            premier.nomX = NbreConst >= 1 ? NomDe(indexConst[0]) : NomDe(ParametrePage(1));
        // The codes are set by hand here because the loop that resolves names has already passed.
        premier.codeY = IndexNom(premier.nomY);
        premier.codeX = IndexNom(premier.nomX);
        connues = 1;
    }
    // The count covers the ordinates left after the unknown ones were dropped, packed again.
    n = 0;
    // The whole ordinate is moved, codes included, so the names need not be looked up again. The
    // source is emptied at once, since no later loop clears the tail.
    for (int k = 1; k <= maxOrdonnee; ++k) {
        if (G.coordonnee[k].nomY.isEmpty() || G.coordonnee[k].nomX.isEmpty())
            continue;
        ++n;
        if (n != k) {
            G.coordonnee[n] = G.coordonnee[k];
            G.coordonnee[k].nomX.clear();
            G.coordonnee[k].nomY.clear();
        }
    }
    G.NbreOrdonnee = n;
}

void TfgrapheParam::ConstruitGraphe()
{
    TgrapheTav& G = *GrapheP;
    // The previous value is kept and restored, not simply set to true, so a caller that had
    // already barred the model updates keeps its bar. Both exits have to restore it.
    const bool permis = MajModelePermis;
    MajModelePermis = false;
    G.raz();
    G.grapheOK = false;
    textesConst.clear();
    // The list holds pointers to curves of the graph, so it is emptied along with them.
    lissages.clear();
    // Nothing to plot: the ordinates stay as the document gave them, to be written as read.
    if (NbreConst + NbreParametres[ParamNormal] == 0) {
        ui->TempsTB->setVisible(false);
        G.modif = {};
        MajModelePermis = permis;
        return;
    }
    VerifCoordonnees();
    // The models take their colours from the curves drawn for them, which the results were
    // written with before: results of other colours are written again.
    std::vector<TColor> couleurs;
    // Model m is stored at m - 1, the shift undone in the comparison below.
    for (int m = 1; m <= NbreModelesGlb; ++m)
        couleurs.push_back(tabModelesGlb[m]->couleur);
    for (int k = 1; k <= G.NbreOrdonnee; ++k)
        if (!G.coordonnee[k].nomY.isEmpty())
            CourbesOrdonnee(k);
    G.grapheOK = G.courbes.Count() > 0;
    const bool resultats = !ui->memoResultat->document()->isEmpty();
    // One differing colour is enough: the results are rewritten once, for all the models. Nothing
    // is done when no results are displayed.
    for (int m = 1; resultats && m <= NbreModelesGlb && m <= static_cast<int>(couleurs.size()); ++m)
        if (tabModelesGlb[m]->couleur != couleurs[static_cast<std::size_t>(m - 1)]) {
            AfficheResultat();
            break;
        }
    const TCoordonnee& premier = G.coordonnee[1];
    // The track bar is of use only when an axis of the first ordinate is a variable, whose value
    // depends on its position.
    ui->TempsTB->setVisible(EstVariable(tabGrandeurs[premier.codeX]) ||
                            EstVariable(tabGrandeurs[premier.codeY]));
    G.modif = {gmEchelle};
    MajModelePermis = permis;
}

// Adds the curves of ordinate k: first the points, then on top of them the model curves or the
// smoothed line, and the simulated models. It relies on the codes left by VerifCoordonnees.
void TfgrapheParam::CourbesOrdonnee(int k)
{
    TgrapheTav& G = *GrapheP;
    TCoordonnee& o = G.coordonnee[k];
    Tgrandeur* X = tabGrandeurs[o.codeX];
    Tgrandeur* Y = tabGrandeurs[o.codeY];
    if (!X || !Y || NbrePages < 1)
        return;
    // Trace and line are worked on as copies, so what is forced below for the display never
    // reaches the ordinate that the document saves.
    TsetTrace trace = o.Trace;
    Tligne ligne = o.Ligne;
    // A model line with no global model to draw becomes a straight one.
    if (ligne == LiModele && NbreModelesGlb == 0)
        ligne = LiDroite;
    if (PanelModeleOuvert()) {
        trace.fixe(trLigne, true);
        trace.fixe(trPoint, true);
        ligne = LiModele;
    }
    if (trace.vide()) {
        // Points joined by the option's third choice are smoothed.
        trace = TraceParDefaut();
        if (traceDefaut >= 2)
            ligne = LiSpline;
    }

    // A text quantity labels the points of the first curve.
    if (Y->fonct && Y->fonct->genreC == g_texte) {
        // The labels need a curve to hang on, so a text quantity has an effect only after an
        // ordinate that has drawn one. It gets no curve itself.
        if (G.courbes.Count() > 0) {
            textesConst.clear();
            // Pages count from 1 and the list from 0: the text of page p lands at p - 1, the same
            // place as the point of that page.
            for (int p = 1; p <= NbrePages; ++p)
                textesConst << tabPages[p]->TexteConst[static_cast<std::size_t>(o.codeY)];
            TCourbe* c = G.courbes[0];
            c->trace.fixe(trTexte, true);
            c->texteC = std::make_unique<QStringList>(textesConst);
        }
        return;
    }

    const int n = NbrePages;
    auto ax = VecteurPropre(TVecteur(static_cast<std::size_t>(n), 0.0));
    auto ay = VecteurPropre(TVecteur(static_cast<std::size_t>(n), 0.0));
    // One variable axis is enough to leave values to paint time. The other axis, if it is not
    // variable, already gets its page values here.
    const bool variable = EstVariable(X) || EstVariable(Y);
    for (int p = 1; p <= n; ++p) {
        const Tpage& page = *tabPages[p];
        const auto i = static_cast<std::size_t>(p - 1);
        if (variable) {
            // A variable's values follow the track bar and are read at paint time.
            (*ax)[i] = EstVariable(X) ? 0.0 : ValeurParametre(page, o.codeX);
            (*ay)[i] = EstVariable(Y) ? 0.0 : ValeurParametre(page, o.codeY);
        } else {
            (*ax)[i] = X->genreG == ConstanteGlb ? X->valeurCourante : ValeurParametre(page, o.codeX);
            (*ay)[i] = Y->genreG == ConstanteGlb ? Y->valeurCourante : ValeurParametre(page, o.codeY);
        }
    }
    TCourbe* c = G.AjouteCourbe(ax, ay, o.iMondeC, n, X, Y, 0);
    c->Adetruire = true;
    c->trace = trace;
    c->setStyle(o.couleur, o.styleT, o.Motif);
    c->OptionLigne = ligne;
    // Error bars need a precision for each page on both axes, which rules out variables and global
    // constants.
    if (!variable && avecEllipse && X->genreG != ConstanteGlb && Y->genreG != ConstanteGlb) {
        auto ux = VecteurPropre(TVecteur(static_cast<std::size_t>(n), 0.0));
        auto uy = VecteurPropre(TVecteur(static_cast<std::size_t>(n), 0.0));
        for (int p = 1; p <= n; ++p) {
            (*ux)[static_cast<std::size_t>(p - 1)] = PrecisionParametre(*tabPages[p], o.codeX);
            (*uy)[static_cast<std::size_t>(p - 1)] = PrecisionParametre(*tabPages[p], o.codeY);
        }
        c->incertX = ux;
        c->incertY = uy;
        c->DetruireIncert = true;
    }
    // The first ordinate alone names the axes here; the following ones are drawn without changing
    // them.
    if (k == 1) {
        G.monde[mondeX].Axe = X;
        G.monde[static_cast<std::size_t>(o.iMondeC)].Axe = Y;
    }
    // Shifts the spectra apart: no shift for the first ordinate, once decalageFFT for the second,
    // twice for the third.
    if (o.Motif == mSpectre && trace.contient(trPoint))
        c->decalage = (k - 1) * decalageFFT;
    // Models, smoothing and simulation all stand in for the line, so an ordinate drawn with points
    // only stops here.
    if (!trace.contient(trLigne))
        return;

    if (ligne == LiModele && ModeleCalcule && etatModele.contient(ModeleDefini)) {
        // Counts the models on this same pair of quantities. A single one takes the ordinate's
        // colour; from two on, each takes its own from the palette so they can be told apart,
        // model 1 at index 5, model 2 at index 6.
        int memeOrdonnee = 0;
        for (int m = 1; m <= NbreModelesGlb; ++m)
            if (tabModelesGlb[m]->indexY == o.codeY && tabModelesGlb[m]->indexX == o.codeX)
                ++memeOrdonnee;
        for (int m = 1; m <= NbreModelesGlb; ++m) {
            Tmodele& mod = *tabModelesGlb[m];
            if (mod.indexY != o.codeY || mod.indexX != o.codeX || mod.Implicite)
                continue;
            // The measured curve keeps only its points, since the line is now the model's.
            c->trace.fixe(trLigne, false);
            c->trace.fixe(trPoint, true);
            if (avecChi2)
                c->Motif = mIncert;
            // The vectors hold only zeros at this stage; IndexModele links the curve to its model.
            auto mx = VecteurPropre(TVecteur(static_cast<std::size_t>(n), 0.0));
            auto my = VecteurPropre(TVecteur(static_cast<std::size_t>(n), 0.0));
            TCourbe* mc = G.AjouteCourbe(mx, my, o.iMondeC, n, X, Y, 1);
            mc->IndexModele = static_cast<std::int8_t>(m);
            mc->Adetruire = true;
            mc->trace = {trLigne};
            const TColor couleur =
                memeOrdonnee >= 2 ? couleurCourbe[static_cast<std::size_t>(4 + m)] : o.couleur;
            mc->setStyle(couleur, psSolid, o.Motif);
            // ConstruitGraphe compares this colour with the one noted before the rebuild to decide
            // whether the results must be rewritten.
            mod.couleur = couleur;
            ColoreLigneModele(mod.LigneMemo, couleur);
        }
    } else if (ligne == LiSpline) {
        c->trace.fixe(trLigne, false);
        TVecteur xs;
        TVecteur ys;
        // A variable's points are still zeros here: its curve is smoothed at paint time.
        if (!variable)
            Lisse(*ax, *ay, xs, ys);
        else
            xs = ys = TVecteur(1, std::numeric_limits<double>::quiet_NaN());
        // A variable passes although its vector holds a single NaN, because its curve must exist
        // to be filled later. Otherwise a smoothing with too few usable pages adds no curve.
        if (xs.size() > 1 || variable) {
            // The size is taken before the vectors are moved away in the call below.
            const int nbre = static_cast<int>(xs.size());
            TCourbe* s = G.AjouteCourbe(VecteurPropre(std::move(xs)), VecteurPropre(std::move(ys)), o.iMondeC,
                                        nbre, X, Y, 0);
            // Remembers the source curve with its smoothed one, and whether the smoothing is still
            // to be done.
            lissages.push_back({c, s, variable});
            s->Adetruire = true;
            s->setStyle(o.couleur, psSolid, static_cast<Tmotif>(0));
            if (!o.couleurPoint.isEmpty())
                s->setStylePoint(o.couleurPoint, o.codeCouleur);
            s->trace = {trLigne};
        }
    }
    // Independent of the branches above: simulated curves may come in addition to the fitted
    // models.
    if (etatModele.contient(SimulationDefinie) && PanelModeleOuvert()) {
        for (int j = 1; j <= NbreModelesGlbDefinis; ++j) {
            const Tmodele& mod = *tabModelesGlbDefinis[j];
            if (mod.indexY != o.codeY || mod.indexX != o.codeX)
                continue;
            c->trace.fixe(trLigne, false);
            TCourbe* dc = G.AjouteCourbe(VecteurPropre(TVecteur(static_cast<std::size_t>(n), 0.0)),
                                         VecteurPropre(TVecteur(static_cast<std::size_t>(n), 0.0)), o.iMondeC,
                                         n, X, Y, 1);
            // The negative index tells a simulated model from a fitted one, whose index is
            // positive.
            dc->IndexModele = static_cast<std::int8_t>(-j);
            dc->Adetruire = true;
            dc->trace = {trLigne};
            // Simulated models go down the palette from index 3: j = 1 gives 3, j = 4 gives 0, and
            // from there on the index stays at 0 instead of going negative.
            dc->setStyle(couleurCourbe[static_cast<std::size_t>(std::max(4 - j, 0))], psSolid, o.Motif);
        }
    }
}
