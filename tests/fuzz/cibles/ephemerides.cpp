// Ephemeris listings: the input is a ".txt" file opened into an emptied document through the
// text-table reader, which takes the listings that name enough of their keywords. Nothing is
// raised, and a page made holds at least three rows, each column as long as the page.
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "io/texte_echange.h"
#include "io/tw3_fenetres.h"
#include "reglages/tavmain_etat.h"

namespace {

constexpr std::size_t tailleMax = 1 << 14;

TvueDocumentMemoire vue;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseDocument();
    FixeVueDocument(&vue);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("ephemerides.txt"));
    RazDocument();
    vue.Vide();
    TechangeTexte echange;
    bool lu = false;
    fuzz::Appelle("ImporteFichierTableur", [&] { lu = echange.ImporteFichierTableur(chemin); });
    fuzz::ExigeNomsValides("ImporteFichierTableur");
    fuzz::Exige(NbrePages == 0 || (pageCourante >= 1 && pageCourante <= NbrePages), "ImporteFichierTableur",
                QStringLiteral("no current page"));
    if (lu && NbrePages >= 1) {
        const Tpage& page = *tabPages[pageCourante];
        for (int i = 0; i < NbreGrandeurs; ++i)
            if (tabGrandeurs[i]->genreG == Variable)
                fuzz::Exige(page.ValeurVar[i].size() > static_cast<std::size_t>(page.nmes()),
                            "ImporteFichierTableur", QStringLiteral("a column shorter than the page"));
    }
    erreurFichier.clear();
    angleEnDegre = false;
    programmeAcquisition.clear();
    return 0;
}
