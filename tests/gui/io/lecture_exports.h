#pragma once
// Readers of exported files that do not go through the program: python3 runs an exported script
// and reads the tables with its csv module; the pages are the reference they are held to.
#include "model/compile_document.h"
#include "model/compile_page.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

// The standard output of a tool that must end with 0.
inline QString Outil(const QString& programme, const QStringList& arguments,
                     const QString& dossierTravail = {})
{
    QProcess p;
    if (!dossierTravail.isEmpty())
        p.setWorkingDirectory(dossierTravail);
    p.start(programme, arguments);
    EXPECT_TRUE(p.waitForFinished(120000)) << programme.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << programme.toStdString() << "\n"
                               << p.readAllStandardOutput().right(3000).toStdString()
                               << p.readAllStandardError().right(3000).toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// python3 runs the script, written as `nom` in `dossier`; its standard output.
inline QString LancePython(const QString& dossier, const QString& nom, const QString& script)
{
    const QString chemin = dossier + u'/' + nom;
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(script.toUtf8());
    f.close();
    return Outil(QStringLiteral("/usr/bin/python3"), {chemin}, dossier);
}

// A table exported as CSV or text, read by Python's csv module: its head and its rows of
// numbers (NaN for an empty cell), the line of units under the head left out.
struct TtableauLu {
    QStringList entete;
    std::vector<std::vector<double>> lignes;
};

inline TtableauLu LitTableauExporte(const QString& dossier, const QString& fichier, bool csv)
{
    const QString script =
        QStringLiteral("import csv\n"
                       "with open(%1, newline='', encoding='utf-8-sig') as f:\n"
                       "    lignes = list(csv.reader(f, delimiter=%2))\n"
                       "print('\\t'.join(lignes[0]))\n"
                       "for l in lignes[2:]:\n"
                       "    print(' '.join(repr(float(v.replace(',', '.'))) if v.strip() else 'nan' for v in l))\n")
            .arg(QStringLiteral("'") + fichier + u'\'', csv ? QStringLiteral("','") : QStringLiteral("'\\t'"));
    const QStringList sortie = LancePython(dossier, QStringLiteral("tableau.py"), script).split(u'\n');
    TtableauLu t;
    if (sortie.isEmpty())
        return t;
    t.entete = sortie[0].split(u'\t');
    for (qsizetype l = 1; l < sortie.size(); ++l) {
        if (sortie[l].isEmpty())
            continue;
        std::vector<double> ligne;
        for (const QString& v : sortie[l].split(u' '))
            ligne.push_back(v.toDouble());
        t.lignes.push_back(std::move(ligne));
    }
    return t;
}

// A value read back equals the page's, as a full-precision writer gives it: a missing value
// stands for one that is not finite.
inline void ValeurRelue(double lue, double attendue, const std::string& ou)
{
    if (!std::isfinite(attendue)) {
        EXPECT_FALSE(std::isfinite(lue)) << ou << ": " << lue;
        return;
    }
    EXPECT_NEAR(lue, attendue, 1e-13 * std::max(1.0, std::fabs(attendue))) << ou;
}

// The rows of every page, in page order, under a first column "Page" when there are several;
// every other column is a variable of the document, each value the page's.
inline void TableauEgalAuxPages(const TtableauLu& t)
{
    const bool plusieurs = NbrePages > 1;
    ASSERT_FALSE(t.entete.isEmpty());
    QStringList noms = t.entete;
    if (plusieurs) {
        ASSERT_EQ(noms.value(0), QStringLiteral("Page"));
        noms.removeFirst();
    }
    std::vector<TcodeGrandeur> index;
    for (const QString& nom : noms) {
        const TcodeGrandeur g = IndexNom(nom);
        ASSERT_NE(g, grandeurInconnue) << nom.toStdString();
        ASSERT_EQ(tabGrandeurs[g]->genreG, Variable) << nom.toStdString();
        index.push_back(g);
    }
    std::size_t l = 0;
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage& page = *tabPages[p];
        for (int i = 0; i < page.nmes(); ++i, ++l) {
            ASSERT_LT(l, t.lignes.size()) << "page " << p << ", row " << i;
            std::vector<double> valeurs = t.lignes[l];
            if (plusieurs) {
                EXPECT_EQ(valeurs.front(), p);
                valeurs.erase(valeurs.begin());
            }
            ASSERT_EQ(valeurs.size(), index.size()) << "page " << p << ", row " << i;
            for (std::size_t c = 0; c < index.size(); ++c)
                ValeurRelue(valeurs[c], page.ValeurVar[static_cast<std::size_t>(index[c])][static_cast<std::size_t>(i)],
                            QStringLiteral("page %1, row %2, %3").arg(p).arg(i).arg(noms[c]).toStdString());
        }
    }
    EXPECT_EQ(l, t.lignes.size());
}

// The Python export `py` run by python3, its arrays printed: one for each measured variable, holding
// the current page's values.
inline void PythonEgalALaPage(const QString& dossier, const QString& py)
{
    QFile f(py);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << py.toStdString();
    QStringList mesurees;
    for (int g = 0; g < NbreGrandeurs; ++g)
        if (tabGrandeurs[g]->genreG == Variable && tabGrandeurs[g]->fonct &&
            tabGrandeurs[g]->fonct->genreC == g_experimentale)
            mesurees << tabGrandeurs[g]->nom;
    QString script = QString::fromUtf8(f.readAll()) + QStringLiteral("\nfor a in (");
    for (const QString& nom : mesurees)
        script += nom + u',';
    script += QStringLiteral("):\n    print(' '.join(repr(float(v)) for v in a))\n");
    const QStringList lignes = LancePython(dossier, QStringLiteral("lance.py"), script).split(u'\n');
    ASSERT_GE(lignes.size(), mesurees.size());
    const Tpage& page = *tabPages[pageCourante];
    for (qsizetype c = 0; c < mesurees.size(); ++c) {
        const std::size_t g = static_cast<std::size_t>(IndexNom(mesurees[c]));
        const QStringList valeurs = lignes[c].split(u' ', Qt::SkipEmptyParts);
        ASSERT_EQ(valeurs.size(), page.nmes()) << mesurees[c].toStdString();
        for (int i = 0; i < page.nmes(); ++i)
            ValeurRelue(valeurs[i].toDouble(), page.ValeurVar[g][static_cast<std::size_t>(i)],
                        QStringLiteral("%1, row %2").arg(mesurees[c]).arg(i).toStdString());
    }
}

// A unit as a reader writes it down, from the screen's text ("m/s²", "10⁻³ kg⋅m⁻¹") or from a
// siunitx one ("\milli m/s^2", "10^{-3}\cdot kg.m^{-1}"): symbols and prefixes as letters,
// exponents as "^n", products as blanks. Two texts that read the same are the same unit
// written the same way.
inline QString TexteUniteLu(QString t, bool siunitx)
{
    if (siunitx) {
        const std::pair<const char*, const char*> macros[] = {
            {"\\giga ", "G"},   {"\\mega ", "M"},   {"\\kilo ", "k"},     {"\\hecto ", "h"},
            {"\\deci ", "d"},   {"\\centi ", "c"},  {"\\milli ", "m"},    {"\\micro ", "\u00B5"},
            {"\\nano ", "n"},   {"\\pico ", "p"},   {"\\meter", "m"},     {"\\second", "s"},
            {"\\gram", "g"},    {"\\volt", "V"},    {"\\hertz", "Hz"},    {"\\newton", "N"},
            {"\\liter", "L"},   {"\\ohm", "\u03A9"}, {"\\radian", "rad"}, {"\\ampere", "A"},
            {"\\kelvin", "K"},  {"\\joule", "J"},   {"\\watt", "W"},      {"\\pascal", "Pa"},
            {"\\percent", "%"}, {"\\degreeCelsius", "\u00B0C"}, {"\\cdot ", " "}, {"\\cdot", " "},
        };
        for (auto [macro, symbole] : macros)
            t.replace(QString::fromLatin1(macro), QString::fromUtf8(symbole));
        t.replace(QRegularExpression(QStringLiteral("\\^\\{(-?[0-9]+)\\}")), QStringLiteral("^\\1"));
        t.replace(u'.', u' ');
    } else {
        static const QString chiffres =
            QStringLiteral("\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079");
        QString r;
        bool exposant = false;
        for (const QChar c : t) {
            const qsizetype chiffre = chiffres.indexOf(c);
            if (chiffre >= 0 || c == QChar(0x207B)) {
                if (!exposant)
                    r += u'^';
                exposant = true;
                r += chiffre >= 0 ? QChar(static_cast<char16_t>(u'0' + chiffre)) : QChar(u'-');
                continue;
            }
            exposant = false;
            r += c == QChar(0x22C5) || c == QChar(0x00B7) ? QChar(u' ') : c;
        }
        t = r;
    }
    return t.simplified();
}

// A fit result as written: its value, its uncertainty (as texts) and its unit as read.
struct TresultatLu {
    QString valeur;
    QString incertitude;
    QString unite;
    bool operator==(const TresultatLu&) const = default;
};

// "a=(2.50 ±0.03)m/s" of the screen's results, name -> result.
inline std::multimap<QString, TresultatLu> ResultatsEcrits(const QString& memo)
{
    std::multimap<QString, TresultatLu> r;
    const QRegularExpression forme(QStringLiteral("^(\\w+)=\\(([-0-9.]+) \u00B1([0-9.]+)\\)(.*)$"));
    for (const QString& ligne : memo.split(u'\n')) {
        const QRegularExpressionMatch m = forme.match(ligne.trimmed());
        if (m.hasMatch())
            r.emplace(m.captured(1), TresultatLu{m.captured(2), m.captured(3), TexteUniteLu(m.captured(4), false)});
    }
    return r;
}

// "$a=\SI{2.50+-0.03}{m/s}$" of a LaTeX report, name -> result, for every page it holds; a
// window whose results the report writes as text, "k=($-$868 $\pm$69)mHz", is read as text.
inline std::multimap<QString, TresultatLu> ResultatsLatex(const QString& texte)
{
    QString enClair = texte;
    enClair.replace(QStringLiteral("$-$"), QStringLiteral("-")).replace(QStringLiteral(" $\\pm$"), QStringLiteral(" \u00B1"));
    QStringList items;
    for (const QString& ligne : enClair.split(u'\n'))
        if (ligne.startsWith(QLatin1String("\\item ")))
            items << ligne.mid(6);
    std::multimap<QString, TresultatLu> r = ResultatsEcrits(items.join(u'\n'));
    const QRegularExpression forme(QStringLiteral(
        "\\$([\\w\\\\]+)=\\\\SI\\{([-0-9.]+)\\+-([0-9.]+)\\}\\{((?:[^{}]|\\{[^{}]*\\})*)\\}\\$"));
    for (auto it = forme.globalMatch(texte); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r.emplace(m.captured(1), TresultatLu{m.captured(2), m.captured(3), TexteUniteLu(m.captured(4), true)});
    }
    return r;
}

// Each result the screen shows stands in the report with the same digits and the same unit.
inline void ResultatsCommeALEcran(const QString& memo, const QString& texte)
{
    const auto rapport = ResultatsLatex(texte);
    for (const auto& [nom, ecran] : ResultatsEcrits(memo)) {
        const auto [debut, fin] = rapport.equal_range(nom);
        bool trouve = false;
        QStringList lus;
        for (auto it = debut; it != fin; ++it) {
            trouve = trouve || it->second == ecran;
            lus << it->second.valeur + QStringLiteral(" +- ") + it->second.incertitude + u' ' + it->second.unite;
        }
        EXPECT_TRUE(trouve) << nom.toStdString() << ": the screen shows " << ecran.valeur.toStdString() << " +- "
                            << ecran.incertitude.toStdString() << " " << ecran.unite.toStdString()
                            << ", the report " << lus.join(QStringLiteral(" | ")).toStdString();
    }
}
