// The graph settings block of a page in the native document: the input is read as the lines
// after the block's head and its page number, by the reader the variables graph window calls.
// Only the read errors its header announces may leave it, it returns at once whatever count a
// section head claims, and the file is left as the document reader expects it.
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "graph/transfertgraphe.h"
#include "io/tw3_fenetres.h"
#include "util/tavutil_fichier.h"

#include <QGuiApplication>

#include <memory>
#include <new>

namespace {

constexpr std::size_t tailleMax = 1 << 14;

TvueDocumentMemoire vue;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    fuzz::InitialiseDocument();
    FixeVueDocument(&vue);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("bloc.tw3"));
    fuzz::DocumentNeuf();
    fuzz::Exige(fichierTexte.OuvreLecture(chemin), "OuvreLecture", chemin);
    finFichier = false;
    LitLigne();
    TtransfertGraphe transfert;
    fuzz::Appelle<EInOutError, EFichierIncorrect, std::bad_alloc>("TtransfertGraphe::Lit",
                                                                  [&] { transfert.Lit(); });
    fichierTexte.Abandonne();
    finFichier = false;
    ligneCourante.clear();
    return 0;
}
