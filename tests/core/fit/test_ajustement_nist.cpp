// The fit engine on the reference problems of nonlinear least squares, whose parameters,
// standard deviations and residual sums are certified: one press of "Adjust" from each of the two
// start points must reach the minimum. The problems are read where they are kept, beside the
// repository; without them the test says so and skips.
#include "modelisation_factice.h"

#include "model/compile_eval.h"
#include "model/compile_pages.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// One row of certified.tsv. The start, certified and deviation vectors are all indexed by the
// parameter's number less one, so b1 sits at 0; Rang gives that index for a parameter of the
// compiled model.
struct Probleme {
    QString nom, niveau, modele;
    QStringList colonnes; // the predictors, as named in the data file
    std::vector<double> depart1, depart2, certifie, ecartCertifie;
    double sommeCertifiee = 0;
};

// Splits a cell on the separator: "1,2.5" with a comma gives {1, 2.5}. strtod reports nothing
// here, so text that is not a number becomes 0 and still takes its place in the vector, which
// keeps the later entries at their own index.
std::vector<double> Nombres(const QString& cellule, QChar separateur)
{
    std::vector<double> v;
    for (const QString& s : cellule.split(separateur))
        v.push_back(std::strtod(s.trimmed().toLatin1().constData(), nullptr));
    return v;
}

// Each model written in the expression language; Nelson's is fitted to ln y.
const std::map<QString, QString> modeles = {
    {"Misra1a", "y=b1*(1-exp(-b2*x))"},
    {"Chwirut2", "y=exp(-b1*x)/(b2+b3*x)"},
    {"Chwirut1", "y=exp(-b1*x)/(b2+b3*x)"},
    {"Lanczos3", "y=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)"},
    {"Gauss1", "y=b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)"},
    {"Gauss2", "y=b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)"},
    {"DanWood", "y=b1*x^b2"},
    {"Misra1b", "y=b1*(1-(1+b2*x/2)^(-2))"},
    {"Kirby2", "y=(b1+b2*x+b3*x^2)/(1+b4*x+b5*x^2)"},
    {"Hahn1", "y=(b1+b2*x+b3*x^2+b4*x^3)/(1+b5*x+b6*x^2+b7*x^3)"},
    {"Nelson", "y=b1-b2*x1*exp(-b3*x2)"},
    {"MGH17", "y=b1+b2*exp(-x*b4)+b3*exp(-x*b5)"},
    {"Lanczos1", "y=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)"},
    {"Lanczos2", "y=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)"},
    {"Gauss3", "y=b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)"},
    {"Misra1c", "y=b1*(1-(1+2*b2*x)^(-0.5))"},
    {"Misra1d", "y=b1*b2*x*(1+b2*x)^(-1)"},
    {"Roszman1", "y=b1-b2*x-atan(b3/(x-b4))/pi"},
    {"ENSO", "y=b1+b2*cos(2*pi*x/12)+b3*sin(2*pi*x/12)+b5*cos(2*pi*x/b4)+b6*sin(2*pi*x/b4)+b8*cos(2*pi*x/b7)+"
             "b9*sin(2*pi*x/b7)"},
    {"MGH09", "y=b1*(x^2+x*b2)/(x^2+x*b3+b4)"},
    {"Thurber", "y=(b1+b2*x+b3*x^2+b4*x^3)/(1+b5*x+b6*x^2+b7*x^3)"},
    {"BoxBOD", "y=b1*(1-exp(-b2*x))"},
    {"Rat42", "y=b1/(1+exp(b2-b3*x))"},
    {"MGH10", "y=b1*exp(b2/(x+b3))"},
    {"Eckerle4", "y=(b1/b2)*exp(-0.5*((x-b3)/b2)^2)"},
    {"Rat43", "y=b1/(1+exp(b2-b3*x))^(1/b4)"},
    {"Bennett5", "y=b1*(b2+x)^(-1/b3)"},
};

// QStringLiteral accepts only a string literal, so the build must define TAV_NIST_DIR with its
// quotes.
const QString dossierNist = QStringLiteral(TAV_NIST_DIR);

// Returns an empty vector when the table cannot be opened, which the test turns into a skip rather
// than a failure.
std::vector<Probleme> LitProblemes()
{
    std::vector<Probleme> problemes;
    QFile f(dossierNist + "/certified.tsv");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return problemes;
    QTextStream in(&f);
    const QStringList entete = in.readLine().split(u'\t');
    // Columns are found by their name in the header, so their order in the table is free. Each
    // name asked for must be there: indexOf gives -1 for an unknown one, which is no index into a
    // row.
    auto col = [&](const char* nom) { return entete.indexOf(QString::fromLatin1(nom)); };
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(u'\t');
        // The size test has to come first: a short or blank row has no cell to read at the index
        // of "kind".
        if (c.size() < entete.size() || c[col("kind")] != "nonlinear")
            continue;
        Probleme pb;
        pb.nom = c[col("problem")];
        pb.niveau = c[col("level")];
        pb.depart1 = Nombres(c[col("start1")], u',');
        pb.depart2 = Nombres(c[col("start2")], u',');
        pb.certifie = Nombres(c[col("certified")], u',');
        pb.ecartCertifie = Nombres(c[col("certified_sd")], u',');
        pb.sommeCertifiee = c[col("certified_rss")].toDouble();
        pb.colonnes = c[col("x_columns")].split(u',');
        // A nonlinear problem without an entry in modeles is recorded as a failure and left out,
        // so the others still run.
        const auto m = modeles.find(pb.nom);
        EXPECT_NE(m, modeles.end()) << pb.nom.toStdString();
        if (m == modeles.end())
            continue;
        pb.modele = m->second;
        problemes.push_back(pb);
    }
    return problemes;
}

// The significant digits a value shares with the certified one (at most the 11 certified).
double Chiffres(double valeur, double certifie)
{
    // Needed when both are zero: 0/0 is NaN, which would score 0 for a perfect match.
    if (valeur == certifie)
        return 11;
    const double e = std::fabs(valeur - certifie) / std::fabs(certifie);
    // A value of 1.000001 against 1 has a relative error of 1e-6 and scores 6. An error above 100
    // % would score negative and is raised to 0; a NaN or infinite result scores 0 too. Adding 0.0
    // turns the -0.0 that an error of exactly 1 produces into a plain 0 for the printed table.
    return std::isfinite(e) ? std::clamp(-std::log10(e), 0.0, 11.0) + 0.0 : 0.0;
}

class ProblemesReference : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        avecChi2 = false;
        avecRecuit = false;
        // The models count on radians: ENSO takes cos(2*pi*x/12) and Roszman1 divides its
        // arctangent by pi.
        angleEnDegre = false;
    }
    void TearDown() override
    {
        // Ajuste leaves the rule of its last run in this flag, so it is cleared before the base
        // class tears down.
        avecLevenberg = false;
        DocumentVide::TearDown();
    }

    // The digits reached: the worst parameter, the residual sum, the worst standard deviation.
    struct Resultat {
        // Each score starts at 11, the ceiling of Chiffres, so that taking the minimum over the
        // parameters leaves the worst one.
        double parametres = 11, somme = 11, ecarts = 11;
        bool atteint(bool sommeJugee) const { return parametres >= 6 && (!sommeJugee || somme >= 6); }
    };

    // Rebuilds the whole document for one problem: quantities, page, values, then the model. In
    // each data row the predictors come first, in the order of x_columns, and the response is
    // last. It returns void because ASSERT_TRUE can only be used in such a function.
    void ChargeProbleme(const Probleme& pb)
    {
        RazDocument();
        std::vector<Tgrandeur*> colonnes;
        for (const QString& nom : pb.colonnes)
            colonnes.push_back(Ajoute(nom));
        y = Ajoute("y");
        QFile f(dossierNist + "/tsv/" + pb.nom + ".tsv");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream in(&f);
        in.readLine();
        std::vector<std::vector<double>> lignes;
        while (!in.atEnd()) {
            const QString l = in.readLine();
            if (!l.trimmed().isEmpty())
                lignes.push_back(Nombres(l, u'\t'));
        }
        // Pages are numbered from 1. Blank lines were dropped while reading, so the page has
        // exactly one row per measurement.
        CreePages(1, static_cast<int>(lignes.size()));
        Tpage& page = *tabPages[1];
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            for (std::size_t c = 0; c < colonnes.size(); ++c)
                page.ValeurVar[colonnes[c]->indexG][i] = lignes[i][c];
            // Nelson's logarithm is taken as the data are stored, so both the fit and the residual
            // sum computed in Ajuste are on the scale of ln y.
            const double r = lignes[i].back();
            page.ValeurVar[y->indexG][i] = pb.nom == "Nelson" ? std::log(r) : r;
        }
        fenetre.Compile(pb.modele);
        ASSERT_TRUE(fenetre.etatModele.contient(ModeleConstruit)) << texteErreurCompile.toStdString();
        VerifIntervalles(page);
    }

    // The certified number of parameter k of the model (b1, b2 ...).
    static std::size_t Rang(int k) { return tabParametres[ParamNormal][k]->nom.mid(1).toUInt() - 1; }

    // One press of "Adjust" from the start given, as the window runs it for a lone model.
    Resultat Ajuste(const Probleme& pb, const std::vector<double>& depart, bool levenberg)
    {
        // Reloading before each run keeps the parameters of the previous fit from serving as a
        // start, and the compilation it ends with creates the parameters counted just below.
        ChargeProbleme(pb);
        Tpage& page = *tabPages[1];
        // Start values are matched by the parameter's name, not by its slot k: b3 gives "3", hence
        // index 2, wherever the compiler placed it.
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            page.ValeurParam[ParamNormal][k] = depart[Rang(k)];
        // The rule must be chosen before the fit is launched.
        avecLevenberg = levenberg;
        fenetre.AjusteModele(1);
        // Messages raised during the fit are dropped: a run is judged on its digits alone.
        utilisateur.erreurs.clear();
        Resultat r;
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
            const std::size_t i = Rang(k);
            r.parametres = std::min(r.parametres, Chiffres(page.ValeurParam[ParamNormal][k], pb.certifie[i]));
            r.ecarts = std::min(r.ecarts, Chiffres(page.incertParam[k], pb.ecartCertifie[i]));
        }
        // The sum of the parameters the page holds, whatever the engine kept of it.
        AffecteConstParam(page, true);
        page.AffecteVariableP(false);
        double somme = 0;
        // EvalueElement receives only the expression, so the parameters and then the current row
        // have to be loaded before each evaluation. The residual is the model less the stored y,
        // squared without any weight.
        for (int j = 0; j < page.nmes(); ++j) {
            AffecteLigne(j);
            const double e = EvalueElement(tabModeles[1]->calcul) - page.ValeurVar[y->indexG][static_cast<std::size_t>(j)];
            somme += e * e;
        }
        r.somme = Chiffres(somme, pb.sommeCertifiee);
        return r;
    }

    TutilisateurFactice utilisateur;
    TmodelisationFactice fenetre;
    const Tgrandeur* y = nullptr;
};

TEST_F(ProblemesReference, UnClicAtteintLeMinimumCertifie)
{
    const std::vector<Probleme> problemes = LitProblemes();
    if (problemes.empty())
        GTEST_SKIP() << "the reference problems are not in " << dossierNist.toStdString();
    // One problem for each entry of modeles.
    EXPECT_EQ(problemes.size(), 27U);
    // Problems reaching 6 digits, by start (1, 2) and rule (Gauss-Newton, Levenberg-Marquardt).
    int atteints[2][2] = {};
    std::printf("digits of the worst parameter / residual sum / worst standard deviation\n");
    std::printf("problem   level    start 1 G-N         start 1 L-M         start 2 G-N         start 2 L-M\n");
    for (const Probleme& pb : problemes) {
        SCOPED_TRACE(pb.nom.toStdString());
        // Lanczos1's residual sum lies below what double precision resolves: neither it nor the
        // standard deviations, which rest on it, are judged.
        const bool sommeJugee = pb.nom != "Lanczos1";
        std::printf("%-9s %-8s", pb.nom.toLatin1().constData(), pb.niveau.toLatin1().constData());
        // Indexed by start, then by rule: r[1][0] is Gauss-Newton from start 2.
        Resultat r[2][2];
        for (int depart = 0; depart < 2; ++depart)
            for (int levenberg = 0; levenberg < 2; ++levenberg) {
                r[depart][levenberg] = Ajuste(pb, depart == 0 ? pb.depart1 : pb.depart2, levenberg == 1);
                const Resultat& ri = r[depart][levenberg];
                std::printf(" %4.1f %4.1f %4.1f    ", ri.parametres, ri.somme, ri.ecarts);
                if (ri.atteint(sommeJugee))
                    ++atteints[depart][levenberg];
            }
        std::printf("\n");
        // Pushes the finished row out before the next problem starts, so the table shows how far
        // the run got if a fit stalls or crashes.
        std::fflush(stdout);
        // Only start 2 is judged problem by problem. Start 1 counts through the totals at the end,
        // where a few misses are allowed.
        for (int levenberg = 0; levenberg < 2; ++levenberg) {
            SCOPED_TRACE(levenberg ? "start 2, Levenberg-Marquardt" : "start 2, Gauss-Newton");
            EXPECT_GE(r[1][levenberg].parametres, 6);
            if (sommeJugee) {
                EXPECT_GE(r[1][levenberg].somme, 6);
                EXPECT_GE(r[1][levenberg].ecarts, 6);
            }
        }
    }
    std::printf("reaching 6 digits: start 1 %d / %d, start 2 %d / %d (Gauss-Newton / Levenberg-Marquardt)\n",
                atteints[0][0], atteints[0][1], atteints[1][0], atteints[1][1]);
    // Two of the 27 problems may miss from start 1 under Gauss-Newton. Levenberg-Marquardt must
    // reach at least as many from either start.
    EXPECT_GE(atteints[0][0], 25);
    EXPECT_GE(atteints[0][1], atteints[0][0]);
    EXPECT_GE(atteints[1][1], atteints[1][0]);
}

} // namespace
