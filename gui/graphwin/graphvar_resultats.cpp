// Which fit results a change of the document leaves standing. A page's fit stands as long as what
// it read is as it read it: its model text, the settings that turn values into the model's units
// and angles, its rows and those it left out, and, by name, every quantity its models name with
// its values on the page. A change of the quantity list that only added pages or quantities, a
// global fit that moved only parameters the page's models do not read, or values typed, rows
// deleted or put back on another page, leave such a page its results.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "graph/graphetav.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "reglages/tavmain_etat.h"
#include "util/maths_vecteur.h"
#include "util/uniteker.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

// A fingerprint of bytes, word by word.
class TempreinteLecture {
public:
    void Ajoute(const void* debut, std::size_t octets)
    {
        const auto* p = static_cast<const unsigned char*>(debut);
        std::size_t i = 0;
        if (octets >= 64) {
            // A long column in four lanes: each word waits only on the word four before it.
            // Their shifts differ, which keeps them in the integer unit's fast multiply.
            std::uint64_t v0 = h, v1 = ~h, v2 = h ^ 0x5851F42D4C957F2Dull, v3 = h + 1;
            const auto melange = [](std::uint64_t& v, const unsigned char* octet, int decalage) {
                std::uint64_t mot;
                std::memcpy(&mot, octet, sizeof mot);
                v = (v ^ mot) * 0x9E3779B97F4A7C15ull;
                v ^= v >> decalage;
            };
            for (; i + 32 <= octets; i += 32) {
                melange(v0, p + i, 29);
                melange(v1, p + i + 8, 31);
                melange(v2, p + i + 16, 27);
                melange(v3, p + i + 24, 33);
            }
            for (const std::uint64_t v : {v0, v1, v2, v3})
                Melange(v);
        }
        for (; i + 8 <= octets; i += 8) {
            std::uint64_t mot;
            std::memcpy(&mot, p + i, sizeof mot);
            Melange(mot);
        }
        for (; i < octets; ++i)
            Melange(p[i]);
        Melange(octets);
    }
    template <typename T> void AjouteValeur(const T& valeur) { Ajoute(&valeur, sizeof valeur); }
    void AjouteTexte(const QString& texte)
    {
        Ajoute(texte.utf16(), static_cast<std::size_t>(texte.size()) * sizeof(char16_t));
    }
    void AjouteColonne(const TVecteur& v, int n)
    {
        Ajoute(v.data(),
               static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(v.size()))) * sizeof(double));
    }
    std::uint64_t Valeur() const { return h; }

private:
    void Melange(std::uint64_t x)
    {
        h = (h ^ x) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    std::uint64_t h = 0x243F6A8885A308D3ull;
};

// The names of the quantities the fitted models read: those they name, their abscissas,
// ordinates and derivative quantities. Their own parameters are what the fit found, not what it
// read; the built-in quantities of a row take their values as the fit goes.
QStringList NomsLusParModeles()
{
    TsetGrandeur lues;
    for (int k = 1; k <= NbreModeles; ++k) {
        const Tmodele* m = tabModeles[k].get();
        if (m == nullptr)
            continue;
        lues |= m->depend;
        // An unknown quantity's code lies past the slots looked at below.
        for (const TcodeGrandeur index : {m->indexX, m->indexY, m->indexYp})
            lues.set(index);
    }
    QStringList noms;
    for (int i = 0; i < TtabGrandeurs::taille; ++i) {
        if (!lues.test(static_cast<std::size_t>(i)))
            continue;
        const Tgrandeur* g = tabGrandeurs[i];
        if (g == nullptr || !(i < NbreGrandeurs || g->genreG == ParamGlb))
            continue;
        noms << g->nom;
    }
    return noms;
}

// Whether the fit a page holds may read a parameter of the parameter graph: with a model per
// page, the page's own model text names one; otherwise the models compiled read one.
bool LitParametresGlb(const Tpage& page)
{
    const int n = std::clamp(NbreParametres[ParamGlb], 0, NbreMaxParam);
    if (ModelePagesIndependantes && !page.TexteModeleP.isEmpty()) {
        const QString texte = page.TexteModeleP.join(u'\n');
        for (int k = 1; k <= n; ++k) {
            const Tgrandeur* g = tabParametres[ParamGlb][k];
            if (g == nullptr)
                continue;
            const QRegularExpression nom(QStringLiteral("(?<![\\w'])") + QRegularExpression::escape(g->nom) +
                                             QStringLiteral("(?![\\w'])"),
                                         QRegularExpression::UseUnicodePropertiesOption);
            if (texte.contains(nom))
                return true;
        }
        return false;
    }
    for (int m = 1; m <= NbreModeles; ++m)
        for (int k = 1; k <= n; ++k)
            if (tabModeles[m] &&
                tabModeles[m]->depend.test(CodeGrandeurDeParam(ParamGlb, static_cast<TCodeParam>(k))))
                return true;
    return false;
}

} // namespace

std::uint64_t TFgrapheVariab::LectureAjustement(const Tpage& page, const QStringList& noms) const
{
    TempreinteLecture e;
    // With a model per page, a page that has its own model text was fitted with that text.
    const QString texte = ModelePagesIndependantes && !page.TexteModeleP.isEmpty() ? page.TexteModeleP.join(u'\n')
                                                                                  : ui->memoModele->toPlainText();
    e.AjouteTexte(texte);
    e.AjouteValeur(uniteSIActive);
    // The angle mode reaches a model through its own angles only: a trigonometric or phase
    // function of its text. The quantities it reads carry their values and units, which follow
    // the mode themselves.
    static const QRegularExpression angulaire(
        QStringLiteral("sin|cos|tan|cot|sec|csc|arg|phase|angle|deg|rad|\u00B0|\u03C0|pi"),
        QRegularExpression::CaseInsensitiveOption);
    if (texte.contains(angulaire))
        e.AjouteValeur(angleEnDegre);
    const int n = page.nmes();
    e.AjouteValeur(n);
    for (int k = 1; k <= NbreMaxModeles; ++k) {
        e.AjouteValeur(page.Debut[k]);
        e.AjouteValeur(page.Fin[k]);
    }
    // The rows the fit left out; a page too long to mark its rows has them all.
    std::uint64_t actifs = 0;
    for (int i = 0; i < n && n < NbreLignesActivite; ++i) {
        actifs = (actifs << 1) | (page.getPointActif(i) ? 1u : 0u);
        if (i % 64 == 63) {
            e.AjouteValeur(actifs);
            actifs = 0;
        }
    }
    e.AjouteValeur(actifs);
    for (const QString& nom : noms) {
        e.AjouteTexte(nom);
        const TcodeGrandeur index = IndexNom(nom);
        const Tgrandeur* g = tabGrandeurs[index];
        if (g == nullptr) {
            // Gone: nothing of it is what the fit read.
            e.AjouteValeur(-1);
            continue;
        }
        const auto k = static_cast<std::size_t>(index);
        e.AjouteValeur(static_cast<int>(g->genreG));
        e.AjouteTexte(g->nomUnite());
        switch (g->genreG) {
        case Variable:
            e.AjouteColonne(page.ValeurVar[k], n);
            if (const TVecteur* u = page.IncertVar[k].Stockage())
                e.AjouteColonne(*u, n);
            break;
        case Constante:
            e.AjouteValeur(page.ValeurConst[k]);
            e.AjouteValeur(page.IncertConst[k]);
            break;
        default:
            e.AjouteValeur(g->valeurCourante);
            e.AjouteValeur(g->IncertCourante);
            break;
        }
    }
    return e.Valeur();
}

void TFgrapheVariab::NoteLectureAjustement(const Tpage& page)
{
    std::erase_if(lecturesAjustees, [&page](const TlectureAjustement& l) { return l.page == &page; });
    if (!page.ModeleCalcule || page.ModeleErrone)
        return;
    TlectureAjustement lecture;
    lecture.page = &page;
    lecture.noms = NomsLusParModeles();
    lecture.empreinte = LectureAjustement(page, lecture.noms);
    lecturesAjustees.push_back(std::move(lecture));
}

bool TFgrapheVariab::ResultatsTriables() const
{
    return etatModele.contient(ModeleDefini) && etatModele.contient(ModeleConstruit) &&
           !AjustementFenetreEnCours() && !MonteCarloActif;
}

bool TFgrapheVariab::GardeResultats(TchangementLu changement)
{
    const bool recompile = changement == TchangementLu::grandeurs;
    if (!ResultatsTriables())
        return false;
    // What stands is read before anything is compiled again: the names the fits read are
    // looked up among the quantities as they are now.
    std::vector<Tpage*> debout;
    for (int p = 1; p <= NbrePages; ++p) {
        Tpage* page = tabPages[p].get();
        if (page == nullptr || !page->ModeleCalcule)
            continue;
        const auto lecture = std::find_if(lecturesAjustees.begin(), lecturesAjustees.end(),
                                          [page](const TlectureAjustement& l) { return l.page == page; });
        if (lecture != lecturesAjustees.end() &&
            LectureAjustement(*page, lecture->noms) == lecture->empreinte)
            debout.push_back(page);
    }
    if (debout.empty())
        return false;
    std::erase_if(lecturesAjustees, [&debout](const TlectureAjustement& l) {
        return std::find(debout.begin(), debout.end(), l.page) == debout.end();
    });

    struct Tresultats {
        Tpage* page;
        bool ajustes;
        TtableauBorne<TVecteur, 1, NbreMaxModeles> theorique;
    };
    std::vector<Tresultats> gardes;
    for (Tpage* page : debout) {
        gardes.push_back({page, page->ParamAjustes, {}});
        // The model values go with a compilation: they are put back after it.
        if (recompile)
            std::swap(gardes.back().theorique, page->ValeurTheorique);
    }

    if (recompile) {
        // The quantities were made anew: the models are compiled again over them, the graph
        // and the order of the rows being as the fits left them, without a question.
        const bool verif = verifGraphe;
        const bool tri = prevenirTri;
        verifGraphe = false;
        prevenirTri = false;
        CompileModeles();
        prevenirTri = tri;
        if (!etatModele.contient(ModeleConstruit)) {
            verifGraphe = verif;
            gardes.clear();
            lecturesAjustees.clear();
        }
    }
    for (int p = 1; p <= NbrePages; ++p) {
        Tpage* page = tabPages[p].get();
        if (page == nullptr)
            continue;
        const auto garde = std::find_if(gardes.begin(), gardes.end(),
                                        [page](const Tresultats& r) { return r.page == page; });
        if (garde != gardes.end()) {
            page->ModeleCalcule = true;
            page->ModeleErrone = false;
            page->ParamAjustes = garde->ajustes;
            if (recompile)
                std::swap(page->ValeurTheorique, garde->theorique);
            continue;
        }
        // A page read as fitted and not shown yet keeps its stored fit through a change of
        // values made on another page, as it did when every fit was dropped, through pages
        // added to the document (a merge leaves the rows and quantities of the pages there as
        // they were), and through a global fit its model reads nothing of (the parameter graph
        // evaluated once the document is read, after the shown page's stored fit).
        const bool lu = (changement == TchangementLu::valeurs || finAjoutEnCours ||
                         (changement == TchangementLu::parametresGlb && !LitParametresGlb(*page))) &&
                        !page->ModeleCalcule && p != pageCourante;
        const bool ecrite = PageAjusteeEcrite(p);
        page->ModeleCalcule = false;
        page->ModeleErrone = false;
        page->ParamAjustes = false;
        if (p <= NbreMaxPages && !lu)
            ModeleCalcLu[static_cast<std::size_t>(p)] = false;
        // A fit a save would have written is gone: Exit asks.
        if (ecrite && !PageAjusteeEcrite(p) && !majFichierEnCours)
            modifDonnees = true;
    }
    const Tpage* courante =
        pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    if (courante != nullptr && courante->ModeleCalcule) {
        // The fit stands as the user saw it: shown again, it warns of nothing it warned of then.
        const TsansAvertissement sansAvertissement(InitiationAfaire);
        AfficheResultatModele();
        ui->MajBtn->setEnabled(false);
    } else {
        VideMemoResultat();
        ui->MajBtn->setEnabled(true);
    }
    Graphes[1]->modif.fixe(gmValeurModele, true);
    return true;
}
