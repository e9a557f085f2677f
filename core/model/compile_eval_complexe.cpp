// Complex evaluation of expression trees, for the transfer functions of frequency filters.
#include "model/compile_eval.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_eval_interne.h"
#include "model/compile_glb.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"

#include <cmath>

using evaluation::NaN;

namespace {

// Applies an operator node to two operands already evaluated. Arithmetic works on both parts;
// comparisons and the lettered operators pass only the real parts to OperationReelle, so 1+5j and
// 1+9j compare as 1 with 1, and a NaN or infinite real part gives NaN.
void OperateurComplexe(const Telement* p, const Tcomplexe& a, const Tcomplexe& b, Tcomplexe& z)
{
    switch (p->CodeOp) {
    case u'+':
        SommeComplexe(a, b, z);
        break;
    case u'-':
    // An equation counts as left side minus right side, zero where they agree: 3+2j = 1+2j gives
    // 2+0j.
    case u'=':
        DifferenceComplexe(a, b, z);
        break;
    case u'*':
        ProduitComplexe(a, b, z);
        break;
    case u'/':
        QuotientComplexe(a, b, z);
        break;
    case u'^':
        PuissanceComplexe(a, b, z);
        break;
    case u'<':
    case u'>':
    case u'\u2264':
    case u'\u2265':
    case u'A':
    case u'O':
    case u'X':
    case u'N':
    case u'M':
        z = {evaluation::OperationReelle(p->CodeOp, a.re, b.re), 0};
        break;
    default:
        z = {0, 0};
    }
}

void FonctionComplexe(const Telement* p, const Tcomplexe& u, Tcomplexe& z)
{
    switch (p->CodeF) {
    case absolue:
        z = {ModuleComplexe(u), 0};
        break;
    case oppose:
        z = {-u.re, -u.im};
        break;
    case inverse:
        QuotientComplexe(complexeUn, u, z);
        break;
    case Carre:
        ProduitComplexe(u, u, z);
        break;
    case racine:
        RacineComplexe(u, z);
        break;
    case exponentielle:
        ExpComplexe(u, z);
        break;
    case reelle:
        z = {u.re, 0};
        break;
    case imaginaire:
        z = {0, u.im};
        break;
    case argument:
        // In the angle unit of the program, as the real ARG gives it.
        z = {RadianEnAngle(ArgumentComplexe(u)), 0};
        break;
    default:
        // A function without a complex form is applied to the real part alone and the imaginary
        // part is dropped. An infinite or NaN argument gives NaN without the call.
        if (p->AdresseF == nullptr)
            evaluation::ErreurArbre();
        z = {std::isfinite(u.re) ? p->AdresseF(u.re) : NaN, 0};
    }
}

void FonctionGlbComplexe(Telement* p, Tcomplexe& z)
{
    // Set before the switch, so a kind that has no case below comes out as 1 whatever z held on
    // entry.
    z = complexeUn;
    switch (p->CodeFglb) {
    case cCnp:
    case cCreneau:
    case cTriangle:
    case cBitAlea:
    case cBessel:
    case cPeigne:
    case FonctionPage:
        z = {ValeurFonctionGlb(p), 0};
        break;
    case PythonVar:
    case PythonConst:
        // CompileG points varx at the quantity being defined, so this node reads that quantity's
        // own current value.
        if (p->varx == nullptr)
            evaluation::ErreurArbre();
        z = {p->varx->valeurCourante, 0};
        break;
    case grandeurPage: {
        // The value of a constant on another page: a page number outside the document reads
        // nothing.
        int e = 0;
        // The page number is itself an expression, rounded with ties to even: 2.5 reads page 2 and
        // 3.5 reads page 4. The order of the tests below matters, since tabPages is indexed only
        // once e is known to lie within range.
        const bool numeroValide = evaluation::ArrondiEntier(ValeurElement(p->OperandGlb.get()), e);
        if (p->varx == nullptr || !numeroValide || e < 1 || e > NbrePages || e > NbreMaxPages ||
            !tabPages[static_cast<std::size_t>(e)] || p->varx->indexG >= TtabGrandeurs::taille)
            z = {NaN, 0};
        else
            z = {tabPages[static_cast<std::size_t>(e)]->ValeurCourante[p->varx->indexG], 0};
        break;
    }
    default:
        break;
    }
}

} // namespace

// Walks the tree recursively and leaves the value of p in z. Operands go into locals first, so z
// is written from finished operands. The null check at the top also serves the recursive calls: a
// missing operand or branch raises its error there.
void ValeurElementComplexe(Telement* p, Tcomplexe& z)
{
    if (p == nullptr)
        evaluation::ErreurArbre();
    switch (p->TypeElement) {
    case Operateur: {
        Tcomplexe a{}, b{};
        ValeurElementComplexe(p->OperG.get(), a);
        ValeurElementComplexe(p->OperD.get(), b);
        OperateurComplexe(p, a, b, z);
        return;
    }
    case Fonction: {
        Tcomplexe u{};
        ValeurElementComplexe(p->Operand.get(), u);
        FonctionComplexe(p, u, z);
        return;
    }
    case Nombre:
        z = {p->Valeur, 0};
        return;
    case Grandeur:
        if (p->Pvar == nullptr)
            evaluation::ErreurArbre();
        z = {p->Pvar->valeurCourante, p->Pvar->valeurCouranteIm};
        return;
    case Incert:
        if (p->Pvar == nullptr)
            evaluation::ErreurArbre();
        z = {p->Pvar->IncertCourante, 0};
        return;
    case RacineMoinsUn:
        z = complexeJ;
        return;
    case IfThenElse: {
        Tcomplexe test{};
        ValeurElementComplexe(p->test.get(), test);
        // Only the chosen branch is evaluated. The imaginary part of the test is ignored, and a
        // NaN test fails the comparison and so takes negatif.
        ValeurElementComplexe(test.re > 0 ? p->positif.get() : p->negatif.get(), z);
        return;
    }
    case PieceWise: {
        // The chain of conditions is followed in a loop; the first test with a positive real part
        // decides, and later links are not evaluated. The node that ends the chain is the "else"
        // value, and a chain ending in null raises the tree error.
        Telement* lien = p;
        while (lien != nullptr && lien->TypeElement == PieceWise) {
            // Stays negative when the link has no test, so that link is passed over.
            Tcomplexe test{-1, 0};
            if (lien->PWtest)
                ValeurElementComplexe(lien->PWtest.get(), test);
            if (test.re > 0) {
                ValeurElementComplexe(lien->PWthen.get(), z);
                return;
            }
            lien = lien->PWtestElse.get();
        }
        ValeurElementComplexe(lien, z);
        return;
    }
    case FonctionGlb:
        FonctionGlbComplexe(p, z);
        return;
    case GrandeurIndicee:
    case IncertIndicee:
    case grandeurEuler:
        // Transfer functions never hold these; their real value is the useful reading.
        z = {ValeurElement(p), 0};
        return;
    case BoucleFor:
    case Texte:
        z = {NaN, 0};
        return;
    }
}
