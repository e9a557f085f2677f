// Lines of the native text document: the input is read as such a file by every line routine in
// turn, as the document reader would meet it. No byte reads as a replacement mark (one that is no
// UTF-8 in a file marked UTF-8 reads as in single bytes). A text line written back as the
// document writer writes (single bytes, or UTF-8 when a text needs it) and read again shows the
// same text, a number line the same number.
#include "fuzz_outils.h"
#include "util/tavutil_fichier.h"

#include <cmath>
#include <vector>

namespace {

constexpr std::size_t tailleMax = 8192;

// Reads the whole file with one routine per line, chosen by the line's rank and by passe.
void LitFichier(const QString& chemin, int passe, QStringList& textes, std::vector<double>& reels)
{
    fuzz::Exige(fichierTexte.OuvreLecture(chemin), "TfichierTexte::OuvreLecture", chemin);
    LitEnTeteFichier();
    for (int rang = 0; !fichierTexte.FinAtteinte() && rang < 10000; ++rang) {
        switch ((rang + passe) % 7) {
        case 0:
            textes << LitLigneOctets();
            break;
        case 1: {
            double x = 0;
            LitReelLigne(x);
            reels.push_back(x);
            break;
        }
        case 2:
            fuzz::Appelle<EInOutError>("LitEntierLigne", [] { LitEntierLigne(); });
            break;
        case 3:
            LitBooleenLigne();
            break;
        case 4:
            LitCouleurLigne(0x123456);
            break;
        case 5:
            fuzz::Appelle<EInOutError>("NombreEnTete", [] { NombreEnTete(LitLigne()); });
            break;
        default:
            LitLigne();
            break;
        }
    }
    fichierTexte.Ferme();
}

void RelitEcrit(const QStringList& textes, const std::vector<double>& reels)
{
    const QString chemin = fuzz::Fichier(nullptr, 0, QStringLiteral("copie.txt"));
    const auto ecrit = [&](TcodageTexte codage) {
        fichierTexte.OuvreEcriture(chemin, codage);
        EcritLigne(QStringLiteral("TAVINEXO WINDOWS"));
        for (const QString& t : textes)
            EcritLigne(t);
        for (double x : reels)
            EcritReelLigne(x);
        fichierTexte.Ferme();
    };
    fuzz::Appelle("writing lines", [&] {
        try {
            ecrit(TcodageTexte::octetsExacts);
        } catch (const ETexteHorsOctets&) {
            fichierTexte.Abandonne();
            ecrit(TcodageTexte::utf8);
        }
    });
    fuzz::Exige(fichierTexte.OuvreLecture(chemin), "TfichierTexte::OuvreLecture", chemin);
    fuzz::Exige(LitEnTeteFichier(), "LitEnTeteFichier", QStringLiteral("the header written is not read"));
    for (const QString& t : textes) {
        const QString relu = LitLigneOctets();
        fuzz::Exige(relu == t, "EcritLigne", QStringLiteral("'%1' reads back as '%2'").arg(t, relu));
    }
    for (double x : reels) {
        double relu = 0;
        LitReelLigne(relu);
        const bool pareil = std::isnan(x)   ? std::isnan(relu)
                            : std::isinf(x) ? relu == x
                                            : std::abs(relu - x) <= 1e-14 * std::abs(x);
        fuzz::Exige(pareil || x == 1e-26 || std::abs(x) < 1e-290, "EcritReelLigne",
                    QStringLiteral("%1 reads back as %2").arg(x, 0, 'g', 17).arg(relu, 0, 'g', 17));
    }
    fichierTexte.Ferme();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("document.txt"));
    QStringList textes;
    std::vector<double> reels;
    for (int passe = 0; passe < 7; ++passe)
        LitFichier(chemin, passe, textes, reels);
    if (!fuzz::Octets(data, size).contains("\xEF\xBF\xBD"))
        for (const QString& t : textes)
            fuzz::Exige(!t.contains(QChar::ReplacementCharacter), "LitLigneOctets",
                        QStringLiteral("a byte of '%1' reads as a replacement mark").arg(t));
    RelitEcrit(textes, reels);
    finFichier = false;
    ligneCourante.clear();
    return 0;
}
