/*
 * Shifts a quantity's values on one page by a new origin, either in place or into a second column
 * kept beside the first. The in-place route overwrites the column; the copy route finds or makes a
 * constant and a calculated Variable, then writes their values for the given page alone. Room and
 * names are checked before anything is added to the quantity table, and a copy that fails to
 * compile takes the entries added with it out again. Slots are plain positions in that table, so
 * they are looked up again by name once a new constant has been moved.
 */
#include "model/compile_origine.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"

#include <memory>
#include <utility>

namespace {

// LigneOrigine and CopieOrigine must use the same prefix: the compiled copy finds its constant by
// this name.
const QString prefixeOrigine = QStringLiteral("Δ");

bool EstDuGenre(TcodeGrandeur index, TgenreGrandeur genre)
{
    return index < NbreGrandeurs && tabGrandeurs[index] != nullptr && tabGrandeurs[index]->genreG == genre;
}

// Writes the values of a Variable on page p; the column must hold the page's rows.
TVecteur* Colonne(Tpage& p, TcodeGrandeur index)
{
    if (!EstDuGenre(index, Variable))
        return nullptr;
    TVecteur& v = p.ValeurVar[static_cast<std::size_t>(index)];
    // A column shorter than the page counts as missing, so callers can run to nmes() without
    // testing each index.
    return static_cast<int>(v.size()) >= p.nmes() ? &v : nullptr;
}

// The user quantity of that name; the built-in quantities and the parameters do not count.
TcodeGrandeur QuantiteUtilisateur(const QString& nom)
{
    const TcodeGrandeur index = IndexGrandeur(nom);
    return index < NbreGrandeurs ? index : grandeurInconnue;
}

bool EstPageCourante(const Tpage& p)
{
    return pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante].get() == &p;
}

} // namespace

QString LigneOrigine(const QString& nom)
{
    return nom + QStringLiteral("0=") + nom + QStringLiteral("-") + prefixeOrigine + nom;
}

void DecaleOrigine(Tpage& p, TcodeGrandeur q, double xOrigine)
{
    TVecteur* v = Colonne(p, q);
    if (v == nullptr)
        return;
    // Shifts add up: with origin 2, rows 5 and 7 become 3 and 5, and a second identical call makes
    // them 1 and 3. NaN rows stay NaN.
    for (int i = 0; i < p.nmes(); ++i)
        (*v)[static_cast<std::size_t>(i)] -= xOrigine;
}

TcopieOrigine CopieOrigine(Tpage& p, TcodeGrandeur q, double xOrigine, const QString& ligne)
{
    TcopieOrigine resultat;
    if (!EstDuGenre(q, Variable))
        return resultat;
    // Refers to the quantity itself, not to its slot: its name is read again after the reordering
    // below.
    const Tgrandeur& abscisse = *tabGrandeurs[q];
    const QString nomConstante = prefixeOrigine + abscisse.nom;
    const QString nomCopie = abscisse.nom + QStringLiteral("0");
    TcodeGrandeur constante = QuantiteUtilisateur(nomConstante);
    TcodeGrandeur copie = QuantiteUtilisateur(nomCopie);
    // With one free place left, one missing quantity fits but two are refused, before either is
    // made.
    const int aCreer = (constante == grandeurInconnue ? 1 : 0) + (copie == grandeurInconnue ? 1 : 0);
    if (NbreGrandeurs + aCreer > NbreMaxGrandeurs) {
        resultat.erreur = QStringLiteral("Too many quantities");
        return resultat;
    }
    // A name the document keeps for something else (a fitted parameter, the step of a
    // simulation) cannot be given.
    for (const auto& [index, nom] : {std::pair{constante, nomConstante}, std::pair{copie, nomCopie}})
        if (index == grandeurInconnue && !VerifNom(nom, grandeurInconnue)) {
            resultat.erreur = texteErreurCompile;
            return resultat;
        }
    const int nbreAvant = NbreGrandeurs;
    // Removes from the last slot down, so that no removal shifts an entry still to be removed.
    const auto annule = [&resultat, nbreAvant] {
        for (int i = NbreGrandeurs - 1; i >= nbreAvant; --i)
            RetireGrandeur(static_cast<TcodeGrandeur>(i));
        resultat.grandeurCreee = false;
    };

    bool constanteCreee = false;
    // The constant is made before the copy, whose expression names it when it is compiled.
    if (constante == grandeurInconnue) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nomConstante, abscisse.nomUnite(), QString(), Constante);
        g->fonct->genreC = g_experimentale;
        constante = AjouteGrandeur(g);
        resultat.grandeurCreee = true;
        constanteCreee = true;
    }
    if (copie == grandeurInconnue) {
        // For x0=x-Δx this keeps x-Δx. Without an equals sign indexOf gives -1, and mid(0) keeps
        // the whole line.
        const qsizetype egal = ligne.indexOf(u'=');
        auto g = std::make_unique<Tgrandeur>();
        g->init(nomCopie, abscisse.nomUnite(), ligne.mid(egal + 1), Variable);
        copie = AjouteGrandeur(g);
        resultat.grandeurCreee = true;
        int posErreur = 0;
        int longErreur = 0;
        if (copie == grandeurInconnue || !CompileG(*tabGrandeurs[copie], posErreur, longErreur, 0)) {
            resultat.erreur = texteErreurCompile;
            annule();
            return resultat;
        }
        tabGrandeurs[copie]->fonct->genreC = g_fonction;
    }
    if (constanteCreee) {
        // Kept as data, where a read of the document saved puts it: before the calculated
        // quantities, which move on one place.
        PlaceAvantCalculees(constante);
        constante = QuantiteUtilisateur(nomConstante);
        copie = QuantiteUtilisateur(nomCopie);
        q = QuantiteUtilisateur(abscisse.nom);
    }

    if (EstDuGenre(constante, Constante)) {
        p.ValeurConst[static_cast<std::size_t>(constante)] = xOrigine;
        // valeurCourante follows the current page, so the origin of another page must not reach
        // it.
        if (EstPageCourante(p))
            tabGrandeurs[constante]->valeurCourante = xOrigine;
    }
    const TVecteur* source = Colonne(p, q);
    TVecteur* cible = Colonne(p, copie);
    if (source != nullptr && cible != nullptr)
        for (int i = 0; i < p.nmes(); ++i)
            (*cible)[static_cast<std::size_t>(i)] = (*source)[static_cast<std::size_t>(i)] - xOrigine;
    resultat.ok = true;
    return resultat;
}
