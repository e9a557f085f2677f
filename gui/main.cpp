#include "platform/affichage.h"
#include "shell/tavmain.h"

#include <QApplication>
#include <QMainWindow>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (!plateforme::affichageDisponible()) {
        std::fprintf(stderr, "%s\n", qPrintable(plateforme::messageSansAffichage()));
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavinexo"));
    auto fenetre = CreeFenetrePrincipale();
    fenetre->show();
    return QApplication::exec();
}
