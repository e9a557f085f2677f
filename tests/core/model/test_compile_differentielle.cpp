#include "test_compile_recalcul_outils.h"

#include <cmath>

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

TEST_F(SystemesPage, FirstOrderEquation)
{
    Temps(1, 11, 0.1);
    Memo({"y'=-y", "w=2*y"});
    Initiale("y0", 1);
    RecalculGeneral();
    EXPECT_NEAR(Valeur("y", 10), std::exp(-1.0), 1e-6);
    EXPECT_EQ(Valeur("y'", 0), -1);
    EXPECT_NEAR(Valeur("y'", 10), (Valeur("y", 10) - Valeur("y", 9)) / 0.1, 1e-9);
    EXPECT_NEAR(Valeur("w", 10), 2 * std::exp(-1.0), 2e-6);
    EXPECT_EQ(Valeur("y", 0), 1);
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
