// Placing markers on the marker curve of a graph: the curve and its derivative quantity, the
// parallel-tangent search of an equivalence point, adding, picking and deleting markers, and
// the marker table.
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graph/grillecurseur.h"
#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_nombres.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// X, Y and D of the current page for a marker search: world 0's axis quantity, the ordinate
// quantity and its derivative quantity. n is the shortest of the three.
struct TdonneesMarque {
    const TVecteur* X = nullptr;
    const TVecteur* Y = nullptr;
    const TVecteur* D = nullptr;
    int n = 0;

    bool valides() const { return X != nullptr && Y != nullptr && D != nullptr && n > 0; }
    double x(int i) const { return (*X)[static_cast<std::size_t>(i)]; }
    double y(int i) const { return (*Y)[static_cast<std::size_t>(i)]; }
    double d(int i) const { return (*D)[static_cast<std::size_t>(i)]; }
};

TdonneesMarque Donnees(Tgrandeur* gx, Tgrandeur* gy, TcodeGrandeur derivee)
{
    TdonneesMarque r;
    int nx = 0;
    int ny = 0;
    int nd = 0;
    r.X = ValeursPageCourante(gx, nx);
    r.Y = ValeursPageCourante(gy, ny);
    r.D = derivee != grandeurInconnue ? ValeursPageCourante(tabGrandeurs[derivee], nd) : nullptr;
    r.n = std::min({nx, ny, nd});
    return r;
}

} // namespace

// ---- The marker curve and its derivative

void TgrapheTav::setCourbeDerivee()
{
    if (ligneRappelCourante == lrEquivalence || ligneRappelCourante == lrTangente) {
        EquivalenceCourante = EquivalenceTampon.get();
        EquivalenceTampon->ligneRappel = lrTangente;
    } else {
        EquivalenceCourante = nullptr;
    }
    indexCourbeEquivalence = -1;
    mondeDerivee = mondeY;
    for (int i = 0; i < courbes.Count(); ++i) {
        if (courbes[i]->Page == pageCourante && courbes[i]->iMondeC == mondeY) {
            indexCourbeEquivalence = i;
            break;
        }
    }
    resetCourbeDerivee();
}

void TgrapheTav::resetCourbeDerivee()
{
    if (indexCourbeEquivalence < 0 || indexCourbeEquivalence >= courbes.Count()) {
        return;
    }
    mondeDerivee = courbes[indexCourbeEquivalence]->iMondeC;
    const TCourbe& marque = *courbes[indexCourbeEquivalence];
    // A smoothed or fitted curve of the same quantity gives better slopes than the data.
    if (marque.CourbeExp) {
        for (int i = 0; i < courbes.Count(); ++i) {
            const TCourbe& c = *courbes[i];
            if (c.Page == pageCourante && !c.valYder.empty() && c.varY == marque.varY &&
                ((c.IndexModele == 1 && !c.CourbeExp) || c.OptionLigne == LiSpline ||
                 c.OptionLigne == LiSinc)) {
                indexCourbeEquivalence = i;
                break;
            }
        }
    }
    const TCourbe& courbe = *courbes[indexCourbeEquivalence];
    Tgrandeur* uy = monde[static_cast<std::size_t>(mondeDerivee)].Axe;
    if (courbe.varY != nullptr) {
        uy = courbe.varY;
        EquivalenceTampon->varY = courbe.varY;
    }
    Tgrandeur* ux = monde[mondeX].Axe;
    if (uy == nullptr || ux == nullptr) {
        return;
    }
    if (IndexDerivee(uy, ux, false, false) == grandeurInconnue) {
        // The user's own quantity keeps its name: a name that cannot start another one only
        // gives way in the derivative's name.
        const QString base = VerifNom(uy->nom, uy->indexG) ? uy->nom : QStringLiteral("aze");
        QString nom = QStringLiteral("der") + base;
        for (int k = 0; !VerifNom(nom, grandeurInconnue) && k < 1000; ++k) {
            nom = QStringLiteral("der") + base + QString::number(k);
        }
        const Tgrandeur* axeY = monde[static_cast<std::size_t>(mondeDerivee)].Axe;
        const QString nomY = axeY != nullptr ? axeY->nom : uy->nom;
        const int index = indexCourbeEquivalence;
        const QString ligne =
            nom + QStringLiteral("=d(") + nomY + QStringLiteral(")/d(") + ux->nom + QStringLiteral(")");
        if (ajouteLigneExpressions && ajouteLigneExpressions(ligne)) {
            QCoreApplication::processEvents();
            indexCourbeEquivalence = index;
        } else {
            IndexDerivee(uy, ux, true, true);
        }
    }
    UnitePente.UniteDerivee(*ux, *uy, gLin, gLin);
    facteurPente = uniteSIActive ? std::pow(10.0, ux->puissance - uy->puissance) : 1;
}

// ---- Parallel tangents

bool TgrapheTav::ChercheVpH(int i, int& iApres, double& penteTg, TconstructionTangentes& resultat)
{
    // The derivative was made with the marker curve: a search run while painting leaves the
    // document alone.
    const TdonneesMarque v = Donnees(
        monde[mondeX].Axe, monde[mondeY].Axe,
        IndexDerivee(monde[static_cast<std::size_t>(mondeDerivee)].Axe, monde[mondeX].Axe, false, false));
    if (!v.valides() || i < 0 || i >= v.n) {
        return false;
    }
    const int n = v.n;
    penteTg = v.d(i);
    const double s = std::abs(penteTg);
    if (!std::isfinite(s)) {
        return false;
    }
    const bool monte = v.x(std::min(i + 2, n - 1)) > v.x(std::max(i - 2, 0));
    bool arriere = false;
    int j = i + 1;
    while (j < n && !(std::abs(v.d(j)) > s)) {
        ++j;
    }
    if (j < n) {
        while (j < n && !(std::abs(v.d(j)) < s)) {
            ++j;
        }
        if (j >= n) {
            return false;
        }
    } else {
        // Started past the jump: the near side lies before.
        j = i - 1;
        while (j >= 0 && !(std::abs(v.d(j)) > s)) {
            --j;
        }
        while (j >= 0 && !(std::abs(v.d(j)) < s)) {
            --j;
        }
        if (j < 0) {
            return false;
        }
        std::swap(i, j);
        arriere = true;
    }

    // The point of the far side where the derivative equals the slope, on the segment from the
    // row the scan stopped at to its neighbour towards the jump; the clicked row is the other
    // point. (Taken at the stopping row itself, the far point of a search run backward had a
    // lower slope than the tangent's and moved the marker by up to half a row.)
    const auto surSegment = [&v, penteTg](int a, int b, double& x, double& y) {
        const double dd = v.d(b) - v.d(a);
        x = dd != 0 ? v.x(b) + (penteTg - v.d(b)) * (v.x(b) - v.x(a)) / dd : v.x(b);
        const double dx = v.x(b) - v.x(a);
        y = dx != 0 ? v.y(b) + (x - v.x(b)) * (v.y(b) - v.y(a)) / dx : v.y(b);
    };
    resultat.i1 = i;
    if (arriere) {
        surSegment(i + 1, i, resultat.x1, resultat.y1);
        resultat.x2 = v.x(j);
        resultat.y2 = v.y(j);
    } else {
        resultat.x1 = v.x(i);
        resultat.y1 = v.y(i);
        surSegment(j - 1, j, resultat.x2, resultat.y2);
    }
    double ve0 = 0;
    double phe0 = 0;
    PointStoechiometrique(resultat.x1, resultat.y1, resultat.x2, resultat.y2, ve0, phe0);

    // The line of the tangents' slope through the weighted point, met on the data from the
    // middle of the two rows towards the intersection; its slope is taken in the units of the
    // columns it meets.
    const double penteColonnes =
        PenteDesColonnes(penteTg, monde[mondeX].Axe, monde[static_cast<std::size_t>(mondeDerivee)].Axe);
    const Tmonde& m0 = monde[mondeX];
    double ve = m0.maxi;
    double phe = 0;
    double veMilieu = ve;
    double pheMilieu = phe;
    int k = (i + j) / 2;
    const int essais = std::min(std::abs(k - j), 16) + 1;
    bool accepte = false;
    for (int essai = 0; essai < essais && k >= i && k <= j && k + 1 < n; ++essai) {
        const bool coupe = CoupeSegment(*v.X, *v.Y, k, penteColonnes, ve0, phe0, ve, phe);
        if (essai == 0) {
            veMilieu = ve;
            pheMilieu = phe;
        }
        if (coupe) {
            accepte = true;
            break;
        }
        k += (ve > v.x(k)) == monte ? 1 : -1;
    }
    if (!accepte) {
        ve = veMilieu;
        phe = pheMilieu;
    }
    resultat.ve = ve;
    resultat.phe = phe;
    iApres = j;
    // Compared with the span of the abscissa when the weighted point stands at zero.
    const double echelle = ve0 != 0 ? std::abs(ve0) : m0.maxi - m0.mini;
    return m0.mini < ve && ve < m0.maxi && std::abs(ve - ve0) < 0.08 * echelle;
}

// ---- Adding, picking, deleting

void TgrapheTav::AjouteEquivalence(int i, bool effaceDouble)
{
    Tgrandeur* ux = monde[mondeX].Axe;
    Tgrandeur* uy = monde[static_cast<std::size_t>(mondeDerivee)].Axe;
    const TcodeGrandeur derivee = IndexDerivee(uy, ux, true, true);
    if (derivee == grandeurInconnue || pageCourante < 1 || pageCourante >= nbreListesEquivalence) {
        return;
    }
    int iApres = i;
    double penteTg = 0;
    TconstructionTangentes r;
    switch (ligneRappelCourante) {
    case lrEquivalence:
    case lrEquivalenceManuelle:
        if (!ChercheVpH(i, iApres, penteTg, r)) {
            return;
        }
        break;
    case lrTangente: {
        const TdonneesMarque v = Donnees(ux, uy, derivee);
        if (!v.valides() || i < 0 || i >= v.n) {
            return;
        }
        r.i1 = i;
        r.x1 = r.x2 = r.ve = v.x(i);
        r.y1 = r.y2 = r.phe = v.y(i);
        penteTg = v.d(i);
        break;
    }
    default:
        return;
    }
    const double pente = uniteSIActive ? penteTg * facteurPente : penteTg;

    // A marker already at that row: a second click there takes it away.
    int n = 0;
    const TVecteur* X = ValeursPageCourante(ux, n);
    if (X == nullptr || i < 0 || i >= n) {
        return;
    }
    double tol = 0;
    if (n > 1) {
        const int avant = std::max(i - 1, 0);
        const int apres = std::min(i + 1, n - 1);
        tol = std::abs((*X)[static_cast<std::size_t>(apres)] - (*X)[static_cast<std::size_t>(avant)]) /
              (apres - avant == 2 ? 4 : 2);
    }
    TlisteEquivalence& liste = Equivalences[static_cast<std::size_t>(pageCourante)];
    for (int k = 0; k < liste.Count(); ++k) {
        Tequivalence* e = liste[k];
        if (std::abs(e->x1 - (*X)[static_cast<std::size_t>(i)]) < tol) {
            if (effaceDouble) {
                if (EquivalenceCourante == e) {
                    EquivalenceCourante = nullptr;
                }
                liste.Delete(k);
            }
            return;
        }
    }

    auto e = std::make_unique<Tequivalence>(r.x1, r.y1, r.x2, r.y2, r.ve, r.phe, pente, this);
    e->index1 = r.i1;
    e->index2 = iApres;
    e->mondepH = mondeDerivee;
    e->ligneRappel = ligneRappelCourante;
    Tequivalence* nouveau = e.get();
    liste.Add(std::move(e));

    QStringList& noms = StatusSegment[1];
    QStringList& valeurs = StatusSegment[2];
    noms.clear();
    valeurs.clear();
    Tgrandeur* gd = tabGrandeurs[derivee];
    valeurs << ux->formatNomEtUnite(r.ve, false) << uy->formatNomEtUnite(r.phe, false)
            << gd->formatNomEtUnite(penteTg, false);
    noms << ux->nom << uy->nom << gd->nom;
    if (ligneRappelCourante == lrEquivalenceManuelle) {
        EquivalenceCourante = nouveau;
    }
}

void TgrapheTav::GetEquivalence(int x, int y, Tequivalence*& AEquivalence, TselectEquivalence& selectEq) const
{
    selectEq = seNone;
    AEquivalence = nullptr;
    if (ligneRappelCourante != lrEquivalenceManuelle || pageCourante < 1 ||
        pageCourante >= nbreListesEquivalence) {
        return;
    }
    const TlisteEquivalence& liste = Equivalences[static_cast<std::size_t>(pageCourante)];
    for (int k = 0; k < liste.Count(); ++k) {
        Tequivalence* e = liste[k];
        TselectEquivalence choix = seNone;
        auto proche = [x, y](int px, int py) { return std::abs(x - px) + std::abs(y - py) < 10; };
        if (proche(e->x1i, e->y1i)) {
            choix = sePoint1;
        }
        if (proche(e->x2i, e->y2i)) {
            choix = sePoint2;
        }
        if (proche(e->vei, e->phei)) {
            choix = sePointEq;
        }
        const double a0 = monde[mondeX].a;
        const double am = monde[static_cast<std::size_t>(e->mondepH)].a;
        // On the tangent through (px, py): the slope from there to the mouse is the marker's.
        auto surTangente = [&](int px, int py) {
            if (std::abs(x - px) <= 10) {
                return false;
            }
            const double sp = a0 * (y - py) / (x - px) / am;
            return std::abs(e->pente - sp) < 0.1 * std::abs(e->pente);
        };
        if (surTangente(e->x2i, e->y2i)) {
            choix = sePente2;
        }
        if (surTangente(e->x1i, e->y1i)) {
            choix = sePente1;
        }
        if (surTangente(e->vei, e->phei)) {
            choix = sePenteEq;
        }
        if (choix != seNone) {
            AEquivalence = e;
            selectEq = choix;
            return;
        }
    }
}

bool TgrapheTav::SupprReticule(int x, int y)
{
    if (pageCourante < 1 || pageCourante >= nbreListesEquivalence) {
        return true;
    }
    TlisteEquivalence& liste = Equivalences[static_cast<std::size_t>(pageCourante)];
    int trouve = -1;
    int meilleure = 16;
    for (int k = 0; k < liste.Count(); ++k) {
        int xi = 0;
        int yi = 0;
        WindowRT(liste[k]->ve, liste[k]->phe, mondeY, xi, yi);
        const int d = std::abs(x - xi) + std::abs(y - yi);
        if (d < meilleure) {
            meilleure = d;
            trouve = k;
        }
    }
    if (trouve >= 0) {
        if (EquivalenceCourante == liste[trouve]) {
            EquivalenceCourante = nullptr;
        }
        liste.Delete(trouve);
    }
    return true;
}

void TgrapheTav::affecteIndicateur(bool AvecIndicateur, const QString& nom)
{
    for (int i = 0; i < courbes.Count(); ++i) {
        TCourbe& c = *courbes[i];
        if (c.varY != nullptr && c.varY->nom == nom) {
            c.trace.fixe(trIndicateur, AvecIndicateur);
        }
    }
}

// ---- Marker table

void TgrapheTav::RemplitTableauEquivalence(TgrilleCurseur& Tableau, bool creeDerivee)
{
    Tgrandeur* ux = monde[mondeX].Axe;
    Tgrandeur* uy = monde[static_cast<std::size_t>(mondeDerivee)].Axe;
    const bool tangentes = ligneRappelCourante == lrEquivalence || ligneRappelCourante == lrTangente ||
                           ligneRappelCourante == lrEquivalenceManuelle;
    const TcodeGrandeur derivee = IndexDerivee(uy, ux, tangentes, tangentes && creeDerivee);
    if (tangentes && derivee == grandeurInconnue && creeDerivee) {
        return;
    }
    const int page = pageCourante >= 1 && pageCourante < nbreListesEquivalence ? pageCourante : 0;
    const TlisteEquivalence& liste = Equivalences[static_cast<std::size_t>(page)];
    Tableau.SetColCount(3);
    Tableau.SetRowCount(liste.Count() + 3);
    auto nom = [](const Tgrandeur* g) { return g != nullptr ? g->nom : QString(); };
    auto unite = [](const Tgrandeur* g) { return g != nullptr ? g->FnomUnite : QString(); };
    Tableau.SetCells(0, 0, nom(ux));
    Tableau.SetCells(0, 1, unite(ux));
    Tableau.SetCells(1, 0, nom(uy));
    Tableau.SetCells(1, 1, unite(uy));
    const bool commentaires = ligneRappelCourante == lrXdeY || ligneRappelCourante == lrReticule ||
                              ligneRappelCourante == lrX || ligneRappelCourante == lrY;
    if (commentaires) {
        Tableau.SetCells(2, 0, QStringLiteral("Comment"));
        Tableau.SetCells(2, 1, QString());
    } else {
        const Tgrandeur* gd = derivee != grandeurInconnue ? tabGrandeurs[derivee] : nullptr;
        Tableau.SetCells(2, 0, nom(gd));
        Tableau.SetCells(2, 1, unite(gd));
    }
    for (int k = 0; k < liste.Count(); ++k) {
        const Tequivalence& e = *liste[k];
        Tableau.SetCells(0, k + 2, FormatReelPrecision(e.ve));
        Tableau.SetCells(1, k + 2, FormatReelPrecision(e.phe));
        const bool pente = e.ligneRappel == lrEquivalence || e.ligneRappel == lrTangente ||
                           e.ligneRappel == lrEquivalenceManuelle || e.ligneRappel == lrPente;
        // The slope in the units of the derivative quantity heading the column.
        Tableau.SetCells(2, k + 2,
                         pente ? FormatReelPrecision(DeriveeDeLaPente(e.pente, ux, uy)) : e.commentaire);
    }
    for (int c = 0; c < 3; ++c) {
        Tableau.SetCells(c, liste.Count() + 2, QString());
    }
}
