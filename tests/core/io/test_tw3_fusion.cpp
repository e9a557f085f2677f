/*
 * Checks the merging of a second tw3 document into the open one, and the import of its
 * calculations alone. The tests build a document through the fixture, have it written to disk and
 * emptied, build another in its place, then call AjouteFichierTw3 or ImporteCalculsTw3 on the
 * written file. Both documents live in turn in the same globals, such as tabPages and
 * tabGrandeurs, so the file must be written before the second document is begun. Answers to the
 * dialogs are queued beforehand in vue and utilisateur, which also record the questions, messages
 * and errors checked afterwards.
 */
#include "tw3_outils.h"

#include <algorithm>
#include <cmath>

namespace {

// Adds to the common document fixture what a test with two documents needs. Pages count from 1
// here, so tabPages[1] is the document's first page and merged pages take the numbers after it.
class FusionTw3 : public DocumentTw3 {
protected:
    // The other document: written under "autre.tw3", then the document is emptied for the one
    // the test builds.
    QString Autre()
    {
        // The order matters: writing comes first because it reads the globals that the next two
        // calls empty. Indexes obtained before this call belong to the written document, so the
        // tests look up or create their quantities again afterwards. The mode goes back to
        // acqClavier because some tests write the file in simulation mode.
        const QString nom = chemin(QStringLiteral("autre.tw3"));
        EXPECT_TRUE(EcritFichierTw3(nom));
        RazDocument();
        vue.Vide();
        modeAcquisition = acqClavier;
        return nom;
    }

    // A page of rows whose values are given column by column.
    static Tpage& PageValeurs(const QString& commentaire,
                              const std::vector<std::pair<int, std::vector<double>>>& colonnes)
    {
        // The first column sets the row count, so the others must be at least as long; no column
        // at all gives a page without rows. The page comes back by reference so that a caller can
        // set a constant on it in the same statement.
        const int r = colonnes.empty() ? 0 : static_cast<int>(colonnes.front().second.size());
        Tpage& page = Page(r, commentaire);
        for (const auto& [index, valeurs] : colonnes)
            for (int i = 0; i < r; ++i)
                page.ValeurVar[index][i] = valeurs[static_cast<std::size_t>(i)];
        return page;
    }

    // Looks the column up by name, because a merge may place a quantity at another index than the
    // file had. Only the first nmes() values are copied, which lets a test compare the whole
    // vector, length included.
    static std::vector<double> Colonne(int page, const QString& nom)
    {
        const Tpage& p = *tabPages[page];
        const TcodeGrandeur index = IndexGrandeur(nom);
        EXPECT_NE(index, grandeurInconnue) << qPrintable(nom);
        return std::vector<double>(p.ValeurVar[index].begin(), p.ValeurVar[index].begin() + p.nmes());
    }
};

} // namespace

// The file has x and y, the document only y. Its one page becomes page 1 with x missing, and the
// file's p1 and p2 become pages 2 and 3.
TEST_F(FusionTw3, UneVariableInconnueSeCreeManquanteAuxPagesDejaLaEtLesPagesSAjoutent)
{
    const int x = Ajoute("x").indexG, y = Ajoute("y").indexG;
    Ajoute("k", Constante, g_experimentale, "N/m");
    PageValeurs("p1", {{x, {1, 2}}, {y, {10, 20}}});
    PageValeurs("p2", {{x, {3}}, {y, {30}}});
    // A simulation writes its check boxes, which the merge must not take for pages.
    modeAcquisition = acqSimulation;
    const QString autre = Autre();

    const int yd = Ajoute("y").indexG;
    PageValeurs("mesures", {{yd, {5, 6, 7}}});
    // A single answer is enough: y exists on both sides, and the constant k is brought in without
    // a question, as the list of requests below confirms.
    vue.reponsesFusion = {{TreponseFusion::cree, {}}};
    AjouteFichierTw3(autre);

    EXPECT_EQ(vue.fusionsDemandees, QStringList{"x"});
    ASSERT_EQ(NbrePages, 3);
    // The constant the file brings comes with its unit.
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("k")]->nomUnite(), "N/m");
    // The page already there did not measure it.
    const std::vector<double> x1 = Colonne(1, "x");
    // The size is checked on its own because all_of is true on an empty range. The values go
    // through isnan because NaN never equals itself, so comparing vectors would fail.
    EXPECT_EQ(x1.size(), 3u);
    EXPECT_TRUE(std::all_of(x1.begin(), x1.end(), [](double v) { return std::isnan(v); }));
    EXPECT_EQ(Colonne(1, "y"), (std::vector<double>{5, 6, 7}));
    EXPECT_EQ(tabPages[2]->CommentaireP, "autre.tw3 : p1");
    EXPECT_EQ(Colonne(2, "x"), (std::vector<double>{1, 2}));
    EXPECT_EQ(Colonne(2, "y"), (std::vector<double>{10, 20}));
    EXPECT_EQ(Colonne(3, "y"), (std::vector<double>{30}));
    EXPECT_EQ(pageCourante, 3);
    EXPECT_FALSE(fichierTexte.EstOuvert());
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

// The file's x is unknown here and the answer sends it to u: the values 1 and 2 land in column u
// of page 2, and no x is created.
TEST_F(FusionTw3, UnAutreNomChoisiPrendLaColonneEtAnnulerArreteLaFusion)
{
    const int x = Ajoute("x").indexG, y = Ajoute("y").indexG;
    PageValeurs("p1", {{x, {1, 2}}, {y, {10, 20}}});
    const QString autre = Autre();

    const int u = Ajoute("u").indexG;
    Ajoute("y");
    PageValeurs("mesures", {{u, {0}}});
    vue.reponsesFusion = {{TreponseFusion::remplace, "u"}};
    AjouteFichierTw3(autre);
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(Colonne(2, "u"), (std::vector<double>{1, 2}));
    EXPECT_EQ(Colonne(2, "y"), (std::vector<double>{10, 20}));
    EXPECT_EQ(IndexGrandeur("x"), grandeurInconnue);

    // Closing the dialog stops the merge before any page; the user said so, and no box says
    // that the file is wrong.
    AjouteFichierTw3(autre);
    // No new answer was queued for this second merge, so the question about x ends it. The count
    // stays at the 2 pages left by the first merge.
    EXPECT_EQ(NbrePages, 2);
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty()) << qPrintable(utilisateur.textesErreurs().join(u'|'));
    EXPECT_FALSE(fichierTexte.EstOuvert());
}

TEST_F(FusionTw3, LesTextesEtLesValeursVontAuxGrandeursDeMemeSorte)
{
    // The file has a text variable between its experimental ones; the document another order.
    const int t = Ajoute("t").indexG;
    // The file declares t, note1, x, note2 and the document t, x, note1, note2. Matching by
    // position would put texts into x or numbers into a note, so the checks below read both kinds
    // back.
    const int n1 = Ajoute("note1", Variable, g_texte).indexG;
    const int x = Ajoute("x").indexG;
    const int n2 = Ajoute("note2", Variable, g_texte).indexG;
    const int c = Ajoute("c", Constante).indexG;
    Tpage& page = PageValeurs("p", {{t, {0, 1}}, {x, {5, 6}}});
    for (int i = 0; i < 2; ++i) {
        // The prefix tells the variable and the digit tells the row, so a swap of either shows:
        // note1 in row 1 must read a1, note2 in row 0 must read b0.
        page.setTexteVar(n1, i, QStringLiteral("a%1").arg(i));
        page.setTexteVar(n2, i, QStringLiteral("b%1").arg(i));
    }
    page.ValeurConst[c] = 2.5;
    page.AjouteRepere(1, "pic");
    const QString autre = Autre();

    Ajoute("t");
    Ajoute("x");
    const int d1 = Ajoute("note1", Variable, g_texte).indexG;
    const int d2 = Ajoute("note2", Variable, g_texte).indexG;
    Page(0);
    AjouteFichierTw3(autre);

    ASSERT_EQ(NbrePages, 1) << "the empty page takes the rows";
    EXPECT_EQ(Colonne(1, "t"), (std::vector<double>{0, 1}));
    EXPECT_EQ(Colonne(1, "x"), (std::vector<double>{5, 6}));
    EXPECT_EQ(tabPages[1]->getTexteVar(d1, 1), "a1");
    EXPECT_EQ(tabPages[1]->getTexteVar(d2, 0), "b0");
    EXPECT_EQ(tabPages[1]->ValeurConst[IndexGrandeur("c")], 2.5) << "a constant the document lacked";
    EXPECT_EQ(tabPages[1]->ListeRepere.Count(), 1);
    EXPECT_TRUE(utilisateur.questions.empty());
}

// Two opposite conflicts at once: v is measured in the file but calculated in the document, z is
// calculated in the file but experimental in the document. Only v raises a question; z gives a
// message.
TEST_F(FusionTw3, UneGrandeurCalculeeDevientExperimentaleQuandLUtilisateurLeVeut)
{
    const int x = Ajoute("x").indexG, v = Ajoute("v").indexG;
    Ajoute("z", Variable, g_fonction);
    PageValeurs("p", {{x, {1}}, {v, {4}}});
    vue.memo = {"z=3*x", "w=x+1", "' mesures"};
    const QString autre = Autre();

    Ajoute("x");
    Ajoute("v", Variable, g_fonction);
    Ajoute("z");
    // The line for vx starts with the same letter as the one for v and must survive when v loses
    // its definition. The spaces around the equals sign in the v line must not hide it from the
    // search.
    vue.memo = {"vx=x*x", "v = 2*x", "' document"};
    Page(1);
    utilisateur.reponses = {true};
    AjouteFichierTw3(autre);

    ASSERT_EQ(utilisateur.questions.size(), 1U);
    EXPECT_EQ(utilisateur.questions[0].texte, "Make v an experimental quantity?");
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("v")]->fonct->genreC, g_experimentale);
    EXPECT_EQ(utilisateur.messages, QStringList{"The values of z are not given in the merged file"});
    // Its defining line goes; the file's lines that define nothing of the document come.
    EXPECT_EQ(vue.memo, (QStringList{"vx=x*x", "' document", "w=x+1", "' mesures"}));
    EXPECT_EQ(Colonne(2, "v"), std::vector<double>{4});
}

// A failed read must leave fichierTexte closed even though the error goes on to the caller as an
// exception.
TEST_F(FusionTw3, UneLectureQuiEchoueRendLeFichier)
{
    QFile f(chemin(QStringLiteral("mauvais.tw3")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literals are split after \xA3 because a hexadecimal escape takes every hexadecimal digit
    // that follows: joined to the 1, it would be read as \xA31.
    f.write("QUORVANE TAVINEXO WINDOWS 1.0\r\n\xA3"
            "1 NOM VAR\r\nx\r\n\xA3"
            "1 GENRE VAR\r\nexperimentale\r\n");
    // Closing flushes the text to disk before the merge opens the same file.
    f.close();
    Ajoute("x");
    Page(0);
    EXPECT_THROW(AjouteFichierTw3(f.fileName()), EInOutError);
    EXPECT_FALSE(fichierTexte.EstOuvert());
    EXPECT_THROW(AjouteFichierTw3(chemin(QStringLiteral("absent.tw3"))), EInOutError);
}

// Only calculations, model and constants cross over: the document keeps its single page although
// the file has two.
TEST_F(FusionTw3, LImportDesCalculsPrendLesExpressionsLesModelesEtLesConstantes)
{
    const int x = Ajoute("x").indexG;
    const int c = Ajoute("c", Constante, g_experimentale, "kg").indexG;
    // A constant the document lacks comes with its unit and meaning; the document's keeps its own.
    const int k = Ajoute("k", Constante, g_experimentale, "N/m", "raideur").indexG;
    // The constant c differs between the pages, 5 then 9, so the check below shows which page the
    // import reads.
    PageValeurs("p1", {{x, {1}}}).ValeurConst[c] = 5;
    tabPages[1]->ValeurConst[k] = 25;
    PageValeurs("p2", {{x, {2}}}).ValeurConst[c] = 9;
    vue.memo = {"y=3*x", "' note", "z=x+c"};
    texteModelisation = QStringList{"y=a*x"};
    modeAcquisition = acqSimulation;
    const QString autre = Autre();

    Ajoute("x");
    Ajoute("c", Constante);
    Ajoute("y", Variable, g_fonction);
    Page(1);
    vue.memo = {"y=2*x"};
    ImporteCalculsTw3(autre);

    EXPECT_TRUE(utilisateur.erreurs.empty());
    // The document already defines y, so its y=2*x stays and the file's y=3*x is dropped. The
    // lines taken follow a marker line, and an empty line ends the memo.
    EXPECT_EQ(vue.memo, (QStringList{"y=2*x", "'Added", "' note", "z=x+c", ""}));
    EXPECT_EQ(texteModelisation, QStringList{"y=a*x"});
    EXPECT_EQ(vue.modele, QStringList{"y=a*x"});
    EXPECT_EQ(tabPages[1]->ValeurConst[IndexGrandeur("c")], 5) << "the first page's constants";
    EXPECT_EQ(tabPages[1]->ValeurConst[IndexGrandeur("k")], 25);
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("k")]->nomUnite(), "N/m");
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("k")]->fonct->expression, "raideur");
    // The file gives c in kg and the document gives it no unit: the value 5 is taken as it stands
    // and the unit stays empty.
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("c")]->nomUnite(), "");
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(vue.calculsImportes, 1);
    EXPECT_EQ(vue.attentes, 0);
    EXPECT_FALSE(fichierTexte.EstOuvert());
}

// The document measures v, which the file lacks, and that is enough to refuse. In the previous
// test the extra variable y was calculated and did not prevent the import.
TEST_F(FusionTw3, LImportRefuseDesVariablesQuiNeSontPasCellesDuDocument)
{
    Ajoute("x");
    Ajoute("c", Constante);
    Page(0);
    vue.memo = {"y=3*x"};
    const QString autre = Autre();

    Ajoute("x");
    Ajoute("v");
    Page(0);
    vue.memo = {"w=v"};
    ImporteCalculsTw3(autre);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Incompatible variable names"});
    EXPECT_EQ(vue.memo, QStringList{"w=v"});
    // The refusal comes before anything is changed: neither the constant c nor the file's memo
    // line has reached the document.
    EXPECT_EQ(IndexGrandeur("c"), grandeurInconnue);
    EXPECT_EQ(vue.calculsImportes, 0);

    // The first refusal must be removed, since the next check compares the whole list. A missing
    // file is reported here as an error text, whereas the merge throws EInOutError.
    utilisateur.erreurs.clear();
    const QString absent = chemin(QStringLiteral("absent.tw3"));
    ImporteCalculsTw3(absent);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{texteFichierAbsent});
}

// The values of a merged file are in the units it names: they go into the document's quantities
// in theirs (0.5 ms into t in seconds are 0.0005); a variable the merge makes takes the file's
// unit; a unit that does not convert refuses the merge, saying why.
TEST_F(FusionTw3, LesValeursPassentDansLUniteDuDocument)
{
    {
        // The inner block keeps the file's indexes out of reach, so that t, x and k can be
        // declared again below for the document's own quantities.
        const int t = Ajoute("t", Variable, g_experimentale, "ms").indexG;
        const int u = Ajoute("u", Variable, g_experimentale, "V").indexG;
        const int x = Ajoute("x", Variable, g_experimentale, "cm").indexG;
        const int k = Ajoute("k", Constante, g_experimentale, "N/cm").indexG;
        PageValeurs("p1", {{t, {0, 0.5, 2}}, {x, {7, 8, 9.5}}, {u, {5, 4, 3}}}).ValeurConst[k] = 2.5;
    }
    const QString autre = Autre();

    const int t = Ajoute("t", Variable, g_experimentale, "s").indexG;
    const int x = Ajoute("x", Variable, g_experimentale, "m").indexG;
    const int k = Ajoute("k", Constante, g_experimentale, "N/m").indexG;
    PageValeurs("mesures", {{t, {0, 1}}, {x, {0.5, 0.25}}}).ValeurConst[k] = 40;
    // The one answer is for u, the only variable the document lacks; t and x are matched by name
    // and converted.
    vue.reponsesFusion = {{TreponseFusion::cree, {}}};
    ASSERT_TRUE(AjouteFichierTw3(autre));
    EXPECT_TRUE(utilisateur.erreurs.empty());
    ASSERT_EQ(NbrePages, 2);
    const std::pair<const char*, std::vector<double>> attendus[] = {
        {"t", {0, 0.0005, 0.002}}, {"x", {0.07, 0.08, 0.095}}, {"u", {5, 4, 3}}};
    for (const auto& [nom, valeurs] : attendus) {
        SCOPED_TRACE(nom);
        const std::vector<double> lu = Colonne(2, nom);
        ASSERT_EQ(lu.size(), valeurs.size());
        // Converted values are compared with a tolerance of a few units in the last place, since 7
        // cm turned into metres need not give exactly the double written 0.07.
        for (std::size_t i = 0; i < lu.size(); ++i)
            EXPECT_DOUBLE_EQ(lu[i], valeurs[i]) << i;
    }
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("u")]->nomUnite(), "V");
    EXPECT_EQ(Colonne(1, "t"), (std::vector<double>{0, 1}));
    // The constant too: 2.5 N/cm are 250 N/m.
    EXPECT_DOUBLE_EQ(tabPages[2]->ValeurConst[k], 250);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurConst[k], 40);

    // Volts into a length: nothing is added, and the user is told.
    RazDocument();
    vue.Vide();
    Ajoute("t", Variable, g_experimentale, "s");
    const int longueur = Ajoute("u", Variable, g_experimentale, "m").indexG;
    Ajoute("x", Variable, g_experimentale, "m");
    PageValeurs("mesures", {{longueur, {1}}});
    EXPECT_FALSE(AjouteFichierTw3(autre));
    EXPECT_EQ(NbrePages, 1);
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_TRUE(utilisateur.textesErreurs().front().contains("does not convert"))
        << qPrintable(utilisateur.textesErreurs().front());
}

// The constants of the file's first page are written in the file's units: importing the
// calculations sets them in the document's (2.5 N/cm are 250 N/m, 20 °C are 293.15 K); a unit
// that does not convert stops the import, saying why, before any calculation is taken.
TEST_F(FusionTw3, LImportDesCalculsMetLesConstantesDansLUniteDuDocument)
{
    {
        const int x = Ajoute("x").indexG;
        const int k = Ajoute("k", Constante, g_experimentale, "N/cm").indexG;
        // Celsius to kelvin needs an offset and not just a factor, which the force constant k
        // alone would not exercise.
        const int theta = Ajoute("theta", Constante, g_experimentale, "°C").indexG;
        Tpage& page = PageValeurs("p1", {{x, {1}}});
        page.ValeurConst[k] = 2.5;
        page.ValeurConst[theta] = 20;
        vue.memo = {"F=k*x"};
    }
    const QString autre = Autre();

    struct Cas {
        const char* uniteK;
        double k;     // hand-converted value, or NaN when the import must be refused
        double theta; // in kelvins
    };
    // The unit of k varies: N/m converts 2.5 to 250, N/cm leaves 2.5 unchanged, and kg cannot take
    // a force per length. NaN marks the refused case and must be tested with isnan, as no equality
    // with it holds.
    const Cas cas[] = {{"N/m", 250, 293.15}, {"N/cm", 2.5, 293.15}, {"kg", std::nan(""), 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.uniteK);
        RazDocument();
        vue.Vide();
        // The counter and the error list are reset for each case, so that one case's import or
        // refusal is not counted in the next.
        vue.calculsImportes = 0;
        utilisateur.erreurs.clear();
        Ajoute("x");
        const int k = Ajoute("k", Constante, g_experimentale, c.uniteK).indexG;
        const int theta = Ajoute("theta", Constante, g_experimentale, "K").indexG;
        PageValeurs("mesures", {{IndexGrandeur("x"), {3}}});
        // The starting values 7 and 1 differ from every expected result: a successful import must
        // overwrite them, and a refused one must leave the 7 in place.
        tabPages[1]->ValeurConst[k] = 7;
        tabPages[1]->ValeurConst[theta] = 1;
        ImporteCalculsTw3(autre);
        if (std::isnan(c.k)) {
            ASSERT_EQ(utilisateur.erreurs.size(), 1u);
            EXPECT_TRUE(utilisateur.textesErreurs().front().contains("does not convert"))
                << qPrintable(utilisateur.textesErreurs().front());
            EXPECT_TRUE(vue.memo.isEmpty());
            EXPECT_EQ(tabPages[1]->ValeurConst[k], 7);
            EXPECT_EQ(vue.calculsImportes, 0);
            continue;
        }
        EXPECT_TRUE(utilisateur.erreurs.empty()) << qPrintable(utilisateur.textesErreurs().join(u'|'));
        EXPECT_DOUBLE_EQ(tabPages[1]->ValeurConst[k], c.k);
        EXPECT_NEAR(tabPages[1]->ValeurConst[theta], c.theta, 1e-9);
        EXPECT_EQ(vue.memo, (QStringList{"'Added", "F=k*x", ""}));
        // The value changes, not the unit: k still carries the unit the document gave it.
        EXPECT_EQ(tabGrandeurs[k]->nomUnite(), c.uniteK);
    }
}
