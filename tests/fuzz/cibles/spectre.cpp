// FITS spectra: the input is a ".fits" file opened into an emptied document and added to a
// small measured document. Nothing is raised; a spectrum read gives a current page; a failure
// other than a file that is no spectrum leaves its message.
#include "io/fits_spectre.h"
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "reglages/tavmain_etat.h"

namespace {

constexpr std::size_t tailleMax = 1 << 16;

class UtilisateurCompteur : public fuzz::UtilisateurMuet {
public:
    void message(const QString&) override { ++messages; }
    int messages = 0;
};

UtilisateurCompteur utilisateur;

void Importe(const char* lieu, bool (*lit)(const QString&), const QString& chemin)
{
    utilisateur.messages = 0;
    erreurFichier.clear();
    bool lu = false;
    fuzz::Appelle(lieu, [&] { lu = lit(chemin); });
    fuzz::Exige(lu || !erreurFichier.isEmpty() || utilisateur.messages == 1 || NbrePages == NbreMaxPages, lieu,
                QStringLiteral("a failure without a message"));
    fuzz::Exige(!lu || (pageCourante >= 1 && pageCourante <= NbrePages), lieu, QStringLiteral("no current page"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseDocument();
    FixeInterfaceUtilisateur(&utilisateur);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("spectre.fits"));
    RazDocument();
    Importe("ImporteFichierFits", ImporteFichierFits, chemin);
    fuzz::DocumentNeuf();
    Importe("AjouteFichierFits", AjouteFichierFits, chemin);
    erreurFichier.clear();
    return 0;
}
