// The LaTeX report writes each value in the unit the screen shows it in: the table of values,
// the table of parameters, the fit results, the constants shown and the tangent labels, read
// back through a unit table of the test's own and compared with the texts of the windows.
#include "rapport_essai.h"

#include "io/latexdlg.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTextEdit>

#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace {

// A unit as the test reads it: its factor to coherent SI and its exponents of m, kg, s, A, K,
// mol and cd.
struct UniteLue {
    bool lue = false;
    double facteur = 1;
    std::array<int, 7> dim{};
};

// The symbols the program writes and the prefixes, with their factors and exponents.
const std::map<QString, UniteLue>& Symboles()
{
    static const std::map<QString, UniteLue> table = {
        {"m", {true, 1, {1, 0, 0, 0, 0, 0, 0}}},     {"g", {true, 1e-3, {0, 1, 0, 0, 0, 0, 0}}},
        {"s", {true, 1, {0, 0, 1, 0, 0, 0, 0}}},     {"A", {true, 1, {0, 0, 0, 1, 0, 0, 0}}},
        {"K", {true, 1, {0, 0, 0, 0, 1, 0, 0}}},     {"mol", {true, 1, {0, 0, 0, 0, 0, 1, 0}}},
        {"Hz", {true, 1, {0, 0, -1, 0, 0, 0, 0}}},   {"N", {true, 1, {1, 1, -2, 0, 0, 0, 0}}},
        {"J", {true, 1, {2, 1, -2, 0, 0, 0, 0}}},    {"W", {true, 1, {2, 1, -3, 0, 0, 0, 0}}},
        {"V", {true, 1, {2, 1, -3, -1, 0, 0, 0}}},   {"L", {true, 1e-3, {3, 0, 0, 0, 0, 0, 0}}},
        {"Pa", {true, 1, {-1, 1, -2, 0, 0, 0, 0}}},  {"\u03A9", {true, 1, {2, 1, -3, -2, 0, 0, 0}}},
        {"rad", {true, 1, {}}},
    };
    return table;
}

double Prefixe(QChar c)
{
    switch (c.unicode()) {
    case u'G': return 1e9;
    case u'M': return 1e6;
    case u'k': return 1e3;
    case u'h': return 1e2;
    case u'd': return 1e-1;
    case u'c': return 1e-2;
    case u'm': return 1e-3;
    case u'\u00B5': return 1e-6;
    case u'n': return 1e-9;
    default: return 0;
    }
}

// A siunitx unit in the plain form the test reads: macros as symbols, "^{n}" as "^n", products
// as "·", a power of ten "10^n ·".
QString DepuisSiunitx(QString t)
{
    const std::pair<const char*, const char*> macros[] = {
        {"\\giga ", "G"},  {"\\mega ", "M"},   {"\\kilo ", "k"},   {"\\hecto ", "h"},  {"\\deci ", "d"},
        {"\\centi ", "c"}, {"\\milli ", "m"},  {"\\micro ", "\u00B5"}, {"\\nano ", "n"}, {"\\meter", "m"},
        {"\\second", "s"}, {"\\gram", "g"},    {"\\volt", "V"},    {"\\hertz", "Hz"},  {"\\newton", "N"},
        {"\\liter", "L"},  {"\\ohm ", "\u03A9"}, {"\\radian", "rad"}, {"\\ampere", "A"}, {"\\cdot ", " "},
    };
    for (auto [macro, symbole] : macros)
        t.replace(QString::fromLatin1(macro), QString::fromUtf8(symbole));
    t.replace(QRegularExpression(QStringLiteral("\\^\\{(-?[0-9]+)\\}")), QStringLiteral("^\\1"));
    t.replace(u'.', u' ');
    return t;
}

// A plain unit text: superscripts as "^n", "⋅" and "·" as blanks.
QString DepuisEcran(QString t)
{
    static const QString chiffres = QStringLiteral("\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079");
    QString r;
    bool exposant = false;
    for (QChar c : t) {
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
    return r;
}

// Reads "10^-4 m", "mm/s^2", "kg m^-1", "µs"; an unknown symbol leaves it unread.
UniteLue Lit(const QString& texte)
{
    UniteLue u;
    u.lue = true;
    const QStringList parties = texte.trimmed().split(u'/');
    if (parties.size() > 2)
        return {};
    for (int k = 0; k < parties.size(); ++k) {
        const int signe = k == 0 ? 1 : -1;
        for (const QString& facteur : parties[k].split(u' ', Qt::SkipEmptyParts)) {
            const qsizetype chapeau = facteur.indexOf(u'^');
            const QString symbole = chapeau >= 0 ? facteur.left(chapeau) : facteur;
            const int n = signe * (chapeau >= 0 ? facteur.mid(chapeau + 1).toInt() : 1);
            if (symbole == QLatin1String("10")) {
                u.facteur *= std::pow(10.0, n);
                continue;
            }
            if (symbole == QLatin1String("1"))
                continue;
            double prefixe = 1;
            auto s = Symboles().find(symbole);
            if (s == Symboles().end() && symbole.size() > 1) {
                prefixe = Prefixe(symbole[0]);
                s = Symboles().find(symbole.mid(1));
            }
            if (s == Symboles().end() || prefixe == 0)
                return {};
            u.facteur *= std::pow(prefixe * s->second.facteur, n);
            for (int d = 0; d < 7; ++d)
                u.dim[static_cast<std::size_t>(d)] += n * s->second.dim[static_cast<std::size_t>(d)];
        }
    }
    return u;
}

// The value times its unit, as SI, and the size of half a unit of its last digit.
struct Mesure {
    double si = NAN;
    double demiChiffre = 0;
    UniteLue unite;
};

Mesure Lue(QString valeur, const UniteLue& unite)
{
    valeur = valeur.trimmed();
    Mesure m;
    m.unite = unite;
    bool ok = false;
    const double v = valeur.toDouble(&ok);
    if (!ok || !unite.lue)
        return m;
    const qsizetype point = valeur.indexOf(u'.');
    const int decimales = point < 0 ? 0 : static_cast<int>(valeur.size() - point - 1);
    m.si = v * unite.facteur;
    m.demiChiffre = 0.5 * std::pow(10.0, -decimales) * unite.facteur;
    return m;
}

// The report says what the screen says: the same quantity to the digits the screen shows.
void MemeMesure(const Mesure& ecran, const Mesure& rapport, const QString& cas)
{
    SCOPED_TRACE(cas.toStdString());
    ASSERT_TRUE(ecran.unite.lue && rapport.unite.lue);
    EXPECT_EQ(ecran.unite.dim, rapport.unite.dim);
    ASSERT_TRUE(std::isfinite(ecran.si) && std::isfinite(rapport.si));
    EXPECT_NEAR(rapport.si, ecran.si, ecran.demiChiffre * (1 + 1e-9) + 1e-12 * std::fabs(ecran.si));
}

class LatexUnites : public RapportCadre {
protected:
    // A document of one page whose columns have those names and units, rows from `valeur`
    // (column, row).
    // (column, row); with a constant, its name and value, without unit.
    void OuvreColonnes(std::initializer_list<std::pair<const char*, const char*>> colonnes, int lignes,
                       std::function<double(int, int)> valeur, const char* constante = nullptr,
                       double valeurConstante = 0)
    {
        std::vector<std::pair<QString, QString>> c;
        for (auto [nom, unite] : colonnes)
            c.emplace_back(QString::fromUtf8(nom), QString::fromUtf8(unite));
        OuvreDocument(QStringLiteral("unites.tw3"), [c, lignes, valeur, constante, valeurConstante] {
            for (const auto& [nom, unite] : c) {
                auto g = std::make_unique<Tgrandeur>();
                g->init(nom, unite, QString(), Variable);
                AjouteGrandeur(g);
            }
            TcodeGrandeur indexConstante = grandeurInconnue;
            if (constante != nullptr) {
                auto g = std::make_unique<Tgrandeur>();
                g->init(QString::fromLatin1(constante), QString(), QString(), Constante);
                indexConstante = AjouteGrandeur(g);
            }
            MajListesGrandeurs();
            tabPages[1] = std::make_unique<Tpage>();
            tabPages[1]->Numero = 1;
            tabPages[1]->EcritNmes(lignes);
            if (constante != nullptr)
                tabPages[1]->ValeurConst[static_cast<std::size_t>(indexConstante)] = valeurConstante;
            for (std::size_t k = 0; k < c.size(); ++k)
                for (int i = 0; i < lignes; ++i)
                    tabPages[1]->ValeurVar[k][static_cast<std::size_t>(i)] = valeur(static_cast<int>(k), i);
            NbrePages = 1;
            pageCourante = 1;
            return true;
        });
    }
    void Ajuste(const QString& modele)
    {
        Active(FgrapheVariab);
        FgrapheVariab->AffichePanelModele(true);
        Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(modele);
        Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
        // A sinusoid's first Adjust gives the starting values; the second fits.
        if (Dans<QTextEdit>(FgrapheVariab, "memoResultat")->toPlainText().contains(QStringLiteral("manually")))
            Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
        ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    }
    QString Exporte(std::initializer_list<const char*> coches)
    {
        return ExporteLatexVers(tex, [coches](TLatexDlg* d) {
            for (const char* nom : coches)
                Dans<QCheckBox>(d, nom)->setChecked(true);
        });
    }
    void Compile() const
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
            return;
        Outil(QStringLiteral("pdflatex"),
              {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), tex},
              dossier.path());
    }

    // Name -> (unit, first row) of a grid of the quantities window as the screen shows it.
    static std::map<QString, std::pair<QString, QString>> Grille(const QTableView* vue)
    {
        std::map<QString, std::pair<QString, QString>> colonnes;
        const QAbstractItemModel* m = vue->model();
        for (int c = 0; c < m->columnCount(); ++c)
            colonnes[m->headerData(c, Qt::Horizontal, roleTitre).toString()] = {
                m->headerData(c, Qt::Horizontal, roleUnite).toString(), m->data(m->index(0, c)).toString()};
        return colonnes;
    }
    // Name -> (unit, first row) of the LaTeX tabular whose head starts with `debut`.
    static std::map<QString, std::pair<QString, QString>> Tableau(const QString& texte, const QString& debut)
    {
        std::map<QString, std::pair<QString, QString>> colonnes;
        const QStringList lignes = texte.split(u'\n');
        for (qsizetype l = 0; l + 2 < lignes.size(); ++l) {
            if (!lignes[l].startsWith(debut))
                continue;
            auto cellules = [&lignes](qsizetype i) {
                QString t = lignes[i];
                t.chop(2);
                return t.split(QStringLiteral(" & "));
            };
            const QStringList noms = cellules(l), unites = cellules(l + 1), valeurs = cellules(l + 2);
            for (qsizetype c = 1; c < noms.size() && c < unites.size() && c < valeurs.size(); ++c) {
                QString nom = noms[c];
                nom.remove(u'$');
                QString unite = unites[c].trimmed();
                if (unite.startsWith(QLatin1String("\\si{")))
                    unite = unite.mid(4).chopped(1);
                colonnes[nom] = {unite, valeurs[c]};
            }
            break;
        }
        return colonnes;
    }
    // Each column of the screen's grid against the report's table: the unit and the first row.
    static void ComparerTableaux(const std::map<QString, std::pair<QString, QString>>& ecran,
                                 const std::map<QString, std::pair<QString, QString>>& rapport,
                                 const QStringList& noms)
    {
        for (const QString& nom : noms) {
            ASSERT_TRUE(ecran.count(nom) && rapport.count(nom)) << nom.toStdString();
            const auto& [uniteEcran, valeurEcran] = ecran.at(nom);
            const auto& [uniteRapport, valeurRapport] = rapport.at(nom);
            MemeMesure(Lue(valeurEcran, Lit(DepuisEcran(uniteEcran))),
                       Lue(valeurRapport, Lit(DepuisSiunitx(uniteRapport))),
                       nom + u' ' + uniteEcran + QStringLiteral(" | ") + uniteRapport);
        }
    }
    // "tau=(2.20025 ±0.00014)ms" of the screen's results, by name: the value and the unit.
    std::map<QString, Mesure> ResultatsEcran() const
    {
        std::map<QString, Mesure> r;
        const QRegularExpression forme(QStringLiteral("^(\\w+)=\\(([-0-9.]+) \u00B1[0-9.]+\\)(.*)$"));
        for (const QString& ligne : Dans<QTextEdit>(FgrapheVariab, "memoResultat")->toPlainText().split(u'\n')) {
            const QRegularExpressionMatch m = forme.match(ligne.trimmed());
            if (m.hasMatch())
                r[m.captured(1)] = Lue(m.captured(2), Lit(DepuisEcran(m.captured(3))));
        }
        return r;
    }
    // "$tau=\SI{2.20025+-0.00014}{\milli s}$" of the report, by name.
    static std::map<QString, Mesure> ResultatsRapport(const QString& texte)
    {
        std::map<QString, Mesure> r;
        const QRegularExpression forme(
            QStringLiteral("\\$([\\w\\\\]+)=\\\\SI\\{([-0-9.]+)(?:\\+-[0-9.]+)?\\}\\{([^}]*)\\}\\$"));
        auto it = forme.globalMatch(texte);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            r[m.captured(1)] = Lue(m.captured(2), Lit(DepuisSiunitx(m.captured(3))));
        }
        return r;
    }
    static void ComparerResultats(const std::map<QString, Mesure>& ecran, const std::map<QString, Mesure>& rapport,
                                  const QStringList& noms)
    {
        for (const QString& nom : noms) {
            ASSERT_TRUE(ecran.count(nom) && rapport.count(nom)) << nom.toStdString();
            MemeMesure(ecran.at(nom), rapport.at(nom), nom);
        }
    }

    QString tex = dossier.filePath(QStringLiteral("report.tex"));
};

// kg, g, cm, ms, mL and the quantities computed from them: the table of values, the fit of
// u = E·exp(-t/tau) with t in ms, the table of parameters and a constant without unit.
TEST_F(LatexUnites, PrefixedUnitsAreWrittenOnceAsTheScreenShowsThem)
{
    OuvreColonnes({{"t", "ms"}, {"u", "V"}, {"m", "kg"}, {"x", "cm"}, {"V", "mL"}, {"M", "g"}}, 21,
                  [](int k, int i) {
                      const double t = 0.5 * i;
                      const double valeurs[] = {t, 5 * std::exp(-t / 2.2) * (1 + 1e-4 * ((i * 7) % 5 - 2)),
                                                0.5 + 0.01 * i, 10.0 + i, 25.0 + i, 150.0 + i};
                      return valeurs[k];
                  },
                  "c", 0.1);
    FValeurs->FixeLignesMemo({QStringLiteral("P=m*9.81"), QStringLiteral("y=2*x"), QStringLiteral("W=2*V"),
                              QStringLiteral("N=3*M")});
    FValeurs->CompileMemo();
    Ajuste(QStringLiteral("u=E*exp(-t/tau)"));
    ListeParamAffiches = QStringList{QStringLiteral("c")};
    cadre->EnvoieMaj(MajFinFichier);

    FValeurs->MajGridVariab = true;
    FValeurs->TraceGridVariab();
    const auto valeurs = Grille(Dans<QTableView>(FValeurs, "gridVariab"));
    FValeurs->TraceGridParam();
    const auto parametres = Grille(Dans<QTableView>(FValeurs, "GridParam"));
    const auto resultats = ResultatsEcran();
    // What the screen shows, checked by hand: P = 0.5 kg × 9.81, tau near 2.2 ms.
    EXPECT_EQ(valeurs.at("P"), (std::pair<QString, QString>{"kg", "4.905"}));
    EXPECT_EQ(valeurs.at("y"), (std::pair<QString, QString>{"cm", "20.00"}));
    ASSERT_TRUE(resultats.count("tau"));
    EXPECT_NEAR(resultats.at("tau").si, 2.2e-3, 1e-6);

    const QString texte = Exporte({"TableauVariabCB", "ModeleVariabCB", "TableauParamCB"});
    ComparerTableaux(valeurs, Tableau(texte, QStringLiteral("i & ")),
                     {"t", "u", "m", "x", "V", "M", "P", "y", "W", "N"});
    ComparerTableaux(parametres, Tableau(texte, QStringLiteral("Page & ")), {"E", "tau"});
    ComparerResultats(resultats, ResultatsRapport(texte), {"E", "tau"});

    // The constant without unit: 0.1 on the screen and in the report, no power of ten.
    auto* panneau = cadre->findChild<QLabel*>(QStringLiteral("panneau0"));
    ASSERT_NE(panneau, nullptr);
    EXPECT_EQ(panneau->text().trimmed(), QStringLiteral("c=0.1"));
    EXPECT_TRUE(texte.contains(QStringLiteral("$c=\\SI{0.1}{}$"))) << texte.toStdString();
    Compile();
}

// Fitted parameters whose units come from the model: a = 0.99999 m/s² of z = a·t²/2 stays in m/s²,
// f of a cosine of 2·π·f·t is in hertz, the intercept of a number is a number; the report writes
// them as the screen does.
TEST_F(LatexUnites, FittedParametersTakeTheUnitAndPrefixAReaderExpects)
{
    struct Cas {
        const char* unite;
        const char* modele;
        std::function<double(double)> y;
        const char* parametre;
        double attendu; // in SI
        const char* uniteAttendue;
    };
    const Cas cas[] = {
        {"m", "z=a*t^2/2", [](double t) { return 0.5 * 0.99999 * t * t; }, "a", 0.99999, "m/s\u00B2"},
        {"V", "z=A*cos(2*pi*f*t)+b",
         [](double t) { return 2 * std::cos(2 * std::numbers::pi * 1.1 * t) + 1; }, "f", 1.1, "Hz"},
        // A number stays one, with no power of ten: b = 0.933.
        {"", "z=a*t+b", [](double t) { return 2.5 * t + 0.933; }, "b", 0.933, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modele);
        OuvreColonnes({{"t", "s"}, {"z", c.unite}}, 41, [&c](int k, int i) {
            const double t = 0.1 * i;
            return k == 0 ? t : c.y(t) * (1 + 1e-5 * ((i * 7) % 5 - 2));
        });
        Ajuste(QString::fromLatin1(c.modele));
        const auto ecran = ResultatsEcran();
        ASSERT_TRUE(ecran.count(c.parametre))
            << Dans<QTextEdit>(FgrapheVariab, "memoResultat")->toPlainText().toStdString()
            << utilisateur->textesErreurs().join('|').toStdString() << utilisateur->messages.join('|').toStdString();
        EXPECT_NEAR(ecran.at(c.parametre).si, c.attendu, 1e-3 * c.attendu);
        const QString ligne =
            Dans<QTextEdit>(FgrapheVariab, "memoResultat")->toPlainText().split(u'\n').filter(
                QRegularExpression(QStringLiteral("^") + c.parametre + QStringLiteral("="))).value(0);
        EXPECT_TRUE(ligne.endsWith(u')' + QString::fromUtf8(c.uniteAttendue))) << ligne.toStdString();
        FValeurs->TraceGridParam();
        const auto parametres = Grille(Dans<QTableView>(FValeurs, "GridParam"));
        const QString texte = Exporte({"ModeleVariabCB", "TableauParamCB"});
        ComparerResultats(ecran, ResultatsRapport(texte), {QString::fromLatin1(c.parametre)});
        ComparerTableaux(parametres, Tableau(texte, QStringLiteral("Page & ")), {QString::fromLatin1(c.parametre)});
        QFile::remove(tex);
    }
}

// The slope of y against x, both in metres, is a number: on linear axes and on logarithmic
// ones, the tangent's label on the screen and in the report has no unit.
TEST_F(LatexUnites, TheSlopeOfMetresOverMetresIsANumber)
{
    OuvreColonnes({{"x", "m"}, {"y", "m"}}, 100, [](int k, int i) {
        const double x = i + 1;
        return k == 0 ? x : 3 * x * x;
    });
    Active(FgrapheVariab);
    TgrapheTav& G = *FgrapheVariab->Graphes[1];
    for (bool logarithmique : {false, true}) {
        SCOPED_TRACE(logarithmique ? "log" : "lin");
        if (logarithmique) {
            QuandModal<QDialog>([](QDialog* d) {
                for (const char* nom : {"GraduationX", "GraduationY"}) {
                    auto* liste = Dans<QComboBox>(d, nom);
                    liste->setCurrentIndex(liste->findText(QStringLiteral("log.")));
                    Q_EMIT liste->activated(liste->currentIndex());
                }
                Dans<QPushButton>(d, "OKBtn")->click();
            });
            Dans<QAction>(FgrapheVariab, "CoordonneesBtn")->trigger();
            QTRY_VERIFY(G.monde[mondeX].Graduation == gLog && G.modif.vide());
        }
        G.Equivalences[1].Clear();
        auto tangente = std::make_unique<Tequivalence>(60, 10800, 60, 10800, 60, 10800, 360, &G);
        tangente->ligneRappel = lrTangente;
        tangente->mondepH = mondeY;
        Tequivalence* e = tangente.get();
        G.Equivalences[1].Add(std::move(tangente));
        FgrapheVariab->RepaintGraphe(1);
        QTRY_VERIFY(G.modif.vide());
        // The label the graph paints.
        G.SetUnitePente(mondeY);
        const QString ecran = G.UnitePente.FormatNomPenteUnite(e->PenteEcran());
        const QString attendu = logarithmique ? QStringLiteral("dlog(y)/dlog(x)=2.00") : QStringLiteral("dy/dx=360");
        EXPECT_EQ(ecran.toStdString(), attendu.toStdString());
        const QString texte = Exporte({});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\\\draw \\(axis cs:60,[^)]*\\) node\\[[^\\]]*\\] \\{(.*)\\} ;"))
                .match(texte);
        ASSERT_TRUE(m.hasMatch()) << texte.split(u'\n').filter("node[").join('\n').toStdString();
        EXPECT_TRUE(m.captured(1).contains(logarithmique ? QStringLiteral("\\SI{2.00}{}") : QStringLiteral("\\SI{360}{}")))
            << m.captured(1).toStdString();
        QFile::remove(tex);
    }
}

} // namespace
