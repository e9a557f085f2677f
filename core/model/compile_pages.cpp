// Operations on the set of pages: appending, deleting, merging, pages as columns, sorting.
#include "model/compile_pages.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "model/compile_undo.h"
#include "model/notification.h"
#include "util/nan.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <tuple>
#include <vector>

namespace {

bool PageValide(int p)
{
    return p >= 1 && p <= NbrePages && tabPages[p];
}

template <typename T, typename Tableau> bool DansTableau(const T* adresse, const Tableau& tableau)
{
    const std::less<const T*> avant;
    return adresse && !avant(adresse, tableau.data()) && avant(adresse, tableau.data() + tableau.size());
}

// Whether some Variable reads its columns from this page.
bool PageLiee(const Tpage& page)
{
    for (int j = 0; j < NbreVariab; ++j) {
        const Tgrandeur* g = tabGrandeurs[indexVariab[j]];
        if (!g)
            continue;
        if (DansTableau(g->valeur, page.ValeurVar) || DansTableau(g->valeur, page.ValeurLisse) ||
            DansTableau(g->ValIncert, page.IncertVar) || DansTableau(g->valeurR, page.FFTreel) ||
            DansTableau(g->valeurI, page.FFTimag) || DansTableau(g->valeurA, page.FFTampl))
            return true;
    }
    return false;
}

// The quantities read the columns of the current page.
void LieePageCourante()
{
    if (PageValide(pageCourante))
        tabPages[pageCourante]->AffecteVariableP(false);
}

void PousseGroupement()
{
    auto record = std::make_unique<Tsauvegarde>();
    record->undo = Ugrouper;
    pileSauvegarde.Push(std::move(record));
}

// A new page after the last one, numbered by its place; false when it cannot be made.
bool AjouteNouvellePage()
{
    if (NbrePages >= NbreMaxPages)
        return false;
    std::unique_ptr<Tpage> page;
    try {
        page = std::make_unique<Tpage>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    ++NbrePages;
    page->Numero = static_cast<TCodePage>(NbrePages);
    tabPages[NbrePages] = std::move(page);
    return true;
}

// Rows debut..debut+n-1 of dest take the first `copies` uncertainties of src (at most n), the
// others NaN. Uncertainties never given on either side stay without storage.
void CopieIncertitudes(const TcolonneDifferee& src, TcolonneDifferee& dest, int debut, int copies, int n)
{
    if (dest.size() < static_cast<std::size_t>(debut + n))
        return;
    const auto nb = std::min({src.size(), static_cast<std::size_t>(std::max(copies, 0)), static_cast<std::size_t>(n)});
    const auto d0 = static_cast<std::size_t>(debut);
    if (const TVecteur* s = src.Stockage()) {
        TVecteur& d = dest;
        std::copy(s->begin(), s->begin() + static_cast<std::ptrdiff_t>(nb), d.begin() + debut);
    } else {
        dest.Remplit(d0, d0 + nb, src.remplissage());
    }
    dest.Remplit(d0 + nb, d0 + static_cast<std::size_t>(n), NaN);
}

// Appends the rows of source to cible; false when cible cannot grow by them.
bool AjouteLignes(Tpage& cible, const Tpage& source)
{
    const int n0 = cible.nmes();
    const int n = source.nmes();
    if (n <= 0 || n0 + n >= NbreLignesMax)
        return false;
    cible.EcritNmes(n0 + n);
    if (cible.nmes() != n0 + n)
        return false;
    for (int j = 0; j < NbreVariab; ++j) {
        const int k = indexVariab[j];
        const TVecteur& src = source.ValeurVar[k];
        TVecteur& dest = cible.ValeurVar[k];
        if (dest.size() >= static_cast<std::size_t>(n0 + n)) {
            const auto copies = std::min(src.size(), static_cast<std::size_t>(n));
            std::copy(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(copies), dest.begin() + n0);
            std::fill(dest.begin() + n0 + static_cast<std::ptrdiff_t>(copies), dest.begin() + n0 + n, NaN);
        }
        CopieIncertitudes(source.IncertVar[k], cible.IncertVar[k], n0, n, n);
        // The texts of the rows come with them: the numbers of a text column are only its rows.
        if (tabGrandeurs[k]->fonct->genreC == g_texte && !source.FTexteVar[static_cast<std::size_t>(k)].isEmpty())
            for (int r = 0; r < n; ++r)
                cible.setTexteVar(k, n0 + r, source.getTexteVar(k, r));
    }
    return true;
}

// The constants, numbers and texts, that page `source` gives another value than `cible`, which
// takes its rows and keeps its own values; each name once, in table order of discovery.
void NoteConstantesPerdues(const Tpage& cible, const Tpage& source, QStringList& perdues)
{
    const auto note = [&perdues](const Tgrandeur& c) {
        if (!perdues.contains(c.nom))
            perdues << c.nom;
    };
    for (int j = 0; j < NbreConstExp; ++j) {
        const TcodeGrandeur k = indexConstExp[j];
        const double a = cible.ValeurConst[k], b = source.ValeurConst[k];
        if (a != b && !(std::isnan(a) && std::isnan(b)))
            note(*tabGrandeurs[k]);
    }
    for (int j = 0; j < NbreConstTexte; ++j) {
        const TcodeGrandeur k = indexConstTexte[j];
        if (cible.TexteConst[k] != source.TexteConst[k])
            note(*tabGrandeurs[k]);
    }
}

void TriPages(const std::function<double(const Tpage&)>& cle)
{
    // A page whose value is missing goes after those that have one: compared as numbers are, it
    // would stop every page behind it from moving and leave the pages unsorted.
    const auto apres = [](double a, double b) { return (std::isnan(a) && !std::isnan(b)) || a > b; };
    for (int i = 2; i <= NbrePages; ++i) {
        for (int j = i; j > 1 && apres(cle(*tabPages[j - 1]), cle(*tabPages[j])); --j)
            std::swap(tabPages[j - 1], tabPages[j]);
    }
}

bool PagesCompletes()
{
    for (int p = 1; p <= NbrePages; ++p)
        if (!tabPages[p])
            return false;
    return true;
}

} // namespace

bool AjoutePage()
{
    if (NbrePages >= NbreMaxPages)
        return false;
    if (NbrePages == 0 || !tabPages[NbrePages] || tabPages[NbrePages]->nmes() > 0) {
        if (!AjouteNouvellePage())
            return false;
    }
    pageCourante = NbrePages;
    return true;
}

bool NouvellePage()
{
    if (!AjouteNouvellePage())
        return false;
    pageCourante = NbrePages;
    return true;
}

void SupprimePage(int index, bool sauve)
{
    if (index < 1 || index > NbrePages || !tabPages[index])
        return;
    if (NbrePages == 1) {
        tabPages[1]->razPage();
        return;
    }
    const bool liee = PageLiee(*tabPages[index]);
    std::unique_ptr<Tpage> page = std::move(tabPages[index]);
    for (int p = index; p < NbrePages; ++p)
        tabPages[p] = std::move(tabPages[p + 1]);
    --NbrePages;
    if (pageCourante > NbrePages)
        pageCourante = 1;
    // The pages left keep one active page at least, as a document read has: the one shown.
    if (std::none_of(tabPages.begin() + 1, tabPages.begin() + NbrePages + 1,
                     [](const std::unique_ptr<Tpage>& q) { return q && q->Active; }))
        tabPages[pageCourante]->Active = true;
    // Kept for Undo before anything hears of the deletion: what the windows hold for the page
    // waits for it only while Undo can bring it back.
    if (sauve) {
        auto record = std::make_unique<Tsauvegarde>();
        record->undo = UsupprPage;
        record->NumeroPage = index;
        record->PageSauvee = std::move(page);
        pileSauvegarde.Push(std::move(record));
    }
    // No quantity may go on reading a page that left the document.
    if (liee)
        LieePageCourante();
}

QStringList GroupePages()
{
    PousseGroupement();
    if (!PagesCompletes())
        return {};
    int cible = 1;
    while (cible <= NbrePages && !tabPages[cible]->Active)
        ++cible;
    if (cible > NbrePages)
        return {};
    std::vector<int> agrandies;
    QStringList perdues;
    int j = cible + 1;
    while (j <= NbrePages) {
        if (!tabPages[j]->Active) {
            ++j;
            continue;
        }
        if (AjouteLignes(*tabPages[cible], *tabPages[j])) {
            NoteConstantesPerdues(*tabPages[cible], *tabPages[j], perdues);
            if (agrandies.empty() || agrandies.back() != cible)
                agrandies.push_back(cible);
            // The next page takes number j.
            SupprimePage(j, false);
        } else {
            cible = j;
            ++j;
        }
    }
    // A page that took rows has them in the order of the pages, not in the order of the sort.
    for (int p : agrandies)
        tabPages[p]->TriAfaire = true;
    tabPages[cible]->TriAfaire = true;
    pageCourante = cible;
    for (int p = 1; p <= NbrePages; ++p)
        tabPages[p]->Active = true;
    // The recalculation leaves the current page bound to the quantities.
    RecalculP(*tabPages[pageCourante]);
    EnvoieMessageMaj(MajGroupePage, 0);
    return perdues;
}

namespace {

// What page n held in one constant: its value and uncertainty, or its text.
struct TconstanteDePage {
    const Tgrandeur* constante;
    int page;
    double valeur;
    double incertitude;
    QString texte;
};

// Constant c of page n becomes the constant "c<n>" of the first page, with its value and
// uncertainty (or its text), its unit and its meaning. A name taken by another kind of quantity,
// or a full table, leaves it out.
void AjouteConstanteDePage(const TconstanteDePage& lue, Tpage& premiere)
{
    const Tgrandeur& c = *lue.constante;
    const QString nom = c.nom + QString::number(lue.page);
    const TcodeGrandeur avant = IndexGrandeur(nom);
    if (avant != grandeurInconnue &&
        (tabGrandeurs[avant]->genreG != Constante || tabGrandeurs[avant]->fonct->genreC != c.fonct->genreC))
        return;
    const TcodeGrandeur index = AjouteGrandeurExpPlacee(nom, Constante);
    if (index == grandeurInconnue || tabGrandeurs[index] == &c)
        return;
    Tgrandeur& copie = *tabGrandeurs[index];
    if (avant == grandeurInconnue) {
        copie.fonct->genreC = c.fonct->genreC;
        copie.RecopieUnite(c);
        copie.fonct->expression = c.fonct->expression;
        MajListesGrandeurs();
    }
    if (c.fonct->genreC == g_texte) {
        premiere.TexteConst[index] = lue.texte;
        return;
    }
    premiere.ValeurConst[index] = lue.valeur;
    premiere.IncertConst[index] = lue.incertitude;
}

} // namespace

QStringList NomsColonnesRefuses()
{
    QStringList refuses;
    if (NbrePages < 2 || !PagesCompletes())
        return refuses;
    // The check of a typed name, without leaving its reason behind: the caller names the names.
    const QString erreur = texteErreurCompile;
    QStringList faits;
    const auto examine = [&](const TtableauIndex& index, int nombre, int n) {
        for (int j = 0; j < nombre; ++j) {
            const QString nom = tabGrandeurs[index[j]]->nom + QString::number(n);
            if ((faits.contains(nom) || !VerifNom(nom, grandeurInconnue)) && !refuses.contains(nom))
                refuses << nom;
            faits << nom;
        }
    };
    for (int n = NbrePages; n >= 2; --n) {
        examine(indexVariabExp, NbreVariabExp, n);
        examine(indexVariabTexte, NbreVariabTexte, n);
        examine(indexConstExp, NbreConstExp, n);
        examine(indexConstTexte, NbreConstTexte, n);
    }
    texteErreurCompile = erreur;
    return refuses;
}

void GroupeColonnes()
{
    if (NbrePages < 1 || !PagesCompletes() || !NomsColonnesRefuses().isEmpty())
        return;
    PousseGroupement();
    // The columns made here are experimental too: only those that existed before are copied.
    std::vector<Tgrandeur*> experimentales;
    for (int j = 0; j < NbreVariabExp; ++j)
        experimentales.push_back(tabGrandeurs[indexVariabExp[j]]);
    std::vector<Tgrandeur*> textes;
    for (int j = 0; j < NbreVariabTexte; ++j)
        textes.push_back(tabGrandeurs[indexVariabTexte[j]]);
    // A page's constants hold one value each: page n's become constants of their own on the
    // first page, as its columns do, rather than giving way to the first page's values. They are
    // made once every column has its place, in the order of the pages.
    std::vector<Tgrandeur*> constantes;
    std::vector<TconstanteDePage> constantesLues;
    for (int j = 0; j < NbreConstExp; ++j)
        constantes.push_back(tabGrandeurs[indexConstExp[j]]);
    for (int j = 0; j < NbreConstTexte; ++j)
        constantes.push_back(tabGrandeurs[indexConstTexte[j]]);
    for (int n = NbrePages; n >= 2; --n) {
        const Tpage& source = *tabPages[n];
        Tpage& premiere = *tabPages[1];
        const int n1 = premiere.nmes();
        const int m = std::min(n1, source.nmes());
        for (Tgrandeur* v : experimentales) {
            // Among the experimental columns, where a read of the document saved puts it.
            const QString nom = v->nom + QString::number(n);
            const bool nouvelle = IndexGrandeur(nom) == grandeurInconnue;
            const TcodeGrandeur index = AjouteGrandeurExpPlacee(nom, Variable);
            // A full table leaves the column out (the names were free: see NomsColonnesRefuses).
            if (index == grandeurInconnue || tabGrandeurs[index] == v ||
                tabGrandeurs[index]->fonct->genreC != g_experimentale)
                continue;
            // The column made holds the same measure as v: its unit and meaning.
            if (nouvelle) {
                tabGrandeurs[index]->RecopieUnite(*v);
                tabGrandeurs[index]->fonct->expression = v->fonct->expression;
            }
            const TVecteur& src = source.ValeurVar[v->indexG];
            TVecteur& dest = premiere.ValeurVar[index];
            if (dest.size() < static_cast<std::size_t>(n1))
                continue;
            const auto copies =
                static_cast<std::ptrdiff_t>(std::min(src.size(), static_cast<std::size_t>(m)));
            std::copy(src.begin(), src.begin() + copies, dest.begin());
            std::fill(dest.begin() + copies, dest.begin() + n1, NaN);
            CopieIncertitudes(source.IncertVar[v->indexG], premiere.IncertVar[index], 0, m, n1);
        }
        // A text column of the page becomes a text column of the first one, as the numbers do.
        for (Tgrandeur* v : textes) {
            const QString nom = v->nom + QString::number(n);
            const bool nouvelle = IndexGrandeur(nom) == grandeurInconnue;
            const TcodeGrandeur index = AjouteGrandeurExpPlacee(nom, Variable);
            if (index == grandeurInconnue || tabGrandeurs[index] == v)
                continue;
            Tgrandeur& colonne = *tabGrandeurs[index];
            if (nouvelle) {
                colonne.fonct->genreC = g_texte;
                colonne.RecopieUnite(*v);
                colonne.fonct->expression = v->fonct->expression;
                MajListesGrandeurs();
            }
            if (colonne.fonct->genreC != g_texte)
                continue;
            for (int r = 0; r < n1; ++r)
                premiere.setTexteVar(index, r, r < m ? source.getTexteVar(v->indexG, r) : QString());
            // The numbers of a text column are its rows.
            TVecteur& numeros = premiere.ValeurVar[index];
            for (int r = 0; r < n1 && static_cast<std::size_t>(r) < numeros.size(); ++r)
                numeros[static_cast<std::size_t>(r)] = r;
        }
        for (const Tgrandeur* c : constantes)
            constantesLues.push_back({c, n, source.ValeurConst[c->indexG], source.IncertConst[c->indexG],
                                      source.TexteConst[c->indexG]});
        SupprimePage(n, false);
    }
    std::stable_sort(constantesLues.begin(), constantesLues.end(),
                     [](const TconstanteDePage& a, const TconstanteDePage& b) { return a.page < b.page; });
    for (const TconstanteDePage& lue : constantesLues)
        AjouteConstanteDePage(lue, *tabPages[1]);
    pageCourante = 1;
    LieePageCourante();
    EnvoieMessageMaj(MajPage, 0);
    EnvoieMessageMaj(MajGrandeur, 0);
}

void TriPagesConst(TcodeGrandeur index)
{
    if (index >= std::tuple_size_v<TableauGrandeur> || !PagesCompletes())
        return;
    TriPages([index](const Tpage& page) { return page.ValeurConst[index]; });
}

void TriPagesParam(TCodeParam k)
{
    if (k < 1 || k > NbreMaxParam || !PagesCompletes())
        return;
    TriPages([k](const Tpage& page) { return page.ValeurParam[ParamNormal][k]; });
}
