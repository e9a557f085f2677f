// The model texts of the parameter graph: the input, cut into lines, is compiled as the window's
// model text in a small measured document, after the clean-up the window applies. Nothing is
// raised, and a refused text points at a part of itself.
#include "fit/graphpar_ajustement.h"
#include "fuzz_document.h"
#include "fuzz_outils.h"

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
    QStringList lignes = fuzz::Lignes(data, size);
    fuzz::DocumentNeuf();
    fuzz::Appelle("NettoieTexteModele", [&] { NettoieTexteModele(lignes); });
    int posErreur = 0;
    int longErreur = 0;
    bool compile = false;
    fuzz::Appelle("CompileTexteModele", [&] { compile = CompileTexteModele(lignes, posErreur, longErreur); });
    if (!compile) {
        qsizetype longueur = 0;
        for (const QString& l : lignes)
            longueur += l.size() + 1;
        fuzz::Exige(posErreur >= 1 && longErreur >= 0 && posErreur - 1 + longErreur <= longueur + 1,
                    "CompileTexteModele",
                    QStringLiteral("an error at %1 (+%2) outside the text").arg(posErreur).arg(longErreur));
    }
    return 0;
}
