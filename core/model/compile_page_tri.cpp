// Sorting the rows of a page by the sort variable.
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// UTF-16 code unit made comparable so that texts order by code point: the surrogates, which
// stand for the code points above U+FFFF, go after U+E000..U+FFFF.
inline char16_t OrdreCodePoint(char16_t c)
{
    if (c >= 0xD800)
        return c >= 0xE000 ? static_cast<char16_t>(c - 0x800) : static_cast<char16_t>(c + 0x2000);
    return c;
}

// a > b, code point by code point.
bool TexteApres(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = a.at(i).unicode();
        const char16_t cb = b.at(i).unicode();
        if (ca != cb)
            return OrdreCodePoint(ca) > OrdreCodePoint(cb);
    }
    return a.size() > b.size();
}

// Shell sort of the rows 0..n-1 with the gaps 1, 4, 13, 40 ...: a row moves up while the row
// h places before it has a greater key (apres). ordre[r] receives the former row now at r.
// True when a row moved.
template <typename Apres> bool TriShell(int n, std::vector<int>& ordre, Apres apres)
{
    ordre.resize(static_cast<std::size_t>(n));
    std::iota(ordre.begin(), ordre.end(), 0);
    int h = 1;
    while (h < n / 3)
        h = 3 * h + 1;
    bool bouge = false;
    for (; h >= 1; h /= 3) {
        for (int i = h; i < n; ++i) {
            const int ligne = ordre[static_cast<std::size_t>(i)];
            int j = i;
            while (j >= h && apres(ordre[static_cast<std::size_t>(j - h)], ligne)) {
                ordre[static_cast<std::size_t>(j)] = ordre[static_cast<std::size_t>(j - h)];
                j -= h;
                bouge = true;
            }
            ordre[static_cast<std::size_t>(j)] = ligne;
        }
    }
    return bouge;
}

// Rows 0..n-1 of v take their new places; tampon is scratch room.
void Permute(TVecteur& v, const std::vector<int>& ordre, TVecteur& tampon)
{
    const std::size_t n = ordre.size();
    if (v.size() < n)
        return;
    tampon.resize(n);
    for (std::size_t r = 0; r < n; ++r)
        tampon[r] = v[static_cast<std::size_t>(ordre[r])];
    std::copy(tampon.begin(), tampon.end(), v.begin());
}

void PermuteTextes(QStringList& lignes, const std::vector<int>& ordre)
{
    if (lignes.isEmpty())
        return;
    const auto n = static_cast<qsizetype>(ordre.size());
    if (lignes.size() < n)
        lignes.resize(n);
    QStringList triees;
    triees.reserve(n);
    for (qsizetype r = 0; r < n; ++r)
        triees.append(lignes.at(ordre[static_cast<std::size_t>(r)]));
    for (qsizetype r = 0; r < n; ++r)
        lignes[r] = std::move(triees[r]);
}

// The place among the rows 0..debut-1 of v where the rows debut..debut+n-1 go so that the whole
// is strictly increasing; -1 when the rows before or the rows put back are not, when a key is
// missing or when one equals a key of the other rows (their order would then be the sort's own).
std::ptrdiff_t PlaceLignesRemises(const TVecteur& v, int debut, int n)
{
    const auto croissant = [](auto premier, auto fin) {
        return std::none_of(premier, fin, [](double x) { return std::isnan(x); }) &&
               std::adjacent_find(premier, fin, [](double a, double b) { return !(a < b); }) == fin;
    };
    const auto d = v.begin() + debut;
    if (!croissant(v.begin(), d) || !croissant(d, d + n))
        return -1;
    const auto place = std::lower_bound(v.begin(), d, *d);
    if (place != d && !(*(d + n - 1) < *place))
        return -1;
    return place - v.begin();
}

} // namespace

void Tpage::LibereAnnexesTri()
{
    for (int k = 0; k < NbreGrandeurs; ++k) {
        if (tabGrandeurs[k]->genreG == Variable) {
            LibereLisseP(k);
            LibereFourierP(k);
        }
    }
    TempsFourier = TVecteur();
}

void Tpage::TriLignesRemises(int debut, int n, bool annonce)
{
    if (!TriAfaire || sansTri)
        return;
    AffecteVariableTri();
    const Tgrandeur* cle = NbreGrandeurs > 0 ? tabGrandeurs[indexTri] : nullptr;
    const int total = debut + n;
    if (!cle || cle->genreG != Variable || n <= 0 || debut < 0 || total != Fnmes ||
        (cle->fonct->genreC != g_experimentale && cle->fonct->genreC != g_fonction) ||
        static_cast<int>(ValeurVar[indexTri].size()) < total) {
        Tri(annonce);
        return;
    }
    const std::ptrdiff_t place = PlaceLignesRemises(ValeurVar[indexTri], debut, n);
    if (place < 0) {
        Tri(annonce);
        return;
    }
    LibereAnnexesTri();
    // The rows from the place on turn by n: those put back come first, the others follow in
    // their order. Columns too short for the page stay as they are, as the sort leaves them.
    const auto tourne = [&](auto& v) {
        if (static_cast<std::ptrdiff_t>(v.size()) >= total)
            std::rotate(v.begin() + place, v.begin() + debut, v.begin() + total);
    };
    for (int k = 0; k < NbreGrandeurs && place < debut; ++k) {
        const Tgrandeur* g = tabGrandeurs[k];
        if (g->genreG != Variable)
            continue;
        if (g->fonct->genreC == g_texte) {
            QStringList& textes = FTexteVar[k];
            if (textes.isEmpty())
                continue;
            if (textes.size() < total)
                textes.resize(total);
            tourne(textes);
        } else {
            tourne(ValeurVar[k]);
            if (IncertVar[k].alloue()) // NaN on every row: nothing moves
                tourne(static_cast<TVecteur&>(IncertVar[k]));
        }
    }
    TriAfaire = false;
    if (annonce && place < debut && pageCourante >= 1 && pageCourante <= NbrePages &&
        tabPages[pageCourante].get() == this)
        EnvoieMaj(MajTri);
}

bool Tpage::OrdreTri(std::vector<int>& ordre) const
{
    const Tgrandeur* cle = NbreGrandeurs > 0 ? tabGrandeurs[indexTri] : nullptr;
    if (!cle || cle->genreG != Variable || Fnmes <= 1)
        return false;
    const int n = Fnmes;
    switch (cle->fonct->genreC) {
    case g_experimentale:
    case g_fonction: {
        const TVecteur& valeurs = ValeurVar[indexTri];
        if (static_cast<int>(valeurs.size()) < n)
            return false;
        // Rows already in order, none missing: no row would move (a missing value compares
        // with none, and rows on either side of it could be out of order). Rows put back by an
        // undo, or a recording's times, are checked at once instead of sorted again.
        if (const auto fin = valeurs.begin() + n;
            std::none_of(valeurs.begin(), fin, [](double v) { return std::isnan(v); }) &&
            std::is_sorted(valeurs.begin(), fin))
            return false;
        return TriShell(n, ordre, [&valeurs](int a, int b) {
            return valeurs[static_cast<std::size_t>(a)] > valeurs[static_cast<std::size_t>(b)];
        });
    }
    case g_texte: {
        const QStringList& textes = FTexteVar[indexTri];
        const QString vide;
        auto texte = [&](int r) -> const QString& { return r < textes.size() ? textes.at(r) : vide; };
        return TriShell(n, ordre, [&](int a, int b) { return TexteApres(texte(a), texte(b)); });
    }
    default:
        return false;
    }
}

bool Tpage::TriEnAttente() const
{
    std::vector<int> ordre;
    return TriAfaire && !sansTri && OrdreTri(ordre);
}

bool Tpage::Tri(bool annonce)
{
    if (!TriAfaire || sansTri)
        return false;
    AffecteVariableTri();
    std::vector<int> ordre;
    const bool bouge = OrdreTri(ordre);
    if (bouge) {
        LibereAnnexesTri();
        TVecteur tampon;
        for (int k = 0; k < NbreGrandeurs; ++k) {
            const Tgrandeur* g = tabGrandeurs[k];
            if (g->genreG != Variable)
                continue;
            if (g->fonct->genreC == g_texte)
                PermuteTextes(FTexteVar[k], ordre);
            else {
                Permute(ValeurVar[k], ordre, tampon);
                if (IncertVar[k].alloue()) // NaN on every row: nothing moves
                    Permute(IncertVar[k], ordre, tampon);
            }
        }
    } else {
        // Rows in place keep their spectra and the times of the transformed samples: whatever
        // computes a spectrum writes it again over them, and a followed filter sees the values
        // it read change. The smoothed columns still go, as a sort always let them.
        for (int k = 0; k < NbreGrandeurs; ++k)
            if (tabGrandeurs[k]->genreG == Variable)
                LibereLisseP(k);
    }
    TriAfaire = false;
    if (annonce && bouge && pageCourante >= 1 && pageCourante <= NbrePages &&
        tabPages[pageCourante].get() == this)
        EnvoieMaj(MajTri);
    return bouge;
}
