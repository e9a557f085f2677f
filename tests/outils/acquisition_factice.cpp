// A stand-in for an outside acquisition program: it holds the lock named after it while it runs,
// offers its macro service, and writes what happens into "journal.txt" in the folder it was
// started from: "start" once, then each macro it hears. It ends on the macro "Quit", or after a
// minute whatever happens.
#include "platform/instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>

namespace {

void Note(const QString& ligne)
{
    QFile journal(QDir::current().filePath(QStringLiteral("journal.txt")));
    if (journal.open(QIODevice::Append | QIODevice::Text))
        journal.write(ligne.toUtf8() + '\n');
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString nom = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
    QLockFile verrou(QDir(plateforme::DossierConversations()).filePath(nom));
    if (!verrou.tryLock(0))
        return 1;
    plateforme::ServeurInstance serveur(plateforme::ProtocoleDDE(), nullptr);
    QObject::connect(&serveur, &plateforme::ServeurInstance::texteRecu, &application,
                     [](const QString& macro) {
                         Note(macro);
                         if (macro == QLatin1String("Quit"))
                             QCoreApplication::quit();
                     });
    if (!serveur.ecoute(plateforme::NomServiceDDE(nom, QStringLiteral("ServeurDDE"))))
        return 1;
    Note(QStringLiteral("start"));
    QTimer::singleShot(60000, &application, &QCoreApplication::quit);
    return application.exec();
}
