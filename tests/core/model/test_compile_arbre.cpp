/*
 * Checks how expression trees are built, simplified, copied and released. Each test starts from a
 * reset document to which the quantity x is added, then builds its tree from the leaves up, moving
 * the Pelement handles into their parent. A few constants are nodes shared by the whole program,
 * so many checks compare addresses with elementZero or elementUn: that proves both the value and
 * the sharing. Copying must hand those nodes on as they are, and releasing a tree must leave them
 * alive.
 */
#include "compile_outils_test.h"

#include <cmath>

namespace {

class Arbre : public DocumentVide {
protected:
    void SetUp() override
    {
        // The base resets the document, so it has to run before x is added or the reset would come
        // after the addition.
        DocumentVide::SetUp();
        x = Ajoute("x");
    }
    Tgrandeur* x = nullptr;
};

// Takes both operands over, so a handle passed here by std::move is empty afterwards. It goes
// through NouvelOperateur, not OperateurSimplifie: only the folding of NouvelOperateur is at work
// in the trees it builds.
Pelement Op(char16_t op, Pelement a, Pelement b)
{
    return NouvelOperateur(op, std::move(a), std::move(b));
}

} // namespace

TEST_F(Arbre, LesNombresZeroUnDeuxSontLesNoeudsPartages)
{
    EXPECT_EQ(NouveauNombre(0).get(), elementZero);
    EXPECT_EQ(NouveauNombre(1).get(), elementUn);
    EXPECT_EQ(NouveauNombre(2).get(), elementDeux);
    Pelement p = NouveauNombre(2.5);
    // 2.5 is no shared constant, so it gets a node of its own and can only be checked by value.
    EXPECT_FALSE(EstElementPartage(p.get()));
    EXPECT_EQ(p->Valeur, 2.5);
    EXPECT_EQ(elementPi->Valeur, 3.141592653589793);
    EXPECT_EQ(elementJ->TypeElement, RacineMoinsUn);
}

TEST_F(Arbre, LOperandeDroitConstantEstPlie)
{
    // x^(1/2) is the root of x.
    Pelement r = Op(u'^', NouvelleGrandeur(x), Op(u'/', NouveauNombre(1), NouveauNombre(2)));
    // The inner 1/2 is built first; the outer power takes it as 0.5 and turns into a function
    // node, whose argument is in Operand and no longer in OperG.
    ASSERT_EQ(r->TypeElement, Fonction);
    EXPECT_EQ(r->CodeF, racine);
    EXPECT_EQ(r->AdresseF, &FoncRacine);
    EXPECT_EQ(r->Operand->Pvar, x);

    // x*(3+4) is x*7; x^(2^3) is x^8; x+(3-2) holds the shared 1.
    struct Cas {
        char16_t op;
        double a, b, v;
    };
    // Operands and results are all exact in binary, such as 1.5*4 = 6, so the values can be
    // compared without a tolerance.
    const Cas cas[] = {{u'+', 3, 4, 7}, {u'^', 2, 3, 8}, {u'-', 3, 2, 1}, {u'*', 1.5, 4, 6}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.v);
        Pelement p = Op(u'*', NouvelleGrandeur(x), Op(c.op, NouveauNombre(c.a), NouveauNombre(c.b)));
        ASSERT_EQ(p->TypeElement, Operateur);
        ASSERT_EQ(p->OperD->TypeElement, Nombre);
        EXPECT_EQ(p->OperD->Valeur, c.v);
    }
    Pelement un = Op(u'+', NouvelleGrandeur(x), Op(u'-', NouveauNombre(3), NouveauNombre(2)));
    EXPECT_EQ(un->OperD.get(), elementUn);

    // The left operand is never folded, and a division by zero folds to an infinity.
    Pelement gauche = Op(u'+', Op(u'+', NouveauNombre(1), NouveauNombre(1)), NouvelleGrandeur(x));
    EXPECT_EQ(gauche->OperG->TypeElement, Operateur);
    Pelement infini = Op(u'*', NouvelleGrandeur(x), Op(u'/', NouveauNombre(1), NouveauNombre(0)));
    EXPECT_TRUE(std::isinf(infini->OperD->Valeur));
    // A negative base with exponent 0.5 has no real value: the tree is still built and holds a
    // NaN, which needs isnan because it never equals itself.
    Pelement nan = Op(u'*', NouvelleGrandeur(x), Op(u'^', NouveauNombre(-8), NouveauNombre(0.5)));
    EXPECT_TRUE(std::isnan(nan->OperD->Valeur));
}

TEST_F(Arbre, OperateurSimplifieOteLesZerosEtLesUns)
{
    // These results hold whatever x is worth: 0/x gives 0 and x^0 gives 1 without looking at x,
    // even though x could be 0 in some row.
    EXPECT_EQ(OperateurSimplifie(u'*', NouveauNombre(0), NouvelleGrandeur(x)).get(), elementZero);
    EXPECT_EQ(OperateurSimplifie(u'^', NouvelleGrandeur(x), NouveauNombre(0)).get(), elementUn);
    EXPECT_EQ(OperateurSimplifie(u'^', NouveauNombre(1), NouvelleGrandeur(x)).get(), elementUn);
    EXPECT_EQ(OperateurSimplifie(u'/', NouveauNombre(0), NouvelleGrandeur(x)).get(), elementZero);
    EXPECT_EQ(OperateurSimplifie(u'-', NouveauNombre(0), NouveauNombre(0)).get(), elementZero);

    for (char16_t op : {u'+', u'-', u'*', u'/', u'^', u'@', u'#'}) {
        SCOPED_TRACE(static_cast<int>(op));
        // The neutral right operand is 1 for * / ^ and 0 for the other operators listed: x/1 and
        // x-0 both come back as the plain x node.
        const bool neutreUn = op == u'*' || op == u'/' || op == u'^';
        Pelement p = OperateurSimplifie(op, NouvelleGrandeur(x), NouveauNombre(neutreUn ? 1 : 0));
        ASSERT_EQ(p->TypeElement, Grandeur);
        EXPECT_EQ(p->Pvar, x);
    }

    // Zero is neutral only on the right of a subtraction: 0-x must keep its sign change, hence the
    // opposite function.
    Pelement oppose0 = OperateurSimplifie(u'-', NouveauNombre(0), NouvelleGrandeur(x));
    ASSERT_EQ(oppose0->TypeElement, Fonction);
    EXPECT_EQ(oppose0->CodeF, oppose);

    // A comparison has no neutral operand, so 0<x stays a full operator node.
    Pelement autre = OperateurSimplifie(u'<', NouveauNombre(0), NouvelleGrandeur(x));
    EXPECT_EQ(autre->TypeElement, Operateur);
    EXPECT_EQ(autre->CodeOp, u'<');
}

TEST_F(Arbre, FonctionSimplifieeOteRacinesCarresEtValeursConnues)
{
    Pelement carreRacine = FonctionSimplifiee(Carre, NouvelleFonction(racine, NouvelleGrandeur(x)));
    ASSERT_EQ(carreRacine->TypeElement, Grandeur);
    EXPECT_EQ(carreRacine->Pvar, x);

    // The root of a square is the absolute value, not x: for x = -3 the square is 9 and its root
    // 3. AdresseF must change along with CodeF.
    Pelement racineCarre = FonctionSimplifiee(racine, NouvelleFonction(Carre, NouvelleGrandeur(x)));
    ASSERT_EQ(racineCarre->TypeElement, Fonction);
    EXPECT_EQ(racineCarre->CodeF, absolue);
    EXPECT_EQ(racineCarre->AdresseF, &FoncAbsolue);
    EXPECT_EQ(racineCarre->Operand->Pvar, x);

    struct Cas {
        TCodeFonction code;
        double u;
        Telement* attendu;
    };
    const Cas cas[] = {{sinus, 0, elementZero},       {oppose, 0, elementZero}, {cosinus, 0, elementUn},
                       {exponentielle, 0, elementUn}, {inverse, 1, elementUn},  {racine, 1, elementUn},
                       {absolue, 1, elementUn},       {racine, 0, elementZero}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(FonctionSimplifiee(c.code, NouveauNombre(c.u)).get(), c.attendu);
    }
    // The inverse of 0 has no known value to put in its place, so the function node is kept.
    Pelement inverse0 = FonctionSimplifiee(inverse, NouveauNombre(0));
    EXPECT_EQ(inverse0->TypeElement, Fonction);
    EXPECT_EQ(inverse0->AdresseF, &FoncInverse);
}

TEST_F(Arbre, LaCopieEstProfondeEtIndependante)
{
    Tgrandeur* t = Ajoute("t");
    // PIECEWISE([x<1, x*2], [x<2, t], 5)
    Pelement chaine = NouveauPieceWise(
        Op(u'<', NouvelleGrandeur(x), NouveauNombre(1)), Op(u'*', NouvelleGrandeur(x), NouveauNombre(2)),
        NouveauPieceWise(Op(u'<', NouvelleGrandeur(x), NouveauNombre(2)), NouvelleGrandeur(t),
                         NouveauPieceWise(nullptr, nullptr, NouveauNombre(5))));
    Pelement copie = CopieElement(chaine.get());
    // The original is released before the copy is looked at, so a copy that still pointed into it
    // would be reading freed nodes below.
    LibereElement(chaine);
    EXPECT_EQ(chaine, nullptr);

    ASSERT_EQ(copie->TypeElement, PieceWise);
    // Deep copying stops at the shared constants: the 1 and the 2 are the same nodes as in the
    // original.
    EXPECT_EQ(copie->PWtest->OperD.get(), elementUn);
    EXPECT_EQ(copie->PWthen->OperD.get(), elementDeux);
    const Telement* second = copie->PWtestElse.get();
    ASSERT_EQ(second->TypeElement, PieceWise);
    EXPECT_EQ(second->PWthen->Pvar, t);
    const Telement* dernier = second->PWtestElse.get();
    ASSERT_EQ(dernier->TypeElement, PieceWise);
    // The last link of the chain has neither test nor result; its default value 5 sits in
    // PWtestElse, where the other links hold the next one.
    EXPECT_EQ(dernier->PWtest, nullptr);
    EXPECT_EQ(dernier->PWthen, nullptr);
    EXPECT_EQ(dernier->PWtestElse->Valeur, 5);

    Pelement glb = NouvelleFonctionGlbComplete(
        Moyenne,
        NouvelleGrandeurIndicee(x, Op(u'-', NouvelleGrandeur(tabGrandeurs[cIndiceLigne]), NouveauNombre(1)),
                                nullptr, 3),
        nullptr, nullptr, x, t, 4.5, 6);
    glb->typeGlb = Constante;
    // Set in the source only, so that the null found in the copy shows that CopieElement leaves
    // OperandDer out.
    glb->OperandDer = NouvelleGrandeur(x);
    Pelement copieGlb = CopieElement(glb.get());
    EXPECT_EQ(copieGlb->CodeFglb, Moyenne);
    EXPECT_EQ(copieGlb->typeGlb, Constante);
    EXPECT_EQ(copieGlb->valeurGlb, 4.5);
    EXPECT_EQ(copieGlb->valeurInitDer, 6);
    EXPECT_EQ(copieGlb->OperandDer, nullptr);
    EXPECT_EQ(copieGlb->varx, x);
    EXPECT_EQ(copieGlb->vary, t);
    ASSERT_EQ(copieGlb->OperandGlb->TypeElement, GrandeurIndicee);
    // The row index is an operator node, x[i-1], and must be duplicated: two trees owning it would
    // both release it.
    EXPECT_NE(copieGlb->OperandGlb->IndexLigne.get(), glb->OperandGlb->IndexLigne.get());
    EXPECT_EQ(copieGlb->OperandGlb->Numero, 3);

    EXPECT_EQ(CopieElement(elementJ).get(), elementJ);
    EXPECT_EQ(CopieElement(nullptr), nullptr);
}

TEST_F(Arbre, LibererUnArbreDeNoeudsPartagesNeLesDetruitPas)
{
    Pelement p = Op(u'+', NouveauNombre(0), NouveauNombre(1));
    // Wraps a shared node in an owning handle; releasing that handle must not destroy the node.
    Pelement q = Pelement(elementPi);
    LibereElement(p);
    LibereElement(q);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(elementZero->Valeur, 0);
    EXPECT_EQ(elementUn->Valeur, 1);
    EXPECT_EQ(elementPi->Valeur, 3.141592653589793);
}

TEST_F(Arbre, LImaginaireNEstChercheQuAuTraversDesOperateursEtDesFonctions)
{
    EXPECT_TRUE(ContientRacineMoinsUn(
        Op(u'+', NouvelleGrandeur(x), NouvelleFonction(oppose, Pelement(elementJ))).get()));
    // The search does not enter a conditional, so the imaginary unit in its test goes unreported.
    EXPECT_FALSE(ContientRacineMoinsUn(
        NouveauSiAlorsSinon(Pelement(elementJ), NouveauNombre(1), NouveauNombre(2)).get()));
    EXPECT_FALSE(ContientRacineMoinsUn(NouvelleGrandeur(x).get()));
}
