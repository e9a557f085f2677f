// The statistics window's settings block in the native document: the input is read from its
// first section head on, as the document reader hands the block to the window. Only the read
// error its header announces may leave the reader, which returns on the first line after its
// sections; what it read is written, reads again to the same settings and is written to the same
// bytes.
#include "analysis/statisti_modele.h"
#include "fuzz_blocs.h"
#include "fuzz_document.h"

namespace {

constexpr std::size_t tailleMax = 1 << 12;

bool MemesReglages(const TreglagesBlocStatistique& a, const TreglagesBlocStatistique& b)
{
    return a.NomStat == b.NomStat && a.NomEffectif == b.NomEffectif && a.gauss == b.gauss &&
           a.distribution == b.distribution && a.poisson == b.poisson && a.binome == b.binome &&
           a.classe == b.classe && a.fenetre == b.fenetre;
}

// The settings read from the bytes; false when the reader refused them.
bool Lit(const QByteArray& octets, TreglagesBlocStatistique& r)
{
    fuzz::OuvreBlocOctets(octets, QStringLiteral("statistique.tw3"));
    const bool lu = fuzz::Appelle<EInOutError>("LitBlocStatistique", [&] { LitBlocStatistique(r); });
    if (lu)
        fuzz::ExigeFinBloc("LitBlocStatistique");
    fuzz::FermeBloc();
    return lu;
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
    TreglagesBlocStatistique r;
    if (!Lit(fuzz::Octets(data, size), r))
        return 0;
    const QByteArray ecrit = fuzz::EcritBloc("EcritBlocStatistique", [&] { EcritBlocStatistique(r); });
    TreglagesBlocStatistique relu;
    fuzz::Exige(Lit(ecrit, relu), "LitBlocStatistique",
                QStringLiteral("a block written does not read again:\n") + fuzz::Montre(ecrit));
    fuzz::Exige(MemesReglages(r, relu), "LitBlocStatistique",
                QStringLiteral("a block written reads again to other settings:\n") + fuzz::Montre(ecrit));
    fuzz::ExigeMemesOctets(
        ecrit, fuzz::EcritBloc("EcritBlocStatistique", [&] { EcritBlocStatistique(relu); }),
        "EcritBlocStatistique", QStringLiteral("settings read again are not written to the same bytes"));
    return 0;
}
