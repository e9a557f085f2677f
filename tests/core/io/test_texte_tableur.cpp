// Text table files (the index listings, the spectrum dumps and the tables the hand-over text
// reads), the export of the pages as a text table, the rows and columns added to the
// current page, and the names remembered for the names dialog.
#include "io/texte_echange.h"
#include "io/texte_export.h"
#include "io/texte_noms.h"
#include "io/textes_lecture.h"
#include "texte_outils.h"

#include "model/compile_expression.h"
#include "model/compile_pages.h"
#include "util/erreurs.h"
#include "util/inifile.h"
#include "util/tavutil_nombres.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

class TableurFichier : public DocumentTexte {
protected:
    QString Fichier(const QString& nom, const QByteArray& contenu)
    {
        const QString c = chemin(nom);
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return c;
    }
};

TEST_F(TableurFichier, LaListeIndexeePerdSonIndexEtSesEnTetesRepetes)
{
    const QByteArray listing = "Circuit: essai\n"
                               "------------------------------------------\n"
                               "Index   time      v(out)    i(in)\n"
                               "------------------------------------------\n"
                               "0       0         1         0.5\n"
                               "1       0.001     2         0.25\n"
                               "\n"
                               "Circuit: essai\n"
                               "------------------------------------------\n"
                               "Index   time      v(out)    i(in)\n"
                               "------------------------------------------\n"
                               "2       0.002     3         0.125\n";
    ASSERT_TRUE(echange.ImporteFichierTableur(Fichier("liste.out", listing)));
    EXPECT_EQ(Noms(), QStringList({"time", "vout", "iin"}));
    EXPECT_EQ(G("vout").nomUnite(), "V");
    EXPECT_EQ(G("iin").nomUnite(), "A");
    EXPECT_EQ(G("time").nomUnite(), "");
    EXPECT_EQ(modeAcquisition, acqFichier);
    ASSERT_EQ(tabPages[1]->nmes(), 3);
    EXPECT_DOUBLE_EQ(V("vout", 2), 3);
    EXPECT_DOUBLE_EQ(V("iin", 1), 0.25);

    // The dashes on line 0 pass the test of the kind, but the reader looks from line 1: the file is
    // refused, and the user told why.
    RazDocument();
    erreurFichier.clear();
    EXPECT_FALSE(
        echange.ImporteFichierTableur(Fichier("zero.out", "------------------\nIndex time v(out)\n0 0 1\n")));
    EXPECT_EQ(erreurFichier, texteFormatIncorrect);
    EXPECT_EQ(NbrePages, 0);
}

TEST_F(TableurFichier, LeVidageDeSpectreSeLitApresSonNomDeFichier)
{
    QByteArray dump("\x01\x02\x00\x00", 4);
    dump += "Spectro C:\\mesures\\lampe.spc\r\nlambda\tI\r\r\nnm\t\r\r\n400\t1,5\r\r\n500\t2\r\r\n";
    ASSERT_TRUE(echange.ImporteFichierTableur(Fichier("lampe.dat", dump)));
    EXPECT_EQ(Noms(), QStringList({"lambda", "I"}));
    EXPECT_EQ(G("lambda").nomUnite(), "nm");
    ASSERT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_DOUBLE_EQ(V("I", 0), 1.5);
    EXPECT_TRUE(echange.donnees.isEmpty());
}

TEST_F(TableurFichier, LesFichiersIllisiblesDisentPourquoi)
{
    EXPECT_FALSE(echange.ImporteFichierTableur(chemin("absent.dat")));
    EXPECT_FALSE(erreurFichier.isEmpty());
    EXPECT_EQ(NbrePages, 0);

    erreurFichier.clear();
    EXPECT_FALSE(echange.ImporteFichierTableur(Fichier("vide.dat", "\r\n\r\n")));
    EXPECT_EQ(erreurFichier, "Incorrect file format");

    // A table saved as ".dat" is not taken for an ephemeris listing.
    erreurFichier.clear();
    RazDocument();
    ASSERT_TRUE(echange.ImporteFichierTableur(Fichier("table.dat", "t\tx\r\n0\t1\r\n")));
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
}

// A date with its time in a semicolon or comma table, and a value written with the typographic
// minus sign, keep their number.
TEST_F(TableurFichier, LesCellulesGardentLeurNombre)
{
    const struct {
        const char* nom;
        QByteArray contenu;
        double t[2];
        double x[2];
        TnombreFormat format;
    } cas[] = {
        // 1 March 2024 12:00 and 2 March 06:00, in days since 30 December 1899.
        {"points-virgules.txt",
         "t;x\r\n01/03/2024 12:00;4,5\r\n02/03/2024 06:00;5,5\r\n",
         {45352.5, 45353.25},
         {4.5, 5.5},
         fDateTime},
        {"virgules.txt",
         "t,x\r\n01/03/2024 12:00,4.5\r\n02/03/2024 06:00,5.5\r\n",
         {45352.5, 45353.25},
         {4.5, 5.5},
         fDateTime},
        {"moins.txt", "t\tx\r\n50\t\u22121,5\r\n100\t2\r\n", {50, 100}, {-1.5, 2}, fDefaut},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        RazDocument();
        ASSERT_TRUE(echange.ImporteFichierTableur(Fichier(c.nom, c.contenu))) << erreurFichier.toStdString();
        ASSERT_EQ(NbrePages, 1);
        ASSERT_EQ(tabPages[1]->nmes(), 2);
        for (int r = 0; r < 2; ++r) {
            EXPECT_DOUBLE_EQ(V("t", r), c.t[r]) << r;
            EXPECT_DOUBLE_EQ(V("x", r), c.x[r]) << r;
        }
        EXPECT_EQ(G("t").FormatU, c.format);
    }
}

// t (s) and x (m) on one page of the rows given.
class DocumentTX : public DocumentTexte {
protected:
    void Lignes(std::initializer_list<std::pair<double, double>> lignes)
    {
        Ajoute(QStringLiteral("t"), Variable, g_experimentale, QStringLiteral("s"));
        Ajoute(QStringLiteral("x"), Variable, g_experimentale, QStringLiteral("m"));
        Tpage& page = Page(static_cast<int>(lignes.size()));
        std::size_t r = 0;
        for (const auto& [t, x] : lignes) {
            page.ValeurVar[0][r] = t;
            page.ValeurVar[1][r++] = x;
        }
    }
};

// ---- Export

class ExportTableur : public DocumentTX {
protected:
    void SetUp() override
    {
        DocumentTX::SetUp();
        Lignes({{0, 1.5}});
    }
    QByteArray Exporte(const char* nom, bool csv, bool vraiCSV = false, bool valeursSeules = false)
    {
        TexportTableur choix;
        choix.variables = {0, 1};
        choix.csv = csv;
        choix.vraiCSV = vraiCSV;
        choix.valeursSeules = valeursSeules;
        EcritFichierTableur(chemin(QString::fromUtf8(nom)), choix);
        return Contenu(chemin(QString::fromUtf8(nom)));
    }
};

TEST_F(ExportTableur, LesLignesSuiventLeGenreDeFichier)
{
    EXPECT_EQ(Exporte("a.txt", false), "t\tx\r\ns\tm\r\n0\t1.5\r\n");
    // The user's locale (French) writes decimal commas.
    EXPECT_EQ(Exporte("a.csv", true), "t;x\ns;m\n0;1,5\n");
    EXPECT_EQ(Exporte("b.csv", true, true), "t,x\ns,m\n0,1.5\n");
    EXPECT_EQ(Exporte("c.txt", false, false, true), "0\t1.5\r\n");
    setLocaleUtilisateur(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Exporte("d.csv", true), "t,x\ns,m\n0,1.5\n");

    // A missing value, and a unit that is empty keeps its separator.
    tabPages[1]->ValeurVar[1][0] = std::nan("");
    tabGrandeurs[0]->AffecteNomUnite(QString());
    EXPECT_EQ(Exporte("e.txt", false), "t\tx\r\n\tm\r\n0\tNAN\r\n");
}

// Every page is written, each row headed by its page, whichever page is current; the file of a
// document of one page stays as it was.
TEST_F(ExportTableur, ToutesLesPagesSontEcritesAvecLeurNumero)
{
    Tpage& deux = Page(2);
    deux.ValeurVar[0][0] = 0;
    deux.ValeurVar[1][0] = -2;
    deux.ValeurVar[0][1] = 0.5;
    deux.ValeurVar[1][1] = 1e-7;
    Page(0);
    Tpage& quatre = Page(1);
    quatre.ValeurVar[0][0] = 3;
    quatre.ValeurVar[1][0] = 4;
    pageCourante = 2;
    setLocaleUtilisateur(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Exporte("pages.csv", true), "Page,t,x\n,s,m\n1,0,1.5\n2,0,-2\n2,0.5,1E-7\n4,3,4\n");
    EXPECT_EQ(Exporte("pages.txt", false, false, true),
              "1\t0\t1.5\r\n2\t0\t-2\r\n2\t0.5\t1E-7\r\n4\t3\t4\r\n");
}

TEST_F(ExportTableur, SansVariableRienNEstEcritEtUneEcritureRateeLeDit)
{
    TexportTableur choix;
    EcritFichierTableur(chemin("vide.txt"), choix);
    EXPECT_FALSE(QFile::exists(chemin("vide.txt")));

    choix.variables = {0};
    try {
        EcritFichierTableur(chemin("absent/dossier.txt"), choix);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.message(), "File write error");
    }
}

// The export writes its numbers as the program writes numbers with a point everywhere else.
TEST(EcritReelTableur, EcritCommeLeFormatGeneralA15Chiffres)
{
    std::vector<double> valeurs = {0,
                                   1.5,
                                   -2,
                                   0.1,
                                   1e-5,
                                   1.25e-5,
                                   1e-4,
                                   123456789012345,
                                   1e15,
                                   1e16,
                                   1.0 / 3,
                                   -6.02e23,
                                   2.5e-300,
                                   1e300,
                                   0.999999999999999949,
                                   INFINITY,
                                   -INFINITY,
                                   std::nan("")};
    std::mt19937_64 hasard(12);
    std::uniform_real_distribution<double> mantisse(-10, 10);
    std::uniform_int_distribution<int> exposant(-30, 30);
    for (int i = 0; i < 2000; ++i)
        valeurs.push_back(std::ldexp(mantisse(hasard), exposant(hasard)));
    for (const double x : valeurs) {
        char tampon[32];
        char* fin = EcritReelTableur(tampon, x, '.');
        EXPECT_EQ(QString::fromLatin1(tampon, fin - tampon), ReelVersTextePoint(x)) << x;
    }
    char tampon[32];
    EXPECT_EQ(std::string(tampon, EcritReelTableur(tampon, -1.5, ',')), "-1,5");
}

// ---- Rows and columns added to the current page

class AjoutPage : public DocumentTX {
protected:
    void SetUp() override
    {
        DocumentTX::SetUp();
        Lignes({{0, 6}, {0.5, 7}});
    }
};

TEST_F(AjoutPage, LesLignesTabuleesSAjoutentALaPage)
{
    Texte({"t\tx", "0\t1", "1\t2"});
    echange.AjouteLignesDonnees();
    ASSERT_EQ(tabPages[1]->nmes(), 4);
    EXPECT_DOUBLE_EQ(V("x", 2), 1);
    EXPECT_DOUBLE_EQ(V("t", 3), 1);
    EXPECT_TRUE(modifDonnees);
    EXPECT_TRUE(echange.donnees.isEmpty());

    Texte({"0 1", "1 2"});
    echange.AjouteLignesDonnees();
    EXPECT_EQ(tabPages[1]->nmes(), 4);
}

TEST_F(AjoutPage, LesColonnesCreentLeursGrandeursEtRemplissentLaPage)
{
    Texte({"Mesures", "y\t", "m\t", "hauteur\t", "2,5", "3.5 cm"});
    echange.AjouteColonnesDonnees();
    EXPECT_EQ(Noms(), QStringList({"t", "x", "y"}));
    EXPECT_EQ(G("y").nomUnite(), "m");
    EXPECT_EQ(G("y").fonct->expression, "hauteur");
    EXPECT_EQ(vue.memo, QStringList({"'Mesures", "'y=hauteur"}));
    EXPECT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_DOUBLE_EQ(V("y", 0), 2.5);
    EXPECT_DOUBLE_EQ(V("y", 1), 3.5);

    // Names that all exist take meanings, no values; their values stay in their units.
    Texte({"x\ty", "mm\tcm", "position\tZ", "9\t9"});
    echange.AjouteColonnesDonnees();
    EXPECT_EQ(G("x").nomUnite(), "m");
    EXPECT_EQ(G("y").nomUnite(), "m");
    EXPECT_EQ(G("y").fonct->expression, "Z");
    EXPECT_DOUBLE_EQ(V("x", 0), 6);
    EXPECT_DOUBLE_EQ(V("y", 0), 2.5);

    // Letters and blanks leave a field; a field of letters is missing; "&" ends the rows.
    Texte({"z\tw", "1\t2", "12 s\tabc", "&1 REPERE", "4\t4"});
    echange.AjouteColonnesDonnees();
    EXPECT_DOUBLE_EQ(V("z", 1), 12);
    EXPECT_TRUE(std::isnan(V("w", 1)));
    EXPECT_TRUE(std::isnan(V("z", 2)));
    EXPECT_EQ(tabPages[1]->nmes(), 2);

    // The "e" of a unit word is no exponent; the exponent of a number stays.
    Texte({"p\tq", "1\t2E2", "7 sec\t1.5e-3 mole"});
    echange.AjouteColonnesDonnees();
    EXPECT_DOUBLE_EQ(V("p", 1), 7);
    EXPECT_DOUBLE_EQ(V("q", 0), 200);
    EXPECT_DOUBLE_EQ(V("q", 1), 0.0015);
}

// A column of a quantity the document has comes in its own unit: the values are converted into
// the document's unit, which every page is in; a unit that does not convert takes nothing.
TEST_F(AjoutPage, UneColonneDUneGrandeurConnueSeConvertitDansSonUnite)
{
    struct Cas {
        QStringList texte;
        double x0, x1; // x (m) on rows 0 and 1 after the addition
    };
    const Cas cas[] = {
        {{"x\tv", "cm\tV", "7\t1", "8\t2"}, 0.07, 0.08},
        {{"x (mm)\tv (V)", "3\t1", "4.5\t2"}, 0.003, 0.0045},
        {{"x (mm)\tv", "km\tV", "2\t1", "1e-3\t2"}, 2000, 1},
        {{"x\tv", "m\tV", "7\t1", "8\t2"}, 7, 8},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte.join(u'|').toStdString());
        RazDocument();
        Lignes({{0, 6}, {0.5, 7}});
        echange.donnees = c.texte;
        echange.AjouteColonnesDonnees();
        EXPECT_EQ(G("x").nomUnite(), "m");
        EXPECT_NEAR(V("x", 0), c.x0, 1e-12 * c.x0);
        EXPECT_NEAR(V("x", 1), c.x1, 1e-12 * c.x1);
        EXPECT_EQ(G("v").nomUnite(), "V");
        EXPECT_DOUBLE_EQ(V("v", 1), 2);
    }

    RazDocument();
    Lignes({{0, 6}, {0.5, 7}});
    modifDonnees = false;
    Texte({"Run 3", "x\tv", "V\tV", "7\t1"});
    echange.AjouteColonnesDonnees();
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"The added x is in V, which does not convert to the unit of x (m): nothing is added."});
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(G("x").nomUnite(), "m");
    EXPECT_DOUBLE_EQ(V("x", 0), 6);
    EXPECT_TRUE(vue.memo.isEmpty());
    EXPECT_FALSE(modifDonnees);
    EXPECT_TRUE(echange.donnees.isEmpty());
}

// A column that overwrites a quantity the page had brings what is calculated from it along: the
// table and the graphs show no squares of the old positions.
TEST_F(AjoutPage, UneColonneQuiRemplaceDesValeursRecalculeLaPage)
{
    DebutCompilation();
    QString ligne = QStringLiteral("x2=x*x");
    int pos = 0;
    int lon = 0;
    ASSERT_TRUE(CompileLigneMemo(ligne, pos, lon));
    FinCompilation();
    ASSERT_DOUBLE_EQ(V("x2", 1), 49);
    Texte({"y\tx", "V\tcm", "1\t300", "2\t400"});
    echange.AjouteColonnesDonnees();
    EXPECT_DOUBLE_EQ(V("x", 0), 3);
    EXPECT_DOUBLE_EQ(V("x", 1), 4);
    EXPECT_DOUBLE_EQ(V("x2", 0), 9);
    EXPECT_DOUBLE_EQ(V("x2", 1), 16);
}

TEST_F(AjoutPage, LesColonnesEtLesLignesDeTropSontLaisseesEtDites)
{
    QStringList noms, valeurs;
    for (int c = 0; c < 20; ++c) {
        noms << QStringLiteral("c%1").arg(c);
        valeurs << QString::number(c);
    }
    // Five rows on a page of two: the page keeps its rows, and nothing lies past them.
    echange.donnees = {noms.join(u'\t')};
    for (int r = 0; r < 5; ++r)
        echange.donnees << valeurs.join(u'\t');
    echange.AjouteColonnesDonnees();
    EXPECT_EQ(NbreGrandeurs, 2 + TechangeTexte::nbreMaxColonnesAjout);
    EXPECT_EQ(IndexNom(QStringLiteral("c16")), grandeurInconnue);
    ASSERT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_DOUBLE_EQ(V("c15", 1), 15);
    EXPECT_TRUE(std::isnan(V("c15", 2)));
    ASSERT_EQ(utilisateur.messages.size(), 1);
    EXPECT_TRUE(utilisateur.messages[0].contains(QLatin1String("4 columns")));
    EXPECT_TRUE(utilisateur.messages[0].contains(QLatin1String("3 rows")));
}

// ---- Names remembered for the names dialog

class NomsMeteo : public DocumentTexte {
protected:
    QString ini() const { return chemin(QStringLiteral("Tavinexo.ini")); }
};

TEST_F(NomsMeteo, UnNomRetenuRevientAvecSonUniteEtSaSignification)
{
    for (const char* nom : {"var1", "var2"})
        Ajoute(QString::fromUtf8(nom));
    TnomsMeteo premier;
    premier.Lit(ini());
    auto lignes = premier.Prepare();
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_TRUE(premier.significationModifiable);
    lignes[0] = {QStringLiteral("temp\u00E9rature"), QStringLiteral("T\u00E9ta 1"),
                 QStringLiteral("\u00B0C")};
    lignes[1] = {QStringLiteral("pression"), QStringLiteral("P"), QStringLiteral("h Pa")};
    EXPECT_EQ(premier.Accepte(lignes, ini()), -1);
    EXPECT_EQ(tabGrandeurs[0]->nom, "Tta1");
    EXPECT_EQ(tabGrandeurs[0]->nomUnite(), "\u00B0C");
    EXPECT_EQ(tabGrandeurs[1]->nomUnite(), "hPa");
    EXPECT_EQ(TfichierIni(ini()).ReadString(sectionNomMeteo, QStringLiteral("var2"), {}), "P");

    // The next headerless table takes them as the dialog opens.
    RazDocument();
    for (const char* nom : {"var1", "var2", "var3"})
        Ajoute(QString::fromUtf8(nom));
    TnomsMeteo second;
    second.Lit(ini());
    const auto ouvertes = second.Prepare();
    ASSERT_EQ(ouvertes.size(), 3u);
    EXPECT_EQ(ouvertes[0], (TnomsMeteo::Tligne{QStringLiteral("temp\u00E9rature"), "Tta1", "\u00B0C"}));
    EXPECT_EQ(tabGrandeurs[1]->nom, "P");
    EXPECT_EQ(tabGrandeurs[1]->fonct->expression, "pression");
    EXPECT_EQ(ouvertes[2].nom, "var3");
}

TEST_F(NomsMeteo, UnNomRefuseArreteLaPriseDesLignes)
{
    Ajoute(QStringLiteral("Text"), Variable, g_experimentale, {}, QStringLiteral("TEMPERATURE EXTERIEURE"));
    Ajoute(QStringLiteral("Hext"));
    TnomsMeteo noms;
    noms.Lit(ini());
    auto lignes = noms.Prepare();
    EXPECT_FALSE(noms.significationModifiable);
    lignes[0] = {QStringLiteral("autre"), QStringLiteral("Hext"), {}};
    lignes[1].nom = QStringLiteral("H");
    EXPECT_EQ(noms.Accepte(lignes, ini()), 0);
    EXPECT_EQ(tabGrandeurs[0]->nom, "Text");
    EXPECT_EQ(tabGrandeurs[1]->nom, "Hext");
    EXPECT_FALSE(texteErreurCompile.isEmpty());
    lignes[0].nom = QStringLiteral("Te");
    EXPECT_EQ(noms.Accepte(lignes, ini()), -1);
    // A weather station's meaning is its own header words.
    EXPECT_EQ(tabGrandeurs[0]->fonct->expression, "TEMPERATURE EXTERIEURE");
    EXPECT_EQ(tabGrandeurs[1]->nom, "H");
    // Greek letters are letters of names: they stay.
    lignes[0].nom = QStringLiteral("θ ext");
    lignes[1].nom = QStringLiteral("ΔH");
    EXPECT_EQ(noms.Accepte(lignes, ini()), -1);
    EXPECT_EQ(tabGrandeurs[0]->nom, "θext");
    EXPECT_EQ(tabGrandeurs[1]->nom, "ΔH");
}

TEST_F(NomsMeteo, PlusDe255NomsRetenusGardentChacunSaCle)
{
    {
        TfichierIni fichier(ini());
        for (int j = 0; j < 300; ++j)
            fichier.WriteString(sectionNomMeteo, QStringLiteral("ref%1").arg(j),
                                QStringLiteral("n%1").arg(j));
        fichier.UpdateFile();
    }
    Ajoute(QStringLiteral("nouveau"));
    TnomsMeteo noms;
    noms.Lit(ini());
    auto lignes = noms.Prepare();
    ASSERT_EQ(noms.IndexMeteo.size(), 1u);
    EXPECT_EQ(noms.IndexMeteo[0], 300);
    lignes[0].unite = QStringLiteral("kg");
    EXPECT_EQ(noms.Accepte(lignes, ini()), -1);
    const TfichierIni relu(ini());
    EXPECT_EQ(relu.ReadString(sectionUniteMeteo, QStringLiteral("nouveau"), {}), "kg");
    EXPECT_EQ(relu.ReadString(sectionUniteMeteo, QStringLiteral("ref44"), {}), "");
}

} // namespace
