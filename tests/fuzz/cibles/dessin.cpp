// An annotation of a graph in the native document: the input is read from its section head on
// ("&n DESSIN" and the lines after it) by the loader the graph windows call. Only the read errors
// its header announces may leave it, and a line count that the input does not back ends at the
// end of the input rather than filling memory.
#include "fuzz_fenetres.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"

#include <new>

namespace {

constexpr std::size_t tailleMax = 1 << 14;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitialiseFenetres(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    static TgrapheTav graphe;
    fuzz::OuvreBloc(data, size, QStringLiteral("dessin.tw3"));
    Tdessin dessin(&graphe);
    fuzz::Appelle<EInOutError, EFichierIncorrect, std::bad_alloc>("Tdessin::Load", [&] { dessin.Load(); });
    fuzz::Exige(dessin.Texte.size() <= static_cast<qsizetype>(size), "Tdessin::Load",
                QStringLiteral("more text lines than the input holds"));
    fuzz::FermeBloc();
    return 0;
}
