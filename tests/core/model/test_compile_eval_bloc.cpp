// The evaluation by blocks of rows against the walk of the tree row by row: the same bits on
// every row, for every built-in function and operator, over rows of random values with missing
// values, infinities and the edges of each function's domain.
#include "model/compile_eval_bloc.h"

#include "test_compile_eval_outils.h"
#include "util/erreurs.h"

#include <bit>
#include <cstdint>
#include <random>

namespace {

constexpr int nbreLignes = 700; // two whole blocks and a part of one

// Values that sit on an edge of some function or operator.
const double bords[] = {NaN,
                        -NaN,
                        Inf,
                        -Inf,
                        0.0,
                        -0.0,
                        1,
                        -1,
                        0.5,
                        -0.5,
                        2.5,
                        -2.5,
                        1e-310,
                        -1e-310,
                        1e-300,
                        1e300,
                        -1e300,
                        1.7976931348623157e308,
                        2147483647.0,
                        2147483647.5,
                        -2147483648.0,
                        -2147483648.5,
                        4294967297.0,
                        9.3e18,
                        90,
                        180,
                        360,
                        -720,
                        3.141592653589793,
                        1.5707963267948966,
                        0.999999,
                        -0.999999,
                        1e-7,
                        14.9,
                        15.1,
                        170.5,
                        171.7,
                        -3,
                        12.61,
                        12.3045,
                        -45.3030,
                        45000.75,
                        -693594,
                        2958466};

std::vector<double> ValeursAleatoires(std::mt19937_64& generateur, int n)
{
    std::uniform_int_distribution<int> choix(0, 3);
    std::uniform_int_distribution<std::size_t> bord(0, std::size(bords) - 1);
    std::uniform_real_distribution<double> proche(-10, 10);
    std::uniform_real_distribution<double> exposant(-30, 30);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (double& x : v) {
        switch (choix(generateur)) {
        case 0:
            x = bords[bord(generateur)];
            break;
        case 1:
            x = std::nearbyint(proche(generateur) * 4) / 4;
            break;
        case 2:
            x = std::pow(10.0, exposant(generateur)) * (proche(generateur) < 0 ? -1 : 1);
            break;
        default:
            x = proche(generateur);
            break;
        }
    }
    return v;
}

std::uint64_t Bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

class EvaluationBloc : public Evaluation {
protected:
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    Tgrandeur* m = nullptr; // in a unit scaled to SI
    Tgrandeur* k = nullptr; // one value per page
    Tgrandeur* w = nullptr; // values, and no uncertainty ever given
    Tgrandeur* q = nullptr; // one value per page, missing

    void SetUp() override
    {
        Evaluation::SetUp();
        x = Ajoute("x");
        y = Ajoute("y");
        m = Ajoute("m", Variable, g_experimentale, "mV");
        k = Ajoute("k", Constante);
        w = Ajoute("w");
        q = Ajoute("q", Constante);
        CreePages(1, nbreLignes);
        tabPages[1]->EcritNmes(nbreLignes);
        std::mt19937_64 generateur(20240611);
        for (Tgrandeur* g : {x, y, m}) {
            Remplit(g, ValeursAleatoires(generateur, nbreLignes));
            const std::vector<double> u = ValeursAleatoires(generateur, nbreLignes);
            TVecteur& colonne = tabPages[1]->IncertVar[g->indexG];
            std::copy(u.begin(), u.end(), colonne.begin());
        }
        // A column shorter than the page: its last rows are missing.
        tabPages[1]->ValeurVar[y->indexG].resize(nbreLignes - 40);
        Remplit(w, ValeursAleatoires(generateur, nbreLignes));
        tabPages[1]->ValeurConst[k->indexG] = 2.75;
        tabPages[1]->ValeurConst[q->indexG] = NaN;
        tabPages[1]->IncertConst[k->indexG] = 0.125;
        Lie(1);
    }

    // Every row through both paths; the values must have the same bits and the same rows must
    // fail, with the message of the walk.
    static void CompareChemins(Telement* arbre, const std::string& nom)
    {
        SCOPED_TRACE(nom);
        std::vector<double> attendu(nbreLignes);
        std::vector<QString> echecAttendu(nbreLignes);
        for (int r = 0; r < nbreLignes; ++r) {
            AffecteLigne(r);
            try {
                attendu[static_cast<std::size_t>(r)] = ValeurElement(arbre);
            } catch (const EErreur& e) {
                echecAttendu[static_cast<std::size_t>(r)] = e.message();
            }
        }
        TevaluationBloc programme(arbre);
        ASSERT_TRUE(programme.Possible());
        const int premiere = programme.LigneZeroParArbre() ? 1 : 0;
        programme.Lie();
        int differences = 0;
        for (int debut = premiere; debut < nbreLignes; debut += TevaluationBloc::tailleBloc) {
            const int nombre = std::min(TevaluationBloc::tailleBloc, nbreLignes - debut);
            const double* v = programme.Evalue(debut, nombre);
            const std::uint8_t* echecs = programme.Echecs();
            for (int j = 0; j < nombre && differences < 5; ++j) {
                const auto r = static_cast<std::size_t>(debut + j);
                const QString echec =
                    echecs != nullptr && echecs[j] != 0 ? programme.Messages()[echecs[j] - 1] : QString();
                if (echec != echecAttendu[r] || (echec.isEmpty() && Bits(v[j]) != Bits(attendu[r]))) {
                    ++differences;
                    ADD_FAILURE() << "row " << r << ": blocks " << v[j] << " '" << echec.toStdString()
                                  << "', walk " << attendu[r] << " '" << echecAttendu[r].toStdString() << "'";
                }
            }
        }
    }

    // Both paths under each angle unit, with and without SI units.
    static void CompareSousReglages(Telement* arbre, const std::string& nom)
    {
        for (const bool degres : {false, true})
            for (const bool si : {false, true}) {
                angleEnDegre = degres;
                uniteSIActive = si;
                CompareChemins(arbre, nom + (degres ? " degrees" : " radians") + (si ? " SI" : ""));
            }
    }
};

TEST_F(EvaluationBloc, ChaqueFonctionDonneLesMemesBitsQueLeParcours)
{
    for (int code = 0; code < NbreCodesFonction; ++code) {
        const auto c = static_cast<TCodeFonction>(code);
        Pelement arbre = NouvelleFonction(c, NouvelleGrandeur(code % 2 == 0 ? x : m));
        if (c == aleatoire || c == CodeBruit) {
            // Drawn by blocks, the random values would come in another order.
            EXPECT_FALSE(TevaluationBloc(arbre.get()).Possible());
            continue;
        }
        CompareSousReglages(arbre.get(), "function " + std::to_string(code));
    }
}

TEST_F(EvaluationBloc, ChaqueOperateurDonneLesMemesBitsQueLeParcours)
{
    for (const char16_t op : {u'+', u'-', u'*', u'/', u'^', u'<', u'>', u'\u2264', u'\u2265', u'=', u'&',
                              u'@', u'#', u'A', u'O', u'X', u'N', u'M', u'?'}) {
        const std::string nom = "operator " + QString(QChar(op)).toStdString();
        Pelement arbre = NouvelOperateur(op, NouvelleGrandeur(x), NouvelleGrandeur(y));
        CompareSousReglages(arbre.get(), nom);
        // An operand read twice, and one that does not change from row to row.
        Pelement meme = NouvelOperateur(op, NouvelleGrandeur(m), NouvelleGrandeur(m));
        CompareSousReglages(meme.get(), nom + " m m");
        Pelement constante = NouvelOperateur(op, NouvelleGrandeur(k), NouvelleIncert(x));
        CompareSousReglages(constante.get(), nom + " k u(x)");
    }
}

TEST_F(EvaluationBloc, ExpressionsComposeesDonnentLesMemesBitsQueLeParcours)
{
    const char* expressions[] = {
        "x*y+2*x-sqrt(y)",
        "x",
        "3",
        "-x",
        "i",
        "x*i-k",
        "u(x)+u(m)*k",
        "u(i)",
        "sqrt(sqr(x)+sqr(y))/abs(m)",
        "exp(-x/k)*sin(2*pi*m)",
        "(x MOD 3)+y",
        "x MOD y MOD k",
        "IF(x>y,ln(x),1/y)",
        "IF(x MOD 2=0,x,y)",
        "PIECEWISE(x<0,-1,x<1,x,y>0,sqrt(y),2)",
        "PIECEWISE(x<0,x,m)",
        "IF(x<y,x,0)+IF(x>m,2,k)+IF(x=y,1,m)",
        "atan(y/x)+acos(m/2)",
        "x-MEAN(x)",
        "(x-MEAN(y))/STDEV(x)+MIN(m)*MAX(x)-SUM(y)",
        "x*SLOPE(x,m)+ORIGIN(x,m)+INIT(y)",
        "IF(x>0,MEAN(m),RMS(x))",
        "1/(x-x)",
        "2^x+x^0.5+x^-2",
    };
    for (const char* texte : expressions) {
        Pelement arbre = Compile(texte);
        ASSERT_NE(arbre, nullptr) << texte;
        CompareSousReglages(arbre.get(), texte);
    }
}

// What reads only uncertainties never given (or a missing value) is NaN on every row: the blocks
// give it without running the loops, while a choice with a number on one side, or an operator
// that can make a number of NaN, still runs.
TEST_F(EvaluationBloc, CeQuiNePropageQueDesValeursManquantesDonneLesMemesBits)
{
    ASSERT_EQ(tabPages[1]->IncertVar[w->indexG].Stockage(), nullptr);
    const char* expressions[] = {
        "sqrt(sqr(u(w)*x/w)+sqr(u(w)*y/w))",
        "u(w)",
        "-u(w)*k+1",
        "q*x",
        "sin(u(w))+abs(x)",
        "IF(u(w)<x,1,2)",
        "IF(x>0,u(w),q)",
        "IF(x>0,u(w),x)",
        "PIECEWISE(x<0,q,x<1,u(w),y)",
        "u(w)^0+x",
        "u(w)*(x MOD 3)",
    };
    for (const char* texte : expressions) {
        Pelement arbre = Compile(texte);
        ASSERT_NE(arbre, nullptr) << texte;
        CompareSousReglages(arbre.get(), texte);
    }
}

TEST_F(EvaluationBloc, LeParcoursRestePourCeQuiDependDeLaLigneOuDuHasard)
{
    const char* expressions[] = {
        "x[i-1]+x",
        "x[0]",
        "RAND(x)",
        "x+NOISE(1)",
        "DIFF(x,y)",
        "CNP(x,2)",
        "INTG(x,y,0,1)",
        "IF(x>0,x MOD 0,1)",
        "PIECEWISE(x<0,1,x MOD y>0,2,3)",
    };
    for (const char* texte : expressions) {
        SCOPED_TRACE(texte);
        Pelement arbre = Compile(texte);
        ASSERT_NE(arbre, nullptr);
        EXPECT_FALSE(TevaluationBloc(arbre.get()).Possible());
    }
    EXPECT_FALSE(TevaluationBloc(nullptr).Possible());
    // A node without its operand raises in the walk: it stays there.
    Pelement incomplet = NouvelOperateur(u'+', NouvelleGrandeur(x), nullptr);
    EXPECT_FALSE(TevaluationBloc(incomplet.get()).Possible());
}

// What the fit may keep from one set of parameters to the next: a program that reads only numbers,
// columns and the row number gives the same values whatever a constant or a parameter holds.
TEST_F(EvaluationBloc, CeQuiNeLitQueLesLignesEstDit)
{
    const struct {
        const char* texte;
        bool lignesSeules;
    } cas[] = {
        {"x*x", true},     {"3", true},   {"i*sqrt(y)+u(x)", true},
        {"u(w)", true},    {"m/2", true}, {"k*x", false},
        {"u(k)+x", false}, {"q", false},  {"x-MEAN(x)", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        Pelement arbre = Compile(c.texte);
        ASSERT_NE(arbre, nullptr);
        TevaluationBloc programme(arbre.get());
        ASSERT_TRUE(programme.Possible());
        if (programme.LigneZeroParArbre()) {
            AffecteLigne(0);
            ValeurElement(arbre.get());
        }
        programme.Lie();
        EXPECT_EQ(programme.LitLignesSeules(), c.lignesSeules);
    }
}

} // namespace
