// VOTable files: the input is a file imported as the program opens one into an emptied document,
// then merged into a small measured document. Nothing is raised; a failure leaves its message;
// a failed merge leaves the measured document as it was.
#include "io/votable.h"
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "io/tw3_fenetres.h"
#include "reglages/tavmain_etat.h"

namespace {

constexpr std::size_t tailleMax = 1 << 15;

TvueDocumentMemoire vue;

void ExigePages(const char* lieu)
{
    fuzz::Exige(NbrePages == 0 || (pageCourante >= 1 && pageCourante <= NbrePages), lieu,
                QStringLiteral("no current page"));
    for (int p = 1; p <= NbrePages; ++p)
        fuzz::Exige(tabPages[p]->nmes() <= tabPages[p]->NmesMax, lieu, QStringLiteral("rows past the columns"));
}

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
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("ephemerides.xml"));
    RazDocument();
    vue.Vide();
    erreurFichier.clear();
    bool lu = false;
    fuzz::Appelle("ImporteVOTable", [&] { lu = ImporteVOTable(chemin, true); });
    fuzz::ExigeNomsValides("ImporteVOTable");
    fuzz::Exige(lu || !erreurFichier.isEmpty(), "ImporteVOTable", QStringLiteral("a failure without a message"));
    ExigePages("ImporteVOTable");

    fuzz::DocumentNeuf();
    vue.Vide();
    erreurFichier.clear();
    const int pages = NbrePages, grandeurs = NbreGrandeurs, lignes = tabPages[pages]->nmes();
    fuzz::Appelle("ImporteVOTable (merge)", [&] { lu = ImporteVOTable(chemin, false); });
    fuzz::ExigeNomsValides("ImporteVOTable (merge)");
    ExigePages("ImporteVOTable (merge)");
    if (!lu)
        fuzz::Exige(NbrePages == pages && NbreGrandeurs == grandeurs && tabPages[pages]->nmes() == lignes,
                    "ImporteVOTable (merge)", QStringLiteral("a failed merge changed the document"));
    erreurFichier.clear();
    return 0;
}
