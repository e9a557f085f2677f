/*
 * Feeds lines of text, or files on disk, to the text-table reader and checks what it leaves in the
 * document. A test fills echange.donnees, calls LitDonneesNouveau for a new document or
 * LitDonneesAjout for one more page, then looks at shared globals such as tabPages, NbrePages and
 * erreurFichier, and at vue. That state outlives a reading, so RazDocument comes between two new
 * documents, while the added-page tests keep earlier pages on purpose. Questions to the user are
 * answered from echange.reponses and recorded in echange.questions.
 */
#include "io/texte_echange.h"
#include "texte_outils.h"

#include <cmath>
#include <limits>

namespace {

class TexteNouveau : public DocumentTexte {};

TEST_F(TexteNouveau, UnTexteTabuleDonneGrandeursUnitesSignificationsLignesEtConstantes)
{
    // The order of the lines matters: program path, two heading lines, names, units, meanings,
    // rows, then a blank line that separates the constants block, and at last a counted section.
    // The unit field of t is empty because its unit already stands in "t(s)".
    Texte({"C:\\Acq\\Pointeur.exe", "A", "B", "t(s)\tx\tx", "\tm\t\u00B0", "temps\tposition\ta", "0\t1,5\t10",
           "0.1\t2\t20", "", "k\tg", "N/m\t(m/s2)", "raideur\tpesanteur", "12\t9,81", "&2 REPERE",
           "0,05\tlancer", "1\tcourt"});
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_TRUE(erreurFichier.isEmpty());
    // Two columns are called x, so the second becomes x2; the constants k and g come after the
    // variables.
    EXPECT_EQ(Noms(), QStringList({"t", "x", "x2", "k", "g"}));
    EXPECT_EQ(G("t").nomUnite(), "s");
    EXPECT_EQ(G("x").nomUnite(), "m");
    // The brackets around "(m/s2)" are dropped and the 2 becomes a superscript.
    EXPECT_EQ(G("g").nomUnite(), "m/s\u00B2");
    // The degree sign in the third unit field is what switches the angles to degrees.
    EXPECT_TRUE(angleEnDegre);
    EXPECT_EQ(G("x").fonct->expression, "position");
    EXPECT_EQ(G("x2").fonct->expression, "a");
    // Heading lines come first, then one "name=meaning" line for each quantity, all with a leading
    // apostrophe.
    EXPECT_EQ(vue.memo,
              QStringList({"'A", "'B", "'t=temps", "'x=position", "'x2=a", "'k=raideur", "'g=pesanteur"}));
    EXPECT_EQ(programmeAcquisition, "C:\\Acq\\Pointeur.exe");
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(pageCourante, 1);
    const Tpage& page = *tabPages[1];
    // Only the last heading line becomes the comment of a new page; LitDonneesAjout instead joins
    // them, as "AB" further down.
    EXPECT_EQ(page.CommentaireP, "B");
    ASSERT_EQ(page.nmes(), 2);
    // Decimal commas and points may mix in one table: "1,5" here and "0.1" on the next row. V
    // counts rows from 0, while pages count from 1.
    EXPECT_DOUBLE_EQ(V("x", 0), 1.5);
    EXPECT_DOUBLE_EQ(V("t", 1), 0.1);
    EXPECT_DOUBLE_EQ(V("x2", 1), 20);
    EXPECT_DOUBLE_EQ(page.ValeurConst[G("k").indexG], 12);
    EXPECT_DOUBLE_EQ(page.ValeurConst[G("g").indexG], 9.81);
    ASSERT_EQ(page.ListeRepere.Count(), 1); // the tab of "1\tcourt" stands too early
    EXPECT_DOUBLE_EQ(page.ListeRepere.Get(0).Valeur, 0.05);
    EXPECT_EQ(page.ListeRepere.Get(0).Texte, "lancer");
}

TEST_F(TexteNouveau, LesTextesBlancsPointVirguleEtVirguleSeLisent)
{
    // incertT1 is the uncertainty expected for t on its second row, or NaN when the text has no
    // sigma column.
    struct Cas {
        std::initializer_list<const char*> lignes;
        double incertT1;
    };
    const double sans = std::numeric_limits<double>::quiet_NaN();
    const Cas cas[] = {
        {{"t(s) x(m)", "0 1.5", "1 2.5"}, sans},
        {{"t x", "s  m", "0 1.5", "1 2.5"}, sans},
        // The uncertainty column's unit neither shifts nor erases the others, and the section
        // after the rows is read as a section.
        {{"t;sigma_t;x", "s;;m", "0;0,1;1,5", "1;0,2;2,5", "&2 REPERE", "1,5\tdebut", "2\tfin"}, 0.2},
        {{"t,x", "s,m", "0.5,1.5", "1.5,2.5"}, sans},
    };
    for (const Cas& c : cas) {
        // Without this reset the quantities of the previous case would still be there, and Noms()
        // could not be compared with just t and x.
        RazDocument();
        Texte(c.lignes);
        SCOPED_TRACE(echange.donnees.join(u'|').toStdString());
        ASSERT_TRUE(echange.LitDonneesNouveau());
        EXPECT_EQ(Noms(), QStringList({"t", "x"}));
        EXPECT_EQ(QStringList({G("t").nomUnite(), G("x").nomUnite()}), QStringList({"s", "m"}));
        ASSERT_EQ(tabPages[1]->nmes(), 2);
        EXPECT_DOUBLE_EQ(V("x", 1), 2.5);
        // NaN differs from everything, itself included, so the marker has to be tested with isnan
        // and not with a comparison.
        if (!std::isnan(c.incertT1)) {
            EXPECT_DOUBLE_EQ(V("t", 1, 1, true), c.incertT1);
            // Two lines are given but one marker is expected: the tab of "2\tfin" is the second
            // character, too early, as with "1\tcourt" above.
            EXPECT_EQ(tabPages[1]->ListeRepere.Count(), 1);
        }
    }
}

TEST_F(TexteNouveau, UneColonneDeDateEtUneDHeureDonnentLeTempsEtSesCourbes)
{
    Texte({"jour\theure\tT", "01/03/2024\t12:30:00\t20", "01/03/2024\t13:00:00\t21"});
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_EQ(G("jour").FormatU, fDate);
    EXPECT_EQ(G("heure").FormatU, fTime);
    // The sum that builds t is written without the apostrophe that headings and meanings carry;
    // only the description line has one.
    EXPECT_EQ(vue.memo, QStringList({"t=jour+heure", "'t=date and time"}));
    const TreglagesGrapheTexte& graphe = vue.GrapheVariab();
    EXPECT_TRUE(graphe.configCharge);
    EXPECT_EQ(graphe.coordonnee[1].nomX, "t");
    EXPECT_EQ(graphe.coordonnee[1].nomY, "T");
    // Coordinate 6 receives the abscissa too, although a single curve has an ordinate here.
    EXPECT_EQ(graphe.coordonnee[6].nomX, "t");
}

TEST_F(TexteNouveau, UnEnTeteSeulDonneUnePageVideEtUnTexteSansTableEchoue)
{
    // Names, units and meanings without rows still make a new document with one empty page.
    // LitDonneesAjout refuses such a text.
    Texte({"t\tx", "s\tm", "temps\tposition"});
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 0);

    // An empty list and a list of blank lines must fail alike. The lines are assigned directly
    // since they are already a QStringList.
    for (const auto& lignes : {QStringList{}, QStringList{"", " ", ""}}) {
        RazDocument();
        echange.donnees = lignes;
        // Cleared so that the message left by the first case cannot satisfy the check of the
        // second.
        erreurFichier.clear();
        EXPECT_FALSE(echange.LitDonneesNouveau());
        EXPECT_EQ(erreurFichier, "Incorrect data in file");
        EXPECT_EQ(NbrePages, 0);
    }

    RazDocument();
    // The leading blank line is passed over, and a first line made of numbers is a row, so the
    // names var1, var2 and var3 are generated.
    Texte({"", "1 2.5 3", "4 5 6"});
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_EQ(Noms(), QStringList({"var1", "var2", "var3"}));
    EXPECT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_DOUBLE_EQ(V("var2", 0), 2.5);
}

TEST_F(TexteNouveau, LaListeDesProgrammesGardeTreizeEntrees)
{
    for (int i = 0; i < 15; ++i) {
        RazDocument();
        // The number is padded to two digits, giving fifteen different paths from p00 to p14, two
        // more than the list keeps.
        echange.donnees =
            QStringList{QStringLiteral("/opt/p%1.Exe").arg(i, 2, 10, QLatin1Char('0')), "t\tx", "1\t2"};
        ASSERT_TRUE(echange.LitDonneesNouveau());
    }
    EXPECT_EQ(programmeAcquisition, "/opt/p14.Exe");
    EXPECT_EQ(listeAcquisition.Count(), 13);
    // The search uses other capitals than the path that was read, so the lookup has to ignore
    // case. The position itself is left open.
    EXPECT_GE(listeAcquisition.IndexOf("/OPT/P14.EXE"), 0);
}

TEST(LigneProgramme, NommeUnProgrammeQuiSeLance)
{
    // An .exe ending is enough in any case, with no such file created here. The other paths depend
    // on the machine: /bin/sh can be run, /etc/passwd exists but cannot, and /nulle/part/acq is
    // expected to be absent. A bare name or a line with a tab is no program.
    const struct {
        const char* ligne;
        bool programme;
    } cas[] = {
        {"C:\\Acq\\Pointeur.exe", true}, {"/opt/p14.Exe", true},       {"/bin/sh", true},
        {"/etc/passwd", false},          {"/nulle/part/acq", false},   {"sh", false},
        {"/bin/sh\tx", false},           {"Mesures du 3 mars", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne);
        EXPECT_EQ(EstProgrammeAcquisition(QString::fromUtf8(c.ligne)), c.programme);
    }
}

// ---- Sections

class TexteSections : public DocumentTexte {
protected:
    // A table of t (s), x (m), y (m) and U (V), three rows, then the sections.
    bool Lit(std::initializer_list<const char*> sections)
    {
        // x and y share the unit m while U is in V; the tests of graph worlds rely on this. The
        // three rows also fix how many lines of per-row sections can be used.
        Texte({"t\tx\ty\tU", "s\tm\tm\tV", "0\t1\t2\t3", "1\t2\t3\t4", "2\t3\t4\t5"});
        for (const char* l : sections)
            echange.donnees << QString::fromUtf8(l);
        return echange.LitDonneesNouveau();
    }
    const TreglagesGrapheTexte& graphe() { return vue.GrapheVariab(); }
};

TEST_F(TexteSections, NOMYChangeDeMondeQuandLUniteChange)
{
    // The number after & counts the lines that belong to the section, and the names fill
    // coordinates from 1 upwards.
    ASSERT_TRUE(Lit({"&2 NOMX", "t", "t", "&3 NOMY", "x", "y", "U"}));
    EXPECT_EQ(graphe().coordonnee[1].iMondeC, 1);
    EXPECT_EQ(graphe().coordonnee[2].iMondeC, 1);
    // x opens world 1 and y stays in it because both are in m; U is in V and moves on to world 2.
    EXPECT_EQ(graphe().coordonnee[3].iMondeC, 2);
    EXPECT_EQ(graphe().coordonnee[3].nomY, "U");
    EXPECT_EQ(graphe().coordonnee[4].nomY, "");
    // NOMX lists two names, yet coordinate 6 has t as its abscissa too.
    EXPECT_EQ(graphe().coordonnee[6].nomX, "t");
    EXPECT_TRUE(graphe().configCharge);
}

TEST_F(TexteSections, LesReglagesDeGrapheSuiventLeurOrdre)
{
    // The symbol is read before the sections, since the last check needs to know that the invalid
    // value 99 left it as it was.
    const Tmotif motif2 = motifOrdonnee[2];
    ASSERT_TRUE(
        Lit({"&1 LOGX",     "1", "&1 NOMX",  "t", "&3 ZEROY",  "0", "1", "1",        "&2 LIGNE", "1", "3",
             "&1 DIMLIGNE", "2", "&12 LOGY", "1", "0",         "1", "1", "1",        "1",        "1", "1",
             "1",           "1", "1",        "1", "&2 Grille", "1", "0", "&2 MOTIF", "2",        "99"}));
    EXPECT_EQ(graphe().monde[0].Graduation, gLin); // NOMX put the abscissa back to linear
    // The values of ZEROY go to worlds 1, 2 and 3 in order: 0, 1, 1 gives false, true, true. World
    // 0 is the abscissa and is set by the X sections.
    EXPECT_FALSE(graphe().monde[1].zeroInclus);
    EXPECT_TRUE(graphe().monde[2].zeroInclus);
    EXPECT_TRUE(graphe().monde[3].zeroInclus);
    // A LIGNE value of 1 asks for points alone, and 3 for points and line.
    EXPECT_TRUE(graphe().coordonnee[1].tracePoint);
    EXPECT_FALSE(graphe().coordonnee[1].traceLigne);
    EXPECT_TRUE(graphe().coordonnee[2].tracePoint && graphe().coordonnee[2].traceLigne);
    EXPECT_FALSE(graphe().coordonnee[3].ligneDroite);
    EXPECT_EQ(graphe().monde[1].Graduation, gLog);
    EXPECT_EQ(graphe().monde[2].Graduation, gLin);
    // LOGY has twelve values. The first makes world 1 logarithmic, the 0 in second place keeps
    // world 2 linear, and the tenth reaches world 10.
    EXPECT_EQ(graphe().monde[10].Graduation, gLog);
    EXPECT_TRUE(graphe().OptionGraphe.contient(OgQuadrillage));
    EXPECT_EQ(motifOrdonnee[1], mCercle);
    EXPECT_EQ(motifOrdonnee[2], motif2); // no such symbol

    // The same two sections in the other order: LOGX now comes after NOMX, so nothing puts the
    // axis back to linear. Document and view are both emptied first, so that no earlier setting
    // plays a part.
    RazDocument();
    vue.Vide();
    ASSERT_TRUE(Lit({"&1 NOMX", "t", "&1 LOGX", "1"}));
    EXPECT_EQ(graphe().monde[0].Graduation, gLog);
}

TEST_F(TexteSections, LesAutresSectionsEcriventDansLaPageEtLesGrandeurs)
{
    // An unknown keyword of count 2 skips three lines: "&1 ORIGINE" would otherwise be read.
    ASSERT_TRUE(Lit({"&2 INCONNU",
                     "&1 REPERE",
                     "10\ta",
                     "&4 VARIAB_TEXTE",
                     "y",
                     "un",
                     "deux",
                     "trois",
                     "&3 INCERT",
                     "0,1 0,2",
                     "0.3\t0.4",
                     "0,5 0,6",
                     "&9 INCERT",
                     "1",
                     "1",
                     "1",
                     "1",
                     "1",
                     "1",
                     "1",
                     "1",
                     "1",
                     "&7 INCERT FONCT",
                     "0.01",
                     "0.02*x",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "&3 NOMY",
                     "x",
                     "y",
                     "U",
                     "&1 FICHIER",
                     "video.avi",
                     "&1 REPERE",
                     "2,5\tlu"}));
    const Tpage& page = *tabPages[1];
    // One marker only: the line "10\ta" belongs to what the unknown section skips. Finding "lu",
    // from the very last section, also shows that the sections before it took just their own
    // lines.
    ASSERT_EQ(page.ListeRepere.Count(), 1);
    EXPECT_EQ(page.ListeRepere.Get(0).Texte, "lu");
    EXPECT_EQ(G("y").fonct->genreC, g_texte);
    // VARIAB_TEXTE counts the name y as its first line, so its four lines hold three texts, one
    // per row, and "trois" is row 2.
    EXPECT_EQ(page.getTexteVar(G("y").indexG, 2), "trois");
    // The rows past the page's three were passed over.
    EXPECT_DOUBLE_EQ(V("t", 0, 1, true), 1);
    // The second INCERT has one column and overwrites t alone, so x keeps the 0.2 of the first.
    // The formula 0.02*x does not replace it either: with x = 1 it would give 0.02.
    EXPECT_DOUBLE_EQ(V("x", 0, 1, true), 0.2);
    EXPECT_DOUBLE_EQ(V("x", 1, 1, true), 0.4);
    // The formulas follow the order of the quantities, t then x, and the blank lines count as
    // lines of the section.
    EXPECT_EQ(G("x").IncertCalcA->expression, "0.02*x");
    EXPECT_EQ(page.FextensionBitmap, ".AVI");
    // y is a text quantity by the time NOMY is read, and U stays in world 1, whereas it gets world
    // 2 when y is numeric.
    EXPECT_EQ(graphe().coordonnee[3].iMondeC, 1);
}

TEST_F(TexteSections, UnEntierIlliscibleArreteLaLectureEnGardantLesLignes)
{
    // The return value stays true because the rows were read; erreurFichier is the only sign that
    // a section went wrong.
    ASSERT_TRUE(Lit({"&1 DIMPOINT", "gros", "&1 REPERE", "1\tnon lu"}));
    EXPECT_EQ(erreurFichier, "File read error");
    EXPECT_EQ(tabPages[1]->nmes(), 3);
    EXPECT_EQ(tabPages[1]->ListeRepere.Count(), 0);
}

// ---- Added page

class TexteAjout : public DocumentTexte {
protected:
    void SetUp() override
    {
        // The override hides the base version, which must be called explicitly, and before
        // quantities are added.
        DocumentTexte::SetUp();
        Ajoute("t", Variable, g_experimentale, "s");
        Ajoute("x", Variable, g_experimentale, "m");
        // ValeurVar is indexed by quantity, then by row. The order of the two calls above makes t
        // number 0 and x number 1.
        Tpage& page = Page(2);
        page.ValeurVar[0][0] = 0;
        page.ValeurVar[1][0] = 5;
    }
};

TEST_F(TexteAjout, LesMemesNomsAjoutentUnePageSansQuestion)
{
    Texte({"A", "B", "t\tx", "0\t1", "1\t2"});
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAjoutPage);
    // No answer was queued, so an unexpected question would show up here.
    EXPECT_TRUE(echange.questions.isEmpty());
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_EQ(tabPages[2]->CommentaireP, "AB");
    EXPECT_DOUBLE_EQ(V("x", 1, 2), 2);
    EXPECT_TRUE(modifDonnees);

    // Other names take the free experimental variables in table order.
    Texte({"u\tv", "3\t4"});
    // Two columns for two variables: u goes to t and v to x, and the names of the text are
    // dropped.
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAjoutPage);
    EXPECT_TRUE(echange.questions.isEmpty());
    EXPECT_DOUBLE_EQ(V("t", 0, 3), 3);
    EXPECT_DOUBLE_EQ(V("x", 0, 3), 4);
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));

    // A graph section of a page after the first changes nothing.
    Texte({"t\tx", "3\t4", "&1 NOMX", "x"});
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAjoutPage);
    EXPECT_FALSE(vue.GrapheVariab().configCharge);
}

TEST_F(TexteAjout, UneColonneDePlusPoseLaQuestion)
{
    Texte({"t\tx\ty", "0\t1\t2"});
    // One answer is used up by each question, in this order.
    echange.reponses = {resultatAnnule, resultatNouveauFichier, resultatAjoutPage};
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAnnule);
    ASSERT_EQ(echange.questions.size(), 1);
    EXPECT_EQ(echange.questions[0].first, QStringList({"t", "x"}));
    EXPECT_EQ(echange.questions[0].second, QStringList({"t", "x", "y"}));
    // The text is not given again: a cancelled reading leaves its lines in place for the next
    // attempt.
    EXPECT_EQ(echange.LitDonneesAjout(), resultatNouveauFichier);
    // Choosing a new file only returns that choice; the document is untouched, and opening it is
    // up to the caller.
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));

    // sigma_x stands between x and y, so y is the fourth column but the third quantity. Its unit
    // must be looked up by column: V, not km.
    Texte({"t\tx\tsigma_x\ty", "h\tkm\tkm\tV", "0\t1\t0.1\t2"});
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAjoutPage);
    EXPECT_EQ(Noms(), QStringList({"t", "x", "y"}));
    EXPECT_DOUBLE_EQ(V("y", 0, 2), 2);
    // The new quantity takes its unit from its own column; the others keep theirs.
    EXPECT_EQ(G("y").nomUnite(), "V");
    EXPECT_EQ(G("x").nomUnite(), "m");
}

TEST_F(TexteAjout, UneColonneSigmaDonneLesIncertitudes)
{
    Texte({"t\tx\tsigma_x", "s\tm\tm", "0\t1\t0.1", "1\t2\t0.2"});
    echange.reponses = {resultatAjoutPage};
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAjoutPage);
    // The names match, but the sigma column makes three columns for two variables, which is enough
    // to ask. No quantity is added all the same.
    EXPECT_EQ(echange.questions.size(), 1);
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_DOUBLE_EQ(V("x", 1, 2), 2);
    EXPECT_DOUBLE_EQ(V("x", 1, 2, true), 0.2);
    EXPECT_EQ(G("x").nomUnite(), "m");
}

TEST_F(TexteAjout, UneColonneSansPlaceDansLaTableEstLaissee)
{
    // Constants fill the table up to its limit, so y cannot be declared.
    for (int i = NbreGrandeurs; i < NbreMaxGrandeurs; ++i)
        Ajoute(QStringLiteral("c%1").arg(i), Constante);
    Texte({"t\tx\ty", "0\t1\t2", "1\t2\t3"});
    echange.reponses = {resultatAjoutPage};
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAjoutPage);
    EXPECT_EQ(NbreGrandeurs, NbreMaxGrandeurs);
    EXPECT_DOUBLE_EQ(V("x", 1, 2), 2);
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (tabGrandeurs[i]->genreG == Constante) {
            // The values of y must not land in a constant for want of a place of their own.
            EXPECT_TRUE(std::isnan(tabPages[2]->ValeurConst[i])) << i;
        }
}

TEST_F(TexteAjout, UnTexteSansLigneOuSansPlaceNAjouteRien)
{
    Texte({"t\tx", "s\tm"});
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAnnule);
    EXPECT_EQ(NbrePages, 1);

    // Names of the document, one more column and no row: reported as nothing added, and the
    // column it declared does not stay.
    Texte({"t\tx\ty", "s\tm\tV"});
    echange.reponses = {resultatAjoutPage};
    // The user accepted the page, but without a row the result is still reported as cancelled.
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAnnule);
    EXPECT_EQ(erreurFichier, TechangeTexte::texteAucuneLigne);
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));

    // A page that received no row goes, and so do the constants, units, meanings and memo lines
    // its constants block brought: the document is as it was.
    Ajoute("m", Constante, g_experimentale, "kg");
    // Copied before the reading, as the constants block may add lines that must be taken back.
    const QStringList memo = vue.memo;
    // The only row lacks its first value and is rejected. The block after the blank line is well
    // formed, though, and brings k, a unit g for m and two meanings, all to be undone.
    Texte({"t\tx", "\t1", "", "m\tk", "g\tN/m", "masse\traideur", "0.5\t20"});
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAnnule);
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(Noms(), QStringList({"t", "x", "m"}));
    EXPECT_EQ(G("m").nomUnite(), "kg");
    EXPECT_TRUE(G("m").fonct->expression.isEmpty());
    EXPECT_EQ(vue.memo, memo);

    // Rows that all lack their first value leave no page behind.
    Texte({"t\tx", "\t1", "\t2"});
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAnnule);
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(pageCourante, 1);

    while (NbrePages < NbreMaxPages) {
        // NouvellePage has to succeed each time, otherwise the loop would never reach the limit;
        // the assertion stops it.
        ASSERT_TRUE(NouvellePage());
        tabPages[NbrePages]->EcritNmes(1);
    }
    Texte({"t\tx", "0\t1"});
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAnnule);
    EXPECT_EQ(NbrePages, NbreMaxPages);
}

} // namespace

namespace {

class TexteFichier : public DocumentTexte {
protected:
    // Each call overwrites the same table.txt, so a path returned earlier then leads to the new
    // content. The file is closed, and its bytes flushed, when f goes out of scope on return.
    QString Ecrit(const QByteArray& octets)
    {
        const QString nom = chemin(QStringLiteral("table.txt"));
        QFile f(nom);
        // EXPECT and not ASSERT: the fatal form needs a function that returns void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
        return nom;
    }
};

TEST_F(TexteFichier, LesLignesSeLisentDansLeCodageDuFichier)
{
    const QString texte = QStringLiteral("θ\tµ\r\n1\t2\r\n");
    // The signed UTF-16 case copies the memory of the string, two bytes per unit, behind a
    // little-endian mark, so it holds on a little-endian machine. The 8-bit case starts with T
    // because theta has no place in that character set.
    const std::pair<const char*, QByteArray> cas[] = {
        {"utf-8", texte.toUtf8()},
        {"utf-8 signed", QByteArray("\xEF\xBB\xBF") + texte.toUtf8()},
        {"utf-16 signed",
         QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(texte.utf16()), texte.size() * 2)},
        {"8-bit", QByteArray("T\t\xB5\r\n1\t2\r\n")},
    };
    for (const auto& [nom, octets] : cas) {
        SCOPED_TRACE(nom);
        QStringList lignes;
        ASSERT_TRUE(ChargeLignesTexte(Ecrit(octets), lignes));
        ASSERT_EQ(lignes.size(), 2);
        // Only the text after the first tab is compared, as the first field differs in the 8-bit
        // case.
        EXPECT_EQ(lignes[0].section(u'\t', 1), QStringLiteral("µ"));
        EXPECT_EQ(lignes[1], "1\t2");
    }
    QStringList lignes;
    // A file that cannot be opened returns false and leaves a message.
    EXPECT_FALSE(ChargeLignesTexte(chemin(QStringLiteral("absent.txt")), lignes));
    EXPECT_FALSE(erreurFichier.isEmpty());
}

TEST_F(TexteFichier, UnFichierTableurDevientDocumentOuPage)
{
    EXPECT_TRUE(echange.ImporteFichierTableur(Ecrit("t\tx\r\n0\t1\r\n1\t2\r\n")));
    EXPECT_EQ(modeAcquisition, acqFichier);
    EXPECT_EQ(tabPages[1]->nmes(), 2);
    // The lines are released once the import is over.
    EXPECT_TRUE(echange.donnees.isEmpty());

    EXPECT_TRUE(echange.AjouteFichierTableur(Ecrit("t\tx\r\n5\t6\r\n")));
    EXPECT_EQ(NbrePages, 2);
    EXPECT_FALSE(ajoutEnCours);
    // A new document of the file needs the frame's open, which a program without windows lacks.
    echange.reponses = {resultatNouveauFichier};
    EXPECT_FALSE(echange.AjouteFichierTableur(Ecrit("t\tx\ty\r\n5\t6\t7\r\n")));
    EXPECT_EQ(NbrePages, 2);

    RazDocument();
    EXPECT_FALSE(echange.ImporteFichierTableur(Ecrit("\r\n\r\n")));
    // The message is not the "Incorrect data in file" that LitDonneesNouveau gives for blank
    // lines: the import reports its own.
    EXPECT_EQ(erreurFichier, "Incorrect file format");
}

} // namespace
