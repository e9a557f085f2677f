// The graph settings block of a page in the native document: the input is read as the lines
// after the block's head and its page number, by the reader the variables graph window calls.
// Only the read errors its header announces may leave it, and it returns at once whatever count
// a section head claims.
#include "fuzz_fenetres.h"
#include "graph/transfertgraphe.h"
#include "io/tw3_fenetres.h"

#include <new>

namespace {

constexpr std::size_t tailleMax = 1 << 14;

TvueDocumentMemoire vue;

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
    fuzz::OuvreBloc(data, size, QStringLiteral("bloc.tw3"));
    TtransfertGraphe transfert;
    fuzz::Appelle<EInOutError, EFichierIncorrect, std::bad_alloc>("TtransfertGraphe::Lit",
                                                                  [&] { transfert.Lit(); });
    fuzz::FermeBloc();
    return 0;
}
