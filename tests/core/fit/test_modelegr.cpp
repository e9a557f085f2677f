// The predefined model kinds: their names, their model texts and the transfer of their values.
#include "graphe_modelegr_factice.h"
#include "modelisation_factice.h"

#include "fit/modelegr.h"
#include "reglages/options_reglages.h"

#include <algorithm>

namespace {

// Checks what Init writes for each kind, its text lines in Expression and its names in nomParam,
// then how values travel between parametreGr and the document's fitted or global parameters.
// Transfers go by name through the global parameter tables, so a name has to be registered there
// before a value can move. Most cases register names directly with Parametre, and one test
// compiles the real text instead. Options, angle mode, columns and parameter counts are shared
// state that persists from one Init to the next within a test, so the order of the steps matters.
class ModeleGr : public DocumentModeleGr {
protected:
    // A fitted (ParamNormal) or global (ParamGlb) parameter in use, numbered k.
    static void Parametre(TgenreGrandeur genre, int k, const QString& nom)
    {
        tabParametres[genre][k]->nom = nom;
        // The count never goes down, so parameters can be registered in any order. Registering
        // number 2 alone also brings slot 1 into use, under whatever name it already has.
        NbreParametres[genre] = std::max(NbreParametres[genre], k);
    }
    QStringList noms(int n) const
    {
        QStringList l;
        // Names are stored from index 1. Slots beyond n are not looked at, so a test only vouches
        // for the names it lists.
        for (int i = 1; i <= n; ++i)
            l << m.nomParam[i];
        return l;
    }
};

TEST_F(ModeleGr, LesNomsPrisRecoiventLeNumeroDuModeleUneOuDeuxFois)
{
    m.Init(mgAffine, &graphe, 1, 1);
    EXPECT_EQ(m.Expression, QStringList{"u=a*t+b"});
    EXPECT_EQ(noms(2), (QStringList{"a", "b"}));

    Ajoute("a");
    m.Init(mgAffine, &graphe, 1, 1);
    EXPECT_EQ(noms(2), (QStringList{"a1", "b"}));
    EXPECT_EQ(m.Expression, QStringList{"u=a1*t+b"});

    // With both a and a1 taken, the number is appended a second time: a, then a1, then a11.
    Ajoute("a1");
    m.Init(mgAffine, &graphe, 1, 1);
    EXPECT_EQ(noms(2), (QStringList{"a11", "b"}));

    // Parameters of models already compiled, fitted or global, are taken too; the number
    // appended is the one passed, even when it is no model number.
    Parametre(ParamNormal, 1, "b");
    Parametre(ParamGlb, 1, "φ");
    // The column a from the first step still counts, hence a7; b is held by a fitted parameter and
    // φ by a global one. T and τ are free and stay bare.
    m.Init(mgSinus, &graphe, 7, 1);
    EXPECT_EQ(m.numeroModele, 1);
    EXPECT_EQ(noms(5), (QStringList{"a7", "b7", "T", "φ7", "τ"}));
}

// Every name of a kind follows the rule, those made of the quantity names and the period
// too: a parameter never stands for a column of the document.
TEST_F(ModeleGr, AucunNomDUnGenreNeDesigneUneColonne)
{
    struct Cas {
        TgenreModeleGr genre;
        ReglagesModeleGr reglages;
        const char* colonne;
        QString texte;
        QStringList noms;
    };
    // The columns pile up from one case to the next, so the order of the rows matters: the
    // second-order low-pass expects m2 because the band-pass row has already brought in m. A name
    // ending in a digit gets the number like any other, so τ2 in model 2 becomes τ22 after a
    // single append.
    const Cas cas[] = {
        {mgSinus, {}, "T", "u=a+b*cos(2*π*t/T2+φ)", {"a", "b", "T2", "φ"}},
        {mgGauss, {}, "t0", "u=A*exp(-((t-t02)/σ)^2/2)", {"A", "t02", "σ"}},
        {mgPasseBande, {.qualite = false}, "m", "u=G0/abs(1+j*(t/t02-t02/t)/2/m2)", {"G0", "t02", "m2"}},
        {mgPasseBas2, {.qualite = false}, "m", "u=G0/abs(1+2*j*m2*t/t02-(t/t02)^2)", {"G0", "t02", "m2"}},
        {mgHyperbolique, {}, "KM", "u=Vm*t/(KM2+t)", {"Vm", "KM2"}},
        {mgQualite, {}, "λ", "u=a+b*cos(ω0*t*sqrt(1-λ2^2)+φ)*exp(-λ2*ω0*t)", {"a", "b", "ω0", "λ2", "φ"}},
        {mgSigmoide, {}, "umax", "u=umin+(umax2-umin)/(1+(t/t02)^b)", {"umin", "umax2", "t02", "b"}},
        {mgLogistique, {}, "tm", "u=u0/(1+exp((tm2-t)/δt))", {"u0", "tm2", "δt"}},
        {mgDoubleExponentielle, {}, "τ2", "u=u0*(1+exp(-t/τ1)*τ1/(τ22-τ1)+exp(-t/τ22)*τ22/(τ1-τ22))",
         {"u0", "τ1", "τ22"}},
    };
    // Present from the start, because the rows that bring in m and umax also expect t02.
    Ajoute("t0");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        // A column listed twice, or t0 which is already there, must not be added again.
        if (IndexNom(c.colonne) == grandeurInconnue)
            Ajoute(c.colonne);
        c.reglages.applique();
        m.Init(c.genre, &graphe, 2, 1);
        // Only the fitted line is compared here; value(0) gives an empty string instead of failing
        // when the list is empty.
        EXPECT_EQ(m.Expression.value(0), c.texte);
        EXPECT_EQ(noms(static_cast<int>(c.noms.size())), c.noms);
    }
}

TEST_F(ModeleGr, LePrefixeDUnNomLibreNEstPasTesteUneTroisiemeFois)
{
    Ajoute("c");
    Ajoute("c3");
    Ajoute("c33");
    // The number is appended twice at most: c and c3 are looked up, and c33 is returned although a
    // column bears that name.
    EXPECT_EQ(NomParametreLibre("c", 3), "c33");
    EXPECT_EQ(NomParametreLibre("d", 3), "d");
    // The built-in names are not the user's.
    EXPECT_EQ(NomParametreLibre("i", 1), "i");
}

TEST_F(ModeleGr, TexteDeChaqueGenre)
{
    struct Cas {
        TgenreModeleGr genre;
        ReglagesModeleGr reglages;
        QStringList texte;
        QStringList noms;
    };
    // Empty settings mean cosine, radians, quality factor and linear gain. The first line is the
    // fitted model and the u(t):= lines are companion curves. For the first-order low-pass in
    // decibels, at t = 10·t0 the companion gives G0 - 20 and the model G0 - 20·log(√101), about G0
    // - 20.04.
    const Cas cas[] = {
        {mgSinus, {.degre = true}, {"u=a+b*cos(360*t/T+φ)"}, {"a", "b", "T", "φ"}},
        {mgSinus, {.cosinus = false}, {"u=a+b*sin(2*π*t/T+φ)"}, {"a", "b", "T", "φ"}},
        {mgParabolique, {}, {"u=a+b*t+c*t^2"}, {"a", "b", "c"}},
        {mgSinusAmorti,
         {},
         {"u=a+b*cos(2*π*t/T+φ)*exp(-t/τ)", "u(t):=a+b*exp(-t/τ)", "u(t):=a-b*exp(-t/τ)"},
         {"a", "b", "T", "φ", "τ"}},
        {mgSinusDiverge,
         {.cosinus = false, .degre = true},
         {"u=a+b*sin(360*t/T+φ)*exp(t/τ)", "u(t):=a+b*exp(t/τ)", "u(t):=a-b*exp(t/τ)"},
         {"a", "b", "T", "φ", "τ"}},
        {mgEchelon,
         {},
         {"u=a*(1-exp(-t/τ))", "u=a+b*exp(-t/τ)", "u(t):=a", "u(t):=a*t/τ", "u(t):=a+b*(1-t/τ)"},
         {"a", "b", "c", "φ", "τ"}},
        {mgPuissance, {}, {"u=a*t^b"}, {"a", "b"}},
        {mgRadio, {}, {"u=a*exp(-t/τ)", "u(t):=a*(1-t/τ)"}, {"a", "τ"}},
        {mgManuel, {}, {""}, {}},
        {mgQualite,
         {.cosinus = false},
         {"u=a+b*sin(ω0*t*sqrt(1-λ^2)+φ)*exp(-λ*ω0*t)", "u(t):=a+b*exp(-λ*ω0*t)", "u(t):=a-b*exp(-λ*ω0*t)"},
         {"a", "b", "ω0", "λ", "φ"}},
        {mgPasseBas1, {}, {"u=G0/abs(1+j*t/t0)", "u(t):=G0", "u(t):=G0*t0/t"}, {"G0", "t0"}},
        {mgPasseBas1,
         {.decibel = true},
         {"u=G0-20*log(abs(1+j*t/t0))", "u(t):=G0", "u(t):=G0-20*log(t/t0)"},
         {"G0", "t0"}},
        {mgPasseHaut1, {}, {"u=G0*t/t0/abs(1+j*t/t0)", "u(t):=G0", "u(t):=G0*t/t0"}, {"G0", "t0"}},
        {mgPasseHaut1,
         {.decibel = true},
         {"u=G0+20*log(t/t0)-20*log(abs(1+j*t/t0))", "u(t):=G0", "u(t):=G0+20*log(t/t0)"},
         {"G0", "t0"}},
        {mgPasseBande,
         {.qualite = false, .decibel = true},
         // Far from the peak the gain is G0 - 20·log(|t/t0 - t0/t|/(2m)): with G0 = 6, m = 0.05,
         // -54 at t = 100·t0 (first line) and at t = t0/100 (second line); the quality factor's
         // lines with m in Q's place gave -8 there.
         {"u=G0-20*log(abs(1+j*(t/t0-t0/t)/2/m))", "'u(t):=G0-20*log(t/t0/2/m)", "'u(t):=G0+20*log(t/t0*2*m)"},
         {"G0", "t0", "m"}},
        {mgPasseBande,
         {.qualite = false},
         {"u=G0/abs(1+j*(t/t0-t0/t)/2/m)", "'u(t):=G0*t0/t*2*m", "'u(t):=G0*t/t0*2*m"},
         {"G0", "t0", "m"}},
        {mgPasseBande,
         {},
         {"u=G0/abs(1+j*(t/t0-t0/t)*Q)", "'u(t):=G0*t0/t/Q", "'u(t):=G0*t/t0/Q"},
         {"G0", "t0", "Q"}},
        {mgPasseBas2,
         {},
         {"u=G0/abs(1+j*t/t0/Q-(t/t0)^2)", "u(t):=G0", "u(t):=G0*(t0/t)^2"},
         {"G0", "t0", "Q"}},
        {mgPasseBas2,
         {.qualite = false, .decibel = true},
         {"u=G0-20*log(abs(1+2*j*m*t/t0-(t/t0)^2))", "u(t):=G0", "u(t):=G0-40*log(t/t0)"},
         {"G0", "t0", "m"}},
        {mgPasseHaut2,
         {.qualite = false},
         {"u=G0*(t/t0)^2/abs(1+2*j*m*t/t0-(t/t0)^2)", "u(t):=G0", "u(t):=G0*(t/t0)^2"},
         {"G0", "t0", "m"}},
        {mgPasseHaut2,
         {.decibel = true},
         {"u=G0+40*log(t/t0)-20*log(abs(1+j*t/t0/Q-(t/t0)^2))", "u(t):=G0", "u(t):=G0+40*log(t/t0)"},
         {"G0", "t0", "Q"}},
        {mgHyperbolique, {}, {"u=Vm*t/(KM+t)"}, {"Vm", "KM"}},
        {mgLineaire, {}, {"u=a*t"}, {"a"}},
        {mgSigmoide, {}, {"u=umin+(umax-umin)/(1+(t/t0)^b)"}, {"umin", "umax", "t0", "b"}},
        {mgGauss, {}, {"u=A*exp(-((t-t0)/σ)^2/2)"}, {"A", "t0", "σ"}},
        {mgLorentz, {}, {"u=A/((t-t0)^2+(Γ/2)^2)"}, {"A", "t0", "Γ"}},
        {mgAffineDouble, {}, {"u=a*t+b"}, {"a", "b", "a", "b"}},
        {mgLogistique, {}, {"u=u0/(1+exp((tm-t)/δt))"}, {"u0", "tm", "δt"}},
        {mgDoubleExponentielle,
         {},
         {"u=u0*(1+exp(-t/τ1)*τ1/(τ2-τ1)+exp(-t/τ2)*τ2/(τ1-τ2))"},
         {"u0", "τ1", "τ2"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte.join(" | ").toStdString());
        // The settings must be in place before Init, which picks the wording from them.
        c.reglages.applique();
        m.Init(c.genre, &graphe, 1, 1);
        EXPECT_EQ(m.Genre, c.genre);
        // The whole list is compared, so a line left over from the previous kind in the same m
        // would show.
        EXPECT_EQ(m.Expression, c.texte);
        EXPECT_EQ(noms(static_cast<int>(c.noms.size())), c.noms);
    }
}

// What the kinds write is ordinary model text: the model check takes every line of it.
TEST_F(ModeleGr, LeTexteDeChaqueGenreSeCompile)
{
    TutilisateurFactice utilisateur;
    TmodelisationFactice fenetre;
    CreePages(1, 3);
    for (const bool decibel : {false, true}) {
        for (const bool qualite : {false, true}) {
            // These two options are set directly; the sine or cosine choice is not varied here.
            avecDecibel = decibel;
            avecQualite = qualite;
            for (int g = 0; g < NbreGenresModeleGr; ++g) {
                const auto genre = static_cast<TgenreModeleGr>(g);
                SCOPED_TRACE(g);
                // Frees the names compiled on the previous turn. Otherwise Init would find a taken
                // and write a1.
                NbreParametres[ParamNormal] = 0;
                m.Init(genre, &graphe, 1, 1);
                fenetre.Compile(m.Expression.join(u'\n'));
                EXPECT_TRUE(utilisateur.erreurs.empty())
                    << utilisateur.textesErreurs().join(" ").toStdString();
                // Keeps one kind's errors from failing all those after it.
                utilisateur.erreurs.clear();
                // The manual kind leaves the text to the user, so it compiles without error but
                // defines no model.
                EXPECT_EQ(fenetre.etatModele.contient(ModeleDefini), genre != mgManuel);
            }
        }
    }
}

TEST_F(ModeleGr, LaPulsationAmortiePasseLeDocumentEnRadians)
{
    std::vector<bool> passages;
    // The callback plays the quantities window and has to change the angle mode itself. It holds a
    // reference to passages, so it must be replaced before that vector goes out of scope, as
    // happens further down.
    FixePassageEnRadianModeleGr([&](bool force) {
        passages.push_back(force);
        angleEnDegre = false;
    });
    angleEnDegre = true;
    // A sine copes with degrees by writing 360 in place of 2*π, so the document's mode is left
    // alone.
    m.Init(mgSinus, &graphe, 1, 1);
    EXPECT_TRUE(passages.empty());
    EXPECT_TRUE(angleEnDegre);

    // The phase ω0*t*sqrt(1-λ^2) has no turn factor that could be adapted to degrees, so the
    // document itself must be in radians.
    m.Init(mgQualite, &graphe, 1, 1);
    EXPECT_EQ(passages, std::vector<bool>{true});
    EXPECT_FALSE(angleEnDegre);
    EXPECT_TRUE(m.Expression[0].contains("sqrt(1-λ^2)"));

    m.Init(mgQualite, &graphe, 1, 1); // already in radians: no second switch
    EXPECT_EQ(passages.size(), 1u);

    // Without the quantities window the angle mode alone changes.
    FixePassageEnRadianModeleGr({});
    angleEnDegre = true;
    m.Init(mgQualite, &graphe, 1, 1);
    EXPECT_FALSE(angleEnDegre);
}

TEST_F(ModeleGr, OrdonneeEtNumeroHorsLimitesDeviennent1)
{
    graphe.ordonnees = {{"t", "u", 1}, {"t", "w", 3}};
    struct Cas {
        int numero, indice;
        int numeroModele, monde;
        const char* nY;
    };
    // Each value falls back to 1 on its own, not to the nearest limit: {7, 3} gives model 1 and u,
    // while {-1, 2} gives model 1 but keeps the second ordinate, w.
    const Cas cas[] = {
        {2, 2, 2, 3, "w"}, {7, 3, 1, 1, "u"}, {0, 0, 1, 1, "u"}, {4, 1, 4, 1, "u"}, {-1, 2, 1, 3, "w"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.numero * 10 + c.indice);
        m.Init(mgAffine, &graphe, c.numero, c.indice);
        EXPECT_EQ(m.numeroModele, c.numeroModele);
        EXPECT_EQ(m.mondeGr, c.monde);
        EXPECT_EQ(m.nX, "t");
        EXPECT_EQ(m.nY, c.nY);
        EXPECT_EQ(m.Graphe, &graphe);
    }
    // Init leaves the values and the points.
    m.parametreGr[1] = 4;
    m.Xs[1] = 2;
    m.modeleOK = true;
    // Even with a change of kind, modeleOK and the values remain those of before until a new
    // estimate or transfer replaces them.
    m.Init(mgParabolique, &graphe, 1, 1);
    EXPECT_EQ(m.parametreGr[1], 4);
    EXPECT_EQ(m.Xs[1], 2);
    EXPECT_TRUE(m.modeleOK);
}

TEST_F(ModeleGr, LesValeursVontAuxSeulsParametresDuDocument)
{
    m.Init(mgSinus, &graphe, 1, 1);
    // In slot order: a = 1, b = 2, T = 3, φ = 0.5, τ = 9. The array p is indexed by the document's
    // parameter number instead.
    m.parametreGr = {{1, 2, 3, 0.5, 9}};
    TableauParam p{};
    p[1] = -1;

    // Before the text is compiled no name is a parameter: nothing moves.
    m.GetParametres(p);
    EXPECT_EQ(p[1], -1);
    EXPECT_EQ(p[2], 0);

    // The parameters in another order, and τ among them: a sine transfers four values only.
    Parametre(ParamNormal, 1, "T");
    Parametre(ParamNormal, 2, "τ");
    Parametre(ParamNormal, 3, "a");
    Parametre(ParamNormal, 4, "φ");
    Parametre(ParamNormal, 5, "b");
    // Each value finds its place by name: T, third in the model, goes to p[1], and a, first in the
    // model, goes to p[3]. τ is registered but not transferred, so p[2] stays 0.
    m.GetParametres(p);
    EXPECT_EQ(p[1], 3);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[3], 1);
    EXPECT_EQ(p[4], 0.5);
    EXPECT_EQ(p[5], 2);

    // Back: the values and the handle points follow the page.
    p[1] = 4;
    // The 7 belongs to τ and must not reach slot 5, which keeps its 9.
    p[2] = 7;
    p[3] = 10;
    m.SetParametres(p);
    EXPECT_EQ(m.parametreGr[1], 10);
    EXPECT_EQ(m.parametreGr[3], 4);
    EXPECT_EQ(m.parametreGr[5], 9);
    EXPECT_EQ(m.Xs[1], 4); // the period
    EXPECT_EQ(m.Ys[1], 10);

    // A global parameter of the same name is not a fitted one.
    Parametre(ParamGlb, 1, "a");
    // The name a is still in the fitted table as number 3, but the global one wins, so this 0 is
    // ignored and slot 1 keeps 10.
    p[3] = 0;
    m.SetParametres(p);
    EXPECT_EQ(m.parametreGr[1], 10);
}

TEST_F(ModeleGr, LesValeursGlobalesSontCellesDesParametresGlobaux)
{
    m.Init(mgAffine, &graphe, 1, 1);
    m.Xs[1] = 1;
    m.Xs[2] = 2;
    m.parametreGr = {{2, 5, 0, 0, 0}};
    Parametre(ParamNormal, 1, "a");
    Parametre(ParamGlb, 2, "b");
    // Slot 1 is in use but bears no name of the model, so its value must survive the transfer.
    tabParametres[ParamGlb][1]->valeurCourante = -3;
    m.GetParamGlb();
    EXPECT_EQ(tabParametres[ParamGlb][2]->valeurCourante, 5);
    EXPECT_EQ(tabParametres[ParamGlb][1]->valeurCourante, -3);

    tabParametres[ParamGlb][2]->valeurCourante = 1;
    // Only b is global, so a keeps 2 and b becomes 1. The handle points are then recomputed at
    // unchanged abscissas: 2·1 + 1 = 3 and 2·2 + 1 = 5.
    m.SetParamGlb();
    EXPECT_EQ(m.parametreGr[1], 2);
    EXPECT_EQ(m.parametreGr[2], 1);
    EXPECT_EQ(m.Ys[1], 3);
    EXPECT_EQ(m.Ys[2], 5);
}

} // namespace
