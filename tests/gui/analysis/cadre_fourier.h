#pragma once
// The main frame shown on the document as it stands, with the spectrum window opened by its
// "Fourier" command.
#include "fenetre_fourier.h"

#include "../shell/cadre_test.h"

#include <QAction>

inline void OuvreFourierParLeCadre(std::unique_ptr<TFTavinexoMain>& cadre)
{
    EnregistreFenetreFourier();
    cadre = std::make_unique<TFTavinexoMain>();
    cadre->show();
    cadre->UpdateMenuItems();
    cadre->findChild<QAction*>("FourierBtn")->trigger();
}
