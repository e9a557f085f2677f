/*
 * Tests of CreeNouvelleGrandeur, which turns a filled-in entry into either a quantity added to the
 * document or a line of text to compile. Each test fills a TsaisieNouvelleGrandeur, queues answers
 * to the expected questions in utilisateur.reponses, makes the call, then checks the result along
 * with the globals it may touch: NbreGrandeurs, tabGrandeurs, modifDonnees and the recorded
 * errors. The call can modify the entry it receives, so the tests pass a named, modifiable object.
 */
#include "shell/newvar_creation.h"

#include "grandeurs_fixture.h"

namespace {

class NouvelleGrandeur : public DocumentGrandeurs {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the variables are added to the document it prepares.
        // The three added here are the baseline behind every comparison of NbreGrandeurs with 3.
        DocumentGrandeurs::SetUp();
        Ajoute("t", Variable, g_experimentale, "s");
        Ajoute("x", Variable, g_experimentale, "m");
        Ajoute("y", Variable, g_experimentale, "m");
        Page(3);
    }
    // Static, so that the captureless lambda calcul below can call it without a fixture object.
    // Fields other than these three keep the defaults of the structure.
    static TsaisieNouvelleGrandeur Saisie(int genre, const QString& symbole, const QString& unite = {})
    {
        TsaisieNouvelleGrandeur s;
        s.genre = genre;
        s.symbole = symbole;
        s.unite = unite;
        return s;
    }
};

TEST_F(NouvelleGrandeur, LignesDesGrandeursCalculees)
{
    struct Cas {
        const char* trace;
        TsaisieNouvelleGrandeur saisie;
        const char* init;
        const char* ligne;
    };
    // The initial value is filled in for both modes, but only Euler uses it: the plain expression
    // must return an empty LigneInit, the Euler one "v[0]=0_m".
    auto calcul = [](bool euler, const QString& fonction) {
        TsaisieNouvelleGrandeur s = Saisie(nvCalcul, "v", "m");
        s.euler = euler;
        s.fonction = fonction;
        s.valeurInitiale = "0";
        return s;
    };
    TsaisieNouvelleGrandeur derivee = Saisie(nvDerivee, "d");
    derivee.deriveeY = "y";
    derivee.deriveeX = "x";
    derivee.optionsDerivee = true;
    // The value 1 is written as 2 in the expected DIFF(y,x,2,7), while the 7 points go through
    // unchanged.
    derivee.lissageDerivee = 1;
    derivee.pointsDerivee = 7;
    TsaisieNouvelleGrandeur integrale = Saisie(nvIntegrale, "I", "m");
    integrale.integrale = "v";
    integrale.variableIntegration = "t";
    integrale.integrale = "x";
    TsaisieNouvelleGrandeur lissage = Saisie(nvLissage, "L", "kg");
    lissage.aLisser = "y";
    lissage.ordreLissage = 4;
    // The symbol must lose its surrounding blanks, and the empty unit must leave no underscore at
    // the end: "w=x+y".
    TsaisieNouvelleGrandeur blancs = Saisie(nvCalcul, " w ", "");
    blancs.fonction = "x+y";
    // A non-empty unit is appended to the line after an underscore, so "2*x" with unit m gives
    // "v=2*x_m". Smoothing is the exception: its kg is dropped.
    const Cas cas[] = {
        {"expression", calcul(false, "2*x"), "", "v=2*x_m"},
        {"Euler", calcul(true, "v[i-1]+(a)*(t[i]-t[i-1])"), "v[0]=0_m", "v[i]=v[i-1]+(a)*(t[i]-t[i-1])_m"},
        {"derivative with options", derivee, "", "d=DIFF(y,x,2,7)"},
        {"integral", integrale, "", "I=INTG(x,t)_m"},
        {"smoothing ignores the unit", lissage, "", "L=LISSEC(y,4)"},
        {"blanks of the symbol", blancs, "", "w=x+y"},
    };
    // Two cases share the symbol v. They don't clash because an accepted calculation adds nothing
    // to the table, which is also why the count stays at 3 on every pass.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.trace);
        TsaisieNouvelleGrandeur s = c.saisie;
        const TresultatNouvelleGrandeur r = CreeNouvelleGrandeur(s);
        EXPECT_TRUE(r.accepte) << texteErreurCompile.toStdString();
        EXPECT_TRUE(r.Arecompiler);
        EXPECT_EQ(r.LigneInit, c.init);
        EXPECT_EQ(r.LigneCompile, c.ligne);
        EXPECT_EQ(NbreGrandeurs, 3) << "a calculated quantity is left to the memo";
    }
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(NouvelleGrandeur, ExperimentalesEtTexteCreeesDirectement)
{
    TsaisieNouvelleGrandeur s = Saisie(nvVariable, "U", "V");
    s.commentaire = "tension";
    TresultatNouvelleGrandeur r = CreeNouvelleGrandeur(s);
    ASSERT_TRUE(r.accepte);
    // The variable already exists when the call returns, so there is nothing to compile. Its
    // comment comes back separately in LigneSignif, as an apostrophe followed by "U=tension".
    EXPECT_FALSE(r.Arecompiler);
    EXPECT_EQ(r.LigneSignif, "'U=tension");
    EXPECT_TRUE(r.LigneCompile.isEmpty());
    const Tgrandeur* u = tabGrandeurs[IndexGrandeur("U")];
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->genreG, Variable);
    EXPECT_EQ(u->nomUnite(), "V");
    EXPECT_TRUE(modifDonnees);

    s = Saisie(nvParametre, "m", "kg");
    ASSERT_TRUE(CreeNouvelleGrandeur(s).accepte);
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("m")]->genreG, Constante);

    s = Saisie(nvTexte, "nom");
    // One answer for each of the two calls below: the first is refused and the second accepted.
    // The refused call must leave nothing under the name, or the second would find it taken.
    utilisateur.reponses = {false, true};
    r = CreeNouvelleGrandeur(s);
    EXPECT_FALSE(r.accepte);
    EXPECT_TRUE(utilisateur.erreurs.empty()) << "a refused text variable shows no box";
    EXPECT_EQ(IndexGrandeur("nom"), grandeurInconnue);
    ASSERT_TRUE(CreeNouvelleGrandeur(s).accepte);
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("nom")]->fonct->genreC, g_texte);
}

TEST_F(NouvelleGrandeur, RefusGardentLaFenetreOuverte)
{
    struct Cas {
        const char* trace;
        TsaisieNouvelleGrandeur saisie;
        std::deque<bool> reponses;
        TchampNouvelleGrandeur focus;
    };
    TsaisieNouvelleGrandeur faute = Saisie(nvCalcul, "v");
    faute.fonction = "2*(x";
    TsaisieNouvelleGrandeur vide = Saisie(nvCalcul, "v");
    TsaisieNouvelleGrandeur integrale = Saisie(nvIntegrale, "I");
    integrale.integrale = "x+zz";
    integrale.variableIntegration = "t";
    // Only the refused unit asks a question, hence its single queued answer. The integral has to
    // stay last, because the check after the loop reads the most recent error.
    const Cas cas[] = {
        {"name taken", Saisie(nvVariable, "x"), {}, TchampNouvelleGrandeur::symbole},
        {"unit refused", Saisie(nvVariable, "U", "zorglub"), {false}, TchampNouvelleGrandeur::unite},
        {"compile error", faute, {}, TchampNouvelleGrandeur::fonction},
        {"empty expression", vide, {}, TchampNouvelleGrandeur::fonction},
        {"integral error", integrale, {}, TchampNouvelleGrandeur::integrale},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.trace);
        // Errors and answers are reset for each case so that none leaks into the next. The
        // document is not reset: the count and modifDonnees checks therefore cover all refusals so
        // far.
        utilisateur.erreurs.clear();
        utilisateur.reponses = c.reponses;
        TsaisieNouvelleGrandeur s = c.saisie;
        const TresultatNouvelleGrandeur r = CreeNouvelleGrandeur(s);
        EXPECT_FALSE(r.accepte);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(NbreGrandeurs, 3);
        EXPECT_FALSE(modifDonnees);
    }
    EXPECT_TRUE(utilisateur.textesErreurs().back().contains("variable")) << "the integral's unknown name";
}

TEST_F(NouvelleGrandeur, FauteSelectionneeDansLeChamp)
{
    TsaisieNouvelleGrandeur s = Saisie(nvIntegrale, "I");
    s.integrale = "x+zz";
    s.variableIntegration = "t";
    const TresultatNouvelleGrandeur r = CreeNouvelleGrandeur(s);
    // The position counts from the start of the integrand field, where "zz" begins at 2. In a
    // built line such as "I=INTG(x+zz,t)" it would begin at 9 and select the wrong text.
    EXPECT_EQ(s.integrale.mid(r.debutErreur, r.longueurErreur), "zz");
}

TEST_F(NouvelleGrandeur, VariableExperimentaleDUneSimulation)
{
    // A simulation refuses new experimental variables until avecDataModif is set. The same entry
    // is then accepted, which shows that the flag alone makes the difference.
    modeAcquisition = acqSimulation;
    TsaisieNouvelleGrandeur s = Saisie(nvVariable, "U");
    EXPECT_FALSE(CreeNouvelleGrandeur(s).accepte);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList({texteDonneesNonModifiables}));

    avecDataModif = true;
    EXPECT_TRUE(CreeNouvelleGrandeur(s).accepte);
}

TEST_F(NouvelleGrandeur, ParametreGenereSurLesPages)
{
    CreePages(1, 3);
    Remplit("t", {0, 1, 2});
    TsaisieNouvelleGrandeur s = Saisie(nvParametre, "p");
    s.generation = true;
    s.expressionGeneration = "10*iPage";
    // The document must grow to four pages. Each one evaluates 10*iPage with its own number,
    // giving 10, 20, 30 and 40, and holds the same t values as page 1, which stays current.
    s.nbrePagesGeneration = 4;
    const TresultatNouvelleGrandeur r = CreeNouvelleGrandeur(s);
    ASSERT_TRUE(r.accepte) << texteErreurCompile.toStdString();
    EXPECT_EQ(r.LigneCompile, "p=10*iPage");
    ASSERT_EQ(NbrePages, 4);
    EXPECT_EQ(pageCourante, 1);
    const int k = IndexGrandeur("p");
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(tabPages[p]->ValeurConst[k], 10 * p);
        EXPECT_EQ(Colonne("t", p), (std::vector<double>{0, 1, 2}));
    }
    EXPECT_EQ(tabGrandeurs[k]->fonct->genreC, g_fonction);
}

TEST_F(NouvelleGrandeur, GenerationSansExpression)
{
    TsaisieNouvelleGrandeur s = Saisie(nvParametre, "p");
    s.generation = true;
    // Answering no keeps generation and cancels the creation. Answering yes, further down, clears
    // s.generation in the caller's entry and creates an ordinary experimental parameter without
    // adding pages.
    utilisateur.reponses = {false};
    EXPECT_FALSE(CreeNouvelleGrandeur(s).accepte);
    EXPECT_EQ(utilisateur.questions.back().texte, "No expression. Disable auto-generation?");
    EXPECT_EQ(IndexGrandeur("p"), grandeurInconnue);

    utilisateur.reponses = {true};
    const TresultatNouvelleGrandeur r = CreeNouvelleGrandeur(s);
    EXPECT_TRUE(r.accepte);
    EXPECT_FALSE(s.generation);
    EXPECT_TRUE(r.LigneCompile.isEmpty());
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("p")]->fonct->genreC, g_experimentale);
    EXPECT_EQ(NbrePages, 1);
}

TEST_F(NouvelleGrandeur, TableDesGrandeursPleine)
{
    // The start index is read once, so the loop adds exactly the missing quantities, q3 onwards,
    // although NbreGrandeurs grows meanwhile.
    for (int i = NbreGrandeurs; i < NbreMaxGrandeurs; ++i)
        Ajoute(QStringLiteral("q%1").arg(i));
    TsaisieNouvelleGrandeur s = Saisie(nvVariable, "U");
    const TresultatNouvelleGrandeur r = CreeNouvelleGrandeur(s);
    EXPECT_FALSE(r.accepte);
    EXPECT_EQ(NbreGrandeurs, NbreMaxGrandeurs);
    EXPECT_EQ(IndexGrandeur("U"), grandeurInconnue);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList({"Too many quantities"}));
}

TEST_F(NouvelleGrandeur, ListeVideNeLitRien)
{
    // deriveeY and deriveeX stay unset, as when there is nothing to choose from. The refusal must
    // be silent.
    TsaisieNouvelleGrandeur s = Saisie(nvDerivee, "d");
    EXPECT_FALSE(CreeNouvelleGrandeur(s).accepte);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(NouvelleGrandeur, FonctionEuler)
{
    // The flag only decides whether a blank stands between the parentheses; the rest of the
    // recurrence is identical.
    EXPECT_EQ(FonctionEuler("v", true), "v[i-1]+( )*(t[i]-t[i-1])");
    EXPECT_EQ(FonctionEuler("v", false), "v[i-1]+()*(t[i]-t[i-1])");
}

} // namespace
