// The check of the model text: each line classified, the fitted and defined models compiled,
// the models counted, and what the set-up needs to know of them.
#include "fit/modelisation.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_modele.h"
#include "model/compile_page.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_texte.h"
#include "util/uniteker.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool modelesLies = false;

namespace {

enum TgenreLigneModele { lmCommentaire, lmDefini, lmParametre, lmAjuste, lmErreur };

const QString messageSyntaxe = QStringLiteral("Function syntax: name=expression");
const QString messageMaxi = QStringLiteral("At most 4 fits");
const QString messageGenreDefini =
    QStringLiteral("The models must be of the same type: either a function or a differential equation of "
                   "order 1 or 2");

bool EstParametreAjuste(const QString& nom)
{
    const TcodeGrandeur slot = IndexNom(nom);
    const TCodeParam k = CodeParamDeGrandeur(ParamNormal, slot);
    return k >= 1 && k <= NbreParametres[ParamNormal];
}

TgenreLigneModele GenreLigneModele(const QString& ligne)
{
    if (IsLigneCommentaire(ligne))
        return lmCommentaire;
    if (ligne.contains(QStringLiteral(":=")))
        return lmDefini;
    const int egal = ligne.indexOf(u'=');
    if (egal < 0)
        return lmErreur;
    QString nom = ligne.left(egal);
    SupprimeEspaces(nom);
    return EstParametreAjuste(nom) ? lmParametre : lmAjuste;
}

// The line without its blanks, and for each character kept its position in the line.
struct LigneCompacte {
    QString texte;
    std::vector<int> origine;
};

LigneCompacte Compacte(const QString& ligne)
{
    LigneCompacte c;
    for (int i = 0; i < ligne.size(); ++i) {
        if (ligne.at(i).unicode() > 32) {
            c.texte += ligne.at(i);
            c.origine.push_back(i);
        }
    }
    return c;
}

// The compiler reports positions in the line without its blanks (0 for the whole left-hand
// side); the user sees the line as typed.
void RamenePosition(const LigneCompacte& c, int& pos, int& lon)
{
    const int n = static_cast<int>(c.origine.size());
    auto versLigne = [&](int p) {
        if (n == 0)
            return p;
        if (p <= n)
            return c.origine[static_cast<std::size_t>(p - 1)] + 1;
        return c.origine[static_cast<std::size_t>(n - 1)] + 1 + (p - n);
    };
    const int debut = std::max(pos, 1);
    pos = versLigne(debut);
    if (lon > 0)
        lon = versLigne(debut + lon - 1) - pos + 1;
}

double CoeffSIExperimental(TcodeGrandeur index)
{
    const Tgrandeur* y = tabGrandeurs[index];
    if (!uniteSIActive || y == nullptr || y->fonct->genreC != g_experimentale)
        return 1;
    return y->coeffSI;
}

Tpage* PageEnCours()
{
    if (pageCourante < 1 || pageCourante > NbrePages)
        return nullptr;
    return tabPages[pageCourante].get();
}

} // namespace

// A fit interval does not start or end on a row without y. One that would hold no row then is
// left as it is: emptied, it no longer takes in the rows typed after it, and a reopened document
// would empty an interval that the saved one kept.
void RetireBordsSansY(Tpage& page, int n, TcodeGrandeur indexY)
{
    if (indexY >= NbreMaxGrandeurs || page.nmes() < 1)
        return;
    const TVecteur& y = page.ValeurVar[indexY];
    auto manque = [&y](int j) {
        return j < 0 || static_cast<std::size_t>(j) >= y.size() || std::isnan(y[j]);
    };
    const int dernier = page.nmes() - 1;
    int debut = page.Debut[n];
    int fin = page.Fin[n];
    if (debut == 0 && manque(0))
        debut = 1;
    if (fin == dernier && manque(dernier))
        fin = dernier - 1;
    if (debut > fin)
        return;
    page.Debut[n] = debut;
    page.Fin[n] = fin;
}

void Tmodelisation::AjouteModeleAjuste(const QString& ligne, int numeroLigne, int& posErreur, int& longErreur)
{
    if (NbreModeles >= NbreMaxModeles) {
        texteErreurCompile = messageMaxi;
        posErreur = 1;
        longErreur = 0;
        return;
    }
    ++NbreModeles;
    const int n = NbreModeles;
    Tmodele& m = *tabModeles[n];
    const LigneCompacte compacte = Compacte(ligne);
    m.LigneMemo = numeroLigne;
    m.GenreParam = ParamNormal;
    const bool compile = compileM(m, compacte.texte, posErreur, longErreur);
    if (!compile)
        RamenePosition(compacte, posErreur, longErreur);
    if (compacte.texte.toUpper().contains(QStringLiteral("PI")) || compacte.texte.contains(u'\u03C0') ||
        compacte.texte.contains(u'\u03C9'))
        PassageEnRadian(false);
    if (inverseAnnule)
        return;
    if (n >= 2) {
        const Tmodele& premier = *tabModeles[1];
        if (m.genreC != premier.genreC)
            IsModeleSysteme = false;
        else if (compile && (premier.genreC == g_diff1 || premier.genreC == g_diff2) &&
                 m.indexY == premier.indexY)
            IsModeleSysteme = false;
    }
    if (Tpage* page = PageEnCours(); compile && page != nullptr)
        RetireBordsSansY(*page, n, m.indexY);
}

void Tmodelisation::AjouteModeleDefini(const QString& ligne, int& posErreur, int& longErreur)
{
    if (NbreModelesDefinis >= NbreMaxModeles) {
        texteErreurCompile = messageMaxi;
        posErreur = 1;
        longErreur = 0;
        return;
    }
    ++NbreModelesDefinis;
    Tmodele& m = *tabModelesDefinis[NbreModelesDefinis];
    const LigneCompacte compacte = Compacte(ligne);
    m.GenreParam = ParamNormal;
    if (!compileM(m, compacte.texte, posErreur, longErreur)) {
        RamenePosition(compacte, posErreur, longErreur);
        return;
    }
    if (m.genreC != g_fonction && m.genreC != g_equation) {
        texteErreurCompile = messageGenreDefini;
        posErreur = 1;
        longErreur = 0;
    }
    m.CoeffSI = CoeffSIExperimental(m.indexY);
}

void Tmodelisation::VerifSyntaxeModele(int& posErreur, int& longErreur)
{
    IsModeleSysteme = true;
    etatModele.retire(ModeleDefini);
    for (int k = 1; k <= NbreMaxParam; ++k) {
        paramInverse[k] = false;
        // A parameter stays free to be fitted through its inverse until a line uses it otherwise.
        inversePermis[k] = true;
    }
    texteErreurCompile.clear();
    inverseAnnule = false;

    const QStringList lignes = LignesModele();
    for (int i = 0; i < lignes.size();) {
        const QString& ligne = lignes.at(i);
        int posLigne = 0;
        int lonLigne = 0;
        switch (GenreLigneModele(ligne)) {
        case lmAjuste:
            AjouteModeleAjuste(ligne, i, posLigne, lonLigne);
            break;
        case lmDefini:
            AjouteModeleDefini(ligne, posLigne, lonLigne);
            break;
        case lmErreur:
            texteErreurCompile = messageSyntaxe;
            posLigne = 1;
            lonLigne = 0;
            break;
        case lmCommentaire:
        case lmParametre:
            break;
        }
        if (!texteErreurCompile.isEmpty()) {
            posErreur += std::max(posLigne, 1);
            longErreur = lonLigne;
            break;
        }
        posErreur += static_cast<int>(ligne.size()) + 2;
        if (inverseAnnule) {
            // A parameter left the inverse form after an earlier line was compiled with it:
            // every line is compiled again with that parameter fitted on its own value.
            i = 0;
            posErreur = 0;
            texteErreurCompile.clear();
            NbreModeles = 0;
            NbreModelesDefinis = 0;
            inverseAnnule = false;
            continue;
        }
        ++i;
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            if (!paramInverse[k])
                inversePermis[k] = false;
    }

    if (!texteErreurCompile.isEmpty()) {
        AfficheErreur(texteErreurCompile, 0);
    } else {
        texteModelisation = lignes;
        const int np = NbreParametres[ParamNormal];
        for (int k = 1; k <= NbreModeles; ++k) {
            Tmodele& m = *tabModeles[k];
            m.NbreParamModele = 0;
            for (int i = 1; i <= np; ++i)
                if (m.depend.test(CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(i))))
                    ++m.NbreParamModele;
        }
        etatModele.ajoute(NbreModeles > 0 ? ModeleDefini : PasDeModele);
        if (NbreModelesDefinis > 0)
            etatModele.ajoute(SimulationDefinie);
    }
    ModeleModifie();

    modelesLies = false;
    TsetGrandeur parametres;
    for (int i = 1; i <= NbreParametres[ParamNormal]; ++i)
        parametres.set(CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(i)));
    for (int i = 1; i <= NbreModeles; ++i)
        for (int j = i + 1; j <= NbreModeles; ++j)
            if ((tabModeles[i]->depend & tabModeles[j]->depend & parametres).any())
                modelesLies = true;
}
