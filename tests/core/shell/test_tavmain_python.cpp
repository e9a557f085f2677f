// The Python export of the current page: its text, its files, and the script run by python3.
#include "shell/tavmain_python.h"

#include "grandeurs_fixture.h"

#include "shell/tavmain_formats.h"
#include "util/erreurs.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// Adds to the document fixture a temporary directory for the scripts and two helpers: Lignes reads
// the export as lines, Incertitudes fills a column the fixture's own helpers leave alone here.
// What a case may change for the whole process, the default locale and the writers of Save as, is
// put back in TearDown.
class ExportPython : public DocumentGrandeurs {
protected:
    void SetUp() override
    {
        DocumentGrandeurs::SetUp();
        // The export goes through Save as's writers, which another test may have emptied.
        LecteursParDefaut();
        // A fatal failure in SetUp keeps the test body from running, so no script path is built on
        // a directory that could not be created.
        ASSERT_TRUE(dossier.isValid());
    }
    void TearDown() override
    {
        // NombresLisiblesParPython changes the locale of the whole process. TearDown runs even
        // when a case has failed, so the next one starts from the C locale.
        QLocale::setDefault(QLocale::c());
        LecteursParDefaut();
        DocumentGrandeurs::TearDown();
    }
    // Splitting at each line feed leaves an empty string after the last one, which is why the
    // expected lists end with two empty items: the blank line that closes the last block, then
    // this remainder.
    static QStringList Lignes() { return QString::fromUtf8(TextePython()).split('\n'); }
    // Writes straight into the uncertainty column of the current page, from row 0. The quantity
    // and the page must exist already, with at least as many rows as values, since nothing is
    // checked here; rows past the last value keep what they had.
    static void Incertitudes(const QString& nom, const std::vector<double>& valeurs)
    {
        TVecteur& colonne = tabPages[pageCourante]->IncertVar[IndexGrandeur(nom)];
        for (std::size_t k = 0; k < valeurs.size(); ++k)
            colonne[k] = valeurs[k];
    }
    QTemporaryDir dossier;
};

// A list breaks after eleven values, and the comma stays at the end of the full line: 12 values
// give a line ending in "11," and then "12]". The open bracket is what lets Python read on to the
// next line. Zero rows still give an empty list and its array.
TEST_F(ExportPython, EnTeteEtOnzeValeursParLigne)
{
    struct Cas {
        int lignes;
        QStringList liste; // the lines of xList
    };
    const Cas cas[] = {
        {0, {"xList=[]"}},
        {1, {"xList=[1]"}},
        {11, {"xList=[1,2,3,4,5,6,7,8,9,10,11]"}},
        {12, {"xList=[1,2,3,4,5,6,7,8,9,10,11,", "12]"}},
        {23, {"xList=[1,2,3,4,5,6,7,8,9,10,11,", "12,13,14,15,16,17,18,19,20,21,22,", "23]"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lignes);
        // The name x and its page come back in each case with another number of rows, so the
        // document is emptied first.
        RazDocument();
        Ajoute("x");
        Page(c.lignes);
        std::vector<double> valeurs;
        for (int k = 1; k <= c.lignes; ++k)
            valeurs.push_back(k);
        Remplit("x", valeurs);
        QStringList attendu = {"#!/usr/bin/env python3", "# -*- coding: utf-8 -*-", "import numpy as np", "",
                               ""};
        attendu << c.liste << "x=np.array(xList)"
                << ""
                << "";
        EXPECT_EQ(Lignes(), attendu);
    }
}

// Four kinds of quantity share one page: t has a unit, x a unit and an expression, n neither, and
// c is a constant, which leaves no line in the expected script. A comment line appears just where
// there is something to say, so n has its list and array alone.
TEST_F(ExportPython, BlocsSelonLeGenreDeLaGrandeur)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Tgrandeur* x = Ajoute("x", Variable, g_experimentale, "m");
    x->fonct->expression = "position";
    Ajoute("n");
    Ajoute("c", Constante);
    Page(2);
    Remplit("t", {0, 0.5});
    Remplit("x", {1.25, -3e-7});
    Remplit("n", {4, 5});
    Incertitudes("x", {0.1, std::numeric_limits<double>::quiet_NaN()});
    // The uncertainties expected for y follow from those set on x above: 2 × 0.1 = 0.2, and the
    // missing one stays np.nan.
    CompileLignes({"y=2*x", "v=DIFF(x,t)"});
    // The calculated y is a comment with the uncertainties propagated from x; the derivative v is
    // not written.
    const QStringList attendu = {"#!/usr/bin/env python3",
                                 "# -*- coding: utf-8 -*-",
                                 "import numpy as np",
                                 "",
                                 "",
                                 "# Unit of t=s",
                                 "tList=[0,0.5]",
                                 "t=np.array(tList)",
                                 "",
                                 "# x=position",
                                 "# Unit of x=m",
                                 "xList=[1.25,-3E-7]",
                                 "x=np.array(xList)",
                                 "",
                                 "# Uncertainties of x",
                                 "uxList=[0.1,np.nan]",
                                 "ux=np.array(uxList)",
                                 "",
                                 "nList=[4,5]",
                                 "n=np.array(nList)",
                                 "",
                                 "# y=2*x",
                                 "# Uncertainties of y",
                                 "uyList=[0.2,np.nan]",
                                 "uy=np.array(uyList)",
                                 "",
                                 ""};
    const QStringList lignes = Lignes();
    EXPECT_EQ(lignes, attendu) << lignes.join('|').toStdString();
}

// A missing or infinite value is what numpy calls it, and the decimal separator stays a point
// whatever the user's language.
TEST_F(ExportPython, NombresLisiblesParPython)
{
    // French writes 1.5 as 1,5, which Python would read inside a list as two elements, 1 and 5,
    // without any error.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Ajoute("x");
    Page(5);
    const double inf = std::numeric_limits<double>::infinity();
    Remplit("x", {1.5, std::numeric_limits<double>::quiet_NaN(), inf, -inf, -0.001});
    EXPECT_TRUE(Lignes().contains("xList=[1.5,np.nan,np.inf,-np.inf,-0.001]"));
}

// python3 with numpy, or an empty name.
QString PythonAvecNumpy()
{
    // The PATH is searched only if this file does not exist. Numpy is then tried in the one
    // interpreter retained: a /usr/bin/python3 without numpy gives an empty name even if another
    // python3 has it.
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // QProcess::execute waits for the end and returns a negative code when the program cannot
    // start or crashes, so a nonzero result covers those failures as well as a failed import.
    if (python.isEmpty() || QProcess::execute(python, {"-c", "import numpy"}) != 0)
        return QString();
    return python;
}

// The generated script run by python3 with numpy gives the page's values.
TEST_F(ExportPython, ScriptExecuteParPython)
{
    const QString python = PythonAvecNumpy();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with numpy is not installed (scripts/setup-debian installs both)";

    Ajoute("t", Variable, g_experimentale, "s");
    Ajoute("x", Variable, g_experimentale, "m");
    Ajoute("θ", Variable, g_experimentale, "rad");
    // Thirteen rows exceed the eleven values of a line, so Python also has to read lists continued
    // on a second line.
    Page(13);
    // Values as typed in the table, up to twelve significant digits.
    const auto saisi = [](double v) { return QString::number(v, 'g', 12).toDouble(); };
    std::vector<double> t, x, ux, theta;
    for (int k = 0; k < 13; ++k) {
        t.push_back(saisi(0.04 * k));
        x.push_back(saisi(1.5e-3 * k * k - 0.37));
        ux.push_back(saisi(1e-4 * (k + 1)));
        // The first value has more digits than the twelve kept: -3.14159265358979 becomes
        // -3.14159265359 before it enters the page, and that rounded number is the one expected
        // back.
        theta.push_back(saisi(-3.14159265358979 + 0.123456789012345 * k));
    }
    Remplit("t", t);
    Remplit("x", x);
    Remplit("θ", theta);
    Incertitudes("x", ux);

    const QString script = dossier.filePath("page.py");
    ExportePython(script);
    QFile fichier(script);
    ASSERT_TRUE(fichier.open(QIODevice::Append));
    // In Python the repr of a float reads back as the same double, so printing loses nothing.
    // float() comes first because the repr of a numpy scalar may carry its type name. The loop
    // also uses θ as an identifier, which Python 3 accepts.
    fichier.write("for a in (t, x, ux, θ):\n    print(' '.join(repr(float(v)) for v in a))\n");
    // Closing flushes the added lines; python3 opens the file by its name and must find them
    // there.
    fichier.close();

    QProcess processus;
    processus.start(python, {script});
    ASSERT_TRUE(processus.waitForFinished(60000));
    ASSERT_EQ(processus.exitCode(), 0) << processus.readAllStandardError().toStdString();
    // Without trimmed() the final line feed would give an empty fifth line and the count below
    // would fail.
    const QStringList sorties = QString::fromUtf8(processus.readAllStandardOutput()).trimmed().split('\n');
    ASSERT_EQ(sorties.size(), 4);
    // Same order as the tuple of the appended loop, since the output lines carry no name.
    const std::vector<double>* attendus[] = {&t, &x, &ux, &theta};
    for (int a = 0; a < 4; ++a) {
        SCOPED_TRACE(a);
        const QStringList nombres = sorties[a].split(' ');
        ASSERT_EQ(nombres.size(), 13);
        for (int k = 0; k < 13; ++k)
            EXPECT_DOUBLE_EQ(nombres[k].toDouble(), (*attendus[a])[static_cast<std::size_t>(k)]) << k;
    }
}

// Names Python does not take as they are (its own words, the module np, the signs ' " % a name
// may hold) and an uncertainty array that would take a variable's name: the script still runs,
// each array under the name its comment gives, and np stays numpy to the last line.
TEST_F(ExportPython, NomsQuePythonRefuse)
{
    const QString python = PythonAvecNumpy();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with numpy is not installed (scripts/setup-debian installs both)";

    struct Cas {
        QString nom;
        QString nomPython;
        std::vector<double> valeurs;
    };
    // Python's own words and np take an underscore at the end, while the signs become letters: %
    // gives _pc, ' gives _p and " gives _pp. The variable ux keeps its name, so the uncertainties
    // of x have to move to ux_.
    const std::vector<Cas> cas = {
        {"lambda", "lambda_", {500e-9, 632.8e-9}},
        {"np", "np_", {3, 4}},
        {"h%", "h_pc", {45, 47.5}},
        {"y'", "y_p", {-1.25, 2.5}},
        {"v\"", "v_pp", {0.5, 7}},
        {"in", "in_", {1, -1}},
        {"x", "x", {0.1, 0.2}},
        {"ux", "ux", {10, 20}},
    };
    for (const Cas& c : cas)
        Ajoute(c.nom);
    Page(2);
    for (const Cas& c : cas)
        Remplit(c.nom, c.valeurs);
    // These differ from the 10 and 20 of the variable ux, so a mix-up of the two arrays shows in
    // the printed values.
    Incertitudes("x", {0.01, 0.02});

    const QString script = dossier.filePath("noms.py");
    ExportePython(script);
    QFile fichier(script);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(fichier.readAll());
    fichier.close();
    EXPECT_TRUE(texte.contains("# lambda is named lambda_ here\n")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("# Uncertainties of x\n# ux is named ux_ here\n")) << texte.toStdString();
    ASSERT_TRUE(fichier.open(QIODevice::Append));
    // Runs after all the arrays are assigned: had the variable np replaced the module, the script
    // would stop with an error and a nonzero exit code.
    QByteArray affiche = "assert np.__name__ == 'numpy'\n";
    for (const Cas& c : cas)
        affiche += "print(' '.join(repr(float(v)) for v in " + c.nomPython.toUtf8() + "))\n";
    affiche += "print(' '.join(repr(float(v)) for v in ux_))\n";
    fichier.write(affiche);
    fichier.close();

    QProcess processus;
    processus.start(python, {script});
    ASSERT_TRUE(processus.waitForFinished(60000));
    ASSERT_EQ(processus.exitCode(), 0) << processus.readAllStandardError().toStdString();
    const QStringList sorties = QString::fromUtf8(processus.readAllStandardOutput()).trimmed().split('\n');
    ASSERT_EQ(sorties.size(), static_cast<int>(cas.size()) + 1);
    // Goes one past the last case on purpose: the extra output line is ux_, compared with the
    // uncertainties given to x.
    for (std::size_t a = 0; a <= cas.size(); ++a) {
        const std::vector<double> attendu = a < cas.size() ? cas[a].valeurs : std::vector<double>{0.01, 0.02};
        SCOPED_TRACE(a < cas.size() ? cas[a].nom.toStdString() : "ux_");
        const QStringList nombres = sorties[static_cast<int>(a)].split(' ');
        ASSERT_EQ(nombres.size(), 2);
        for (int k = 0; k < 2; ++k)
            EXPECT_DOUBLE_EQ(nombres[k].toDouble(), attendu[static_cast<std::size_t>(k)]);
    }
}

// The export through Save as's writer: written whole, or the user is told and nothing is left.
TEST_F(ExportPython, EcritureEtErreurs)
{
    Ajoute("x");
    Page(2);
    Remplit("x", {1, 2});
    const QString nom = dossier.filePath("a.py");
    ASSERT_TRUE(EcritFichierFormat(TformatEcriture::python, nom));
    QFile fichier(nom);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    // The file must hold the same bytes as TextePython, with no line ending or encoding changed on
    // the way.
    EXPECT_EQ(fichier.readAll(), TextePython());
    fichier.close();

    const QString absent = dossier.filePath("absent/b.py");
    // The directory "absent" does not exist, so the file cannot be opened. This path reports one
    // error to the user and returns false instead of letting an exception out.
    EXPECT_FALSE(EcritFichierFormat(TformatEcriture::python, absent));
    EXPECT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_FALSE(QFile::exists(absent));

    // A device that refuses the bytes.
    if (QFile::exists("/dev/full")) {
        // On Linux /dev/full opens normally and fails when bytes are written, so the error comes
        // after a successful open. ExportePython is called directly here, which lets the exception
        // be seen.
        EXPECT_THROW(ExportePython("/dev/full"), EInOutError);
    }
}

} // namespace
