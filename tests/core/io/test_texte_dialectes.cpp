// The instrument dialects of the hand-over text read as a new document: the oscilloscope
// listing, the "Vernier Format 2" export, the pointing table, the weather station's two-line
// header and the headerless table.
#include "io/texte_echange.h"
#include "texte_outils.h"

#include "model/compile_pages.h"

#include <cmath>

namespace {

class TexteDialecte : public DocumentTexte {};

TEST_F(TexteDialecte, LaListeDOscilloscopeDonneSesPasEtSesVoiesMisesALEchelle)
{
    Texte({"Scope 1", "TIME STEP:", "10 = 1ms", "VOLTAGE STEP:", "CH1: 10 = 5V", "CH2: 10 = 500mV", "",
           "0\t40\t40", "10\t50\t60"});
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_DOUBLE_EQ(echange.CoeffTempsVellman, 0.0001);
    EXPECT_DOUBLE_EQ(echange.CoeffCH1Vellman, 0.5);
    EXPECT_DOUBLE_EQ(echange.CoeffCH2Vellman, 0.05);
    EXPECT_EQ(echange.ZeroVellman, 40);
    EXPECT_EQ(Noms(), QStringList({"t", "V1", "V2"}));
    EXPECT_EQ(G("V2").nomUnite(), "V");
    const Tpage& page = *tabPages[1];
    EXPECT_EQ(page.CommentaireP, "Scope 1");
    ASSERT_EQ(page.nmes(), 2);
    EXPECT_DOUBLE_EQ(V("t", 1), 0.001);
    EXPECT_DOUBLE_EQ(V("V1", 1), 5);
    EXPECT_DOUBLE_EQ(V("V2", 1), 1);
    EXPECT_DOUBLE_EQ(V("V1", 0), 0);
}

TEST_F(TexteDialecte, UneListeDOscilloscopeAjouteeEstUnePageDeLaMemeEchelle)
{
    Texte({"Scope 1", "TIME STEP:", "10 = 1ms", "VOLTAGE STEP:", "10 = 5V", "10 = 500mV", "0 40 40"});
    ASSERT_TRUE(echange.LitDonneesNouveau());
    Texte({"Scope 2", "TIME STEP:", "10 = 2ms", "VOLTAGE STEP:", "10 = 5V", "10 = 5V", "10 50 60"});
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAjoutPage);
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(Noms(), QStringList({"t", "V1", "V2"}));
    EXPECT_EQ(tabPages[2]->CommentaireP, "Scope 2");
    EXPECT_DOUBLE_EQ(V("t", 0, 2), 0.002);
    EXPECT_DOUBLE_EQ(V("V2", 0, 2), 10);
}

TEST_F(TexteDialecte, UnPasSansEgalVautUnEtLeSigneMicroDiviseParUnMillion)
{
    Texte({"", "TIME STEP:", "10 = 20\u00B5s", "VOLTAGE STEP:", "10 V", "5 =", "0 0 0"});
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_DOUBLE_EQ(echange.CoeffTempsVellman, 2e-6);
    EXPECT_DOUBLE_EQ(echange.CoeffCH1Vellman, 1);
    EXPECT_DOUBLE_EQ(echange.CoeffCH2Vellman, 1);
    EXPECT_EQ(echange.ZeroVellman, 0);
}

TEST_F(TexteDialecte, UnNombreDeDivisionsNonEntierFinitLaLectureSansPage)
{
    Texte({"", "TIME STEP:", "2.5 = 1ms", "VOLTAGE STEP:", "10 = 1V", "10 = 1V", "0 0 0"});
    EXPECT_FALSE(echange.LitDonneesNouveau());
    EXPECT_EQ(NbrePages, 0);
    EXPECT_FALSE(erreurFichier.isEmpty());
}

// Texts that stop right after the lines that name their kind read nothing past their end.
TEST_F(TexteDialecte, LesTextesTropCourtsNeLisentPasAuDelaDeLeurFin)
{
    for (const auto& lignes : {std::initializer_list<const char*>{"VOLTAGE STEP:", "TIME STEP:"},
                               std::initializer_list<const char*>{"Vernier Format 2"},
                               std::initializer_list<const char*>{"Pointages", "t;x;y;"}}) {
        RazDocument();
        Texte(lignes);
        SCOPED_TRACE(echange.donnees.join(u'|').toStdString());
        echange.LitDonneesNouveau();
        EXPECT_LE(NbrePages, 1);
        if (NbrePages == 1) {
            EXPECT_EQ(tabPages[1]->nmes(), 0);
        }
    }
}

TEST_F(TexteDialecte, LExportVernierPrendUnitesEtSignificationsDeSesLignes)
{
    Texte(
        {"Vernier Format 2", "Run 1", "Essai", "t\tx", "Time\tPosition", "s\tm", "7\t8", "0\t1,5", "0,1\t2"});
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(G("x").nomUnite(), "m");
    EXPECT_EQ(G("t").nomUnite(), "s");
    EXPECT_EQ(G("x").fonct->expression, "Position");
    EXPECT_EQ(vue.memo.mid(0, 2), QStringList({"'Run 1", "'Essai"}));
    ASSERT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_DOUBLE_EQ(V("x", 0), 1.5);
    EXPECT_DOUBLE_EQ(V("t", 1), 0.1);
}

TEST_F(TexteDialecte, LaTableDePointagesDonneSesUnitesOuLesLit)
{
    Texte({"Pointages de la chute", "t;x;y;", "0;0,1;0,2", "0,04;0,15;0,25"});
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_EQ(Noms(), QStringList({"t", "x", "y"}));
    EXPECT_EQ(QStringList({G("t").nomUnite(), G("x").nomUnite(), G("y").nomUnite()}),
              QStringList({"s", "m", "m"}));
    EXPECT_EQ(tabPages[1]->CommentaireP, "Pointages de la chute");
    ASSERT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_DOUBLE_EQ(V("y", 1), 0.25);

    // A units line, with or without the separator that ends the names line, above rows with
    // decimal commas, decimal points or whole numbers.
    for (const char* unites : {"ms;cm;cm;", "ms;cm;cm"})
        for (const char* rangee : {"0;1,5;2", "0;1.5;2", "0;1;2"}) {
            SCOPED_TRACE(std::string(unites) + " " + rangee);
            RazDocument();
            Texte({"Pointages", "t;x;y;", unites, rangee, rangee});
            ASSERT_TRUE(echange.LitDonneesNouveau());
            EXPECT_EQ(QStringList({G("t").nomUnite(), G("x").nomUnite(), G("y").nomUnite()})
                          .join(u'|')
                          .toStdString(),
                      "ms|cm|cm");
            EXPECT_EQ(tabPages[1]->nmes(), 2);
            EXPECT_DOUBLE_EQ(V("y", 1), 2);
        }
}

// The second header line of a weather station completes the names that the first line gave.
class EchangeMeteo : public EchangeFactice {
public:
    using TechangeTexte::LitNoms;
    using TechangeTexte::LitNomsMeteo;
};

TEST_F(TexteDialecte, LaStationMeteoNommeSesColonnesDeSesDeuxMots)
{
    EchangeMeteo meteo;
    meteo.avecTab = sTab;
    const QString long1(20, u'A');
    const QString long2(20, u'B');
    meteo.LitNoms(QStringLiteral("TEMPERATURE\tHUMIDITE\tVITESSE\t") + long1, Variable);
    meteo.LitNomsMeteo(QStringLiteral("EXTERIEURE\tINTERIEURE\tHAUT\t") + long2);
    ASSERT_EQ(NbreVariab, 4);
    const Tgrandeur& t = *tabGrandeurs[indexVariab[0]];
    EXPECT_EQ(t.nom, "Text");
    EXPECT_EQ(t.fonct->expression, "TEMPERATURE EXTERIEURE");
    EXPECT_EQ(t.nomUnite(), "\u00B0C");
    EXPECT_EQ(tabGrandeurs[indexVariab[1]]->nom, "Humint");
    EXPECT_EQ(tabGrandeurs[indexVariab[1]]->nomUnite(), "%");
    EXPECT_EQ(tabGrandeurs[indexVariab[2]]->nom, "Vmax");
    EXPECT_EQ(tabGrandeurs[indexVariab[2]]->nomUnite(), "m/s");
    EXPECT_EQ(tabGrandeurs[indexVariab[3]]->nom, QString(16, u'A') + QString(16, u'B'));
}

// The station's file itself: its first line leaves empty the field of the column that the
// second line names alone; the names dialog follows.
class EchangeMeteoNomme : public EchangeFactice {
public:
    int dialogues = 0;
    void AffecteNoms() override { ++dialogues; }
};

TEST_F(TexteDialecte, LaStationMeteoEstReconnueParSonChampVide)
{
    EchangeMeteoNomme meteo;
    meteo.donnees = {"\tTEMPERATURE\tTEMPERATURE\tVITESSE\t", "Heure\tEXTERIEURE\tINTERIEURE\tHAUT\t",
                     "0.25\t12.5\t20.1\t3.5\t", "0.5\t13\t20.2\t4\t"};
    ASSERT_TRUE(meteo.LitDonneesNouveau());
    EXPECT_EQ(Noms(), QStringList({"Heure", "Text", "Tint", "Vmax"}));
    EXPECT_EQ(G("Text").fonct->expression, "TEMPERATURE EXTERIEURE");
    EXPECT_EQ(G("Heure").fonct->expression, "Heure");
    EXPECT_EQ(G("Tint").nomUnite(), "\u00B0C");
    EXPECT_EQ(meteo.dialogues, 1);
    ASSERT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_DOUBLE_EQ(V("Vmax", 1), 4);

    // Only the last tabs of a names line leave it ordinary.
    RazDocument();
    meteo.dialogues = 0;
    meteo.donnees = {"t\tx\t", "s\tm\t", "0\t1\t", "1\t2\t"};
    ASSERT_TRUE(meteo.LitDonneesNouveau());
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(G("x").nomUnite(), "m");
    EXPECT_EQ(meteo.dialogues, 0);
}

TEST_F(TexteDialecte, UneTableSansEnTeteCreeSesVariablesAnonymes)
{
    Texte({"", "1 2 3", "4 5k 6"});
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_EQ(Noms(), QStringList({"var1", "var2", "var3"}));
    ASSERT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_DOUBLE_EQ(V("var3", 1), 6);

    // A letter that is no SI prefix after a digit: the line is no numbers line, and no
    // anonymous variable is made of it.
    RazDocument();
    Texte({"1 2x 3"});
    echange.LitDonneesNouveau();
    EXPECT_EQ(IndexNom(QStringLiteral("var1")), grandeurInconnue);
}

} // namespace
