/*
 * Checks an INI reader and writer against small files whose exact bytes the tests supply. A test
 * writes a file into the fixture's temporary folder, builds a TfichierIni on its path and queries
 * it. The writing tests change values through the object, call UpdateFile and compare the bytes on
 * disk, so spelling, section order and blank lines count as much as the values.
 */
#include "util/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FichierIni : public ::testing::Test {
protected:
    // Declared before chemin, because members are initialised in declaration order and chemin is
    // built from this folder.
    QTemporaryDir dossier;
    QString chemin = dossier.filePath("reglages.ini");

    // WriteOnly truncates, so a second call replaces the content, and the QFile closes on return,
    // before a reader opens the path. A failed assertion leaves only this helper; the calling test
    // goes on.
    void ecrit(const QByteArray& contenu, const QString& nom = QString())
    {
        QFile f(nom.isEmpty() ? chemin : nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    QByteArray contenu()
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(FichierIni, LookupsIgnoreCaseAndTheFirstOccurrenceWins)
{
    ecrit("; a comment\r\n"
          "orphan=1\r\n"
          "[Graphe]\r\n"
          "Grille=1\r\n"
          "  TracePoint =  2  \r\n"
          "GRILLE=0\r\n"
          "[FFT]\r\n"
          "Precision=7\r\n"
          "[graphe]\r\n"
          "Grille=0\r\n"
          "Clip=2\r\n");
    const TfichierIni ini(chemin);
    EXPECT_TRUE(ini.FichierLu());
    EXPECT_TRUE(ini.ReadBool("GRAPHE", "grille", false));
    EXPECT_EQ(ini.ReadInteger("graphe", "tracepoint", -1), 2);
    // A second section of the same name adds its keys after those of the first.
    EXPECT_EQ(ini.ReadInteger("Graphe", "Clip", -1), 2);
    // Merged sections are listed once, in the spelling and place of the first.
    EXPECT_EQ(ini.ReadSections(), QStringList({"Graphe", "FFT"}));
    EXPECT_EQ(ini.ReadSection("GRAPHE"), QStringList({"Grille", "TracePoint", "Clip"}));
    EXPECT_FALSE(ini.ValueExists("Graphe", "orphan"));
    EXPECT_FALSE(ini.SectionExists("Fonte"));
}

TEST_F(FichierIni, ValuesAreKeptAsWritten)
{
    ecrit("[Repertoire]\n"
          "Temp=C:\\Temp\\Tavinexo\\\n"
          "Data=\"/home/user/mes données\"\n"
          "Formule=y=a*x;b\n"
          "Vide=\n"
          "[Acquisition]\n"
          "0=/opt/prog/acq\n"
          "a line without sign\n");
    const TfichierIni ini(chemin);
    EXPECT_EQ(ini.ReadString("Repertoire", "Temp", "?"), "C:\\Temp\\Tavinexo\\");
    EXPECT_EQ(ini.ReadString("Repertoire", "Data", "?"), "\"/home/user/mes données\"");
    // Only the first equals sign separates name from value, and a semicolon inside a value starts
    // no comment.
    EXPECT_EQ(ini.ReadString("Repertoire", "Formule", "?"), "y=a*x;b");
    // A key with nothing after the sign exists, so the default is not used.
    EXPECT_EQ(ini.ReadString("Repertoire", "Vide", "?"), "");
    EXPECT_EQ(ini.ReadString("Repertoire", "Absent", "?"), "?");
    EXPECT_EQ(ini.ReadSectionValues("acquisition"), QStringList({"0=/opt/prog/acq", "a line without sign"}));
}

TEST_F(FichierIni, NumbersAndBooleansFallBackToTheDefault)
{
    ecrit("[N]\nA=12\nB=-7\nC=$FF\nD=0x10\nE=douze\nF=\nG=1.5\nH=99999999999\nI=$FF000018\nJ=0\nK=2\n"
          "L= 4 2\n");
    const TfichierIni ini(chemin);
    struct Cas {
        const char* cle;
        int attendu;
    };
    const Cas cas[] = {{"A", 12}, {"B", -7}, {"C", 255},       {"D", 16}, {"E", -1}, {"F", -1},
                       {"G", -1}, {"H", -1}, {"I", -16777192}, {"Z", -1}, {"L", -1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cle);
        EXPECT_EQ(ini.ReadInteger("N", c.cle, -1), c.attendu);
    }
    EXPECT_FALSE(ini.ReadBool("N", "J", true));
    EXPECT_TRUE(ini.ReadBool("N", "K", false));
    EXPECT_TRUE(ini.ReadBool("N", "E", true));
    EXPECT_FALSE(ini.ReadBool("N", "E", false));
}

TEST_F(FichierIni, AMissingFileReadsAsEmpty)
{
    const TfichierIni ini(dossier.filePath("absent.ini"));
    EXPECT_FALSE(ini.FichierLu());
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_EQ(ini.ReadInteger("Format", "Chiffres", 4), 4);
}

TEST_F(FichierIni, WritesAreStoredAndReadBack)
{
    ecrit("[Impression]\nCopies=3\nBold=1\nbold=1\n[Acquisition]\n0=a\n1=b\n[Format]\nChiffres=5\n");
    TfichierIni ini(chemin);
    ini.WriteInteger("impression", "COPIES", 4);
    // Both Bold and bold must go: were only the first removed, the second would answer the next
    // lookup.
    ini.DeleteKey("Impression", "BOLD");
    ini.EraseSection("ACQUISITION");
    // The erased section is created anew, so it lands after Format in the saved file.
    ini.WriteString("Acquisition", "0", "/opt/c");
    ini.WriteBool("Graphe", "Grille", true);
    ini.WriteBool("Graphe", "ZeroIdem", false);
    ASSERT_TRUE(ini.UpdateFile());

    EXPECT_EQ(contenu(), QByteArray("[Impression]\nCopies=4\n\n"
                                    "[Format]\nChiffres=5\n\n"
                                    "[Acquisition]\n0=/opt/c\n\n"
                                    "[Graphe]\nGrille=1\nZeroIdem=0\n\n"));
    // Reading through a second object proves the values come from the disk and not from the memory
    // of the first.
    const TfichierIni relu(chemin);
    EXPECT_EQ(relu.ReadInteger("Impression", "Copies", 0), 4);
    EXPECT_FALSE(relu.ValueExists("Impression", "Bold"));
    EXPECT_EQ(relu.ReadSectionValues("Acquisition"), QStringList({"0=/opt/c"}));
}

TEST_F(FichierIni, AFileThatCannotBeWrittenIsLeftAsItWas)
{
    ecrit("[Format]\nChiffres=5\n");
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    TfichierIni lecteurSeul(chemin);
    lecteurSeul.WriteInteger("Format", "Chiffres", 9);
    EXPECT_FALSE(lecteurSeul.UpdateFile());
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(contenu(), QByteArray("[Format]\nChiffres=5\n"));

    TfichierIni sansDossier(dossier.filePath("absent/reglages.ini"));
    sansDossier.WriteInteger("Format", "Chiffres", 9);
    EXPECT_FALSE(sansDossier.UpdateFile());

    // A folder bearing the name of the file makes the save fail although its parent exists.
    ASSERT_TRUE(QDir(dossier.path()).mkdir("dossier.ini"));
    TfichierIni surDossier(dossier.filePath("dossier.ini"));
    surDossier.WriteInteger("Format", "Chiffres", 9);
    EXPECT_FALSE(surDossier.UpdateFile());
}

TEST_F(FichierIni, AccentedTextReadsFromUtf8AndFromOlderFiles)
{
    ecrit("[Fonte]\nName=D\xC3\xA9j\xC3\xA0 Vu\n");
    EXPECT_EQ(TfichierIni(chemin).ReadString("Fonte", "Name", ""), QString::fromUtf8("Déjà Vu"));
    // E9 followed by a plain letter is not valid UTF-8, so these bytes must be read in a
    // single-byte encoding such as Latin-1, where E9 is é and E0 is à.
    ecrit("[Fonte]\nName=D\xE9j\xE0 Vu\n");
    EXPECT_EQ(TfichierIni(chemin).ReadString("Fonte", "Name", ""), QString::fromUtf8("Déjà Vu"));
}

} // namespace
