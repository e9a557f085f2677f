#pragma once
// The document the file benchmarks write and read: 4 experimental variables ("V") over pages of
// equal rows, a time, a sine, a decay and a ramp with a missing value every 97 rows; and the
// folder of their files, removed at the end of the run.
#include "model/compile.h"

#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <memory>

namespace essai {

inline QTemporaryDir& Dossier()
{
    static QTemporaryDir dossier;
    return dossier;
}

inline QString Chemin(const char* nom)
{
    return Dossier().filePath(QString::fromLatin1(nom));
}

// A fresh document of these variables, without pages: the first a time in s, the others in V.
inline void VariablesTemps(std::initializer_list<const char*> noms)
{
    InitialisationCompile();
    RazDocument();
    bool temps = true;
    for (const char* nom : noms) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, temps ? "s" : "V", QString(), Variable);
        AjouteGrandeur(g);
        temps = false;
    }
    MajListesGrandeurs();
}

inline void PrepareDocument(int nbrePages, int nbreLignes)
{
    InitialisationCompile();
    RazDocument();
    for (const char* nom : {"t", "u", "v", "w"}) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, "V", QString(), Variable);
        AjouteGrandeur(g);
    }
    for (int p = 1; p <= nbrePages; ++p) {
        NouvellePage();
        Tpage& page = *tabPages[p];
        page.EcritNmes(nbreLignes);
        for (int i = 0; i < nbreLignes; ++i) {
            const double t = i * 1e-4;
            const auto r = static_cast<std::size_t>(i);
            page.ValeurVar[0][r] = t;
            page.ValeurVar[1][r] = std::sin(2 * 3.141592653589793 * p * t);
            page.ValeurVar[2][r] = std::exp(-t) * 1e-3;
            page.ValeurVar[3][r] = i % 97 == 0 ? std::nan("") : i * 12.5;
        }
    }
    pageCourante = 1;
}

} // namespace essai
