/*
 * Supplies the fixture shared by the reader's tests. SetUp fills an empty document with a few
 * quantities; Lit then loads the fonction member, runs AnalyseExpression and reports the outcome,
 * with Texte printing the tree. Valeur works on the same tree afterwards, so it sees the latest
 * reading only.
 */
#pragma once
// Reading expressions in a small document, with a compact text of the tree read and a plain
// evaluation of its arithmetic, for the tests of the reader.
#include "compile_outils_test.h"

#include <cmath>

class Parseur : public DocumentVide {
protected:
    // The defaults of -1 cannot be mistaken for a position set by the reader.
    struct Lu {
        bool ok = false;
        QString message;
        int pos = -1;
        int lon = -1;
        QString arbre;
    };

    void SetUp() override
    {
        DocumentVide::SetUp();
        // These globals outlive a test, so they are reset on the way in and again in TearDown.
        // Otherwise a test that turns on simulation or page mode would change the results of the
        // next.
        RemetDrapeaux();
        t = Ajoute("t");
        x = Ajoute("x");
        y = Ajoute("y");
        k = Ajoute("k", ConstanteGlb, g_fonction);
        c = Ajoute("c", Constante);
        Ajoute("nom", Variable, g_texte);
    }
    void TearDown() override
    {
        RemetDrapeaux();
        DocumentVide::TearDown();
    }
    static void RemetDrapeaux()
    {
        modeAcquisition = acqClavier;
        modeCalculPage = false;
        RecupereParam = false;
        BoucleEnCours = false;
        ParamModeleUtilise = false;
    }

    // Reads texte as a calculated quantity would: every user quantity and "iPage" allowed.
    Lu Lit(const QString& texte, bool ajuste = false, int ordre = 0, Tgrandeur* defini = nullptr)
    {
        // The fields reset here are those a reading takes as input. The rest of fonction carries
        // over from one call to the next, addrYp included.
        fonction.expression = texte;
        fonction.addrY = defini;
        fonction.depend.reset();
        // On entry depend is the set of quantities the expression may use; a quantity whose bit is
        // missing is not recognised.
        for (int i = 0; i < NbreGrandeurs; ++i)
            fonction.depend.set(i);
        fonction.depend.set(cIndicePage);
        Lu r;
        r.ok = AnalyseExpression(fonction, r.pos, r.lon, ajuste, ParamNormal, ordre);
        r.message = texteErreurCompile;
        r.arbre = Texte(fonction.calcul.get());
        return r;
    }

    static QString Nombre(double v) { return QString::number(v, 'g', 15); }

    static QString Texte(const Telement* p)
    {
        if (!p)
            return QString();
        // Pi is recognised by the address of its shared element, so this must come before the
        // switch on the type.
        if (p == elementPi)
            return "pi";
        switch (p->TypeElement) {
        case Operateur:
            return "(" + Texte(p->OperG.get()) + QChar(p->CodeOp) + Texte(p->OperD.get()) + ")";
        case Fonction: {
            const QString nom = p->CodeF == angle ? QString("ANGLE") : NomFonction(p->CodeF);
            return nom + "(" + Texte(p->Operand.get()) + ")";
        }
        // The qualifier is required: inside the class, Nombre alone is the function above.
        case ::Nombre:
            return Nombre(p->Valeur);
        case Grandeur:
            return p->Pvar->nom;
        case Incert:
            return "u(" + p->Pvar->nom + ")";
        case IfThenElse:
            return "IF(" + Texte(p->test.get()) + "," + Texte(p->positif.get()) + "," +
                   Texte(p->negatif.get()) + ")";
        case PieceWise:
            // The last branch of a PIECEWISE has neither test nor value, so it prints as PW(,,2).
            return "PW(" + Texte(p->PWtest.get()) + "," + Texte(p->PWthen.get()) + "," +
                   Texte(p->PWtestElse.get()) + ")";
        case RacineMoinsUn:
            return "j";
        case FonctionGlb: {
            QStringList parts;
            if (p->vary)
                parts << "y:" + p->vary->nom;
            if (p->varx)
                parts << "x:" + p->varx->nom;
            if (p->OperandGlb)
                parts << "g:" + Texte(p->OperandGlb.get());
            if (p->OperandDebut)
                parts << "d:" + Texte(p->OperandDebut.get());
            if (p->OperandFin)
                parts << "f:" + Texte(p->OperandFin.get());
            // Only the parts present are printed, and a valeurGlb of 0 counts as absent.
            if (p->valeurGlb != 0)
                parts << "v:" + Nombre(p->valeurGlb);
            return "#" + QString::number(p->CodeFglb) + "(" + parts.join(",") + ")";
        }
        case GrandeurIndicee:
            // A computed row prints as its tree, x[(i-1)], and a fixed one with #, x[#3]; a page,
            // if any, follows a semicolon.
            return p->Pvariab->nom + "[" +
                   (p->IndexLigne ? Texte(p->IndexLigne.get()) : "#" + Nombre(p->Numero)) +
                   (p->indexPage ? ";" + Texte(p->indexPage.get()) : QString()) + "]";
        case grandeurEuler:
            return p->PvariabE->nom + "{" + Texte(p->IndexLigneE.get()) + "}";
        default:
            return "?";
        }
    }

    // Arithmetic of numbers, quantities' current values and scalar functions.
    static double Valeur(const Telement* p)
    {
        switch (p->TypeElement) {
        case ::Nombre:
            return p->Valeur;
        case Grandeur:
            return p->Pvar->valeurCourante;
        case Fonction:
            return p->AdresseF(Valeur(p->Operand.get()));
        case Operateur: {
            const double a = Valeur(p->OperG.get()), b = Valeur(p->OperD.get());
            switch (p->CodeOp) {
            case u'+':
                return a + b;
            case u'-':
                return a - b;
            case u'*':
                return a * b;
            case u'/':
                return a / b;
            case u'^':
                return std::pow(a, b);
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
        // Any node not handled above gives NaN, which compares equal to nothing and so fails the
        // test instead of passing unnoticed.
        return std::nan("");
    }

    Tfonction fonction;
    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    Tgrandeur* k = nullptr;
    Tgrandeur* c = nullptr;
};
