// Logger Pro files: the input is a file imported as the program opens one into an emptied
// document, then merged into a small measured document. A failure leaves a message or tells the
// user at once; a file that cannot be read leaves the measured document as it was; an import that
// succeeds has a current page of more than two rows.
#include "io/loggerpro.h"
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "io/tw3_fenetres.h"
#include "reglages/tavmain_etat.h"

namespace {

constexpr std::size_t tailleMax = 1 << 15;

TvueDocumentMemoire vue;

// Counts the error boxes shown.
class UtilisateurCompteur : public fuzz::UtilisateurMuet {
public:
    void erreur(const QString&, int) override { ++erreurs; }
    int erreurs = 0;
};

UtilisateurCompteur utilisateur;

bool Importe(const QString& chemin, const char* lieu)
{
    utilisateur.erreurs = 0;
    bool lu = false;
    fuzz::Appelle(lieu, [&] { lu = ImporteLoggerPro(chemin); });
    fuzz::ExigeNomsValides(lieu);
    fuzz::Exige(lu || !erreurFichier.isEmpty() || utilisateur.erreurs == 1, lieu,
                QStringLiteral("a failure without a message"));
    fuzz::Exige(!lu || (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante]->nmes() > 2),
                lieu, QStringLiteral("an import without a current page of rows"));
    return lu;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseDocument();
    FixeInterfaceUtilisateur(&utilisateur);
    FixeVueDocument(&vue);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("mesures.cmbl"));
    RazDocument();
    vue.Vide();
    Importe(chemin, "ImporteLoggerPro");

    fuzz::DocumentNeuf();
    vue.Vide();
    const int pages = NbrePages, grandeurs = NbreGrandeurs;
    const int lignes = tabPages[pages]->nmes();
    Importe(chemin, "ImporteLoggerPro (merge)");
    if (utilisateur.erreurs > 0)
        fuzz::Exige(NbrePages == pages && NbreGrandeurs == grandeurs && tabPages[pages]->nmes() == lignes,
                    "ImporteLoggerPro (merge)", QStringLiteral("a file that cannot be read changed the document"));
    return 0;
}
