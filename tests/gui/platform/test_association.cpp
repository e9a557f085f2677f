/*
 * Checks how the program registers itself with the desktop as the opener of .tw3 files.
 * EcritAssociationFichier writes a desktop entry and, when no type is given, a MIME package
 * declaring one; MetAJourAssociationFichier settles the type itself and has the desktop's database
 * updated. Both return false when nothing had to be written. Each test works in temporary folders.
 */
#include "platform/association.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty text, so a missing one fails the content checks and
// can be polled for until it appears.
QString Lit(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
}

TEST(AssociationFichiers, LeTypeDesTw3EtLEntreeDuProgramme)
{
    QTemporaryDir donnees;
    plateforme::EcritAssociationFichier(donnees.path(), "/opt/mes outils/tavinexo", QString());
    const QString paquet = Lit(donnees.filePath("mime/packages/tavinexo.xml"));
    EXPECT_TRUE(paquet.contains("<mime-type type=\"application/tavinexo\">")) << paquet.toStdString();
    EXPECT_TRUE(paquet.contains("<glob pattern=\"*.tw3\"/>"));
    const QString entree = Lit(donnees.filePath("applications/tavinexo.desktop"));
    // The path is quoted because it holds a blank; %f stands for the one file to open.
    EXPECT_TRUE(entree.contains("Exec=\"/opt/mes outils/tavinexo\" %f\n")) << entree.toStdString();
    EXPECT_TRUE(entree.contains("MimeType=application/tavinexo;\n"));
}

TEST(AssociationFichiers, UnTypeDejaConnuGardeSonNom)
{
    QTemporaryDir donnees;
    plateforme::EcritAssociationFichier(donnees.path(), "/usr/bin/tavinexo", "application/x-autre");
    EXPECT_FALSE(QFile::exists(donnees.filePath("mime/packages/tavinexo.xml")));
    EXPECT_TRUE(
        Lit(donnees.filePath("applications/tavinexo.desktop")).contains("MimeType=application/x-autre;\n"));
}

TEST(AssociationFichiers, SeulUnChangementEstEcritEtAnnonceAuBureau)
{
    QTemporaryDir donnees;
    // A stand-in for the desktop's tool records each update of the MIME database.
    QTemporaryDir outils;
    const QString outil = outils.filePath("update-mime-database");
    const QString trace = outils.filePath("trace");
    {
        // The inner block closes the script before it is run, since Linux refuses to execute a
        // file still open for writing.
        QFile script(outil);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\necho \"$1\" >> '" + trace + "'\n").toUtf8());
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const QByteArray chemin = qgetenv("PATH");
    qputenv("PATH", outils.path().toUtf8());

    EXPECT_TRUE(plateforme::MetAJourAssociationFichier(donnees.path(), "/usr/bin/tavinexo"));
    // Polled, because the tool may still be running when the update returns.
    QTRY_COMPARE(Lit(trace), donnees.filePath("mime") + "\n");
    const QString entree = donnees.filePath("applications/tavinexo.desktop");
    const QDateTime ecrite = QFileInfo(entree).lastModified();

    // Nothing changed: no file is written again and the database is left alone.
    EXPECT_FALSE(plateforme::MetAJourAssociationFichier(donnees.path(), "/usr/bin/tavinexo"));
    EXPECT_EQ(QFileInfo(entree).lastModified(), ecrite);
    // A program that moved rewrites its entry.
    EXPECT_TRUE(plateforme::MetAJourAssociationFichier(donnees.path(), "/opt/tavinexo"));
    EXPECT_TRUE(Lit(entree).contains("Exec=\"/opt/tavinexo\" %f\n"));
    // A type of another program named by the entry stays as it is.
    EXPECT_FALSE(plateforme::EcritAssociationFichier(donnees.path(), "/opt/tavinexo", "application/tavinexo"));
    // The entry now names a foreign type. The update must find it there and keep it, and with the
    // program path unchanged nothing is left to write.
    plateforme::EcritAssociationFichier(donnees.path(), "/opt/tavinexo", "application/x-autre");
    EXPECT_FALSE(plateforme::MetAJourAssociationFichier(donnees.path(), "/opt/tavinexo"));
    EXPECT_TRUE(Lit(entree).contains("MimeType=application/x-autre;\n"));
    qputenv("PATH", chemin);
}

TEST(AssociationFichiers, UnDossierInaccessibleNeGenePas)
{
    QTemporaryDir dossier;
    // A plain file stands where the data folder should be, so no subfolder can be created under
    // it, whatever the user's rights.
    QFile bouchon(dossier.filePath("bouchon"));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    plateforme::EcritAssociationFichier(bouchon.fileName(), "/usr/bin/tavinexo", QString());
    EXPECT_FALSE(QFile::exists(bouchon.fileName() + "/applications/tavinexo.desktop"));
}

} // namespace
