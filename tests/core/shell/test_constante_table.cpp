/*
 * Checks the built-in constants and the round trip of a constants file in a temporary folder. Some
 * tests write raw text and read it back in file order. Others pass rows to EcritFichierConstantes,
 * which fills both the file and three parallel lists, and compare what each one keeps.
 */
#include "shell/constante_table.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own empty folder, so constante.ini is absent until the test writes it.
class TableConstantes : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    QString fichier() const { return dossier.filePath("constante.ini"); }
    void ecrit(const QByteArray& contenu) const
    {
        // The local QFile closes when ecrit returns, so the text is on disk before a test reads
        // it.
        QFile f(fichier());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
};

TEST_F(TableConstantes, TableParDefaut)
{
    const auto& defaut = ConstantesDefaut();
    ASSERT_EQ(defaut.size(), 13u);
    EXPECT_EQ(defaut[0].titre, "g");
    EXPECT_EQ(defaut[0].valeur, "g=9.809_m/s2");
    EXPECT_EQ(defaut[3].valeur, "μ0=1.25663706212e-6_H/m");
    EXPECT_EQ(defaut[12].aide, "astronomical unit in meters");
}

TEST_F(TableConstantes, LectureDansLOrdreDuFichier)
{
    EXPECT_FALSE(LitFichierConstantes(fichier()).has_value());
    // The value itself holds an equals sign, so only the first one on the line separates key and
    // value. Section k has no valeur key and reads as an empty string.
    ecrit("[v]\nvaleur=v=340_m/s\nhint=son\n[k]\nhint=raideur\n");
    const auto lues = LitFichierConstantes(fichier());
    ASSERT_TRUE(lues.has_value());
    ASSERT_EQ(lues->size(), 2u);
    EXPECT_EQ((*lues)[0].titre, "v");
    EXPECT_EQ((*lues)[0].aide, "son");
    EXPECT_EQ((*lues)[0].valeur, "v=340_m/s");
    EXPECT_EQ((*lues)[1].valeur, "");
}

TEST_F(TableConstantes, EcritureDesLignesCompletes)
{
    ecrit("[ancienne]\nhint=a\nvaleur=a=1\n");
    const std::vector<TconstanteUniv> lignes = {
        {"g", "pesanteur", "g=9.81_m/s2"},
        {"sans aide", "", "x=1"},
        {"G", "gravitation", "G=6.67e-11_Nm2kg-2"},
        {"g", "pesanteur à Lyon", "g=9.806_m/s2"},
        {},
    };
    TlistesConstantes listes;
    ASSERT_TRUE(EcritFichierConstantes(fichier(), lignes, listes));

    // The lists keep both rows of a repeated title; a row with an empty cell is left out.
    EXPECT_EQ(listes.titreConstante, QStringList({"g", "G", "g"}));
    EXPECT_EQ(listes.exprConstante, QStringList({"g=9.81_m/s2", "G=6.67e-11_Nm2kg-2", "g=9.806_m/s2"}));
    EXPECT_EQ(listes.hintConstante, QStringList({"pesanteur", "gravitation", "pesanteur à Lyon"}));

    // The file keeps one section per title, with the later row's texts; "g" and "G" stay two.
    const auto relues = LitFichierConstantes(fichier());
    ASSERT_TRUE(relues.has_value());
    ASSERT_EQ(relues->size(), 2u);
    EXPECT_EQ((*relues)[0].titre, "g");
    EXPECT_EQ((*relues)[0].valeur, "g=9.806_m/s2");
    EXPECT_EQ((*relues)[1].titre, "G");
    EXPECT_EQ((*relues)[1].valeur, "G=6.67e-11_Nm2kg-2");
}

TEST_F(TableConstantes, UneEcritureRefuseeLaisseLesListes)
{
    TlistesConstantes listes;
    listes.ajoute({"c", "lumière", "c=3e8_m/s"});
    // The folder "absent" does not exist, so the file cannot be opened, and the entry added above
    // must survive.
    EXPECT_FALSE(
        EcritFichierConstantes(dossier.filePath("absent/constante.ini"), ConstantesDefaut(), listes));
    EXPECT_EQ(listes.titreConstante, QStringList({"c"}));
    EXPECT_EQ(listes.exprConstante, QStringList({"c=3e8_m/s"}));
}

} // namespace
