#include "platform/affichage.h"
#include "platform/messages.h"
#include "util/tavutil_messages.h"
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
    InitialiseTavutil(QCoreApplication::applicationFilePath());
    plateforme::InstalleMessages();
    auto fenetre = CreeFenetrePrincipale();
    fenetre->show();
    const int code = QApplication::exec();
    FinaliseTavutil();
    return code;
}
