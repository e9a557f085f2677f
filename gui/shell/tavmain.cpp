#include "shell/tavmain.h"

#include <QMainWindow>

std::unique_ptr<QMainWindow> CreeFenetrePrincipale()
{
    auto fenetre = std::make_unique<QMainWindow>();
    fenetre->setWindowTitle(QStringLiteral("Tavinexo"));
    fenetre->resize(1024, 700);
    return fenetre;
}
