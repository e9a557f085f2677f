/*
 * Exercises the lower layer of the CSV import: cleaning a field, splitting a line, drawing a name
 * and a unit from a heading, and moving through a file. Two tests open a text in an EtatImportCSV,
 * set its separator and call LitChampsCSV, which must come before AnalyseEntete since that works
 * on the fields just split. The last two write temporary files and read them through TfichierCSV,
 * checking against a known row count or against the trace of the same file read whole.
 */
#include "io/csv_etat.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(LignesCSV, NettoieChampReplieLUtf8LuOctetParOctet)
{
    struct Cas {
        QString brut;
        QString propre;
    };
    const Cas cas[] = {
        {QStringLiteral("  Temp\u00C3\u00A9rature "), QStringLiteral("Temperature")},
        {QStringLiteral("Ca\u00C3\u00A7a \u00C3\u00B4 \u00C3\u00BB"), QStringLiteral("Caca o u")},
        {QStringLiteral("m\u00C3\u00B2 \u00C3\u00B0C"), QStringLiteral("m2 \u00B0C")},
        {QStringLiteral("12\u00C2\u00B034\u00E2\u20AC\u00B256\u00E2\u20AC\u00B3"),
         QStringLiteral("12\u00C2\u00B034'56\"")},
        {QStringLiteral("x\u00C3"), QStringLiteral("x")},
        {QStringLiteral("sans accent"), QStringLiteral("sans accent")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.brut.toStdString());
        EXPECT_EQ(NettoieChamp(c.brut), c.propre);
    }
    // Spaces, the underscore and the brackets go along with the accents, while the digit stays.
    EXPECT_EQ(NomSansAccent(u"Vitesse angulaire_1 (éèàôïüç)"), "Vitesseangulaire1eeaoiuc");
}

TEST(LignesCSV, AnalyseEntete)
{
    struct Cas {
        QString champ;
        QString nom;
        QString unite;
        bool uniteTrouvee;
    };
    // Words and letter case are brought to the symbol: Volt gives V and (n) gives N. Brackets
    // alone do not make a unit: min is taken, max is not. A unit after "en" wins over a bracket
    // that follows it. A bracket with no name before it supplies the name instead of the unit.
    const Cas cas[] = {
        {"x en m", "x", "m", true},
        {"tension en Volt", "tension", "V", true},
        {"Dissolved oxygen (mg/L)", "Dissolvedoxygen", "mg/L", true},
        {"Temps (Second)", "Temps", "s", true},
        {"angle (deg)", "angle", "\u00B0", true},
        {"F (n)", "F", "N", true},
        {"pic (max)", "pic", "", false},
        {"T (min)", "T", "min", true},
        {"temps en Second", "temps", "s", true},
        {"x en m (mesure)", "x", "m", true},
        {"Serie #2 (V)", "", "", false},
        {"Courant Serie #2", "Courant", "", false},
        {"(s)", "s", "", false},
        {"Vitesse", "Vitesse", "", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.champ.toStdString());
        EtatImportCSV e;
        e.fichier.ouvreTexte(c.champ);
        e.separateur = u';';
        // No case contains a semicolon, so the whole text becomes field 0, the one analysed next.
        LitChampsCSV(e);
        AnalyseEntete(e, 0);
        EXPECT_EQ(e.noms[0], c.nom);
        EXPECT_EQ(e.unites[0], c.unite);
        EXPECT_EQ(e.uniteTrouvee, c.uniteTrouvee);
    }
}

TEST(LignesCSV, ChampsEntreGuillemetsEtSeparateurFinal)
{
    EtatImportCSV e;
    e.fichier.ouvreTexte(QStringLiteral("\"a;b\";\"dit \"\"oui\"\"\";3;\r\n\r\n4"));
    e.separateur = u';';
    LitChampsCSV(e);
    // The final separator leaves a fourth, empty field in the list that does not count as a
    // column, hence 4 here and 3 below.
    ASSERT_EQ(e.liste.count(), 4);
    EXPECT_EQ(e.liste.texte(0), "a;b");
    EXPECT_EQ(e.liste.texte(1), "dit \"oui\"");
    EXPECT_EQ(e.nbreColonnes, 3);
    EXPECT_FALSE(e.ligneValide);
    // An empty line ends the data.
    LitChampsCSV(e);
    // The end is reported although the line holding 4 is still unread.
    EXPECT_TRUE(e.finDonnees);
    EXPECT_EQ(e.nbreColonnes, 0);
}

} // namespace

// The rows left in a long table read as bytes, counted past the blocks the count goes by, whether
// the last row ends with its break or not, and held to the ceiling asked for; bytes of 8-bit
// text that differ from a break by their high bit alone are no break, and rows of a byte or two
// are counted however many breaks stand together.
TEST(LignesCSV, LignesRestantesDUneLongueTable)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    constexpr int lignes = 30000;
    enum Trangs { nombres, huitBits, courtes };
    for (const auto& [finale, rangs] :
         {std::pair{true, nombres}, {false, nombres}, {true, huitBits}, {false, courtes}}) {
        SCOPED_TRACE(finale ? "last row with its break" : "last row without a break");
        SCOPED_TRACE(rangs);
        const QByteArray fin = rangs == courtes ? "\n" : "\r\n";
        QByteArray texte = "t;x" + fin;
        for (int i = 0; i < lignes; ++i) {
            // In the 8-bit rows, 8A and 8D are 0A and 0D with the high bit set: a count blind to
            // that bit would find too many rows.
            if (rangs == courtes)
                texte += QByteArray::number(i % 10) + fin;
            else
                texte += QByteArray::number(i) + ";" + QByteArray::number(i * 0.5) +
                         (rangs == huitBits ? ";\x8A\x8D\xFF\x80\x8A" : "") + fin;
        }
        // A last row without its break is still a row, so the expected count stays 30000.
        if (!finale)
            texte.chop(fin.size());
        const QString nom = dossier.filePath(QStringLiteral("table.csv"));
        QFile fichier(nom);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(texte);
        // Closing writes out what QFile still holds in its buffer, before the file is opened for
        // reading.
        fichier.close();
        TfichierCSV f;
        f.ouvre(nom);
        // The heading is consumed first, which leaves exactly the data rows to count.
        EXPECT_EQ(f.litLigne(), u"t;x");
        // The ceilings lie on both sides of the true count: 30001 gives 30000, 29999 gives 29999
        // and 0 gives 0.
        for (const int plafond :
             {std::numeric_limits<int>::max(), lignes + 1, lignes, lignes - 1, 7000, 1, 0})
            EXPECT_EQ(f.lignesRestantes(plafond), std::min(plafond, lignes)) << plafond;
    }
}

// A long file of ASCII text is read by pieces: every line, look-back, count of the lines left and
// in-place read of a line's bytes gives what the file held whole gives, whatever piece a line or
// its two-byte break straddles; text of other bytes is still read whole.
TEST(LignesCSV, LectureParPiecesCommeEnEntier)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // A line of 151 fields, longer than the smaller pieces, so that it spans many of them.
    QByteArray longue = "a";
    for (int j = 0; j < 150; ++j)
        longue += "," + QByteArray::number(j * 1.25);
    struct Cas {
        QByteArray texte;
        bool parPieces;
    };
    // The flag tells whether reading by pieces is expected: a byte above 7F or a zero byte rules
    // it out. The last case states its length because the literal would otherwise end at its first
    // zero byte.
    const Cas cas[] = {
        {"t,x,y\n0,1.5,-2e-3\n2.08333333e-05,0.034619586,0.309523952\n3,4,5\n", true},
        {"t;u\r\ns;V\r\n1,5;2,5\r\n3,25;-4\r\n\r\n7;8", true},
        {"a,b\n\r1,2\n\r3,4\n\r", true},
        {"a,b\r1,2\r3,4", true},
        {"\"long\nname\",b\r\n1,2\r\n\"x\r\ny\",4\r\n", true},
        {"\"a\nb\"", true},
        {"x y\n15,887 24,651\n1 2\n", true},
        {"# title\nt,x\n1,2\nfoo,bar\n3,4\n", true},
        {"t,v\n" + longue + "\n" + longue + "\r\n", true},
        // Thousands of breaks in a piece, of either kind.
        {"t\r" + QByteArray("1\r").repeated(5000), true},
        {"t,x\r\n" + QByteArray("1,2\r\n\n").repeated(2000), true},
        {"t,x\n1,\xE9\n", false},
        {"t,x\n1,\xC3\xA9\n", false},
        {QByteArray("t\0,\0x\0\n\0", 8), false},
    };
    const QString nom = dossier.filePath(QStringLiteral("table.csv"));
    // Walks through the file and notes each answer as text, so that two ways of reading compare by
    // a single equality. The mode used goes back by reference, outside the trace, because it is
    // meant to differ.
    const auto parcours = [&nom](bool& parPieces) {
        std::vector<std::string> trace;
        TfichierCSV f;
        f.ouvre(nom);
        parPieces = f.parPieces();
        // The limit of 1000 turns stops the walk should fin() never become true; it also cuts
        // short the files of thousands of lines.
        for (int i = 0; !f.fin() && i < 1000; ++i) {
            trace.push_back(std::to_string(f.lignesRestantes(std::numeric_limits<int>::max())) + " " +
                            std::to_string(f.lignesRestantes(2)));
            const qsizetype position = f.position();
            trace.push_back(f.litLigne().toString().toStdString());
            // Going back to the position noted before the line must yield the same line again.
            if (i % 3 == 1) {
                f.revientA(position);
                trace.push_back(f.litLigne().toString().toStdString());
            }
            const char* debut = nullptr;
            const char* fin = nullptr;
            // On even turns the next line is taken straight from the bytes. apresLigne then gives
            // the start of the following one, whether the break has one byte or two, and the noted
            // position shows where that is.
            if (i % 2 == 0 && f.octetsRestants(debut, fin)) {
                const char* finLigne = std::find_if(debut, fin, [](char c) { return c == '\r' || c == '\n'; });
                trace.emplace_back(debut, finLigne);
                f.passeA(f.apresLigne(finLigne));
                trace.push_back(std::to_string(f.position()));
            }
        }
        f.reouvre();
        trace.push_back(f.litLigne().toString().toStdString());
        return trace;
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        QFile fichier(nom);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(c.texte);
        fichier.close();
        // Starts as true so that the check below shows parcours has set it.
        bool parPieces = true;
        // A threshold that no file here reaches forces the whole reading, which serves as the
        // reference. The former settings are returned and kept for the end.
        const auto precedents = TfichierCSV::FixeLectureParPieces(std::numeric_limits<qint64>::max(), 1);
        const std::vector<std::string> attendue = parcours(parPieces);
        EXPECT_FALSE(parPieces);
        // Pieces of one byte split every two-byte break, while 4096 holds the small texts in one
        // piece.
        for (const qsizetype piece : {1, 2, 3, 5, 8, 64, 4096}) {
            SCOPED_TRACE(piece);
            // With a threshold of 0 size no longer matters, and the bytes decide.
            TfichierCSV::FixeLectureParPieces(0, piece);
            EXPECT_EQ(parcours(parPieces), attendue);
            EXPECT_EQ(parPieces, c.parPieces);
        }
        // The settings are static and would carry over into later tests. The checks since they
        // were changed are EXPECT, which continue after a failure, so this line is still reached.
        TfichierCSV::FixeLectureParPieces(precedents.first, precedents.second);
    }
}
