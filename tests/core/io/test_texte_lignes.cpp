/*
 * Checks the line-level pieces of the text-table reader on their own: choosing a separator,
 * splitting a heading into names and units, and turning a row into values. A TtableTexte carries
 * the separator mode and the maps from column to quantity, and both must be set before
 * LitLigneValeurs is called. The values go to the current page of the global document, so the
 * fixture prepares quantities, a page without rows and the maps, and each accepted row adds one to
 * that page.
 */
#include "io/texte_lignes.h"
#include "texte_outils.h"

#include <cmath>

namespace {

TEST(TexteLignes, LeSeparateurSeChoisitSurLesPremieresLignes)
{
    // Each case gives the lines, the expected mode and the separator character left behind.
    // Semicolons are recognised with decimal commas, and commas with decimal points; "1.5;2.5"
    // falls back to blanks. Empty lines do not hide a table that starts further down.
    VerifieSeparateurs({
        {{"t\tx", "1\t2", "3\t4"}, sTab, u'\t'},
        // Two lines: too short to tell.
        {{"t x", "1 2"}, sBlanc, u'\t'},
        {{"t x", "1 2", "3 4"}, sBlanc, u' '},
        {{"t;x", "1,5;2,5", "3;4"}, sSemiColon, u';'},
        {{"t,x", "1.5,2.5", "3,4"}, sComma, u','},
        {{"t;x", "1.5;2.5", "3;4"}, sBlanc, u','},
        // Line 0 is never taken for a row.
        {{"1,5;2,5", "a b", "c d"}, sBlanc, u' '},
        {{"titre", "", "", "", "t\tx"}, sTab, u'\t'},
    });
}

TEST(TexteLignes, UneLigneDeTitresDonneNomsEtUnites)
{
    struct Cas {
        TformatSepare mode;
        const char* ligne;
        bool generes;
        QStringList noms;
        QStringList unites;
    };
    // With the flag set, an empty name is made from its column number counted from 0: x0 for the
    // first column, x2 for the third. Without it the name stays empty.
    const Cas cas[] = {
        {sTab, "t(s)\tx [m]\ty in V", false, {"t", "x", "y"}, {"s", "m", "V"}},
        {sTab, "Quibex\tA", false, {"x", "A"}, {"", ""}},
        {sTab, "\tA", true, {"x0", "A"}, {"", ""}},
        {sTab, "t\t", false, {"t"}, {""}},
        // An empty last name counts one column more.
        {sTab, "t\t\t", false, {"t", "", ""}, {"", "", ""}},
        // "()" holds no unit.
        {sTab, "a()\tb", false, {"a()", "b"}, {"", ""}},
        // A unit after a slash ends at the blank: each column keeps its name.
        {sBlanc, "t/s x/m", false, {"t", "x"}, {"s", "m"}},
        {sBlanc, "v/(m/s) E/kJ a/m/s2", false, {"v", "E", "a"}, {"m/s", "kJ", "m/s2"}},
        {sBlanc, "t(s) x(m)", false, {"t", "x"}, {"s", "m"}},
        {sBlanc, "  ", false, {}, {}},
        {sSemiColon, "t (s);x[m];;", true, {"t", "x", "x2"}, {"s", "m", ""}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        TtableTexte table;
        table.avecTab = c.mode;
        table.separateurCSV = c.mode == sSemiColon ? u';' : u'\t';
        // The lists start with a leftover entry to show that DecoupeNoms replaces their content
        // instead of adding to it.
        QStringList noms{"reste"}, unites{"reste"};
        table.DecoupeNoms(QString::fromUtf8(c.ligne), noms, unites, c.generes);
        EXPECT_EQ(noms, c.noms);
        EXPECT_EQ(unites, c.unites);
    }

    TtableTexte table;
    table.avecTab = sTab;
    QStringList quarante;
    for (int i = 0; i < 40; ++i)
        quarante << QStringLiteral("n%1").arg(i);
    QStringList noms, unites;
    table.DecoupeNoms(quarante.join(u'\t'), noms, unites, false);
    // Forty names are cut to the first 32, and the units are cut with them so that both lists keep
    // the same length.
    EXPECT_EQ(noms, quarante.mid(0, 32));
    EXPECT_EQ(unites.size(), 32);
}

class LignesValeurs : public DocumentTexte {
protected:
    TtableTexte table;
    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    Tgrandeur* m = nullptr;

    void SetUp() override
    {
        DocumentTexte::SetUp();
        t = &Ajoute("t");
        x = &Ajoute("x");
        m = &Ajoute("m", Constante);
        // The page starts without rows, so the row numbers in the tests count from the first line
        // read.
        Page(0);
        // Columns 0 and 1 go to t and x, which were added first and so have these indexes. The
        // other columns lead nowhere until a test maps them.
        for (int j = 0; j < 128; ++j)
            table.DecodeVariab[j] = j < 2 ? j : colonneSansGrandeur;
        table.DecodeConst.fill(colonneSansGrandeur);
        table.DecodeConst[0] = m->indexG;
        // These are globals that reading a row can change, as the check of colHeure shows, so a
        // value from an earlier test must not remain.
        colHeure = colDate = colDateHeure = colonneSansGrandeur;
    }
    Tpage& page() { return *tabPages[pageCourante]; }
    double val(const Tgrandeur* g, int r) { return page().ValeurVar[g->indexG][static_cast<std::size_t>(r)]; }
};

TEST_F(LignesValeurs, LesChampsDonnentNombresPrefixesEtHeures)
{
    table.avecTab = sTab;
    EXPECT_TRUE(table.LitLigneValeurs(false, QStringLiteral("12:30:00\t4,5"), 2));
    EXPECT_TRUE(table.LitLigneValeurs(false, QStringLiteral("2k\t3m"), 2));
    // Not a number first: no row, but the rows go on.
    EXPECT_TRUE(table.LitLigneValeurs(false, QStringLiteral("abc\t1"), 2));
    // False means that the rows are over: a section keyword or an empty line ends them.
    EXPECT_FALSE(table.LitLigneValeurs(false, QStringLiteral("&1 REPERE"), 2));
    EXPECT_FALSE(table.LitLigneValeurs(false, QString(), 2));
    ASSERT_EQ(page().nmes(), 2);
    // A time is stored as a fraction of a day: 12:30:00 is 12.5 hours out of 24.
    EXPECT_DOUBLE_EQ(val(t, 0), 12.5 / 24);
    EXPECT_EQ(t->FormatU, fTime);
    EXPECT_EQ(colHeure, t->indexG);
    EXPECT_DOUBLE_EQ(val(x, 0), 4.5);
    // The letter right after the number scales it: 2k is 2000 and 3m is 0.003.
    EXPECT_DOUBLE_EQ(val(t, 1), 2000);
    EXPECT_DOUBLE_EQ(val(x, 1), 0.003);

    table.avecTab = sBlanc;
    table.DecodeVariab[2] = m->indexG; // a column mapped to a constant receives nothing
    EXPECT_TRUE(table.LitLigneValeurs(false, QStringLiteral("1 2 a"), 3));
    ASSERT_EQ(page().nmes(), 3);
    EXPECT_EQ(val(t, 2), 1);
    EXPECT_EQ(val(x, 2), 2);
    EXPECT_TRUE(std::isnan(page().ValeurConst[m->indexG]));

    // A date that does not convert is missing; its column keeps its format.
    table.avecTab = sTab;
    // 31 February does not exist, so the value is NaN and x does not become a date column. The row
    // itself is kept.
    EXPECT_TRUE(table.LitLigneValeurs(false, QStringLiteral("1\t31/02/2024"), 2));
    EXPECT_TRUE(std::isnan(val(x, 3)));
    EXPECT_EQ(x->FormatU, fDefaut);
    EXPECT_TRUE(table.LitLigneValeurs(false, QStringLiteral("2\t01/03/2024 12:00"), 2));
    // Dates are day numbers with the time as a fraction, so noon adds 0.5.
    EXPECT_DOUBLE_EQ(val(x, 4), 45352.5);
    EXPECT_EQ(x->FormatU, fDateTime);
}

// A letter after a value is a prefix when it stands alone after the number; the last letter of a
// unit written after it is no prefix. The typographic minus is a minus in every mode.
TEST_F(LignesValeurs, UneUniteApresLeNombreNEnChangePasLaValeur)
{
    const struct {
        TformatSepare mode;
        const char* ligne;
        double valeur;
    } cas[] = {
        {sTab, "50 Hz\t1", 50},   {sTab, "100 Pa\t1", 100},      {sTab, "5 km\t1", 5},
        {sTab, "4.7 k\t1", 4700}, {sTab, "2k\t1", 2000},         {sTab, "5\u00B5\t1", 5e-6},
        {sTab, "\u22123\t1", -3}, {sBlanc, "\u22121.5 1", -1.5}, {sSemiColon, "\u22122,5;1", -2.5},
    };
    int r = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne);
        table.avecTab = c.mode;
        table.separateurCSV = c.mode == sSemiColon ? u';' : u'\t';
        EXPECT_TRUE(table.LitLigneValeurs(false, QString::fromUtf8(c.ligne), 2));
        ASSERT_EQ(page().nmes(), r + 1);
        EXPECT_DOUBLE_EQ(val(t, r), c.valeur);
        // The second field must still be 1: a unit after the first number may not spill into the
        // next column.
        EXPECT_EQ(val(x, r), 1);
        ++r;
    }
}

TEST_F(LignesValeurs, LesIncertitudesEtLesConstantesSuiventLaCarteDesColonnes)
{
    table.avecTab = sSemiColon;
    table.separateurCSV = u';';
    table.DecodeVariab[2] = x->indexG;
    // The flag sends column 2 to the uncertainty of x instead of its value, so the two columns
    // mapped to x do not overwrite each other.
    table.isPrecVariab[2] = true;
    EXPECT_TRUE(table.LitLigneValeurs(false, QStringLiteral("x;1,5;0,1"), 3));
    ASSERT_EQ(page().nmes(), 1);
    // Unlike a tab row, a comma row is kept whatever its first value.
    EXPECT_TRUE(std::isnan(val(t, 0)));
    EXPECT_DOUBLE_EQ(val(x, 0), 1.5);
    EXPECT_DOUBLE_EQ(page().IncertVar[x->indexG][0], 0.1);

    table.isPrecConst[1] = true;
    table.DecodeConst[1] = m->indexG;
    // With true as first argument the same kind of line fills the constants through DecodeConst
    // and isPrecConst, and no row is added.
    EXPECT_TRUE(table.LitLigneValeurs(true, QStringLiteral("2,5;0,5"), 2));
    EXPECT_EQ(page().nmes(), 1);
    EXPECT_DOUBLE_EQ(page().ValeurConst[m->indexG], 2.5);
    EXPECT_DOUBLE_EQ(page().IncertConst[m->indexG], 0.5);
}

TEST_F(LignesValeurs, UneLigneTropLongueNEcritQueDansLesColonnes)
{
    // Every column maps to x: 300 values, of which the 128 first have a place.
    table.DecodeVariab.fill(x->indexG);
    for (const TformatSepare mode : {sTab, sBlanc, sComma}) {
        table.avecTab = mode;
        table.separateurCSV = mode == sComma ? u',' : u'\t';
        QStringList champs;
        for (int i = 1; i <= 300; ++i)
            champs << QString::number(i);
        const QChar sep = mode == sTab ? u'\t' : (mode == sComma ? u',' : u' ');
        EXPECT_TRUE(table.LitLigneValeurs(false, champs.join(sep), 0));
    }
    EXPECT_EQ(page().nmes(), 3);
    // Each mapped column overwrites x, so the last one written shows. Values start at 1, which
    // puts 128 in column 127, the last one of the map; 300 would mean that the reading went past
    // it.
    EXPECT_EQ(val(x, 0), 128);
}

TEST(TexteLignes, UneLigneVideNaQueDesBlancs)
{
    EXPECT_TRUE(TtableTexte::LigneVide(QString()));
    // A tab and a carriage return count as blanks too, so a line left with only its line-end
    // character is empty.
    EXPECT_TRUE(TtableTexte::LigneVide(QStringLiteral(" \t\r")));
    EXPECT_FALSE(TtableTexte::LigneVide(QStringLiteral("  .")));
}

} // namespace
