// Markers: their values from a row, the dragging of a movable marker, their ordering and their
// storage in the documents (ten lines of the text document, child elements in the XML one).
#include "graph/equivalence.h"

#include "graph/graphetav.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "reglages/options_reglages.h"
#include "shell/valeurs.h"
#include "util/erreurs.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_texte.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <cstdlib>

// Fills, drags, orders, saves and reloads the markers of a graph, and supplies the slope and
// intersection arithmetic their drawing relies on. A marker holds world coordinates beside pixels:
// picking a row sets world values from the graph's marker curve, while a drag changes pixels first
// and derives the world values from them. The text form depends on line order, so its writer and
// reader must change together; the XML form goes by element name.
double facteurPente = 1;
std::function<bool(const QString& ligne)> ajouteLigneExpressions = AjouteLigneFValeurs;

bool AjouteLigneFValeurs(const QString& ligne)
{
    if (FValeurs == nullptr) {
        return false;
    }
    QStringList lignes = FValeurs->LignesMemo();
    // One blank last line is dropped so that the definition follows the existing expressions
    // without a gap.
    if (!lignes.isEmpty() && lignes.last().trimmed().isEmpty()) {
        lignes.removeLast();
    }
    lignes.append(ligne);
    FValeurs->FixeLignesMemo(lignes);
    FValeurs->MajBtnClick();
    return true;
}

namespace {

TindiceMonde MondeLu(int valeur)
{
    // The result later indexes the graph's array of worlds, so a number outside the range must not
    // get through.
    return valeur >= mondeY && valeur <= maxMonde ? valeur : mondeY;
}

TligneRappel LigneRappelLue(int valeur)
{
    return valeur >= lrEquivalence && valeur <= lrPente ? static_cast<TligneRappel>(valeur) : lrEquivalence;
}

} // namespace

void PointStoechiometrique(double x1, double y1, double x2, double y2, double& ve, double& phe)
{
    // The coefficients must not sum to zero. With 1 and 2, points (10, 4) and (13, 10) give ve =
    // 36 / 3 = 12 and phe = 24 / 3 = 8.
    const double total = coeffStoechBecher + coeffStoechBurette;
    ve = (coeffStoechBecher * x1 + coeffStoechBurette * x2) / total;
    phe = (coeffStoechBecher * y1 + coeffStoechBurette * y2) / total;
}

double PenteDesColonnes(double derivee, const Tgrandeur* x, const Tgrandeur* y)
{
    if (!uniteSIActive || x == nullptr || y == nullptr || x->puissance == y->puissance)
        return derivee;
    // With puissance -3 for x and 0 for y, a derivative of 2000 becomes 2 in column units.
    return derivee * Puissance10(x->puissance - y->puissance);
}

double DeriveeDeLaPente(double pente, const Tgrandeur* x, const Tgrandeur* y)
{
    if (!uniteSIActive || x == nullptr || y == nullptr || x->puissance == y->puissance)
        return pente;
    // The exponent is the opposite of the one in PenteDesColonnes, so each function undoes the
    // other: 2 goes back to 2000.
    return pente * Puissance10(y->puissance - x->puissance);
}

bool CoupeSegment(const TVecteur& X, const TVecteur& Y, int k, double pente, double ve0, double phe0,
                  double& ve, double& phe)
{
    // Rows k and k + 1 must both exist in X and Y; nothing is checked here.
    const double xk = X[static_cast<std::size_t>(k)];
    const double yk = Y[static_cast<std::size_t>(k)];
    const double xs = X[static_cast<std::size_t>(k + 1)];
    const double ys = Y[static_cast<std::size_t>(k + 1)];
    const double c = (ys - yk) / (xs - xk);
    // Segment (0, 0) to (2, 4) has c = 2; a line of slope -1 through (0, 3) meets it at ve = -3 /
    // -3 = 1, phe = 2. Parallel lines or equal abscissas give infinities or NaN, which fail the
    // tests below. The outputs are written even when the result is false.
    ve = (yk - c * xk - phe0 + pente * ve0) / (pente - c);
    phe = yk + c * (ve - xk);
    // Both orders are tested on each axis because the data may rise or fall.
    return ((ve >= xk && ve <= xs) || (ve >= xs && ve <= xk)) &&
           ((phe >= yk && phe <= ys) || (phe >= ys && phe <= yk));
}

Tequivalence::Tequivalence(double x1, double y1, double x2, double y2, double ve, double phe, double pente,
                           TgrapheTav* graphe)
    : Tdessin(graphe), pente(pente), ve(ve), phe(phe)
{
    // These belong to the base class, so they cannot go in the initializer list.
    this->x2 = x2;
    this->y2 = y2;
    this->x1 = x1;
    this->y1 = y1;
}

std::unique_ptr<Tequivalence> Tequivalence::CreateVide(TgrapheTav* graphe)
{
    auto e = std::make_unique<Tequivalence>(1, 1, 1, 1, 10, 10, 1, graphe);
    e->pen.couleur = clBlack;
    return e;
}

void Tequivalence::PointPondere()
{
    PointStoechiometrique(x1, y1, x2, y2, ve, phe);
}

void Tequivalence::SetValeurEquivalence(int i)
{
    TgrapheTav& g = *Fgraphe;
    // The reset stays in the graph, and index 0 is still invalid without curves, hence the next
    // test.
    if (g.indexCourbeEquivalence < 0 || g.indexCourbeEquivalence >= g.courbes.Count()) {
        g.indexCourbeEquivalence = 0;
    }
    if (g.courbes.Count() == 0) {
        return;
    }
    const TCourbe& c = *g.courbes[g.indexCourbeEquivalence];
    if (i < 0 || !c.valX || !c.valY || i >= static_cast<int>(c.valX->size()) ||
        i >= static_cast<int>(c.valY->size())) {
        return;
    }
    ve = (*c.valX)[static_cast<std::size_t>(i)];
    phe = (*c.valY)[static_cast<std::size_t>(i)];
    // Stays 0 when there is no derivative quantity, no current page or no value for this row.
    pente = 0;
    const TcodeGrandeur d = IndexDerivee(c.varY, c.varX, true, true);
    if (d != grandeurInconnue && pageCourante >= 1 && pageCourante <= NbreMaxPages &&
        tabPages[static_cast<std::size_t>(pageCourante)]) {
        const TVecteur& D = tabPages[static_cast<std::size_t>(pageCourante)]->ValeurVar[d];
        if (i < static_cast<int>(D.size())) {
            pente = PenteDesColonnes(D[static_cast<std::size_t>(i)], c.varX, c.varY);
        }
    }
}

bool Tequivalence::Modif(int x, int y, TselectEquivalence selectEq)
{
    TgrapheTav& g = *Fgraphe;
    auto recalcule = [this, &g] {
        // Both construction points are converted again, even if one moved, then the weighted point
        // follows. Its pixel comes last, since the next drag measures from it.
        g.MondeRT(x2i, y2i, mondepH, x2, y2);
        g.MondeRT(x1i, y1i, mondepH, x1, y1);
        PointPondere();
        g.WindowRT(ve, phe, mondepH, vei, phei);
    };
    // A slope handle dragged to (x, y) from the point (px, py) its tangent goes through.
    auto pente = [this, &g, x, y](int pxi, int pyi, double px, double py) {
        // The pointer must be clear of the point on both axes, which keeps the divisor below away
        // from zero and the tangent neither flat nor upright.
        if (std::abs(x - pxi) <= 16 || std::abs(y - pyi) <= 16) {
            return false;
        }
        double xr = 0;
        double yr = 0;
        g.MondeRT(x, y, mondepH, xr, yr);
        // The lambda hides the member of the same name, hence this->.
        this->pente = (yr - py) / (xr - px);
        return true;
    };
    switch (selectEq) {
    case sePoint1:
        // The distance is the sum of both offsets: 40 and 24 make 64 and are refused, 40 and 25
        // are accepted.
        if (std::abs(x - x2i) + std::abs(y - y2i) <= 64) {
            return false;
        }
        x1i = x;
        y1i = y;
        recalcule();
        return true;
    case sePoint2:
        if (std::abs(x - x1i) + std::abs(y - y1i) <= 64) {
            return false;
        }
        x2i = x;
        y2i = y;
        recalcule();
        return true;
    case sePointEq: {
        // The whole figure shifts by the same pixels, but the marker point is recomputed from its
        // ends, so on a non-linear scale it may land off the pointer.
        const int dx = x - vei;
        const int dy = y - phei;
        x1i += dx;
        y1i += dy;
        x2i += dx;
        y2i += dy;
        recalcule();
        return true;
    }
    case sePente1:
        return pente(x1i, y1i, x1, y1);
    case sePente2:
        return pente(x2i, y2i, x2, y2);
    case sePenteEq:
        return pente(vei, phei, ve, phe);
    case seNone:
        break;
    }
    return false;
}

int ComparerEquivalences(const Tequivalence& item1, const Tequivalence& item2)
{
    // Equal abscissas compare as 0 whatever their ordinates.
    if (item1.ve < item2.ve) {
        return -1;
    }
    return item1.ve > item2.ve ? 1 : 0;
}

// ---- Storage

void Tequivalence::Store() const
{
    // The construction rows are not written, so a freshly loaded automatic marker has both at 0
    // and Construit looks for them by slope.
    EcritReelLigne(pente);
    EcritReelLigne(ve);
    EcritReelLigne(phe);
    EcritEntierLigne(vei);
    EcritEntierLigne(phei);
    EcritEntierLigne(mondepH);
    EcritEntierLigne(ligneRappel);
    // Holds the place of a yes/no line that Load reads and discards.
    EcritEntierLigne(0);
    // A line break inside the comment would shift every line after it.
    EcritLigne(QString(commentaire).replace(u'\r', u' ').replace(u'\n', u' '));
    EcritLigne(QString::number(pen.couleur));
}

void Tequivalence::Load()
{
    // Taken before any read, while the section head is still the current line.
    const int nombre = NombreEnTete(ligneCourante);
    LitReelLigne(pente);
    LitReelLigne(ve);
    LitReelLigne(phe);
    vei = LitEntierLigne();
    phei = LitEntierLigne();
    mondepH = MondeLu(LitEntierLigne());
    ligneRappel = LigneRappelLue(LitEntierLigne());
    LitBooleenLigne();
    commentaire = LitLigneOctets();
    pen.couleur = LitCouleurLigne(clBlack);
    // Lines written by later versions of the marker, as far as the file goes.
    for (int k = NbreData(); k < nombre && !finFichier; ++k) {
        LitLigne();
    }
}

void Tequivalence::StoreXML(QXmlStreamWriter& ANode) const
{
    AjouteNoeudReel(ANode, QStringLiteral("Slope"), pente);
    AjouteNoeudReel(ANode, QStringLiteral("Ve"), ve);
    AjouteNoeudReel(ANode, QStringLiteral("Phe"), phe);
    // Only the first row is kept; when positive, it is where Construit starts its search.
    AjouteNoeudEntier(ANode, QStringLiteral("Index1"), index1);
    AjouteNoeudEntier(ANode, QStringLiteral("MONDE"), mondepH);
    AjouteNoeudEntier(ANode, QStringLiteral("isRappel"), ligneRappel);
    AjouteNoeudTexte(ANode, QStringLiteral("Comment"), commentaire);
    AjouteNoeudEntier(ANode, QStringLiteral("Color"), static_cast<int>(pen.couleur));
}

void Tequivalence::LoadXML(QXmlStreamReader& ANode)
{
    // Each branch must consume its whole element, or the loop would lose its place among the
    // children.
    while (ANode.readNextStartElement()) {
        const QStringView nom = ANode.name();
        if (nom == u"Slope") {
            pente = LitNoeudReel(ANode);
        } else if (nom == u"Ve") {
            ve = LitNoeudReel(ANode);
        } else if (nom == u"Phe") {
            phe = LitNoeudReel(ANode);
        } else if (nom == u"Index1") {
            index1 = LitNoeudEntier(ANode);
        } else if (nom == u"MONDE") {
            mondepH = MondeLu(LitNoeudEntier(ANode));
        } else if (nom == u"isRappel") {
            ligneRappel = LigneRappelLue(LitNoeudEntier(ANode));
        } else if (nom == u"isModele") {
            // StoreXML does not write this element; its value is read only to move past it.
            LitNoeudBooleen(ANode);
        } else if (nom == u"Comment") {
            commentaire = ANode.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (nom == u"Color") {
            try {
                pen.couleur = LitNoeudCouleur(ANode);
            } catch (const EErreur&) {
                // An unreadable colour costs only the colour, and the rest of the marker still
                // loads.
                pen.couleur = clBlack;
            }
        } else {
            ANode.skipCurrentElement();
        }
    }
}
