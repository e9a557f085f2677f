/*
 * Wraps value vectors as shares for curves, lent or owned, and gives a new curve its starting plot
 * modes and a look that setStyle can replace.
 */
#include "graph/courbe.h"

#include <QStringList>
#include <utility>

// The result tests as non-null although its use count is 0, so the count cannot tell whether the
// column is still alive.
TVecteurPartage VecteurEmprunte(TVecteur& colonne)
{
    // An aliasing share with no owner: it points at the column and frees nothing.
    return TVecteurPartage(TVecteurPartage(), &colonne);
}

TVecteurPartage VecteurPropre(TVecteur valeurs)
{
    return std::make_shared<TVecteur>(std::move(valeurs));
}

TsetTrace TraceParDefaut()
{
    switch (traceDefaut) {
    case 0:
        return {trLigne};
    case 1:
        return {trPoint};
    // A value other than 0 and 1 gives both.
    default:
        return {trLigne, trPoint};
    }
}

TCourbe::TCourbe(TVecteurPartage AX, TVecteurPartage AY, int D, int F, Tgrandeur* VX, Tgrandeur* VY)
    : valX(std::move(AX)), valY(std::move(AY)), DebutC(D), finC(F), varX(VX), varY(VY)
{
    trace = TraceParDefaut();
    Couleur = couleurCourbe[1];
    StyleT = styleCourbe[1];
    Motif = motifCourbe[1];
}

TCourbe::~TCourbe() = default;

void TCourbe::setStyle(TColor Acouleur, TPenStyle Astyle, Tmotif Amotif)
{
    Couleur = Acouleur;
    StyleT = Astyle;
    Motif = Amotif;
}

void TCourbe::setStylePoint(const QString& AcouleurPoint, TcodeCouleur AcodeCouleur)
{
    couleurPoint = AcouleurPoint;
    codeCouleur = AcodeCouleur;
}
