#pragma once
// What the targets of the variables graph window's settings share: the window as a start of the
// program makes it, made anew for each document read so that nothing of the inputs before counts.
#include "graphwin/graphvar.h"
#include "model/notification.h"
#include "util/tavutil_animation.h"

#include <QCoreApplication>

namespace fuzz {

// The window last made; it lives as long as the process, whose end destroys the registries it
// would leave.
inline TFgrapheVariab*& FenetreGrapheCourante()
{
    static TFgrapheVariab* fenetre = nullptr;
    return fenetre;
}

// A new window in place of the last one, told that a document starts, the animated constants of
// the one before cleared.
inline TFgrapheVariab& NouvelleFenetreGraphe()
{
    TFgrapheVariab*& fenetre = FenetreGrapheCourante();
    delete fenetre;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fenetre = new TFgrapheVariab();
    EnvoieMajDirect(fenetre, MajDebutFichier);
    for (TparamAnimation& parametre : tabParamAnimation)
        parametre.init();
    return *fenetre;
}

} // namespace fuzz
