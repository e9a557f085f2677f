#include "platform/association.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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

TEST(AssociationFichiers, UnDossierInaccessibleNeGenePas)
{
    QTemporaryDir dossier;
    QFile bouchon(dossier.filePath("bouchon"));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    plateforme::EcritAssociationFichier(bouchon.fileName(), "/usr/bin/tavinexo", QString());
    EXPECT_FALSE(QFile::exists(bouchon.fileName() + "/applications/tavinexo.desktop"));
}

} // namespace
