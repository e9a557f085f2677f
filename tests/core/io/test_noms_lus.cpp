// The names of the quantities that readers of outside files create: each passes the name check,
// none is taken twice, and a save keeps them and their values.
#include "io/loggerpro.h"
#include "io/votable.h"
#include "model/compile_expression.h"
#include "model/nom_lu.h"
#include "texte_outils.h"
#include "txml_outils.h"

#include <functional>

namespace {

// Checks that the names found in outside files become valid, unique quantity names and survive
// saving. All the checks read the global tables tabGrandeurs and tabPages, so a document must be
// reset before another reader fills it. Two tests call the name derivation and the creation of a
// quantity directly. The last one sends five readers through the same path: read into an empty
// document, compare names, note the values, then save and read back in the ordinary format and
// again in XML.
class NomsLus : public DocumentXML {
protected:
    // Two of the reader cases go through this object: one hands it a file, the other fills its
    // donnees directly.
    EchangeFactice echange;

    // The local QFile closes when the function returns, so the reader that gets the path finds the
    // whole contents on disk. A failed opening is recorded but does not stop the test here.
    QString Fichier(const QString& nom, const QByteArray& contenu)
    {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return f.fileName();
    }

    // Names come in table order, which lets a test check the order in which a reader creates its
    // quantities.
    static QStringList Noms()
    {
        QStringList noms;
        for (int i = 0; i < NbreGrandeurs; ++i)
            noms << tabGrandeurs[i]->nom;
        return noms;
    }

    // Takes its list by value, so sorting leaves the caller's list as it was. It serves the
    // comparisons where order does not matter.
    static QStringList Trie(QStringList l)
    {
        l.sort();
        return l;
    }

    static QString Sens(const QString& nom)
    {
        const TcodeGrandeur index = IndexGrandeur(nom);
        return index < NbreGrandeurs ? tabGrandeurs[index]->fonct->expression : QStringLiteral("<absent>");
    }

    // Every quantity's name is one the user could have given it.
    static void NomsAcceptes()
    {
        for (int i = 0; i < NbreGrandeurs; ++i)
            EXPECT_TRUE(VerifNom(tabGrandeurs[i]->nom, static_cast<TcodeGrandeur>(i)))
                << tabGrandeurs[i]->nom.toStdString() << ": " << texteErreurCompile.toStdString();
    }

    // The values of every variable on page 1, by name.
    static QStringList Valeurs()
    {
        QStringList v;
        // Pages are numbered from 1, so tabPages[1] may be read only once a page exists; without
        // one the list is empty.
        if (NbrePages < 1)
            return v;
        for (int i = 0; i < NbreGrandeurs; ++i) {
            // Constants are left out: in the XML case the constant k gives no entry, while the
            // variable k1 does.
            if (tabGrandeurs[i]->genreG != Variable)
                continue;
            QString s = tabGrandeurs[i]->nom + u':';
            // Each entry looks like "t: 1 2". QString::number keeps six significant digits by
            // default, so two values that differ beyond that compare as equal.
            for (int r = 0; r < tabPages[1]->nmes(); ++r)
                s += u' ' + QString::number(tabPages[1]->ValeurVar[i][static_cast<std::size_t>(r)]);
            v << s;
        }
        return v;
    }
};

TEST_F(NomsLus, UnTexteRefuseDonneUnNomValideEtLibre)
{
    // These two names are taken on purpose. "x" must therefore become "x1", "V1" becomes "V11",
    // and a text with no usable character skips V1 and gets "V2".
    AjouteGrandeurExp(QStringLiteral("x"), Variable);
    AjouteGrandeurExp(QStringLiteral("V1"), Variable);
    // Each pair is a text and its expected name. "V2" comes back for four different texts, so
    // deriving a name must not reserve it. The long heading loses its underscores and is cut to 32
    // characters, while "x%'\"2" is accepted unchanged: a percent sign is refused alone but not
    // after a letter.
    const std::pair<const char*, const char*> cas[] = {
        {"vitesse", "vitesse"},
        {"x", "x1"},
        {"=t", "t"},
        {"RA (deg)", "RAdeg"},
        {"%", "V2"},
        {"2,0", "V2"},
        {"", "V2"},
        {"sin", "sin1"},
        {"int", "int1"},
        {"Phase", "Phase1"},
        {"pi", "pi1"},
        {"Température", "Temperature"},
        {"\u00B5A", "\u03BCA"},
        {"ά", "α"},
        {"V1", "V11"},
        {"x%'\"2", "x%'\"2"},
        {"ß", "V2"},
        {"12abc", "abc"},
        {"une_longue_appellation_de_colonne_en_trop", "unelongueappellationdecolonneent"},
    };
    // A marker: if a derivation wrote or cleared the compile error, the comparison after the loop
    // would show it.
    texteErreurCompile = QStringLiteral("avant");
    for (const auto& [texte, nom] : cas) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(NomGrandeurLue(QString::fromUtf8(texte)), QString::fromUtf8(nom));
    }
    // A reader's derivation is no error of the user's.
    EXPECT_EQ(texteErreurCompile, "avant");
}

TEST_F(NomsLus, LeTexteRefuseDevientLaSignification)
{
    const TcodeGrandeur ra = AjouteGrandeurLue(QStringLiteral("RA (deg)"), Variable);
    const TcodeGrandeur v = AjouteGrandeurLue(QStringLiteral("vitesse"), Variable);
    // The cleaned name loses the blank and the parentheses, so the original text is kept as the
    // expression. "vitesse" is accepted unchanged, and its expression stays empty.
    EXPECT_EQ(tabGrandeurs[ra]->nom, "RAdeg");
    EXPECT_EQ(tabGrandeurs[ra]->fonct->expression, "RA (deg)");
    EXPECT_EQ(tabGrandeurs[v]->fonct->expression, "");
    // A reader filling its columns by name finds the one made before; another makes a new one.
    EXPECT_EQ(AjouteGrandeurLue(QStringLiteral("vitesse"), Variable, true), v);
    EXPECT_EQ(tabGrandeurs[AjouteGrandeurLue(QStringLiteral("vitesse"), Variable)]->nom, "vitesse1");
    // The kind counts as well as the name: asking for a Constante must not return the Variable v,
    // even with reuse requested.
    EXPECT_NE(AjouteGrandeurLue(QStringLiteral("vitesse"), Constante, true), v);
}

TEST_F(NomsLus, ChaqueLecteurDonneDesNomsValidesQuUneSauvegardeGarde)
{
    struct Cas {
        const char* lecteur;
        // Stored as a function so that the reading happens inside the loop, after the document is
        // reset, and not while the table is being built.
        std::function<bool()> lit;
        QStringList noms;
    };
    // Two fields share the name x, which checks duplicates inside a single file: the second must
    // become x1.
    const QByteArray votable =
        "<?xml version=\"1.0\"?>\n<vot:VOTABLE><vot:RESOURCE><vot:TABLE>"
        "<vot:FIELD name=\"RA (deg)\" datatype=\"double\"/><vot:FIELD name=\"int\" datatype=\"double\"/>"
        "<vot:FIELD name=\"x\" datatype=\"double\"/><vot:FIELD name=\"x\" datatype=\"double\"/>"
        "<vot:DATA><vot:TABLEDATA><vot:TR><vot:TD>1</vot:TD><vot:TD>2</vot:TD><vot:TD>3</vot:TD>"
        "<vot:TD>4</vot:TD></vot:TR><vot:TR><vot:TD>5</vot:TD><vot:TD>6</vot:TD><vot:TD>7</vot:TD>"
        "<vot:TD>8</vot:TD></vot:TR></vot:TABLEDATA></vot:DATA></vot:TABLE></vot:RESOURCE></vot:VOTABLE>";
    // In an empty document "%" gets V1, not the V2 of the first test, where V1 was already taken.
    const QByteArray logger =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document><DataSet><DataSetName>Run 1</DataSetName>"
        "<DataColumn><ID>1</ID><DataObjectShortName>%</DataObjectShortName><ColumnCells>\n1\n2\n3\n"
        "</ColumnCells></DataColumn><DataColumn><ID>2</ID><DataObjectShortName>sin</DataObjectShortName>"
        "<ColumnCells>\n4\n5\n6\n</ColumnCells></DataColumn></DataSet></Document>";
    const QByteArray ephemerides = "Éphémérides du Corps du système solaire\nCorps : Lune\n"
                                   "Système de coordonnées : géocentrique, Sphériques, Astrométrique\n"
                                   "Époque J2000\nColonnes :\n1 : Date\n2 : λ (deg)\n3 : Phase (deg)\n$$SOE\n"
                                   "2024-03-05T00:00:00.000 1.25 12.5\n2024-03-06T00:00:00.000 1.5 25\n"
                                   "2024-03-07T00:00:00.000 1.75 40\n$$EOE\n";
    const Cas cas[] = {
        {"XML",
         [&] {
             // The constant and the variable are both called k. Names are unique across kinds, so
             // the variable, read second, becomes k1.
             return LitElements(
                 "<VARIABLE Name=\"=t\"><Valeur>1 2</Valeur></VARIABLE>"
                 "<CONSTANTE Name=\"k\"/><VARIABLE Name=\"k\"><Valeur>3 4</Valeur></VARIABLE>");
         },
         {"t", "k", "k1"}},
        {"VOTable",
         [&] { return ImporteVOTable(Fichier("table.xml", votable), true); },
         {"RAdeg", "int1", "x", "x1"}},
        {"Logger Pro", [&] { return ImporteLoggerPro(Fichier("mesures.cmbl", logger)); }, {"V1", "sin1"}},
        {"ephemerides",
         [&] { return echange.ImporteFichierTableur(Fichier("lune.txt", ephemerides)); },
         {"t", "λ", "Phase1", "Date"}},
        {"texte",
         [&] {
             // "2,0" and "%" both need a made-up name: the first takes V1, so the second must move
             // on to V2.
             echange.donnees = QStringList{"2,0\t%\tx", "1\t2\t3", "4\t5\t6"};
             return echange.LitDonneesNouveau();
         },
         {"V1", "V2", "x"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lecteur);
        // Without this reset, names left by the previous reader would force suffixes: the x of the
        // VOTable case would turn the x of the text case into x1.
        RazDocument();
        ASSERT_TRUE(c.lit());
        EXPECT_EQ(Noms(), c.noms);
        NomsAcceptes();
        // Noted before saving, since reading back replaces the document these values come from.
        const QStringList valeurs = Valeurs();
        Ecrit();
        ASSERT_TRUE(Relit(chemin()));
        EXPECT_EQ(Trie(Noms()), Trie(c.noms));
        EXPECT_EQ(Trie(Valeurs()), Trie(valeurs));
        // The XML file is written from the document just read back, not from the import, so the
        // second round trip also covers what the first one restored.
        EcritXML();
        ASSERT_TRUE(RelitXML(cheminXML()));
        EXPECT_EQ(Trie(Noms()), Trie(c.noms));
        EXPECT_EQ(Trie(Valeurs()), Trie(valeurs));
    }
}

} // namespace
