// The values table window's block in the native document ("FenetreTxt", the window's place): the
// input is read from its first section head on into a new document of the main frame, through the
// registry the document reader uses. Only the read error its lines announce may leave it, and it
// returns on the first line after its sections; the place it gave the window is written, reads
// again into a new document and is written to the same bytes.
#include "fuzz_cadre.h"

namespace {

constexpr std::size_t tailleMax = 1 << 12;

bool Lit(const QByteArray& octets)
{
    return fuzz::LitBlocCadre<EInOutError>("TFValeurs::LitConfig", octets, QStringLiteral("valeurs.tw3"),
                                           blocFenetreTxt);
}

QByteArray Ecrit()
{
    return fuzz::EcritBloc("TFValeurs::EcritConfig", [] { BlocFenetre(blocFenetreTxt)->EcritConfig(); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitialiseCadre(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    if (!Lit(fuzz::Octets(data, size)))
        return 0;
    fuzz::ExigeRelecture(Ecrit(), "TFValeurs::LitConfig",
                         QStringLiteral("a block written does not read again"), Lit, "TFValeurs::EcritConfig",
                         QStringLiteral("a place read again is not written to the same bytes"), Ecrit);
    return 0;
}
