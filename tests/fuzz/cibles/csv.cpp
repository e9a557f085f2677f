// Delimited text tables: the input is a file imported as the program opens one into an emptied
// document, then added as a page to a small measured document, then read as a table laid out by
// rows. Only a file that cannot be read may raise; a failure always leaves a message; the file is
// never written; a table read has a current page with rows; a page that cannot be added leaves
// the document as it was.
#include "io/csv.h"
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "reglages/tavmain_etat.h"

#include <QFile>

#include <new>

namespace {

constexpr std::size_t tailleMax = 1 << 14;

void ExigeIntact(const QString& chemin, const QByteArray& octets, const char* lieu)
{
    QFile f(chemin);
    fuzz::Exige(f.open(QIODevice::ReadOnly) && f.readAll() == octets, lieu, QStringLiteral("the file was written"));
}

void ExigePageCourante(const char* lieu)
{
    fuzz::Exige(pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante] &&
                    tabPages[pageCourante]->nmes() > 0,
                lieu, QStringLiteral("a table read without a current page of rows"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseDocument();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QByteArray octets = fuzz::Octets(data, size);
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("table.csv"));
    // The caller's word that the file is a run export: taken from the input's length.
    const bool pasco = size % 7 == 3;

    RazDocument();
    bool lu = false;
    const int dites = fuzz::Muet().erreursDites;
    fuzz::Appelle<std::bad_alloc>("ImporteFichierCSV", [&] { lu = ImporteFichierCSV(chemin, true, pasco); });
    fuzz::ExigeNomsValides("ImporteFichierCSV");
    ExigeIntact(chemin, octets, "ImporteFichierCSV");
    fuzz::Exige(lu || !erreurFichier.isEmpty() || fuzz::Muet().erreursDites > dites, "ImporteFichierCSV",
                QStringLiteral("a failure without a message"));
    if (lu)
        ExigePageCourante("ImporteFichierCSV");

    fuzz::DocumentNeuf();
    const int pages = NbrePages, grandeurs = NbreGrandeurs;
    fuzz::Appelle<std::bad_alloc>("ImporteFichierCSV", [&] { lu = ImporteFichierCSV(chemin, false, pasco); });
    fuzz::ExigeNomsValides("ImporteFichierCSV");
    if (lu) {
        ExigePageCourante("ImporteFichierCSV");
    } else {
        fuzz::Exige(NbrePages == pages && NbreGrandeurs == grandeurs, "ImporteFichierCSV",
                    QStringLiteral("a page that was not added changed the document"));
    }

    RazDocument();
    fuzz::Appelle<std::bad_alloc>("ImporteCSVhorizontal", [&] { lu = ImporteCSVhorizontal(chemin); });
    fuzz::ExigeNomsValides("ImporteCSVhorizontal");
    if (lu)
        ExigePageCourante("ImporteCSVhorizontal");
    ExigeIntact(chemin, octets, "ImporteCSVhorizontal");
    return 0;
}
