// The variables graph window's block in the native document: the input is read from its first
// section head on, as the document reader hands the block to the window, by the window itself
// (made once, not shown). Only the read errors its header announces may leave it, and the
// animated constants it reads are numbers, so that a save writes what the next read gives.
#include "fuzz_fenetres.h"
#include "graphwin/graphvar.h"
#include "io/tw3_fenetres.h"
#include "util/tavutil_animation.h"
#include "util/tavutil_fichier.h"

#include <cmath>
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
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("graphe.tw3"));
    fuzz::DocumentNeuf();
    vue.Vide();
    static TFgrapheVariab* fenetre = new TFgrapheVariab();
    for (TparamAnimation& parametre : tabParamAnimation)
        parametre.init();
    nbreParamAnimation = 0;
    fuzz::Exige(fichierTexte.OuvreLecture(chemin), "OuvreLecture", chemin);
    finFichier = false;
    LitLigne();
    fuzz::Appelle<EInOutError, EFichierIncorrect, std::bad_alloc>("TFgrapheVariab::LitConfig",
                                                                  [&] { fenetre->LitConfig(); });
    for (int i = 0; i < nbreParamAnimation; ++i) {
        const TparamAnimation& p = tabParamAnimation[static_cast<std::size_t>(i)];
        fuzz::Exige(std::isfinite(p.PasA) && std::isfinite(p.DebutA) && std::isfinite(p.FinA) &&
                        std::isfinite(p.ValeurA),
                    "TparamAnimation::litFichier", QStringLiteral("a value read that is no number"));
    }
    fichierTexte.Abandonne();
    finFichier = false;
    ligneCourante.clear();
    return 0;
}
