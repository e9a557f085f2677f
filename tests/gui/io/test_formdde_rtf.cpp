// The clipboard builder of the copy commands: what spreadsheets read as plain text and what
// word processors read as rich text.
#include "io/formdde.h"

#include "platform/impression.h"
#include "reglages/options_reglages.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <cctype>

namespace {

// A grid of texts: row 0 the titles, row 1 the units, column 0 given by `premiere`.
class Grille : public TgrilleTextes {
public:
    Grille(QStringList titres, QStringList unites, int donnees)
        : titres_(titres), unites_(unites), donnees_(donnees)
    {
    }
    int NbreColonnes() const override { return static_cast<int>(titres_.size()); }
    int NbreLignes() const override { return donnees_ + 2; }
    QString Texte(int colonne, int ligne) const override
    {
        if (ligne == 0)
            return titres_[colonne];
        if (ligne == 1)
            return unites_[colonne];
        return QStringLiteral("%1.%2").arg(ligne - 2).arg(colonne);
    }

private:
    QStringList titres_, unites_;
    int donnees_;
};

// The text of rich text as a word processor reads it: control words end at a blank (dropped)
// or any other character that is no letter or digit, line breaks are no text, "\\par" ends a
// paragraph, the font table is no text.
QString TexteLu(const QByteArray& rtf)
{
    QString texte;
    int profondeur = 0, tableDesPolices = -1;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            profondeur += c == '{' ? 1 : -1;
            if (profondeur < tableDesPolices)
                tableDesPolices = -1;
            continue;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (tableDesPolices < 0)
                texte += QLatin1Char(c);
            continue;
        }
        if (i + 1 < rtf.size() && !std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
            const char echappe = rtf[++i];
            if (tableDesPolices < 0)
                texte += QLatin1Char(echappe);
            continue;
        }
        QByteArray mot, nombre;
        while (i + 1 < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i + 1])))
            mot += rtf[++i];
        while (i + 1 < rtf.size() &&
               (std::isdigit(static_cast<unsigned char>(rtf[i + 1])) || rtf[i + 1] == '-'))
            nombre += rtf[++i];
        if (i + 1 < rtf.size() && rtf[i + 1] == ' ')
            ++i;
        if (mot == "fonttbl")
            tableDesPolices = profondeur;
        else if (tableDesPolices >= 0)
            continue;
        else if (mot == "par")
            texte += u'\n';
        else if (mot == "tab")
            texte += u'\t';
        else if (mot == "u") {
            texte += QChar(static_cast<char16_t>(nombre.toShort()));
            ++i; // the character for readers without Unicode
        }
    }
    return texte;
}

class Presse : public ::testing::Test {
protected:
    void SetUp() override { permuteTableau = false; }
    void TearDown() override
    {
        permuteTableau = false;
        QApplication::clipboard()->clear();
    }
    QStringList Lignes() const { return QApplication::clipboard()->text().split(u'\n'); }
    QByteArray Rtf() const
    {
        const QMimeData* d = QApplication::clipboard()->mimeData();
        return d ? d->data(QStringLiteral("text/rtf")) : QByteArray();
    }

    TFormDDE forme;
};

TEST_F(Presse, LesNumerosDeLigneSontOmis)
{
    struct Cas {
        QStringList titres, unites;
        QString premiereLigne;
    };
    const Cas cas[] = {
        {{"i", "t", "x"}, {"", "s", "m"}, "t\tx\t"},
        {{"", "t", "x"}, {"", "s", "m"}, "t\tx\t"},
        {{"t", "x", "y"}, {"s", "m", "m"}, "t\tx\ty\t"},
        // "i" with a unit is a quantity of its own.
        {{"i", "t", "x"}, {"A", "s", "m"}, "i\tt\tx\t"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.premiereLigne.toStdString());
        forme.RazRTF();
        forme.AjouteGrid(Grille(c.titres, c.unites, 2));
        forme.EnvoieRTF();
        const QStringList lignes = Lignes();
        ASSERT_EQ(lignes.size(), 6);
        EXPECT_EQ(lignes[0], "");
        EXPECT_EQ(lignes[1], c.premiereLigne);
        EXPECT_EQ(lignes[5], "");
    }
    forme.RazRTF();
    forme.AjouteGrid(Grille({"i", "t", "x"}, {"", "s", "m"}, 2));
    forme.EnvoieRTF();
    EXPECT_EQ(Lignes(), QStringList({"", "t\tx\t", "s\tm\t", "0.1\t0.2\t", "1.1\t1.2\t", ""}));
}

TEST_F(Presse, PermuteEcritLesColonnesParBlocsDeNeufLignes)
{
    permuteTableau = true;
    forme.RazRTF();
    forme.AjouteGrid(Grille({"i", "t", "x"}, {"", "s", "m"}, 20));
    forme.EnvoieRTF();
    const QStringList lignes = Lignes();
    // An empty line, two lines for each of the three blocks, an empty line.
    ASSERT_EQ(lignes.size(), 8);
    const int cellules[] = {9, 9, 9, 9, 4, 4};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lignes[k + 1].split(u'\t').size(), cellules[k]);
        EXPECT_FALSE(lignes[k + 1].endsWith(u'\t'));
    }
    EXPECT_TRUE(lignes[1].startsWith(QStringLiteral("t\ts\t0.1\t")));
    EXPECT_EQ(lignes[5], "16.1\t17.1\t18.1\t19.1");
}

TEST_F(Presse, MemoListeEtTexteRiche)
{
    QTextEdit memo;
    memo.setPlainText(QStringLiteral("ligne 1\nligne 2"));
    forme.RazRTF();
    forme.AjouteMemo(memo);
    forme.EnvoieRTF();
    EXPECT_EQ(Lignes(), QStringList({"", "ligne 1", "ligne 2", ""}));

    forme.RazRTF();
    forme.AjouteGrid(Grille({"t", "x"}, {"s", "µm"}, 1));
    forme.AjouteStringList({QStringLiteral("a = {1}\\2")});
    forme.EnvoieRTF();
    const QByteArray rtf = Rtf();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\tx0\\tx960\\tx1920\\tx2880\\tx3840\\tx4800\\tx5760\\tx6720"))
        << rtf.constData();
    // The grid at 8 points, the list after it at 10.
    EXPECT_LT(rtf.indexOf("\\fs16"), rtf.indexOf("\\fs20"));
    EXPECT_TRUE(rtf.contains("t\\tab x\\tab \\par")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\u181?m")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("a = \\{1\\}\\\\2")) << rtf.constData();
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // A word processor reads the lines the plain text has, none of them begun by a blank.
    EXPECT_EQ(TexteLu(rtf).split(u'\n'), Lignes());

    forme.RazRTF();
    forme.EnvoieRTF();
    EXPECT_EQ(QApplication::clipboard()->text(), "");
}

} // namespace
