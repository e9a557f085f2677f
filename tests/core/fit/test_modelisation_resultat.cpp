// The results text of a fit: its lines, colours and hints, the tests of nullity and of the
// residuals, the intersections, the LaTeX form, and the recalculation that follows.
#include "modelisation_factice.h"

#include "fit/modelisation_resultat.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "reglages/options.h"

#include <cmath>

namespace {

constexpr TColor rouge = 255;
constexpr TColor bleu = 16711680;
constexpr TColor vert = 0x008000;

class Resultats : public DocumentAjustement {
protected:
    void SetUp() override
    {
        DocumentAjustement::SetUp();
        ReglagesParDefaut();
    }
    void TearDown() override
    {
        ReglagesParDefaut();
        DocumentAjustement::TearDown();
    }

    // Rows x = 0..n-1 with y = f(x) and a small deterministic scatter.
    void PageBruitee(int n, const std::function<double(double)>& f)
    {
        std::vector<double> xs, ys;
        for (int i = 0; i < n; ++i) {
            xs.push_back(i);
            ys.push_back(f(i) + 0.1 * ((i * 37) % 7 - 3));
        }
        Page(xs, ys);
    }
    // y = a·x + b fitted on 12 rows.
    void DroiteAjustee()
    {
        PageBruitee(12, [](double x) { return 2 * x + 1; });
        fenetre.Compile("y=a*x+b");
        Valeur("a") = 1;
        Valeur("b") = 0;
        fenetre.AjusteModeles(true);
        ASSERT_TRUE(page().ParamAjustes);
    }
    // Two lines meeting at (10, 21), fitted together, weighted by the uncertainties when chi2.
    void DeuxDroites(bool chi2)
    {
        PageBruitee(20, [](double x) { return x < 10 ? 2 * x + 1 : 31 - x; });
        std::fill(page().IncertVar[y->indexG].begin(), page().IncertVar[y->indexG].end(), 0.1);
        fenetre.Compile("y=a*x+b\ny=c*x+d");
        page().Fin[1] = 9;
        page().Debut[2] = 10;
        Valeur("a") = 1;
        Valeur("b") = 0;
        Valeur("c") = -1;
        Valeur("d") = 30;
        tabModeles[1]->couleur = rouge;
        tabModeles[2]->couleur = vert;
        avecChi2 = chi2;
        fenetre.AjusteModeles(true);
        ASSERT_TRUE(page().ParamAjustes);
        ASSERT_EQ(page().chi2Actif, chi2);
    }
    TresultatModele Affiche(bool residus = false)
    {
        TresultatModele r;
        EXPECT_TRUE(fenetre.AfficheResultatModele(r, residus));
        return r;
    }
    static QStringList Textes(const TresultatModele& r)
    {
        QStringList textes;
        for (const TligneResultat& l : r.lignes)
            textes.append(l.texte);
        return textes;
    }
    // The line of that text; fails when there is none.
    static TligneResultat Ligne(const TresultatModele& r, const QString& texte)
    {
        for (const TligneResultat& l : r.lignes)
            if (l.texte == texte)
                return l;
        ADD_FAILURE() << "no line " << texte.toStdString();
        return {};
    }
};

TEST_F(Resultats, UnChi2DemandeSansIncertitudesDitPourquoiIlEstCoupe)
{
    PageBruitee(12, [](double x) { return 2 * x + 1; });
    fenetre.Compile("y=a*x+b");
    Valeur("a") = 1;
    Valeur("b") = 0;
    avecChi2 = true;
    fenetre.AjusteModeles(true);
    ASSERT_TRUE(page().ParamAjustes);
    ASSERT_FALSE(avecChi2);
    // Told by the hint of the standard deviation: the text is the one the same fit gives without
    // the option, as on reading the document saved.
    const QString raison = QString::fromUtf8("χ² not used: no uncertainty on y");
    const TresultatModele sansPoids = Affiche();
    EXPECT_EQ(Ligne(sansPoids, QStringLiteral("Standard deviation data/fit ")).bulle, raison);
    fenetre.AjusteModeles(true);
    const TresultatModele relu = Affiche();
    EXPECT_EQ(Textes(relu), Textes(sansPoids));

    // With the uncertainties given and the option ticked again, the fit weights and says nothing.
    std::fill(page().IncertVar[y->indexG].begin(), page().IncertVar[y->indexG].end(), 0.1);
    avecChi2 = true;
    fenetre.AjusteModeles(true);
    ASSERT_TRUE(page().chi2Actif);
    EXPECT_FALSE(Textes(Affiche()).contains(raison));
}

TEST_F(Resultats, RienQuandLeModeleNEstPasCalcule)
{
    PageBruitee(12, [](double x) { return x; });
    fenetre.Compile("y=a*x+b");
    page().TexteResultatModele = QStringList{"old"};
    const TresultatModele r = Affiche();
    EXPECT_TRUE(r.lignes.empty());
    EXPECT_TRUE(page().TexteResultatModele.isEmpty());
    EXPECT_TRUE(r.valeursParam.isEmpty());
    EXPECT_FALSE(r.majPermise);

    // While Monte-Carlo runs repeat fits, nothing is touched.
    page().TexteResultatModele = QStringList{"old"};
    fenetre.MonteCarloActif = true;
    TresultatModele avant;
    avant.lignes.push_back({"kept", 0, {}});
    EXPECT_FALSE(fenetre.AfficheResultatModele(avant, false));
    EXPECT_EQ(avant.lignes.size(), 1U);
    EXPECT_EQ(page().TexteResultatModele, QStringList{"old"});
}

TEST_F(Resultats, LignesDUneDroite)
{
    DroiteAjustee();
    TresultatModele r = Affiche();
    const QStringList attendu = {
        "Standard deviation data/fit ",
        "y=0.2247",
        "Correlation coef. r=0.99956",
        "Determination coef. r²=0.99913",
        "Standard uncertainty",
        "a=(2.009 ±0.019)",
        "b=(0.93 ±0.12)",
    };
    EXPECT_EQ(Textes(r), attendu);
    EXPECT_EQ(page().TexteResultatModele, attendu);
    for (const TligneResultat& l : r.lignes) {
        EXPECT_EQ(l.couleur, 0);
        EXPECT_TRUE(l.bulle.isEmpty());
    }
    // The fields take the digits of the lines: a = 2.00909 ± 0.0188, b = 0.9333 ± 0.122.
    EXPECT_EQ(r.valeursParam, (QStringList{"2.009", "0.93"}));
    EXPECT_FALSE(r.intersectionVisible);

    // Every section the options ask for, rebuilt from scratch.
    modelePourCent = true;
    afficheProbaP = true;
    modeAffIncertParam = 2;
    r = Affiche();
    const QStringList complet = {
        "Relative deviation data/model ",
        "  y:  1 %",
        "Standard deviation data/fit ",
        "y=0.2247",
        "Correlation coef. r=0.99956",
        "Determination coef. r²=0.99913",
        "P-value(a) <0.1%",
        "P-value(b) <0.1%",
        "Confidence interval 95%",
        "a=(2.009 ±0.042)",
        "b=(0.93 ±0.27)",
        "Standard uncertainty",
        "a=(2.009 ±0.019)",
        "b=(0.93 ±0.12)",
    };
    EXPECT_EQ(Textes(r), complet);
    EXPECT_EQ(page().TexteResultatModele, complet);

    // Student's tail of a with N - p = 10 degrees of freedom (t = 2, scipy: 7.3 %; 7.7 % with 9).
    Valeur("a") = 2 * page().incertParam[Param("a")];
    EXPECT_TRUE(Textes(Affiche()).contains("P-value(a) 7 %"));

    // A p-value that cannot be computed is left out.
    page().ResultatModeleP[1].NbrePointsModele = 0;
    EXPECT_FALSE(Textes(Affiche()).join('|').contains("P-value"));
}

TEST_F(Resultats, Chi2EtIntersectionDeDeuxModeles)
{
    DeuxDroites(true);
    const TresultatModele r = Affiche();
    const QStringList textes = Textes(r);
    EXPECT_FALSE(textes.contains("Standard deviation data/fit "));
    int chi2 = 0;
    for (const TligneResultat& l : r.lignes)
        if (l.texte.startsWith("Chi2/(N-p)=")) {
            EXPECT_EQ(l.couleur, chi2 == 0 ? rouge : vert);
            EXPECT_EQ(l.bulle, "Should be close to 1");
            ++chi2;
        }
    EXPECT_EQ(chi2, 2);

    const auto i = textes.indexOf("Intersection 1-2: ");
    ASSERT_GE(i, 0);
    EXPECT_TRUE(textes[i + 1].startsWith("x=(10.") && textes[i + 1].contains("±"))
        << textes[i + 1].toStdString();
    EXPECT_TRUE(textes[i + 2].startsWith("y=(21.") && textes[i + 2].contains("±"))
        << textes[i + 2].toStdString();
    EXPECT_EQ(textes[i + 3], "");
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(r.lignes[static_cast<std::size_t>(i + k)].couleur, bleu);
    EXPECT_TRUE(r.intersectionVisible);

    // Without uncertainties, the plain values.
    page().sigmaX_inter[2] = 0;
    page().sigmaY_inter[2] = NAN;
    const QStringList sans = Textes(Affiche());
    EXPECT_FALSE(sans[i + 1].contains("±"));
    EXPECT_TRUE(sans[i + 2].startsWith("y=21.")) << sans[i + 2].toStdString();

    // No valid crossing, no lines.
    page().X_inter[2] = NAN;
    const TresultatModele aucun = Affiche();
    EXPECT_FALSE(Textes(aucun).contains("Intersection 1-2: "));
    EXPECT_FALSE(aucun.intersectionVisible);
}

TEST_F(Resultats, ParametresNulsOuTropPrecis)
{
    DroiteAjustee();
    // b's value over its uncertainty, and the points left for the model (N - p).
    struct Cas {
        double valeur, incertitude;
        int points;
        const char* bulle; // nullptr: no "=0?" line
    };
    const Cas cas[] = {
        {0.1, 1, 10, "H0: b=0\r\nProba(fit|H0) = "},
        {1, 0.01, 10, nullptr},
        // Student's tail with the model's N - p = 10 degrees of freedom, from scipy: 4.86 % at
        // t = 2.245, where the 95 % interval (t95 = 2.228) leaves out 0; with 9 it would be 5.14 %.
        {2.245, 1, 10, nullptr},
        {2, 1, 10, "H0: b=0\r\nProba(fit|H0) =  7 %"},
        // One degree of freedom left: t = 0.5 has a tail of 70 %.
        {0.5, 1, 1, "H0: b=0\r\nProba(fit|H0) =  70 %"},
        {1, NAN, 10, nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.valeur);
        Valeur("b") = c.valeur;
        page().incertParam[Param("b")] = c.incertitude;
        page().ResultatModeleP[1].NbrePointsModele = c.points;
        const TresultatModele r = Affiche();
        const QStringList textes = Textes(r);
        EXPECT_FALSE(textes.contains("a=0?"));
        if (c.bulle == nullptr) {
            EXPECT_FALSE(textes.contains("b=0?"));
            continue;
        }
        const TligneResultat l = Ligne(r, "b=0?");
        EXPECT_EQ(l.couleur, rouge);
        EXPECT_TRUE(l.bulle.startsWith(c.bulle)) << l.bulle.toStdString();
    }

    // A relative uncertainty below 1e-7: the warning, and what follows in red.
    page().ResultatModeleP[1].NbrePointsModele = 10;
    Valeur("b") = 1;
    page().incertParam[Param("b")] = 0.1;
    page().incertParam[Param("a")] = 1e-9 * Valeur("a");
    const TresultatModele r = Affiche();
    const QStringList textes = Textes(r);
    const auto i = textes.indexOf("Too precise to be true?");
    ASSERT_GT(i, 0);
    EXPECT_TRUE(textes[i - 1].startsWith("a="));
    EXPECT_TRUE(textes[i + 1].startsWith("b="));
    EXPECT_EQ(r.lignes[static_cast<std::size_t>(i - 1)].couleur, 0);
    EXPECT_EQ(r.lignes[static_cast<std::size_t>(i)].couleur, rouge);
    EXPECT_EQ(r.lignes[static_cast<std::size_t>(i + 1)].couleur, rouge);
}

TEST_F(Resultats, ValeursReglesALaMain)
{
    DroiteAjustee();
    page().ParamAjustes = false;
    const TresultatModele r = Affiche();
    const QStringList attendu = {"Result of manually adjusting", "the parameters. To optimize,",
                                 "click Adjust"};
    EXPECT_EQ(Textes(r).mid(Textes(r).size() - 3), attendu);
    for (std::size_t k = r.lignes.size() - 3; k < r.lignes.size(); ++k)
        EXPECT_EQ(r.lignes[k].couleur, rouge);
    EXPECT_TRUE(r.majPermise);
    EXPECT_TRUE(r.valeursParam.isEmpty());
    EXPECT_FALSE(Textes(r).contains("Standard uncertainty"));
}

TEST_F(Resultats, EcartTresGrandEtPointLaisseDeCote)
{
    // A line set by hand may come nearer with other parameters; the fitted one cannot.
    for (const bool ajustee : {false, true}) {
        SCOPED_TRACE(ajustee);
        utilisateur.erreurs.clear();
        fenetre.InitiationAfaire = true;
        DroiteAjustee();
        page().ParamAjustes = ajustee;
        page().PrecisionModele[1] = 0.6;
        Affiche();
        ASSERT_EQ(utilisateur.erreurs.size(), 1U);
        EXPECT_EQ(utilisateur.erreurs[0].texte,
                  ajustee
                      ? "The best straight line is still far from the data: they do not follow a line, try a "
                        "model of another shape"
                      : "The model is far from the data: check the parameters");
        EXPECT_EQ(utilisateur.erreurs[0].aide, 17);
    }
    utilisateur.erreurs.clear();
    fenetre.InitiationAfaire = true;
    page().ResultatModeleP[1].PosErreurModele = 5;
    EXPECT_TRUE(Textes(Affiche()).contains("One point left out: no. 5"));
    ASSERT_EQ(utilisateur.erreurs.size(), 1U);
    Affiche();
    EXPECT_EQ(utilisateur.erreurs.size(), 1U) << "once until the window asks again";
    fenetre.InitiationAfaire = true;
    Affiche();
    EXPECT_EQ(utilisateur.erreurs.size(), 2U);
}

TEST_F(Resultats, TestDesSuitesDeResidus)
{
    // Residual signs written through the model values: '+' data above the model.
    auto residus = [&](int debut, const std::string& signes) {
        page().Debut[1] = debut;
        page().Fin[1] = debut + static_cast<int>(signes.size()) - 1;
        for (std::size_t j = 0; j < signes.size(); ++j) {
            const auto r = static_cast<std::size_t>(debut) + j;
            page().ValeurTheorique[1][r] = page().ValeurVar[y->indexG][r] + (signes[j] == '+' ? -0.5 : 0.5);
        }
    };
    PageBruitee(300, [](double x) { return 100 + x; });
    fenetre.Compile("y=a*x+b");
    page().ModeleCalcule = true;
    page().ParamAjustes = true;
    const std::string hasard = "+--+-++-+--+++-+--+-";
    struct Cas {
        int debut;
        std::string signes;
        bool signale;
    };
    const Cas cas[] = {
        {0, std::string(9, '+'), false},   // 8 row intervals: too few
        {0, std::string(10, '+'), true},   // residuals all of one sign
        {3, std::string(256, '-'), true},  // 255 row intervals
        {3, std::string(257, '-'), false}, // 256: too many
        {5, hasard, false},
        {5, "++++++++++----------", true}, // two runs only
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.signes);
        residus(c.debut, c.signes);
        const TresultatModele r = Affiche();
        EXPECT_EQ(Textes(r).contains("Random residuals?"), c.signale);
        if (c.signale) {
            EXPECT_EQ(Ligne(r, "Random residuals?").bulle, "“Special” distribution of residuals");
        }
    }
    residus(5, hasard);
    Affiche();
    EXPECT_GT(tabModeles[1]->pValueWald, 0.05);

    // Model values are in the quantity's units whatever the SI option.
    uniteSIActive = true;
    tabModeles[1]->CoeffSI = 1e-3;
    EXPECT_FALSE(Textes(Affiche()).contains("Random residuals?"));
    uniteSIActive = false;

    // The residual graph's notes.
    TcalculStatistiqueResidu& stat = *tabModeles[1]->ResiduStat;
    stat.ResiduSignificatif = false;
    EXPECT_TRUE(Affiche(false).noteGrapheResidus.isEmpty());
    TresultatModele r = Affiche(true);
    EXPECT_EQ(Ligne(r, "Non-significant residuals?").couleur, rouge);
    EXPECT_EQ(Ligne(r, "Non-significant residuals?").bulle, "Uncertainties on the x-axis");
    EXPECT_EQ(r.noteGrapheResidus, "Non-significant residuals: uncertainties on the x-axis");
    stat.ResiduSignificatif = true;
    stat.avecIncertX = stat.avecIncertY = true;
    coeffElargissement = 1.96;
    r = Affiche(true);
    EXPECT_FALSE(Textes(r).contains("Non-significant residuals?"));
    EXPECT_EQ(r.noteGrapheResidus, "The ellipses are 2 standard uncertainties in size");
    coeffElargissement = CoeffElargissementItem(2);
    EXPECT_EQ(coeffElargissement, 3) << "the item \"3.u\"";
    EXPECT_EQ(Affiche(true).noteGrapheResidus, "The ellipses are 3 standard uncertainties in size");
    coeffElargissement = 1;
    EXPECT_TRUE(Affiche(true).noteGrapheResidus.isEmpty());
}

TEST_F(Resultats, GrandeurCalculeeAvecUnParametreSuitLAjustement)
{
    PageBruitee(12, [](double x) { return 2 * x + 1; });
    fenetre.Compile("y=a*x+b");
    Tgrandeur* w = Ajoute("w", Variable, g_fonction);
    w->fonct->expression = "2*a";
    w->fonct->depend.set(CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(Param("a"))));
    int pos = 0;
    int lon = 0;
    ASSERT_TRUE(compileF(*w->fonct, pos, lon, false, ParamNormal, 0)) << texteErreurCompile.toStdString();
    w->fonct->genreFonction(w->genreG);
    page().AjouteGrandeurP(w->indexG);
    Valeur("a") = 1;
    Valeur("b") = 0;
    fenetre.AjusteModeles(true);
    Affiche();
    ASSERT_EQ(w->genreG, Constante);
    EXPECT_NEAR(page().ValeurConst[w->indexG], 2 * Valeur("a"), 1e-12);
}

TEST_F(Resultats, LignesLatexDUnePage)
{
    // One model: plain lines, even the red ones.
    DroiteAjustee();
    page().incertParam[Param("b")] = 10;
    fenetre.MajResultatLatex(1);
    QStringList latex = page().TexteResultatModele;
    EXPECT_EQ(latex.first(), "Standard deviation data/fit  y=0.2247");
    EXPECT_TRUE(latex.contains("Correlation coef.=0.99956"));
    const QString nul = latex.filter("b=0?").value(0);
    EXPECT_TRUE(nul.startsWith("H0: b=0 Proba(fit|H0) = ") && nul.endsWith("; b=0?")) << nul.toStdString();
    EXPECT_EQ(latex.indexOf("Uncertainties are standard uncertainties"), latex.size() - 3);

    // Several models: the lines in a colour are wrapped, those in black are not.
    DeuxDroites(true);
    tabPages[2] = std::make_unique<Tpage>();
    tabPages[2]->Numero = 2;
    NbrePages = 2;
    Tpage& p2 = *tabPages[2];
    p2.ModeleCalcule = true;
    p2.chi2Actif = true;
    p2.X_inter[2] = 10;
    p2.Y_inter[2] = 21;
    const QStringList avant = page().TexteResultatModele;
    fenetre.MajResultatLatex(2);
    latex = p2.TexteResultatModele;
    ASSERT_EQ(latex.size(), 3);
    EXPECT_TRUE(latex[0].startsWith("{\\color{red} Chi2/(N-p)=") && latex[0].endsWith("}"))
        << latex[0].toStdString();
    EXPECT_TRUE(latex[1].startsWith("{\\color{green} Chi2/(N-p)=")) << latex[1].toStdString();
    EXPECT_EQ(latex[2], "Intersection 1-2: x=10, y=21");
    EXPECT_EQ(page().TexteResultatModele, avant) << "the current page keeps its own text";
}

// A fit is allowed as soon as the model may use as many rows as it has parameters, whether the page
// is that short or has empty rows besides. With no degree of freedom left the curve goes through
// every point and the uncertainties are unknown: they are not shown, nor is the scatter.
// With one degree of freedom (y=a*x through (1, 2) and (2, 4.2)): a = 10.4/5 = 2.08, the
// residuals -0.08 and 0.04 give s = sqrt(0.008) = 0.08944 and u(a) = s/sqrt(5) = 0.040.
TEST_F(Resultats, AutantDeValeursQueDeParametres)
{
    const double NaN = std::nan("");
    struct Cas {
        const char* nom;
        std::vector<double> xs, ys;
        const char* modele;
        std::vector<std::pair<QString, double>> vrais;
        QStringList textes;
    };
    const Cas cas[] = {
        {"line, an empty row among three",
         {1, 2, 3},
         {2, NaN, 6},
         "y=a*x+b",
         {{"a", 2}, {"b", 0}},
         {"a=(2.000000 ??)"}},
        {"line, two rows",
         {1, 2},
         {3, 5},
         "y=a*x+b",
         {{"a", 2}, {"b", 1}},
         {"a=(2.000000 ??)", "b=(1.000000 ??)"}},
        {"parabola, three rows",
         {1, 2, 3},
         {1, 4, 9},
         "y=a*x^2+b*x+c",
         {{"a", 1}, {"b", 0}, {"c", 0}},
         {"a=(1.000000 ??)"}},
        {"proportional, two rows",
         {1, 2},
         {2, 4.2},
         "y=a*x",
         {{"a", 2.08}},
         {"y=0.08944", "a=(2.080 ±0.040)"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Page(c.xs, c.ys);
        fenetre.Compile(c.modele);
        for (const auto& [nom, vrai] : c.vrais)
            Valeur(nom) = vrai + 0.5;
        fenetre.AjusteModeles(true);
        EXPECT_TRUE(utilisateur.textesErreurs().isEmpty())
            << utilisateur.textesErreurs().join('\n').toStdString();
        utilisateur.erreurs.clear();
        ASSERT_TRUE(page().ParamAjustes);
        for (const auto& [nom, vrai] : c.vrais)
            EXPECT_NEAR(Valeur(nom), vrai, 1e-9) << nom.toStdString();
        const QStringList textes = Textes(Affiche());
        for (const QString& t : c.textes)
            EXPECT_TRUE(textes.contains(t)) << t.toStdString() << " in " << textes.join('|').toStdString();
        EXPECT_FALSE(textes.join('|').contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    }
}

// An empty row inside the interval is no value for the correlation coefficient either: numpy's
// corrcoef on the five other rows gives r = 0.999512, r² = 0.999025.
TEST_F(Resultats, UneLigneVideNEffacePasLeCoefficientDeCorrelation)
{
    Page({0, 1, 2, 3, 4, 5}, {1, 3.1, std::nan(""), 6.9, 9.2, 10.9});
    fenetre.Compile("y=a*x+b");
    Valeur("a") = 1;
    Valeur("b") = 0;
    fenetre.AjusteModeles(true);
    ASSERT_TRUE(page().ParamAjustes);
    EXPECT_EQ(Textes(Affiche()),
              (QStringList{"Standard deviation data/fit ", "y=0.1489", "Correlation coef. r=0.99951",
                           QString::fromUtf8("Determination coef. r²=0.99903"), "Standard uncertainty",
                           QString::fromUtf8("a=(1.991 ±0.036)"), QString::fromUtf8("b=(1.04 ±0.11)")}));
}

} // namespace
