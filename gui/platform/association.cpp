#include "platform/association.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace plateforme {

namespace {

QByteArray Lit(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

enum class Tecriture { inchangee, ecrite, echec };

// A file that already holds the content is left as it is.
Tecriture Ecrit(const QString& chemin, const QByteArray& contenu)
{
    if (QFileInfo(chemin).isFile() && Lit(chemin) == contenu)
        return Tecriture::inchangee;
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath()))
        return Tecriture::echec;
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return Tecriture::echec;
    fichier.write(contenu);
    return fichier.commit() ? Tecriture::ecrite : Tecriture::echec;
}

// Lets the other programs of the desktop see the new type; nothing when the tool is missing.
// The tool runs on its own, holding none of the program's streams: whoever waits for the
// program's output does not wait for it.
void MetAJourBaseMime(const QString& dossierMime)
{
    const QString outil = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (outil.isEmpty())
        return;
    QProcess processus;
    processus.setProgram(outil);
    processus.setArguments({dossierMime});
    processus.setStandardInputFile(QProcess::nullDevice());
    processus.setStandardOutputFile(QProcess::nullDevice());
    processus.setStandardErrorFile(QProcess::nullDevice());
    processus.startDetached();
}

QString Echappe(const QString& argument)
{
    QString texte = argument;
    texte.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    texte.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + texte + QLatin1Char('"');
}

QByteArray Paquet()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           typeMimeTw3.toUtf8() +
           "\">\n"
           "    <comment>TW3File</comment>\n"
           "    <glob pattern=\"*.tw3\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

QByteArray Entree(const QString& programme, const QString& type)
{
    return "[Desktop Entry]\n"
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
}

// The MIME type that the program's desktop entry names; empty without one.
QString TypeDeLEntree(const QByteArray& entree)
{
    for (const QByteArray& ligne : entree.split('\n'))
        if (ligne.startsWith("MimeType="))
            return QString::fromUtf8(ligne.mid(9)).section(QLatin1Char(';'), 0, 0);
    return QString();
}

} // namespace

QString TypeMimeTw3Connu()
{
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("document.tw3"), QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name() : QString();
}

bool EcritAssociationFichier(const QString& dossierDonnees, const QString& programme,
                             const QString& typeConnu)
{
    if (dossierDonnees.isEmpty())
        return false;
    const QDir donnees(dossierDonnees);

    bool ecrite = false;
    QString type = typeConnu;
    if (type.isEmpty() || type == typeMimeTw3) {
        type = typeMimeTw3;
        if (Ecrit(donnees.filePath(QStringLiteral("mime/packages/tavinexo.xml")), Paquet()) ==
            Tecriture::ecrite) {
            ecrite = true;
            MetAJourBaseMime(donnees.filePath(QStringLiteral("mime")));
        }
    }
    const Tecriture entree = Ecrit(donnees.filePath(QStringLiteral("applications/tavinexo.desktop")),
                                   Entree(programme, type));
    return ecrite || entree == Tecriture::ecrite;
}

bool MetAJourAssociationFichier(const QString& dossierDonnees, const QString& programme)
{
    if (dossierDonnees.isEmpty())
        return false;
    // The files already in place say what the desktop knows: reading them costs nothing, where
    // loading the desktop's MIME database would.
    const QDir donnees(dossierDonnees);
    const QByteArray entree = Lit(donnees.filePath(QStringLiteral("applications/tavinexo.desktop")));
    const QString type = TypeDeLEntree(entree);
    if (!type.isEmpty() && entree == Entree(programme, type) &&
        (type != typeMimeTw3 || Lit(donnees.filePath(QStringLiteral("mime/packages/tavinexo.xml"))) == Paquet()))
        return false;
    return EcritAssociationFichier(dossierDonnees, programme, TypeMimeTw3Connu());
}

} // namespace plateforme
