/*
 * Lists the variables offered as vector components, moves the velocity or acceleration mark of a
 * position from one quantity to another, and formats the graph unit.
 */
#include "shell/vecteurs_regles.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "util/tavutil_nombres.h"

TstrListe ListeVariablesVecteurs()
{
    TstrListe liste;
    for (int i = 1; i < NbreGrandeurs; ++i)
        if (tabGrandeurs[i]->genreG == Variable)
            liste.append(tabGrandeurs[i]->nom);
    return liste;
}

void MarqueVecteur(const QString& nom, TgenreMecanique genre, const Tgrandeur* position)
{
    if (position == nullptr || nom.isEmpty())
        return;
    const TcodeGrandeur index = IndexGrandeur(nom);
    if (index == grandeurInconnue || index < 1 || index >= NbreGrandeurs)
        return;
    Tgrandeur* marquee = tabGrandeurs[index];
    marquee->GenreMecanique = genre;
    marquee->nomVarPosition = position->nom;
    // Positions are matched by name, and the quantity just marked is skipped, so marking it again
    // keeps its mark.
    for (int i = 1; i < NbreGrandeurs; ++i) {
        Tgrandeur* g = tabGrandeurs[i];
        if (g != marquee && g->GenreMecanique == genre && g->nomVarPosition == position->nom)
            g->GenreMecanique = gm_position;
    }
}

QString UniteGrapheSaisie(bool imposee, const QString& texte)
{
    if (!imposee)
        return QString();
    QString unite = texte;
    // Works in place, hence the copy of the typed text.
    ChiffresEnExposant(unite);
    return unite;
}
