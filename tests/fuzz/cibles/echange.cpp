// The hand-over text: the input, cut into lines, is read as a new document and as a new page of a
// small measured document, the add-page question answered in turn by each of its answers. The
// readers raise nothing; they leave a current page within the document, no page of more rows than
// its columns hold, no added page without a row, and no failed new document without its message.
#include "fuzz_document.h"
#include "fuzz_echange.h"
#include "fuzz_outils.h"
#include "io/tw3_fenetres.h"
#include "reglages/tavmain_etat.h"

namespace {

constexpr std::size_t tailleMax = 1 << 13;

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
    const QStringList lignes = fuzz::Lignes(data, size);
    fuzz::EchangeRepondu echange;

    RazDocument();
    vue.Vide();
    echange.donnees = lignes;
    bool lu = false;
    fuzz::Appelle("LitDonneesNouveau", [&] { lu = echange.LitDonneesNouveau(); });
    fuzz::ExigeNomsValides("LitDonneesNouveau");
    fuzz::Exige(lu || !erreurFichier.isEmpty(), "LitDonneesNouveau",
                QStringLiteral("a failure without a message"));
    fuzz::Exige(!lu || NbrePages >= 1, "LitDonneesNouveau", QStringLiteral("a document read without a page"));
    fuzz::ExigeDocumentSain("LitDonneesNouveau");

    for (const int reponse : {resultatAjoutPage, resultatAnnule}) {
        fuzz::DocumentNeuf();
        vue.Vide();
        echange.donnees = lignes;
        echange.reponse = reponse;
        const int pagesAvant = NbrePages;
        int resultat = 0;
        fuzz::Appelle("LitDonneesAjout", [&] { resultat = echange.LitDonneesAjout(); });
        fuzz::ExigeNomsValides("LitDonneesAjout");
        fuzz::ExigeDocumentSain("LitDonneesAjout");
        if (NbrePages > pagesAvant)
            fuzz::Exige(tabPages[NbrePages]->nmes() > 0, "LitDonneesAjout",
                        QStringLiteral("an added page without a row"));
        else
            fuzz::Exige(resultat != resultatAjoutPage || NbrePages == pagesAvant, "LitDonneesAjout",
                        QStringLiteral("a page announced but not added"));
    }
    erreurFichier.clear();
    programmeAcquisition.clear();
    angleEnDegre = false;
    return 0;
}
