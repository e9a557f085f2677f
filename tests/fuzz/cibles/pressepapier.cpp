// The clipboard's rows and columns added to the current page of a small measured document: the
// input, cut into lines, is the clipboard's text. Nothing is raised; the page keeps no more rows
// than its columns hold, and every quantity the columns make bears a valid, unused name.
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "io/texte_echange.h"
#include "io/tw3_fenetres.h"

namespace {

constexpr std::size_t tailleMax = 1 << 13;

TvueDocumentMemoire vue;

void ExigePages(const char* lieu)
{
    fuzz::ExigeDocumentSain(lieu);
    fuzz::ExigeNomsValides(lieu);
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
    const QStringList lignes = fuzz::Lignes(data, size);
    TechangeTexte echange;

    fuzz::DocumentNeuf();
    vue.Vide();
    echange.donnees = lignes;
    fuzz::Appelle("AjouteLignesDonnees", [&] { echange.AjouteLignesDonnees(); });
    ExigePages("AjouteLignesDonnees");

    fuzz::DocumentNeuf();
    vue.Vide();
    echange.donnees = lignes;
    fuzz::Appelle("AjouteColonnesDonnees", [&] { echange.AjouteColonnesDonnees(); });
    ExigePages("AjouteColonnesDonnees");
    return 0;
}
