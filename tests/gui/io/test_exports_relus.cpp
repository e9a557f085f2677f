// Every export read back by a reader of its own, not by the program: the curves of the LaTeX
// pictures translated to Python and evaluated by python3 where the program computed its models,
// the fit results of the report against the windows' texts, the LaTeX compiled by pdflatex, the
// Python export run, the CSV and text tables read by Python's csv module, the rows copied from
// the table, the MathML page and the printed report (pdftotext). Documents: a decay fitted with
// its time constant as a divisor, a damped pendulum, three pages whose fitted parameters are
// fitted again on the parameter graph, and a line fitted to numbers without unit.
#include "rapport_essai.h"

#include "io/formdde.h"
#include "io/latexdlg.h"
#include "io/selColonne.h"
#include "shell/mathml_Presentation.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"

#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>
#include <numbers>

namespace {

// Half a unit of the last digit a number is written with: "20.05" is read to 0.005.
double DemiChiffre(const QString& texte)
{
    const qsizetype point = texte.indexOf(u'.');
    const qsizetype e = texte.indexOf(u'e', 0, Qt::CaseInsensitive);
    const qsizetype fin = e < 0 ? texte.size() : e;
    const int decimales = point < 0 ? 0 : static_cast<int>(fin - point - 1);
    return 0.5 * std::pow(10.0, -decimales) * (e < 0 ? 1 : std::pow(10.0, texte.mid(e + 1).toInt()));
}

// A small deterministic scatter, as measured points have.
double DispersionMesuree(int i)
{
    return 0.01 * std::sin(7.3 * i + 0.4);
}

// One model line of a picture: its curve and the values the program shows for it.
struct TcourbeRelue {
    QString expression;
    std::vector<double> abscisses;
    std::vector<double> attendues;
};

class ExportsRelus : public RapportCadre {
protected:
    void SetUp() override
    {
        RapportCadre::SetUp();
        ancienExecution_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", dossier.path().toUtf8());
        CableEchange(*cadre);
    }
    void TearDown() override
    {
        modifDonnees = false;
        RapportCadre::TearDown();
        qputenv("XDG_RUNTIME_DIR", ancienExecution_);
    }

    // A document of `pages` pages of t (s) and y (unit) with n rows, t = pas·i, y = f(page, t, i).
    void Document(const char* y, const char* unite, int pages, int n, double pas,
                  const std::function<double(int, double, int)>& f)
    {
        OuvreDocument(QStringLiteral("mesures.tw3"), [=] {
            for (auto [nom, u] : {std::pair{"t", "s"}, std::pair{y, unite}}) {
                auto g = std::make_unique<Tgrandeur>();
                g->init(QString::fromLatin1(nom), QString::fromLatin1(u), QString(), Variable);
                AjouteGrandeur(g);
            }
            MajListesGrandeurs();
            for (int p = 1; p <= pages; ++p) {
                tabPages[p] = std::make_unique<Tpage>();
                tabPages[p]->Numero = static_cast<TCodePage>(p);
                tabPages[p]->EcritNmes(n);
                for (int i = 0; i < n; ++i) {
                    const double t = pas * i;
                    tabPages[p]->ValeurVar[0][static_cast<std::size_t>(i)] = t;
                    tabPages[p]->ValeurVar[1][static_cast<std::size_t>(i)] = f(p, t, i);
                }
            }
            NbrePages = pages;
            pageCourante = 1;
            return true;
        });
    }

    // The model typed in the fit panel and fitted on the current page.
    static void AjustePage(const QString& modele)
    {
        FgrapheVariab->AffichePanelModele(true);
        Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(modele);
        Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
        ASSERT_TRUE(tabPages[pageCourante]->ModeleCalcule);
    }

    // The values of the first model on page p at its rows, as the program computed them.
    static TcourbeRelue ModelePage(int p)
    {
        const Tpage& page = *tabPages[p];
        TcourbeRelue c;
        for (int i = 0; i < page.nmes(); ++i) {
            c.abscisses.push_back(page.ValeurVar[0][static_cast<std::size_t>(i)]);
            c.attendues.push_back(page.ValeurTheorique[1][static_cast<std::size_t>(i)]);
        }
        return c;
    }

    // The expressions of the \addplot lines drawn as functions, in the order of the text. The
    // axes of these documents need no factor: x is the abscissa as the pages hold it.
    static QStringList Expressions(const QString& texte)
    {
        QStringList expressions;
        const QRegularExpression ligne(QStringLiteral("^\\\\addplot\\[domain=[^\\]]*\\]\\{(.*)\\};$"),
                                       QRegularExpression::MultilineOption);
        for (auto it = ligne.globalMatch(texte); it.hasNext();)
            expressions << it.next().captured(1);
        return expressions;
    }

    // python3 runs the script; its standard output.
    QString Python(const QString& nom, const QString& script) const
    {
        return LancePython(dossier.path(), nom, script);
    }

    // Each curve's pgfmath expression, translated to Python, evaluated at its abscissas by
    // python3, equals the values the program shows to 1e-6 of the curve's size.
    void CourbesRelues(const std::vector<TcourbeRelue>& courbes) const
    {
        // pgfmath's trigonometric functions take degrees, "deg" turns radians into degrees.
        QString script = QStringLiteral("from math import *\n"
                                        "import math\n"
                                        "def sin(d): return math.sin(math.radians(d))\n"
                                        "def cos(d): return math.cos(math.radians(d))\n"
                                        "def tan(d): return math.tan(math.radians(d))\n"
                                        "deg = math.degrees\n"
                                        "ln = math.log\n");
        for (const TcourbeRelue& c : courbes) {
            QStringList x;
            for (const double v : c.abscisses)
                x << QString::number(v, 'g', 17);
            script += QStringLiteral("f = lambda x: ") +
                      QString(c.expression).replace(u'^', QStringLiteral("**")) +
                      QStringLiteral("\nprint(' '.join(repr(f(x)) for x in [") + x.join(u',') +
                      QStringLiteral("]))\n");
        }
        const QStringList lignes =
            Python(QStringLiteral("courbes.py"), script).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lignes.size(), static_cast<qsizetype>(courbes.size())) << script.toStdString();
        for (std::size_t k = 0; k < courbes.size(); ++k) {
            SCOPED_TRACE(courbes[k].expression.toStdString());
            const QStringList valeurs = lignes[static_cast<qsizetype>(k)].split(u' ');
            ASSERT_EQ(valeurs.size(), static_cast<qsizetype>(courbes[k].attendues.size()));
            double taille = 0;
            for (const double v : courbes[k].attendues)
                taille = std::max(taille, std::fabs(v));
            for (std::size_t i = 0; i < courbes[k].attendues.size(); ++i)
                EXPECT_NEAR(valeurs[static_cast<qsizetype>(i)].toDouble(), courbes[k].attendues[i],
                            1e-6 * taille)
                    << "x = " << courbes[k].abscisses[i];
        }
    }

    // pdflatex compiles the report; the text of its PDF. Empty when pdflatex is absent.
    QString Compile(const QString& tex) const
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
            return QString();
        Outil(QStringLiteral("pdflatex"),
              {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), tex},
              dossier.path());
        QString pdf = tex;
        pdf.replace(QStringLiteral(".tex"), QStringLiteral(".pdf"));
        return Outil(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    }

    // File › Export Python, run with its arrays printed: they hold the current page's columns.
    void PythonRelu()
    {
        const QString py = dossier.filePath(QStringLiteral("export.py"));
        QFile::remove(py);
        RepondFichier(py);
        Commande("ExporterPython")->trigger();
        PythonEgalALaPage(dossier.path(), py);
    }

    // Save as CSV and as text, every column ticked, read by Python's csv module: the rows of every
    // page, headed by their page when there are several.
    void TableauxRelus()
    {
        for (const bool csv : {true, false}) {
            SCOPED_TRACE(csv ? "csv" : "txt");
            // The text table takes the extension ".TXT".
            const QString nom =
                dossier.filePath(csv ? QStringLiteral("table.csv") : QStringLiteral("table.TXT"));
            QFile::remove(nom);
            QuandModal<QFileDialog>([&](QFileDialog* d) {
                d->selectNameFilter(csv ? QStringLiteral("CSV (*.csv)")
                                        : QStringLiteral("Tab-separated text (*.txt)"));
                NommeFichier(d, nom);
                QMetaObject::invokeMethod(d, "accept");
            });
            QuandModal<TSelectColonneDlg>(
                [](TSelectColonneDlg* d) { d->findChild<QAbstractButton*>("OKBtn")->click(); });
            Commande("FileSaveAsItem")->trigger();
            const TtableauLu lu = LitTableauExporte(dossier.path(), nom, csv);
            EXPECT_EQ(lu.entete, (NbrePages > 1 ? QStringList{"Page", "t"} : QStringList{"t"}) +
                                     QStringList{tabGrandeurs[1]->nom});
            TableauEgalAuxPages(lu);
        }
    }

private:
    QByteArray ancienExecution_;
};

// One page fitted with a parameter written as a divisor: u = 5·exp(-t/0.3) and a damped
// pendulum x = 5.3·exp(-t/0.35)·cos(2π·t/0.714 + 0.3), each with a little scatter. The picture's
// curve is the model the screen draws, the title typed stands on the compiled page, the Python
// export gives the columns and the tables the page.
TEST_F(ExportsRelus, UnePageAjusteeAvecUnDiviseur)
{
    struct Cas {
        const char* y;
        const char* unite;
        int n;
        double pas;
        double (*f)(double);
        const char* modele;
    };
    const Cas cas[] = {
        {"u", "V", 61, 0.01, [](double t) { return 5 * std::exp(-t / 0.3); }, "u=A*exp(-t/tau)"},
        {"x", "cm", 101, 0.02,
         [](double t) {
             return 5.3 * std::exp(-t / 0.35) * std::cos(2 * std::numbers::pi * t / 0.714 + 0.3);
         },
         "x=a*exp(-t/tau)*cos(2*pi*t/T+phi)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modele);
        Document(c.y, c.unite, 1, c.n, c.pas,
                 [f = c.f](int, double t, int i) { return f(t) + DispersionMesuree(i); });
        AjustePage(QString::fromLatin1(c.modele));
        const QString tex = dossier.filePath(QString::fromLatin1(c.y) + QStringLiteral(".tex"));
        const QString texte = ExporteLatexVers(tex, [](TLatexDlg* d) {
            Dans<QLineEdit>(d, "EnteteEdit")->setText(QStringLiteral("Damped decay"));
        });
        const QStringList expressions = Expressions(texte);
        ASSERT_EQ(expressions.size(), 1) << texte.toStdString();
        ResultatsCommeALEcran(Dans<QTextEdit>(FgrapheVariab, "memoResultat")->toPlainText(), texte);
        TcourbeRelue courbe = ModelePage(1);
        courbe.expression = expressions[0];
        CourbesRelues({courbe});
        PythonRelu();
        TableauxRelus();
        const QString pdf = Compile(tex);
        if (pdf.isEmpty()) {
            std::cout << "pdflatex is not installed: the report is not compiled\n";
            continue;
        }
        EXPECT_TRUE(pdf.startsWith(QStringLiteral("Damped decay"))) << pdf.toStdString();
    }
}

// Three pages fitted with y = a + b·t + c·t², b fitted against a on the parameter graph: each
// page's picture draws its own page's model, the parameter graph's picture draws b = k·a + q as
// a function of a, and the tables hold every page.
TEST_F(ExportsRelus, TroisPagesEtLeGrapheDesParametres)
{
    const double a[] = {0.2, 0.5, 0.8};
    Document("y", "m", 3, 21, 0.1, [&a](int p, double t, int i) {
        const double ap = a[p - 1];
        const double bp = -0.877 * ap + 1.41 + (p == 2 ? 0.02 : -0.01);
        return ap + bp * t + 0.3 * t * t + DispersionMesuree(i + 5 * p);
    });
    // Fitted page after page, as the user goes through them.
    AjustePage(QStringLiteral("y=a+b*t+c*t^2"));
    for (int p = 2; p <= 3; ++p) {
        Commande("PageSuivItem")->trigger();
        ASSERT_EQ(pageCourante, p);
        Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    }
    for (int p = 1; p <= 3; ++p)
        ASSERT_TRUE(tabPages[p]->ModeleCalcule) << p;
    EnregistreFenetreGrapheParam();
    cadre->UpdateMenuItems();
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    fgrapheParam->AffichePanelModele(true);
    Dans<QTextEdit>(fgrapheParam, "MemoModele")->setPlainText(QStringLiteral("b=k*a+q"));
    Dans<QAbstractButton>(fgrapheParam, "AjusteBtn")->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return fgrapheParam->ModeleCalcule; }, 10000));

    const QString tex = dossier.filePath(QStringLiteral("pages.tex"));
    const QString texte = ExporteLatexVers(tex, [](TLatexDlg* d) {
        Dans<QRadioButton>(d, "ChoixPagesRB")->click();
        for (const char* nom : {"GrapheVariabCB", "GrapheParamCB", "ModeleVariabCB", "ModeleParamCB"})
            Dans<QCheckBox>(d, nom)->setChecked(true);
    });
    const QStringList expressions = Expressions(texte);
    ASSERT_EQ(expressions.size(), 4) << texte.toStdString();
    std::vector<TcourbeRelue> courbes;
    for (int p = 1; p <= 3; ++p) {
        courbes.push_back(ModelePage(p));
        courbes.back().expression = expressions[p - 1];
    }
    // The parameter graph's model at each page's a, where the program computed it.
    TcourbeRelue glb;
    glb.expression = expressions[3];
    const TcodeGrandeur indexA = IndexNom(QStringLiteral("a"));
    const TCodeParam ka = CodeParamDeGrandeur(ParamNormal, indexA);
    for (int p = 1; p <= 3; ++p) {
        glb.abscisses.push_back(tabPages[p]->ValeurParam[ParamNormal][ka]);
        glb.attendues.push_back(tabPages[p]->ValeurTheoriqueGlb[1]);
    }
    courbes.push_back(glb);
    CourbesRelues(courbes);
    // The results of both graphs as their windows show them (k of b against a in hertz).
    ResultatsCommeALEcran(Dans<QTextEdit>(FgrapheVariab, "memoResultat")->toPlainText(), texte);
    ResultatsCommeALEcran(Dans<QTextEdit>(fgrapheParam, "memoResultat")->toPlainText(), texte);
    TableauxRelus();
    if (Compile(tex).isEmpty())
        std::cout << "pdflatex is not installed: the report is not compiled\n";
}

// The rows copied from the table of values, the formulas of the MathML view and the printed
// report, each read back by a reader of its own: the copied rows by Python's csv module against
// the page's values to the digits shown, the column functions named in the MathML page as they
// were typed, the printed results and rows (pdftotext) as the screen shows them.
TEST_F(ExportsRelus, LePressePapiersLeMathMLEtLImpressionDisentCeQueMontreLEcran)
{
    // y is a number: its intercept is written as one, on the screen as on paper.
    Document("y", "", 1, 12, 0.5, [](int, double t, int i) { return 0.93 + 2.5 * t + DispersionMesuree(i); });
    const QStringList fonctions{"ORIGIN", "MEAN", "SUM", "SLOPE"};
    FValeurs->FixeLignesMemo({QStringLiteral("o=ORIGIN(y,t)"), QStringLiteral("m=MEAN(y)"),
                              QStringLiteral("s=SUM(y)"), QStringLiteral("p=SLOPE(y,t)")});
    FValeurs->CompileMemo();
    AjustePage(QStringLiteral("y=a*t+b"));
    const Tpage& page = *tabPages[1];

    // Edit › Copy of rows 2 to 6 of the table of values.
    Active(FValeurs);
    auto* feuillets = Dans<QTabWidget>(FValeurs, "Feuillets");
    feuillets->setCurrentWidget(Dans<QWidget>(FValeurs, "VariabSheet"));
    auto* grille = Dans<QTableView>(FValeurs, "gridVariab");
    const QAbstractItemModel* modele = grille->model();
    grille->setFocus();
    grille->selectionModel()->select(
        QItemSelection(modele->index(2, 0), modele->index(6, modele->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
    QApplication::clipboard()->clear();
    cadre->MajMenuEdition();
    Commande("CopyItem")->trigger();
    const QString copie = QApplication::clipboard()->text();
    {
        QFile f(dossier.filePath(QStringLiteral("copie.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(copie.toUtf8());
    }
    const QStringList lues =
        Python(QStringLiteral("copie.py"),
               QStringLiteral("import csv\n"
                              "for l in csv.reader(open('copie.csv', newline='')):\n"
                              "    print(' '.join(c for c in l))\n"))
            .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lues.size(), 5) << copie.toStdString();
    int colonnesLues = 0;
    for (int c = 0; c < modele->columnCount(); ++c) {
        const TcodeGrandeur g = IndexNom(modele->headerData(c, Qt::Horizontal, roleTitre).toString());
        if (g == grandeurInconnue)
            continue;
        ++colonnesLues;
        for (int l = 0; l < 5; ++l) {
            const QString cellule = lues[l].split(u' ').value(c);
            const double attendue = page.ValeurVar[static_cast<std::size_t>(g)][static_cast<std::size_t>(l + 2)];
            EXPECT_NEAR(cellule.toDouble(), attendue, DemiChiffre(cellule) * (1 + 1e-9))
                << tabGrandeurs[g]->nom.toStdString() << " row " << l + 2;
        }
    }
    EXPECT_EQ(colonnesLues, 2);

    // The MathML view: the column functions named as they were typed.
    const QString documents = repertoireDocuments;
    repertoireDocuments = dossier.path();
    feuillets->setCurrentWidget(Dans<QWidget>(FValeurs, "MathSheet"));
    const QString noms =
        Python(QStringLiteral("mathml.py"),
               QStringLiteral("import re\n"
                              "texte = open(%1, encoding='utf-8-sig').read()\n"
                              "print(' '.join(re.findall(r\"<m:mi type='function'>([^<]*)</m:mi>\", texte)))\n")
                   .arg(QStringLiteral("'") + FichierPageMathML() + u'\''));
    repertoireDocuments = documents;
    EXPECT_EQ(noms.trimmed(), fonctions.join(u' ').toLower());

    // File › Print of the table of values and the fit results, to a PDF read by pdftotext.
    feuillets->setCurrentWidget(Dans<QWidget>(FValeurs, "VariabSheet"));
    Active(FgrapheVariab);
    QuandModal<TPrintDlg>([](TPrintDlg* d) {
        for (QCheckBox* cb : d->findChildren<QCheckBox*>())
            cb->setChecked(cb->objectName() == QLatin1String("TableauVariabCB") ||
                           cb->objectName() == QLatin1String("ModeleVariabCB"));
        Dans<QPushButton>(d, "PrintBtn")->click();
    });
    Commande("FilePrintItem")->trigger();
    // The printed letters may be ligatures ("ﬁ"): both texts are compared in their compatibility form.
    QStringList imprimees;
    for (const QString& ligne : LignesPdf())
        imprimees << ligne.normalized(QString::NormalizationForm_KC);
    const QString resultats = Dans<QTextEdit>(FgrapheVariab, "memoResultat")->toPlainText();
    EXPECT_TRUE(resultats.contains(QStringLiteral("b=(0.93")) && !resultats.contains(QStringLiteral("10\u207B")))
        << resultats.toStdString();
    for (const QString& ligne : resultats.split(u'\n')) {
        if (ligne.trimmed().isEmpty())
            continue;
        EXPECT_TRUE(imprimees.contains(ligne.trimmed().normalized(QString::NormalizationForm_KC)))
            << ligne.toStdString() << "\n" << imprimees.join(u'\n').toStdString();
    }
    // The rows: lines of numbers alone, in order, ending with t and y.
    int i = 0;
    for (const QString& ligne : imprimees) {
        const QStringList nombres = ligne.split(u' ', Qt::SkipEmptyParts);
        bool numerique = nombres.size() >= 2;
        for (const QString& n : nombres)
            numerique = numerique && (n.toDouble(&numerique), numerique);
        if (!numerique || i >= page.nmes())
            continue;
        for (int c = 0; c < 2; ++c) {
            const QString texte = nombres[nombres.size() - 2 + c];
            EXPECT_NEAR(texte.toDouble(), page.ValeurVar[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)],
                        DemiChiffre(texte) * (1 + 1e-9))
                << ligne.toStdString();
        }
        ++i;
    }
    EXPECT_EQ(i, page.nmes()) << imprimees.join(u'\n').toStdString();
}

} // namespace
