/*
 * Checks for a display before building QApplication, which would abort the process without one;
 * exit code 2 reports it.
 */
#include "platform/affichage.h"
#include "shell/demarrage.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (!plateforme::affichageDisponible()) {
        std::fprintf(stderr, "%s\n", qPrintable(plateforme::messageSansAffichage()));
        return 2;
    }
    QApplication application(argc, argv);
    return Demarre(application);
}
