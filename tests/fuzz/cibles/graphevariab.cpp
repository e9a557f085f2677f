// The variables graph window's block in the native document: the input is read from its first
// section head on by the window itself (made once, not shown), as a document open hands the
// block to it between the notices of the document's start and end. Only the read errors its
// header announces may leave it, it returns on the first line after its sections, and the
// animated constants it reads are numbers. What the window then holds is written, reads again
// into the window and is written to the same bytes.
#include "fuzz_fenetres.h"
#include "fuzz_graphevariab.h"
#include "io/tw3_fenetres.h"

#include <cmath>
#include <new>

namespace {

constexpr std::size_t tailleMax = 1 << 14;

TvueDocumentMemoire vue;

bool Lit(const QByteArray& octets)
{
    TFgrapheVariab& fenetre = fuzz::NouvelleFenetreGraphe();
    nbreParamAnimation = 0;
    fuzz::OuvreBlocOctets(octets, QStringLiteral("graphe.tw3"));
    const bool lu = fuzz::Appelle<EInOutError, EFichierIncorrect, std::bad_alloc>(
        "TFgrapheVariab::LitConfig", [&] { fenetre.LitConfig(); });
    if (lu)
        fuzz::ExigeFinBloc("TFgrapheVariab::LitConfig");
    fuzz::FermeBloc();
    for (int i = 0; i < nbreParamAnimation; ++i) {
        const TparamAnimation& p = tabParamAnimation[static_cast<std::size_t>(i)];
        fuzz::Exige(std::isfinite(p.PasA) && std::isfinite(p.DebutA) && std::isfinite(p.FinA) &&
                        std::isfinite(p.ValeurA),
                    "TparamAnimation::litFichier",
                    QStringLiteral("a value read that is no number, in:\n") + fuzz::Montre(octets));
    }
    fuzz::Appelle("MajFinFichier", [&] { EnvoieMajDirect(&fenetre, MajFinFichier); });
    return lu;
}

QByteArray Ecrit()
{
    return fuzz::EcritBloc("TFgrapheVariab::EcritConfig",
                           [] { fuzz::FenetreGrapheCourante()->EcritConfig(); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitialiseFenetres(argc, argv);
    FixeVueDocument(&vue);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    fuzz::DocumentNeuf();
    vue.Vide();
    if (!Lit(fuzz::Octets(data, size)))
        return 0;
    fuzz::ExigeRelecture(Ecrit(), "TFgrapheVariab::LitConfig",
                         QStringLiteral("a block written does not read again"), Lit,
                         "TFgrapheVariab::EcritConfig",
                         QStringLiteral("settings read again are not written to the same bytes"), Ecrit);
    return 0;
}
