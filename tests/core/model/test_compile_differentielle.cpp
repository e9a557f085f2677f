#include "test_compile_recalcul_outils.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

class SystemesPage : public Recalcul {
protected:
    // t from 0 by steps of pas on n rows of each page.
    void Temps(int pages, int n, double pas)
    {
        Donnee("t", "s");
        Pages(pages, n);
        for (int p = 1; p <= pages; ++p)
            Genere(
                "t", [pas](int i) { return i * pas; }, p);
    }
    static void Initiale(const QString& nom, double v, int page = 1)
    {
        tabPages[page]->ValeurConst[IndexGrandeur(nom)] = v;
    }
};

// Every row of the unknowns, of their derivative columns and of the algebraic lines of a system
// agrees with the exact solution to the integration's order: a derivative column holds the
// derivative at its own row, an algebraic line its value there, and a line between two equations
// is computed with each stage of the step. Halving the step divides the errors by about 2^4.
TEST_F(SystemesPage, SystemsFollowTheirExactSolutions)
{
    using Exacte = double (*)(double);
    struct Colonne {
        const char* nom;
        Exacte f;
    };
    struct Cas {
        const char* nom;
        QStringList memo;
        std::vector<std::pair<const char*, double>> initiales;
        std::vector<Colonne> colonnes;
    };
    const Cas cas[] = {
        {"decay",
         {"y'=-y", "w=2*y"},
         {{"y0", 1}},
         {{"y", [](double t) { return std::exp(-t); }},
          {"y'", [](double t) { return -std::exp(-t); }},
          {"w", [](double t) { return 2 * std::exp(-t); }}}},
        {"chain through an algebraic line",
         {"u'=-u", "w=u", "v'=w-v"},
         {{"u0", 1}, {"v0", 0}},
         {{"u", [](double t) { return std::exp(-t); }},
          {"u'", [](double t) { return -std::exp(-t); }},
          {"w", [](double t) { return std::exp(-t); }},
          {"v", [](double t) { return t * std::exp(-t); }},
          {"v'", [](double t) { return (1 - t) * std::exp(-t); }}}},
        {"algebraic line defined after the equation that reads it",
         {"w=", "u'=-u", "v'=w-v", "w=u"},
         {{"u0", 1}, {"v0", 0}},
         {{"w", [](double t) { return std::exp(-t); }},
          {"v", [](double t) { return t * std::exp(-t); }},
          {"v'", [](double t) { return (1 - t) * std::exp(-t); }}}},
        {"coupled first-order equations",
         {"v'=", "y'=v", "v'=-y", "s=y+v"},
         {{"y0", 0}, {"v0", 1}},
         {{"y", [](double t) { return std::sin(t); }},
          {"y'", [](double t) { return std::cos(t); }},
          {"v", [](double t) { return std::cos(t); }},
          {"v'", [](double t) { return -std::sin(t); }},
          {"s", [](double t) { return std::sin(t) + std::cos(t); }}}},
        {"second-order oscillator",
         {"y''=-y", "e=y^2+y'^2"},
         {{"y0", 0}, {"y'0", 1}},
         {{"y", [](double t) { return std::sin(t); }},
          {"y'", [](double t) { return std::cos(t); }},
          {"y''", [](double t) { return -std::sin(t); }},
          {"e", [](double) { return 1.0; }}}},
        {"driven equation",
         {"y'=cos(t)-y"},
         {{"y0", 0}},
         {{"y", [](double t) { return (std::cos(t) + std::sin(t) - std::exp(-t)) / 2; }},
          {"y'", [](double t) { return (std::cos(t) - std::sin(t) + std::exp(-t)) / 2; }}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The largest error of each column over t = 0..2, by steps of 0.1 then 0.05.
        std::vector<std::array<double, 2>> ecarts(c.colonnes.size(), {0.0, 0.0});
        for (std::size_t p = 0; p < 2; ++p) {
            const int n = p == 0 ? 20 : 40;
            const double pas = 2.0 / n;
            RazDocument();
            Temps(1, n + 1, pas);
            Memo(c.memo);
            for (const auto& [nom, valeur] : c.initiales)
                Initiale(nom, valeur);
            RecalculGeneral();
            for (std::size_t k = 0; k < c.colonnes.size(); ++k)
                for (int r = 0; r <= n; ++r) {
                    const double e = std::abs(Valeur(c.colonnes[k].nom, r) - c.colonnes[k].f(r * pas));
                    // A missing value is the worst error.
                    ecarts[k][p] =
                        std::isnan(e) ? std::numeric_limits<double>::infinity() : std::max(ecarts[k][p], e);
                }
        }
        for (std::size_t k = 0; k < c.colonnes.size(); ++k) {
            SCOPED_TRACE(c.colonnes[k].nom);
            EXPECT_LE(ecarts[k][0], 2e-5);
            EXPECT_LE(ecarts[k][1], 1e-6);
            EXPECT_GT(ecarts[k][0], 12 * ecarts[k][1]);
        }
    }
}

// A line between the equations of a system stands for its formula: the unknowns and their
// derivatives get the units they get with the formula written in the equation, and an unknown
// that nothing gives a unit has none, as in an equation alone.
TEST_F(SystemesPage, UnitsThroughAnAlgebraicLineAreThoseOfItsFormula)
{
    struct Cas {
        QStringList parLaLigne;
        QStringList enLigne;
        const char* uniteV;
        const char* uniteDerivee;
    };
    const Cas cas[] = {
        {{"u'=-u", "w=u", "v'=w-v"}, {"u'=-u", "v'=u-v"}, "", "s⁻¹"},
        {{"u'=-u", "w=E*u", "v'=w-v"}, {"u'=-u", "v'=E*u-v"}, "", "s⁻¹"},
        {{"y''=-y", "w=y", "v'=w-v"}, {"y''=-y", "v'=y-v"}, "", "s⁻¹"},
        {{"u'=-u", "w=E", "v'=w-v"}, {"u'=-u", "v'=E-v"}, nullptr, nullptr},
        {{"w=2*t", "v'=w-v"}, {"v'=2*t-v"}, nullptr, nullptr},
    };
    // The units of the unknowns and derivatives the memo defines.
    auto unites = [](const QStringList& memo) {
        RazDocument();
        Donnee("t", "s");
        Donnee("E", "V", Constante);
        Pages(1, 5);
        Genere("t", [](int i) { return 0.1 * i; });
        Memo(memo);
        std::vector<std::string> u;
        for (const char* nom : {"u", "u'", "y", "y'", "y''", "v", "v'"}) {
            const TcodeGrandeur k = IndexGrandeur(QString::fromUtf8(nom));
            if (k >= NbreGrandeurs)
                continue;
            EXPECT_TRUE(tabGrandeurs[k]->Correct) << nom;
            u.push_back(nom + std::string(" ") + tabGrandeurs[k]->nomUnite().toStdString());
        }
        return u;
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.parLaLigne.join(" ; ").toStdString());
        const std::vector<std::string> parLaLigne = unites(c.parLaLigne);
        if (c.uniteV != nullptr) {
            EXPECT_EQ(tabGrandeurs[IndexGrandeur("v")]->nomUnite().toStdString(), c.uniteV);
            EXPECT_EQ(tabGrandeurs[IndexGrandeur("v'")]->nomUnite().toStdString(), c.uniteDerivee);
        }
        EXPECT_EQ(parLaLigne, unites(c.enLigne));
    }
}

TEST_F(SystemesPage, OscillatorsFollowASine)
{
    struct Cas {
        const char* nom;
        QStringList memo;
        QStringList initiales;
    };
    const Cas cas[] = {
        {"second order", {"y''=-y"}, {"y0", "y'0"}},
        {"two coupled first-order equations", {"v'=", "y'=v", "v'=-y"}, {"y0", "v0"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        RazDocument();
        Temps(1, 101, 0.05);
        Memo(c.memo);
        Initiale(c.initiales[0], 0);
        Initiale(c.initiales[1], 1);
        RecalculGeneral();
        for (int i = 0; i <= 100; i += 10)
            EXPECT_NEAR(Valeur("y", i), std::sin(i * 0.05), 1e-6) << i;
    }
}

TEST_F(SystemesPage, MissingInitialValueLeavesThePage)
{
    Temps(2, 11, 0.1);
    Memo({"y'=-y"});
    Initiale("y0", 1, 1);
    Initiale("y0", NaN, 2);
    Genere(
        "y", [](int) { return 5.0; }, 2);
    RecalculGeneral();
    EXPECT_NEAR(Valeur("y", 10, 1), std::exp(-1.0), 1e-6);
    EXPECT_EQ(Colonne("y", 2), std::vector<double>(11, 5.0));
}

TEST_F(SystemesPage, UndefinedQuantitySkipsTheSystems)
{
    Temps(1, 11, 0.1);
    Memo({"v'=", "y'=-y", "w=2*t"});
    Initiale("y0", 1);
    RecalculGeneral();
    EXPECT_TRUE(std::isnan(Valeur("y", 10)));
    EXPECT_EQ(Valeur("w", 10), 2);
}

TEST_F(SystemesPage, Recurrences)
{
    Temps(1, 4, 1);
    Memo({"u=u[i-1]+1"});
    EXPECT_EQ(Colonne("u"), (std::vector<double>{0, 1, 2, 3}));

    Donnee("v[0]", {}, Constante);
    Initiale("v[0]", 5);
    Memo({"v=v[i-1]*2"});
    EXPECT_EQ(Colonne("v"), (std::vector<double>{5, 10, 20, 40}));
}

// A data column read at an earlier row is a lag, not a recurrence: its first row and the rows
// after a missing value are missing, never 0, however the difference is written.
TEST_F(SystemesPage, ALagOfADataColumnKeepsItsMissingRows)
{
    Temps(1, 5, 1);
    Donnee("x");
    Remplit("x", {1, 2, NaN, 8, 16});
    Memo({"w=x[i-1]", "d=x-x[i-1]", "e=x[i]-x[i-1]", "u=u[i-1]+t", "s=s[i-1]+t[i+1]"});
    const struct {
        const char* nom;
        std::vector<double> attendu;
    } cas[] = {
        {"w", {NaN, 1, 2, NaN, 8}},
        {"d", {NaN, 1, NaN, NaN, 8}},
        {"e", {NaN, 1, NaN, NaN, 8}},
        // A true recurrence still runs row by row: 0, then 0+1, 1+2, 3+3, 6+4.
        {"u", {0, 1, 3, 6, 10}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::vector<double> colonne = Colonne(c.nom);
        ASSERT_EQ(colonne.size(), c.attendu.size());
        for (std::size_t r = 0; r < colonne.size(); ++r)
            if (std::isnan(c.attendu[r]))
                EXPECT_TRUE(std::isnan(colonne[r])) << r;
            else
                EXPECT_EQ(colonne[r], c.attendu[r]) << r;
    }
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("u")]->fonct->genreC, g_euler);
    // Reading a later row of an earlier column keeps it one: s[i] = s[i-1] + (i+1).
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("s")]->fonct->genreC, g_euler);
    const std::vector<double> s = Colonne("s");
    EXPECT_EQ(std::vector<double>(s.begin(), s.begin() + 4), (std::vector<double>{0, 2, 5, 9}));
}

TEST_F(SystemesPage, LoopLimitsTheRowsOfARecurrence)
{
    Temps(1, 15, 1);
    Memo({"for i=5 to 10 do", "u=u[i-1]+1", "end"});
    Genere("u", [](int) { return -1.0; });
    RecalculGeneral();
    const std::vector<double> u = Colonne("u");
    EXPECT_EQ(std::vector<double>(u.begin() + 1, u.end()),
              (std::vector<double>{-1, -1, -1, -1, 0, 1, 2, 3, 4, 5, -1, -1, -1, -1}));
}

TEST_F(SystemesPage, SeventeenEquationsAreTooMany)
{
    TutilisateurFactice utilisateur;
    Temps(2, 5, 0.1);
    QStringList memo;
    for (char c = 'a'; c <= 'q'; ++c)
        memo << QString("y%1'=-y%1").arg(QChar(c));
    memo << "z=2*t";
    Memo(memo);
    const QString message = QStringLiteral("A system holds at most 16 equations");
    EXPECT_EQ(utilisateur.textesErreurs(), (QStringList{message, message}));
    EXPECT_EQ(Valeur("z", 4, 2), 0.8);
}

} // namespace
