#pragma once
// A small document of experimental columns whose calculation memo is compiled and whose pages
// are recalculated, for the tests of the page recalculation.
#include "../support/utilisateur_factice.h"
#include "compile_outils_test.h"
#include "reglages/options_reglages.h"
#include "util/fft.h"
#include "util/tavutil_nombres.h"
#include "util/nan.h"

#include <cmath>
#include <limits>
#include <vector>

class Recalcul : public DocumentVide {
protected:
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
        modeChiffreSignif = 0;
        modeLatex = false;
        typeFenetreFFT = 0;
        avecZeroPadding = false;
    }

    // An experimental Variable (or Constante) added to the document.
    static Tgrandeur* Donnee(const QString& nom, const QString& unite = {}, TgenreGrandeur genre = Variable)
    {
        return Ajoute(nom, genre, g_experimentale, unite);
    }

    // n pages of nmes rows, page 1 current.
    static void Pages(int n, int nmes) { CreePages(n, nmes); }

    static void Remplit(const QString& nom, const std::vector<double>& valeurs, int page = 1)
    {
        TVecteur& colonne = tabPages[page]->ValeurVar[IndexGrandeur(nom)];
        for (std::size_t k = 0; k < valeurs.size(); ++k)
            colonne[k] = valeurs[k];
    }
    static void RemplitIncert(const QString& nom, const std::vector<double>& valeurs, int page = 1)
    {
        TVecteur& colonne = tabPages[page]->IncertVar[IndexGrandeur(nom)];
        for (std::size_t k = 0; k < valeurs.size(); ++k)
            colonne[k] = valeurs[k];
    }
    // Column nom of the page filled with f(row).
    template <typename F> static void Genere(const QString& nom, F f, int page = 1)
    {
        TVecteur& colonne = tabPages[page]->ValeurVar[IndexGrandeur(nom)];
        for (int i = 0; i < tabPages[page]->nmes(); ++i)
            colonne[static_cast<std::size_t>(i)] = f(i);
    }

    // Compiles the memo lines, builds the propagated uncertainties and recalculates every page.
    static void Memo(QStringList lignes)
    {
        DebutCompilation();
        for (QString& l : lignes) {
            int pos = 0;
            int lon = 0;
            bool ok;
            if (l.startsWith("for "))
                ok = CompileBoucle(l, pos, lon);
            else if (l.startsWith("end"))
                ok = FinBoucle();
            else
                ok = CompileLigneMemo(l, pos, lon);
            EXPECT_TRUE(ok) << l.toStdString() << ": " << texteErreurCompile.toStdString();
        }
        // The end of a compilation propagates the uncertainties and recalculates every page.
        FinCompilation();
    }

    static double Valeur(const QString& nom, int ligne, int page = 1)
    {
        return tabPages[page]->ValeurVar[IndexGrandeur(nom)][static_cast<std::size_t>(ligne)];
    }
    static double Incert(const QString& nom, int ligne, int page = 1)
    {
        return tabPages[page]->IncertVar[IndexGrandeur(nom)][static_cast<std::size_t>(ligne)];
    }
    static double ValeurPage(const QString& nom, int page = 1)
    {
        return tabPages[page]->ValeurConst[IndexGrandeur(nom)];
    }
    static std::vector<double> Colonne(const QString& nom, int page = 1)
    {
        const TVecteur& c = tabPages[page]->ValeurVar[IndexGrandeur(nom)];
        return std::vector<double>(c.begin(), c.begin() + tabPages[page]->nmes());
    }
};
