#include "platform/association.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace plateforme {

namespace {

bool Ecrit(const QString& chemin, const QByteArray& contenu)
{
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath()))
        return false;
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    fichier.write(contenu);
    return fichier.commit();
}

// Lets the other programs of the desktop see the new type; nothing when the tool is missing.
void MetAJourBaseMime(const QString& dossierMime)
{
    const QString outil = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!outil.isEmpty())
        QProcess::startDetached(outil, {dossierMime});
}

QString Echappe(const QString& argument)
{
    QString texte = argument;
    texte.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    texte.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + texte + QLatin1Char('"');
}

} // namespace

QString TypeMimeTw3Connu()
{
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("document.tw3"), QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name() : QString();
}

void EcritAssociationFichier(const QString& dossierDonnees, const QString& programme,
                             const QString& typeConnu)
{
    if (dossierDonnees.isEmpty())
        return;
    const QDir donnees(dossierDonnees);

    QString type = typeConnu;
    if (type.isEmpty() || type == typeMimeTw3) {
        type = typeMimeTw3;
        const QByteArray paquet =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"" +
            typeMimeTw3.toUtf8() +
            "\">\n"
            "    <comment>TW3File</comment>\n"
            "    <glob pattern=\"*.tw3\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n";
        if (Ecrit(donnees.filePath(QStringLiteral("mime/packages/tavinexo.xml")), paquet))
            MetAJourBaseMime(donnees.filePath(QStringLiteral("mime")));
    }

    const QByteArray entree = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Tavinexo\n"
                              "Exec=" +
                              Echappe(programme).toUtf8() +
                              " %f\n"
                              "MimeType=" +
                              type.toUtf8() +
                              ";\n"
                              "Terminal=false\n"
                              "Categories=Education;Science;\n";
    Ecrit(donnees.filePath(QStringLiteral("applications/tavinexo.desktop")), entree);
}

} // namespace plateforme
