// Sampled curves of models and crossings of two models.
#include "compile_outils_test.h"
#include "model/compile_courbe.h"
#include "model/compile_expression.h"
#include "model/compile_modele.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class Courbes : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        uniteSIActive = false;
        angleEnDegre = false;
        t = Ajoute("t");
        x = Ajoute("x");
        y = Ajoute("y");
        u = Ajoute("u");
        CreePages(1, 0);
        NbreModeles = 0;
    }
    void TearDown() override
    {
        NbreModeles = 0;
        for (int i = 1; i <= NbreMaxModeles; ++i)
            tabModeles[i]->CoeffSI = 1;
        DocumentVide::TearDown();
    }

    // Compiles the line into model i of the graph of variables.
    Tmodele& Modele(const QString& ligne, int i = 1)
    {
        Tmodele& m = *tabModeles[i];
        m.GenreParam = ParamNormal;
        int pos = 0, lon = 0;
        EXPECT_TRUE(compileM(m, ligne, pos, lon)) << texteErreurCompile.toStdString();
        NbreModeles = std::max(NbreModeles, i);
        return m;
    }
    static Tgrandeur* Param(const QString& nom, double valeur)
    {
        Tgrandeur* g = tabGrandeurs[IndexNom(nom)];
        EXPECT_NE(g, nullptr);
        if (g) {
            g->valeurCourante = valeur;
            tabPages[1]->ValeurParam[ParamNormal][CodeParamDeGrandeur(ParamNormal, g->indexG)] = valeur;
        }
        return g;
    }
    static void Colonne(Tgrandeur* g, const std::vector<double>& v)
    {
        Tpage& page = *tabPages[1];
        page.EcritNmes(static_cast<int>(v.size()));
        std::copy(v.begin(), v.end(), page.ValeurVar[g->indexG].begin());
    }
    static bool Croissant(const TVecteur& X, int dernier)
    {
        for (int i = 1; i <= dernier; ++i)
            if (!(X[i] >= X[i - 1]))
                return false;
        return true;
    }

    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    Tgrandeur* u = nullptr;
};

TEST_F(Courbes, DroiteSur193PointsSansRaffinement)
{
    Tmodele& m = Modele("y=a*x+b");
    Param("a", 2);
    Param("b", 1);
    m.CoeffSI = 2;
    TVecteur X(1025), Y(1025);
    int fin = 0;
    GenereM(m, X, Y, -1, 3, false, fin);
    ASSERT_EQ(fin, 192);
    EXPECT_EQ(X[0], -1);
    EXPECT_DOUBLE_EQ(X[192], 3);
    for (int i = 0; i <= fin; ++i)
        EXPECT_DOUBLE_EQ(Y[i], (2 * X[i] + 1) / 2);

    GenereM(m, X, Y, 1, 1000, true, fin);
    ASSERT_EQ(fin, 192);
    EXPECT_NEAR(X[96], std::sqrt(1000.0), 1e-9);
}

TEST_F(Courbes, PointsAjoutesOuLaCourbePlie)
{
    Tmodele& m = Modele("y=a*abs(x)");
    Param("a", 1);
    TVecteur X(1025), Y(1025);
    int fin = 0;
    GenereM(m, X, Y, -1, 1, false, fin);
    // The kink at 0 is refined with 8 points a 960th of the range apart, from the point before.
    ASSERT_EQ(fin, 192 + 8);
    ASSERT_TRUE(Croissant(X, fin));
    for (int i = 0; i <= fin; ++i)
        EXPECT_DOUBLE_EQ(Y[i], std::fabs(X[i]));
    const double avant = -2.0 / 192;
    for (int j = 1; j <= 8; ++j) {
        const double attendu = avant + j * 2.0 / 960;
        EXPECT_TRUE(std::any_of(X.begin(), X.begin() + fin + 1, [&](double v) {
            return std::fabs(v - attendu) < 1e-12;
        })) << attendu;
    }
}

// A room given for the points makes the very points that vectors of that length hold, in vectors
// grown only as far as the points go: a long page's curve needs no column of its length.
TEST_F(Courbes, PlaceDonneeCommeLongueurDesVecteurs)
{
    struct Cas {
        const char* modele;
        int place;
        double mini, maxi;
        bool log;
    };
    const Cas cas[] = {{"y=a*abs(x)", 1024, -1, 1, false},   {"y=a*abs(x)", 100000, -1, 1, false},
                       {"y=a*sin(x)", 100000, 0, 20, false}, {"y=a*sqrt(x)", 5000, -1, 1, false},
                       {"y=a*x", 100, 1, 1000, true},        {"y=a*abs(x)", -1, -1, 1, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.modele) + " " + std::to_string(c.place));
        Tmodele& m = Modele(c.modele);
        Param("a", 1.5);
        const std::size_t longueur = static_cast<std::size_t>(std::max(c.place, 0) + 1);
        TVecteur X(longueur, 7.0), Y(longueur, 7.0);
        int fin = 0;
        GenereM(m, X, Y, c.mini, c.maxi, c.log, fin);
        TVecteur Xp, Yp;
        int finP = 0;
        GenereM(m, Xp, Yp, c.mini, c.maxi, c.log, finP, c.place);
        ASSERT_EQ(finP, fin);
        ASSERT_GT(Xp.size(), static_cast<std::size_t>(finP));
        ASSERT_GE(Yp.size(), Xp.size());
        EXPECT_LE(Xp.size(), std::max<std::size_t>(longueur, 193));
        for (int i = 0; i <= fin; ++i) {
            ASSERT_EQ(Xp[static_cast<std::size_t>(i)], X[static_cast<std::size_t>(i)]) << i;
            ASSERT_EQ(Yp[static_cast<std::size_t>(i)], Y[static_cast<std::size_t>(i)]) << i;
        }
    }
    // A long room is not taken whole when the curve bends little.
    Tmodele& m = Modele("y=a*abs(x)");
    TVecteur X, Y;
    int fin = 0;
    GenereM(m, X, Y, -1, 1, false, fin, 1000000);
    EXPECT_LT(X.size(), std::size_t{100000});
}

TEST_F(Courbes, PartieSansValeurLaisseeDeCote)
{
    Tmodele& m = Modele("y=a*sqrt(x)");
    Param("a", 1);
    TVecteur X(1025), Y(1025);
    int fin = 0;
    GenereM(m, X, Y, -1, 1, false, fin);
    ASSERT_GT(fin, 90);
    EXPECT_EQ(X[0], 0);
    EXPECT_TRUE(Croissant(X, fin));
    for (int i = 0; i <= fin; ++i)
        EXPECT_FALSE(std::isnan(Y[i])) << i;

    GenereMGlb(m, X, Y, -1, 1, false, fin);
    EXPECT_EQ(fin, 256);
    EXPECT_TRUE(std::isnan(Y[0]));
    EXPECT_DOUBLE_EQ(Y[256], 1);
    EXPECT_DOUBLE_EQ(X[128], 0);
}

TEST_F(Courbes, QuantitesDuModeleSuiventLesLignesDeLaPage)
{
    std::vector<double> colX(193), colU(193);
    for (int i = 0; i <= 192; ++i) {
        colX[i] = i / 192.0;
        colU[i] = 10 * i;
    }
    Colonne(x, colX);
    Colonne(u, colU);
    Tmodele& m = Modele("y=a*x+u");
    ASSERT_EQ(m.indexX, x->indexG);
    Param("a", 1);
    TVecteur X(193), Y(193);
    int fin = 0;
    GenereM(m, X, Y, 0, 1, false, fin);
    ASSERT_GE(fin, 192);
    for (int i = 0; i <= fin; ++i)
        EXPECT_NEAR(Y[i], X[i] + 10 * std::nearbyint(X[i] * 192), 1e-9) << i;
}

// A calculated quantity of the model is evaluated at the row found for the abscissa with the
// columns it reads at that row, even those the model does not name.
TEST_F(Courbes, FormulesDuModeleLuesALaLigneTrouvee)
{
    Tgrandeur* v = Ajoute("v");
    Tgrandeur* w = Ajoute("w", Variable, g_fonction);
    std::vector<double> colX(193), colV(193);
    for (int i = 0; i <= 192; ++i) {
        colX[i] = i / 192.0;
        colV[i] = 3.0 * i;
    }
    Colonne(x, colX);
    Colonne(v, colV);
    w->fonct->expression = "2*v+x";
    w->fonct->depend.set(v->indexG);
    w->fonct->depend.set(x->indexG);
    int pos = 0, lon = 0;
    ASSERT_TRUE(compileF(*w->fonct, pos, lon, false, ParamNormal, 0)) << texteErreurCompile.toStdString();
    w->fonct->SetDependF();
    w->fonct->genreFonction(w->genreG);
    Tmodele& m = Modele("y=a*x+w");
    Param("a", 1);
    v->valeurCourante = -5; // left by an earlier walk
    TVecteur X(193), Y(193);
    int fin = 0;
    GenereM(m, X, Y, 0, 1, false, fin);
    ASSERT_GE(fin, 192);
    // w follows x between the rows and takes v at the nearest row: y = 2x + 6 k.
    for (int i = 0; i <= fin; ++i)
        EXPECT_NEAR(Y[i], 2 * X[i] + 6 * std::nearbyint(X[i] * 192), 1e-9) << i;

    // A formula of the abscissa alone follows it beyond the rows and along a column in no order.
    w->fonct->expression = "x*x";
    ASSERT_TRUE(compileF(*w->fonct, pos, lon, false, ParamNormal, 0)) << texteErreurCompile.toStdString();
    w->fonct->SetDependF();
    w->fonct->genreFonction(w->genreG);
    Tmodele& parabole = Modele("y=a*x+w");
    Param("a", 1);
    const std::vector<double> colonnes[] = {{0, 0.25, 0.5}, {0, 0.5, 0.2, 1, 0.7}};
    for (const std::vector<double>& c : colonnes) {
        SCOPED_TRACE(c.size());
        Colonne(x, c);
        w->valeurCourante = 7;
        GenereM(parabole, X, Y, 0, 1, false, fin);
        ASSERT_GE(fin, 192);
        for (int i = 0; i <= fin; ++i)
            EXPECT_NEAR(Y[i], X[i] + X[i] * X[i], 1e-12) << i;
    }
}

// With the calculation in SI units, the curves take each measured value with its unit prefix and
// give their points in the units of the columns, as the fit and the data do.
TEST_F(Courbes, PrefixesDUniteDansLesCourbes)
{
    t->AffecteNomUnite("ms");
    Tgrandeur* v = Ajoute("v", Variable, g_experimentale, "mV");
    Tgrandeur* z = Ajoute("z", Variable, g_fonction, "mV");
    ASSERT_EQ(t->puissance, -3);
    ASSERT_EQ(v->puissance, -3);
    std::vector<double> colT(193), colV(193);
    for (int i = 0; i <= 192; ++i) {
        colT[i] = 10.0 * i / 192; // ms
        colV[i] = 10.0 * i;       // mV
    }
    Colonne(t, colT);
    Colonne(v, colV);
    Colonne(y, colT);
    uniteSIActive = true;

    // y (V) = a t + v with a = 1000 V/s: at t ms and row k, y = t/1000 * 1000 + 0.01 k V.
    Tmodele& m = Modele("y=a*t+v");
    Param("a", 1000);
    TVecteur X(193), Y(193);
    int fin = 0;
    GenereM(m, X, Y, 0, 10, false, fin);
    ASSERT_GE(fin, 192);
    for (int i = 0; i <= fin; ++i)
        EXPECT_NEAR(Y[i], X[i] + 0.01 * std::nearbyint(X[i] * 19.2), 1e-9) << i;

    // Axes t (ms) and z = 2y (mV) along the model y = a t: z = 2000 t mV.
    z->fonct->expression = "2*y";
    z->fonct->depend.set(y->indexG);
    int pos = 0, lon = 0;
    ASSERT_TRUE(compileF(*z->fonct, pos, lon, false, ParamNormal, 0)) << texteErreurCompile.toStdString();
    z->fonct->genreFonction(z->genreG);
    z->AffecteNomUnite("mV");
    ASSERT_EQ(z->puissance, -3);
    Tmodele& droite = Modele("y=a*t");
    Param("a", 1000);
    GenereEquation(droite, X, Y, *t, *z, 1, fin);
    ASSERT_EQ(fin, 340);
    for (int k = 0; k <= fin; ++k) {
        EXPECT_NEAR(X[k], k * 10.0 / 341, 1e-12) << k;
        EXPECT_NEAR(Y[k], 2000 * X[k], 1e-9) << k;
    }

    // x(t) in V and y(t) in mV, t in ms: x = 1000 t = t(ms) V, y = 2 t = 2 t(ms) mV.
    x->AffecteNomUnite("V");
    y->AffecteNomUnite("mV");
    Tmodele& mx = Modele("x:=1000*t", 1);
    Tmodele& my = Modele("y:=2*t", 2);
    mx.CoeffSI = 1;
    my.CoeffSI = 1e-3;
    GenereParametrique(X, Y, 0, 10, fin);
    ASSERT_EQ(fin, 200);
    for (int k = 0; k <= fin; ++k) {
        EXPECT_NEAR(X[k], k * 0.05, 1e-9) << k;
        EXPECT_NEAR(Y[k], 2 * X[k], 1e-9) << k;
    }
}

TEST_F(Courbes, AxesCalculesLeLongDuModele)
{
    Colonne(x, {0, 3, 1, 2});
    Tgrandeur* z = Ajoute("z", Variable, g_fonction);
    z->fonct->expression = "2*y";
    z->fonct->depend.set(y->indexG);
    int pos = 0, lon = 0;
    ASSERT_TRUE(compileF(*z->fonct, pos, lon, false, ParamNormal, 0));
    z->fonct->genreFonction(z->genreG);
    Tmodele& m = Modele("y=a*x");
    Param("a", 5);
    TVecteur X, Y;
    int fin = 0;
    GenereEquation(m, X, Y, *x, *z, 1, fin);
    ASSERT_EQ(fin, 340);
    for (int k = 0; k <= fin; ++k) {
        EXPECT_DOUBLE_EQ(X[k], k * 3.0 / 341);
        EXPECT_DOUBLE_EQ(Y[k], 10 * X[k]);
    }
}

TEST_F(Courbes, CourbeParametree)
{
    Modele("x:=cos(t)", 1);
    Modele("y:=sin(t)", 2);
    TVecteur X, Y;
    int fin = 0;
    GenereParametrique(X, Y, 0, 2 * M_PI, fin);
    ASSERT_EQ(fin, 200);
    for (int k = 0; k <= fin; ++k)
        EXPECT_NEAR(X[k] * X[k] + Y[k] * Y[k], 1, 1e-12);

    // An open curve runs from the first instant to the last, evenly between them.
    Modele("x:=t", 1);
    Modele("y:=t*t", 2);
    GenereParametrique(X, Y, -1, 3, fin);
    ASSERT_EQ(fin, 200);
    for (int k = 0; k <= fin; ++k) {
        EXPECT_NEAR(X[k], -1 + k * 0.02, 1e-12) << k;
        EXPECT_NEAR(Y[k], X[k] * X[k], 1e-12) << k;
    }

    // A corner of the curve is refined with 18 points, kept in the order of t.
    Modele("x:=abs(t)", 1);
    Modele("y:=t", 2);
    GenereParametrique(X, Y, -1, 1, fin);
    EXPECT_EQ(fin, 200 + 18);
    EXPECT_TRUE(Croissant(Y, fin));
}

TEST_F(Courbes, IntersectionDeDeuxModeles)
{
    Colonne(x, {0, 1, 2, 3});
    Tmodele& m1 = Modele("y=a*x", 1);
    Tmodele& m2 = Modele("y:=1+0*x", 2);
    Param("a", 2);
    double yi = 0, xi = 0;
    // As precise over a wide interval as over a narrow one; an end where the curves meet is
    // the crossing.
    const struct {
        double debut, fin;
    } cas[] = {{0, 4}, {0, 1000}, {-1e6, 1e6}, {0.5, 4}, {-3, 0.5}};
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.debut << " " << c.fin);
        IntersectionModeles(1, x->indexG, m1.calcul.get(), m2.calcul.get(), c.debut, c.fin, yi, xi);
        EXPECT_NEAR(xi, 0.5, 1e-12);
        EXPECT_NEAR(yi, 1, 2e-12);
    }

    IntersectionModeles(1, x->indexG, m1.calcul.get(), m2.calcul.get(), 1, 4, yi, xi);
    EXPECT_TRUE(std::isnan(xi)) << "no crossing between 1 and 4";
    EXPECT_TRUE(std::isnan(yi));
}

} // namespace
