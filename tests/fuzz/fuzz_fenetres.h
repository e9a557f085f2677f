#pragma once
// What the targets of the windows' block readers share: a graphics application without a screen,
// made once, and the input opened as the document file with its first line current, as the
// document reader hands a block to its window.
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "util/tavutil_fichier.h"

#include <QGuiApplication>

namespace fuzz {

inline void InitialiseFenetres(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    InitialiseDocument();
}

// The input in a file of this process, opened for reading in a new small document.
inline void OuvreBloc(const std::uint8_t* data, std::size_t size, const QString& nom)
{
    const QString chemin = Fichier(data, size, nom);
    DocumentNeuf();
    Exige(fichierTexte.OuvreLecture(chemin), "OuvreLecture", chemin);
    finFichier = false;
    LitLigne();
}

inline void FermeBloc()
{
    fichierTexte.Abandonne();
    finFichier = false;
    ligneCourante.clear();
}

} // namespace fuzz
