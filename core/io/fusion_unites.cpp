/*
 * Finds the factor and offset that bring values from a file's unit to that of the quantity
 * receiving them, or else the refusal text for the user.
 */
#include "io/fusion_unites.h"

#include "util/tavutil_messages.h"
#include "util/uniteker.h"
#include "util/uniteker_conversion.h"

TconversionFusion ConversionFusion(const QString& quoi, const QString& uniteFichier, const QString& nomCible,
                                   const Tunite& cible, bool sansUniteRefusee)
{
    TconversionFusion c;
    const QString texte = uniteFichier.trimmed();
    // A target without a unit takes the values as they are; a file without one is refused only if
    // the caller asks for it.
    if (cible.nomUnite().isEmpty() || (texte.isEmpty() && !sansUniteRefusee))
        return c;
    if (!texte.isEmpty()) {
        Tunite fichier;
        fichier.AffecteNomUnite(texte);
        if (ConversionUnite(fichier, cible, c.facteur, c.decalage))
            return c;
    }
    // Resets whatever the failed attempt may have left in the factor and offset.
    c.possible = false;
    c.facteur = 1;
    c.decalage = 0;
    c.refus = texte.isEmpty()
                  ? QStringLiteral("The added %1 has no unit, where %2 is in %3").arg(quoi, nomCible, cible.nomUnite()) +
                        texteRienAjoute
                  : QStringLiteral("The added %1 is in %2, which does not convert to the unit of %3 (%4)")
                            .arg(quoi, texte, nomCible, cible.nomUnite()) +
                        texteRienAjoute;
    return c;
}
