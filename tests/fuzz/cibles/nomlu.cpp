// The names readers give the quantities they make: each line of the input is a text a file
// could head a column with. Its derived name passes the name check and is free, a text the check
// accepts keeps its name, and the quantities made one after the other all bear valid names.
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "model/nom_lu.h"

namespace {

constexpr std::size_t tailleMax = 1 << 12;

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
    fuzz::DocumentNeuf();
    int k = 0;
    for (const QString& texte : fuzz::Lignes(data, size)) {
        const bool accepte = VerifNom(texte, grandeurInconnue);
        QString nom;
        fuzz::Appelle("NomGrandeurLue", [&] { nom = NomGrandeurLue(texte); });
        fuzz::Exige(VerifNom(nom, grandeurInconnue), "NomGrandeurLue",
                    QStringLiteral("\"%1\" gave \"%2\": %3").arg(texte, nom, texteErreurCompile));
        fuzz::Exige(!accepte || nom == texte, "NomGrandeurLue", QStringLiteral("an accepted name changed"));
        // Alternately variables and constants, until the table is full.
        fuzz::Appelle("AjouteGrandeurLue", [&] { AjouteGrandeurLue(texte, ++k % 2 ? Variable : Constante); });
    }
    fuzz::ExigeNomsValides("AjouteGrandeurLue");
    return 0;
}
