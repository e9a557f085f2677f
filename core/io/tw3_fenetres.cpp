/*
 * Links the document's reading and writing to the windows through two pieces of global state: the
 * installed view and five slots of block functions. VueDocument gives the installed view, or a
 * fallback with neutral answers when there is none. Blocks are registered and found by key word,
 * whose place in MotsClesBlocsFenetres is the index of its slot.
 */
#include "io/tw3_fenetres.h"

#include <array>

std::array<int, 101> largeurColVariab = [] {
    std::array<int, 101> largeurs{};
    largeurs.fill(largeurColonneVariabDefaut);
    return largeurs;
}();

namespace {

TvueDocument vueSansFenetres;
TvueDocument* vueInstallee = nullptr;

// Parallel to MotsClesBlocsFenetres: a sixth key word there would need a sixth slot here, or its
// position would index past the end.
std::array<TblocFenetre, 5> blocs;

int PositionBloc(const QString& motCle)
{
    return static_cast<int>(MotsClesBlocsFenetres().indexOf(motCle));
}

} // namespace

int TvueDocument::LargeurColonneVariab(int) const
{
    return largeurColonneVariabDefaut;
}

std::vector<TdonneesEquivalence> TvueDocument::Equivalences(int) const
{
    return {};
}

void TvueDocument::AjouteEquivalence(int, const TdonneesEquivalence&) {}

int TvueDocument::PositionIndicateur(const Tindicateur*) const
{
    return -1;
}

Tindicateur* TvueDocument::Indicateur(int) const
{
    return nullptr;
}

void TvueDocument::Attente(bool) {}

TreponseFusion TvueDocument::DemandeFusion(const QString&, QString&)
{
    // With nobody to ask, the answer is a cancel and the second string stays as it came.
    return TreponseFusion::annule;
}

void TvueDocumentMemoire::Vide()
{
    memo.clear();
    logBox = false;
    pagesIndependantes = false;
    modeleGlb.clear();
    modele.clear();
    equivalences.clear();
    grapheVariab_ = TreglagesGrapheTexte();
}

std::vector<TdonneesEquivalence> TvueDocumentMemoire::Equivalences(int page) const
{
    // Looked up with find, so that asking about a page without equivalences adds no entry for it.
    const auto it = equivalences.find(page);
    return it == equivalences.end() ? std::vector<TdonneesEquivalence>{} : it->second;
}

void TvueDocumentMemoire::AjouteEquivalence(int page, const TdonneesEquivalence& equivalence)
{
    equivalences[page].push_back(equivalence);
}

TvueDocument* FixeVueDocument(TvueDocument* vue)
{
    // The view is borrowed, not owned: it must stay alive until another, or nullptr for the
    // fallback, is installed. The caller can reinstall the returned one.
    TvueDocument* precedente = vueInstallee;
    vueInstallee = vue;
    return precedente;
}

TvueDocument& VueDocument()
{
    return vueInstallee ? *vueInstallee : vueSansFenetres;
}

const QStringList& MotsClesBlocsFenetres()
{
    static const QStringList motsCles = {blocFourier, blocFenetreTxt, blocGrapheVar, blocGrapheConst,
                                         blocStatistique};
    return motsCles;
}

bool EnregistreBlocFenetre(const QString& motCle, TblocFenetre bloc)
{
    const int position = PositionBloc(motCle);
    if (position < 0)
        return false;
    // Registering a key word again replaces its earlier block.
    blocs[static_cast<std::size_t>(position)] = std::move(bloc);
    return true;
}

const TblocFenetre* BlocFenetre(const QString& motCle)
{
    const int position = PositionBloc(motCle);
    if (position < 0)
        return nullptr;
    const TblocFenetre& bloc = blocs[static_cast<std::size_t>(position)];
    // A slot with none of its three functions set counts as never registered.
    if (!bloc.existe && !bloc.EcritConfig && !bloc.LitConfig)
        return nullptr;
    return &bloc;
}
