#pragma once
// The main frame of a benchmark of the running program, made as the program makes it at start,
// and its end.
#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "reglages/options.h"
#include "reglages/tavmain_etat.h"
#include "shell/demarrage.h"
#include "shell/tavmain.h"
#include "util/tavutil_messages.h"

#include <QCoreApplication>

#include <memory>

// The program's start around the frame (settings, compiler, the document view and the user given,
// the windows), then the frame shown at 1280×800.
inline std::unique_ptr<TFTavinexoMain> DemarreCadreBanc(TvueDocument& vue, TinterfaceUtilisateur& utilisateur)
{
    InitialiseTavutil(QCoreApplication::applicationFilePath());
    InitialiseEmplacementsOptions(QCoreApplication::applicationFilePath());
    InitialisationCompile();
    FixeVueDocument(&vue);
    FixeInterfaceUtilisateur(&utilisateur);
    FixePompeMessages([] { QCoreApplication::processEvents(); });
    EnregistreFenetresProgramme();
    auto cadre = std::make_unique<TFTavinexoMain>(QStringList{QStringLiteral("/N")});
    CableProgramme(*cadre);
    cadre->resize(1280, 800);
    cadre->show();
    return cadre;
}

// The frame closed without a question, and what its start set undone.
inline void FermeCadreBanc(std::unique_ptr<TFTavinexoMain>& cadre)
{
    modifDonnees = false;
    cadre.reset();
    FixeVueDocument(nullptr);
    FixeInterfaceUtilisateur(nullptr);
    FinalisationCompile();
}
