// Text table files of an extension no other reader claims: the input is a ".txt" file imported
// as the program opens one into an emptied document, then added as a page to a small measured
// document, the add-page question answered in turn by each of its answers (a new document asked
// for is then refused). Nothing is raised; a failure always leaves a message; a table read has a
// current page and a number somewhere; a page added has rows; an add that adds no page leaves the
// document as it was, and as unmodified as it was.
#include "fuzz_document.h"
#include "fuzz_echange.h"
#include "fuzz_outils.h"
#include "io/tw3_fenetres.h"
#include "reglages/tavmain_etat.h"

#include <new>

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
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("table.txt"));
    fuzz::EchangeRepondu tableur;

    RazDocument();
    vue.Vide();
    erreurFichier.clear();
    bool lu = false;
    fuzz::Appelle("ImporteFichierTableur", [&] { lu = tableur.ImporteFichierTableur(chemin); });
    fuzz::ExigeNomsValides("ImporteFichierTableur");
    fuzz::ExigeDocumentSain("ImporteFichierTableur");
    fuzz::Exige(lu || !erreurFichier.isEmpty(), "ImporteFichierTableur",
                QStringLiteral("a failure without a message"));
    fuzz::Exige(!lu || (pageCourante >= 1 && !TechangeTexte::SansAucunNombre()), "ImporteFichierTableur",
                QStringLiteral("a table read without a current page or without a number"));

    for (const int reponse : {resultatAjoutPage, resultatAnnule, resultatNouveauFichier}) {
        fuzz::DocumentNeuf();
        vue.Vide();
        modifDonnees = false;
        tableur.reponse = reponse;
        const int pages = NbrePages;
        const QByteArray avant = fuzz::OctetsDocument("AjouteFichierTableur");
        bool ajoute = false;
        fuzz::Appelle("AjouteFichierTableur", [&] { ajoute = tableur.AjouteFichierTableur(chemin); });
        fuzz::ExigeNomsValides("AjouteFichierTableur");
        fuzz::ExigeDocumentSain("AjouteFichierTableur");
        fuzz::Exige(!ajoutEnCours, "AjouteFichierTableur", QStringLiteral("ajoutEnCours is left set"));
        if (ajoute) {
            // The question is asked only when the columns are not the document's.
            fuzz::Exige(NbrePages == pages + 1 && tabPages[NbrePages]->nmes() > 0, "AjouteFichierTableur",
                        QStringLiteral("an add that gives no page of rows"));
        } else {
            fuzz::Exige(!modifDonnees, "AjouteFichierTableur",
                        QStringLiteral("an add that added nothing marked the document modified"));
            fuzz::Exige(fuzz::OctetsDocument("AjouteFichierTableur") == avant, "AjouteFichierTableur",
                        QStringLiteral("an add that added nothing changed the document"));
        }
    }
    erreurFichier.clear();
    programmeAcquisition.clear();
    angleEnDegre = false;
    return 0;
}
