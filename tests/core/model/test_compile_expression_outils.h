/*
 * Drives a whole compilation from a list of lines and reports the first failure, with helpers to
 * read the result. Compile sends each line to the loop or the assignment compiler. Modes are
 * globals, so they are reset before and after each test.
 */
#pragma once
// A memo compiled line by line, as the quantities window drives it, in a small document.
#include "compile_outils_test.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_texte.h"
#include "util/uniteker.h"

class Memo : public DocumentVide {
protected:
    // On success ligne stays -1; otherwise it is the index of the failing line, from 0.
    struct Resultat {
        bool ok = true;
        int ligne = -1;
        QString message;
        int pos = 0;
        int lon = 0;
    };

    void SetUp() override
    {
        DocumentVide::SetUp();
        RemetReglages();
    }
    void TearDown() override
    {
        listeBoucle.Clear();
        RemetReglages();
        DocumentVide::TearDown();
    }
    static void RemetReglages()
    {
        modeAcquisition = acqClavier;
        simulationLog = false;
        uniteSIActive = false;
        angleEnDegre = false;
        BoucleEnCours = false;
    }

    // Compiles the lines from DebutCompilation to FinCompilation; stops at the first failure.
    Resultat Compile(QStringList& lignes)
    {
        DebutCompilation();
        Resultat r;
        for (int i = 0; i < lignes.size() && r.ok; ++i) {
            QString& l = lignes[i];
            if (IsLigneCommentaire(l))
                continue;
            if (l.startsWith("for "))
                r.ok = CompileBoucle(l, r.pos, r.lon);
            else if (l.startsWith("end"))
                r.ok = FinBoucle();
            else
                r.ok = CompileLigneMemo(l, r.pos, r.lon);
            if (!r.ok) {
                r.ligne = i;
                // Copied before FinCompilation runs, which happens after a failure too.
                r.message = texteErreurCompile;
            }
        }
        FinCompilation();
        return r;
    }
    // Once named, lignes is an lvalue, so this calls the overload above.
    Resultat Compile(QStringList&& lignes) { return Compile(lignes); }

    static Tgrandeur* Nom(const QString& nom) { return tabGrandeurs[IndexGrandeur(nom)]; }

    static bool UniteEst(const Tgrandeur* g, const QString& texte)
    {
        Tunite u;
        u.AffecteNomUnite(texte);
        // Compares dimension and power of ten: km and m differ by the latter.
        return g && g->UniteEgale(u) && g->puissance == u.puissance;
    }
};
