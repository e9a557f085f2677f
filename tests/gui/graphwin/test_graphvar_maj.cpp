/*
 * Checks how the variables graph window reacts to the notifications the document sends it and to
 * the changes marked on its graphs. A fixture builds a small document, opens a real window on it,
 * and then either sends a notification code or sets a graph's change flags and repaints. The tests
 * then look at the graph's state, the pixels drawn, the number of paints, or the errors recorded
 * by a fake user. Derived fixtures replace only the document, which must exist before the window
 * is created. Much of the state is global (pages, models, option flags), so tests put back what
 * they change.
 */
#include "document_essai.h"

#include "../../core/support/utilisateur_factice.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graph/reglagesgraphe.h"
#include "graphwin/graphvar.h"
#include "io/tw3.h"
#include "model/compile_page.h"
#include "util/statcalc.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <map>

namespace {

// Counts the paints of the graphs' paint boxes.
class CompteurPeintures : public QObject {
public:
    int peintures = 0;
    // Lets the paints still pending go by, then counts from zero.
    void Calme()
    {
        // Paints caused by earlier steps may still be queued. They are left time to run here, so
        // that the count holds only what the test itself causes.
        QTest::qWait(150);
        peintures = 0;
    }

protected:
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint)
            ++peintures;
        // Returning false lets the event go on to the paint box: the paint is counted, not
        // blocked.
        return false;
    }
};

class FenetreMaj : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        // Virtual call: each derived fixture supplies its own quantities and pages here, before
        // the window exists to look at them.
        Document();
        utilisateur = std::make_unique<TutilisateurFactice>();
        fenetre = std::make_unique<TFgrapheVariab>();
        // The lambda reads the member at each call, so a test can switch the window between active
        // and inactive by assigning to it.
        fenetre->estActive = [this] { return active; };
        fenetre->resize(1000, 650);
        fenetre->show();
        // A window that is not exposed receives no paint events, and the tests that count paints
        // or wait for them would mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    }
    void TearDown() override
    {
        // The window goes first, while the document and the fake user it works with still exist.
        // The two flags reset below are globals that would otherwise carry a warning over into the
        // next test.
        fenetre.reset();
        utilisateur.reset();
        verifOrthonorme = false;
        erreurEchelleLog = false;
        DocumentEssai::TearDown();
    }
    virtual void Document()
    {
        t = Grandeur("t", "s");
        x = Grandeur("x", "m");
        Pages(1, 20);
    }
    void Lu()
    {
        // Sends the end-of-read notification, which makes the window take up the document. Tests
        // start with it before changing anything on the graphs.
        EnvoieMajDirect(fenetre.get(), MajFinFichier);
        Attend();
    }
    void Notifie(int code, std::intptr_t argument = 0)
    {
        EnvoieMajDirect(fenetre.get(), code, argument);
        Attend();
    }
    // Asks graph i to be painted again with these changes.
    void Peint(TsetModifGraphe modif, int i = 1)
    {
        // Replaces the whole set instead of adding to it, so the paint sees exactly the changes
        // the test names.
        G(i).modif = modif;
        // Paint now rather than waiting for the event loop to get round to it: a fixed wait
        // loses on a loaded machine. The warnings the paint posts run on the next turn.
        fenetre->PaintBox(i)->repaint();
        QCoreApplication::processEvents();
        Attend();
    }
    void Page(int p)
    {
        // The current page is a global that must already be changed when the notification arrives.
        pageCourante = p;
        Notifie(MajPage);
    }
    static void Attend() { QTest::qWait(40); }
    // Graphs are numbered from 1, and graph 3 is the one that shows the residuals.
    TgrapheTav& G(int i = 1) const { return *fenetre->Graphes[static_cast<std::size_t>(i)]; }
    template <typename T> T* Enfant(const char* nom) const
    {
        T* enfant = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(enfant, nullptr) << nom;
        return enfant;
    }
    // Counts the pixels of the zone whose grey level is under 100, edges included. The zone must
    // lie inside the image. Text and axes count, while a light background does not.
    static int Sombres(const QImage& image, QRect zone)
    {
        int n = 0;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x)
                n += qGray(image.pixel(x, y)) < 100;
        return n;
    }

    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    bool active = false;
    std::unique_ptr<TutilisateurFactice> utilisateur;
    std::unique_ptr<TFgrapheVariab> fenetre;
};

// ---- Painting

class FenetreUneVariable : public FenetreMaj {
protected:
    void Document() override
    {
        // With a single quantity there is nothing to plot against it, so the graph has to stay
        // empty.
        t = Grandeur("t", "s");
        Pages(1, 20);
    }
};

TEST_F(FenetreUneVariable, PaintsAnEmptyGraphAndResetsItsOptions)
{
    Lu();
    // These options are put in only so that the paint has something to reset; the default set must
    // be back afterwards.
    G().OptionGraphe = {OgPolaire, OgMemeZero};
    Peint({gmXY});
    EXPECT_FALSE(G().grapheOK);
    EXPECT_EQ(G().OptionGraphe, optionGrapheDefaut);
    EXPECT_EQ(G().courbes.Count(), 0);
    const QImage image = fenetre->PaintBox(1)->grab().toImage();
    EXPECT_EQ(Sombres(image, image.rect()), 0);
}

TEST_F(FenetreMaj, TheTangentToolThatLostItsCurveChoosesItAgainWithItsDerivative)
{
    Lu();
    fenetre->Curseur = curEquivalence;
    // Index 7 is past the end of the curve list, as after a curve has been removed. The derivative
    // does not exist yet either, which the next line confirms, so both have to come from the
    // paint.
    G().indexCourbeEquivalence = 7;
    ASSERT_EQ(IndexDerivee(x, t, false, false), grandeurInconnue);
    Peint({gmXY});
    // The choice is made after the paint, hence a wait that retries instead of a single
    // comparison.
    QTRY_COMPARE(G().indexCourbeEquivalence, 0);
    EXPECT_EQ(G().mondeDerivee, mondeY);
    EXPECT_NE(IndexDerivee(x, t, false, false), grandeurInconnue);
    fenetre->Curseur = curSelect;
}

TEST_F(FenetreMaj, ResidualGraphWithoutAFitShowsOnlyItsNotice)
{
    Lu();
    fenetre->AffichePanelModele(true);
    Enfant<QAction>("ResidusItem")->setChecked(true);
    Attend();
    ASSERT_TRUE(fenetre->PaintBox(3)->isVisible());
    Peint({gmXY}, 3);
    const QImage image = fenetre->PaintBox(3)->grab().toImage();
    const int h = image.height();
    const int w = image.width();
    // The notice is looked for in a band 20 pixels high across the middle half of the image, away
    // from the edges, where axes would be drawn.
    EXPECT_GT(Sombres(image, QRect(w / 4, h / 2 - 10, w / 2, 20)), 20);
    // No axes: nothing along the left and bottom edges.
    EXPECT_EQ(Sombres(image, QRect(0, 0, w / 5, h)), 0);
    EXPECT_EQ(Sombres(image, QRect(0, h - h / 5, w, h / 5)), 0);
    EXPECT_TRUE(Enfant<QCheckBox>("ResidusNormalisesCB")->isVisible());
}

TEST_F(FenetreMaj, ValuesKeepAZoomAndTheMarkersWhileOtherAxesOnAnAutomaticScaleDropThem)
{
    Lu();
    auto marque = [this] {
        G().Equivalences[1].Add(std::make_unique<Tequivalence>(1, 1, 2, 2, 1.5, 1.5, 1, &G()));
    };
    marque();
    // A zoom from 2 to 5 on data that run to 19: bounds that were recomputed would show at once.
    G().useZoom = true;
    G().monde[mondeX].mini = 2;
    G().monde[mondeX].maxi = 5;
    Peint({gmValeurs});
    EXPECT_EQ(G().monde[mondeX].mini, 2);
    EXPECT_EQ(G().monde[mondeX].maxi, 5);
    EXPECT_EQ(G().Equivalences[1].Count(), 1);
    EXPECT_TRUE(G().modif.vide());

    G().useZoom = false;
    Peint({gmXY, gmPage});
    EXPECT_EQ(G().Equivalences[1].Count(), 1);
    EXPECT_GT(G().monde[mondeX].maxi, 19) << "rescaled from the data";
    // Built again on the same axes, the markers stay; on other axes they go.
    Peint({gmXY});
    EXPECT_EQ(G().Equivalences[1].Count(), 1);
    // Exchanging the two names gives the graph really different axes, where the paint before this
    // one only rebuilt the same ones.
    std::swap(G().coordonnee[1].nomX, G().coordonnee[1].nomY);
    Peint({gmXY});
    EXPECT_EQ(G().Equivalences[1].Count(), 0);
}

TEST_F(FenetreMaj, IntersectionMarkersFollowTheModels)
{
    Lu();
    Enfant<QAction>("IntersectionItem")->setVisible(true);
    Enfant<QAction>("IntersectionItem")->setChecked(true);
    for (int k = 1; k <= 3; ++k)
        Modele(k, t, x);
    Tpage& page = *tabPages[1];
    // Model 2 has no usable abscissa, so no marker may come from it. Model 3 crosses at (4, 8) and
    // must give the only one.
    page.X_inter[2] = NAN;
    page.Y_inter[2] = 1;
    page.X_inter[3] = 4;
    page.Y_inter[3] = 8;
    Peint({gmValeurs});
    const TlisteEquivalence& marques = G().Equivalences[1];
    ASSERT_EQ(marques.Count(), 1);
    EXPECT_EQ(marques[0]->indexModele, 3);
    EXPECT_EQ(marques[0]->ligneRappel, lrReticule);
    EXPECT_EQ(marques[0]->ve, 4);
    EXPECT_EQ(marques[0]->phe, 8);

    page.X_inter[3] = 6;
    Peint({gmValeurs});
    ASSERT_EQ(marques.Count(), 1);
    EXPECT_EQ(marques[0]->ve, 6) << "moved, not duplicated";

    // The third model taken out of the text.
    NbreModeles = 2;
    // With the count at 2, model 3 no longer exists although its coordinates are still in the
    // page, so its marker has to go.
    Peint({gmValeurs});
    EXPECT_EQ(marques.Count(), 0);
}

class FenetreOrthonormee : public FenetreMaj {
protected:
    void Document() override
    {
        t = Grandeur("t", "m");
        x = Grandeur("x", "m");
        Pages(1, 20);
        // Both quantities are in metres, as an orthonormal graph needs, but column 1 runs from 0
        // to 19000, which leaves the two axes badly out of proportion.
        for (int i = 0; i < 20; ++i)
            tabPages[1]->ValeurVar[1][static_cast<std::size_t>(i)] = 1000.0 * i;
    }
};

TEST_F(FenetreOrthonormee, ScaleWarningsFollowThePaintInOrderAndOnce)
{
    Lu();
    // Three separate causes are set up before a single paint, so that the order of the messages
    // can be checked as well as their presence.
    G().OptionGraphe.fixe(OgOrthonorme, true);
    G().verifierInv = true;
    erreurEchelleLog = true;
    Peint({gmXY});
    EXPECT_EQ(utilisateur->textesErreurs(),
              (QStringList{"Check the orthonormal option (Coordinates dialog)",
                           "Check the reversed axis option (Coordinates dialog)",
                           "Log. or dB axis not possible: values <= 0?"}));
    // Each warning clears its own flag once given. That is why the second paint, with the
    // orthonormal option off, reports nothing.
    EXPECT_FALSE(verifOrthonorme);
    EXPECT_FALSE(G().verifierInv);
    EXPECT_FALSE(erreurEchelleLog);
    utilisateur->erreurs.clear();
    G().OptionGraphe.fixe(OgOrthonorme, false);
    Peint({gmEchelle});
    EXPECT_TRUE(utilisateur->erreurs.empty());
}

class FenetrePages : public FenetreMaj {
protected:
    void Document() override
    {
        t = Grandeur("t", "s");
        x = Grandeur("x", "m");
        // 26 pages are twice the 13 slots, so each slot is shared by two pages.
        Pages(26, 20);
    }
};

TEST_F(FenetrePages, SettingsFollowThePagesThatShareASlot)
{
    EXPECT_EQ(TFgrapheVariab::SlotPage(1), 1);
    EXPECT_EQ(TFgrapheVariab::SlotPage(13), 13);
    // Slots go round from 1 to 13: page 14 comes back to slot 1, and page 26 shares slot 13 with
    // page 13.
    EXPECT_EQ(TFgrapheVariab::SlotPage(14), 1);
    EXPECT_EQ(TFgrapheVariab::SlotPage(26), 13);

    Lu();
    fenetre->configParPage = true;
    Peint({gmXY});
    const bool base = G().OptionGraphe.contient(OgQuadrillage);
    ASSERT_TRUE(fenetre->transfertPages[1]);
    EXPECT_EQ(G().OptionGraphe.contient(OgQuadrillage), base);

    // No settings for page 13 yet: it keeps those of the graph, then gets its own.
    Page(13);
    EXPECT_EQ(G().OptionGraphe.contient(OgQuadrillage), base);
    // The option is reversed on page 13 only. From here on, its value tells which slot's settings
    // are on the graph.
    G().OptionGraphe.fixe(OgQuadrillage, !base);
    Peint({gmOptions});
    ASSERT_TRUE(fenetre->transfertPages[13]);

    Page(1);
    EXPECT_EQ(G().OptionGraphe.contient(OgQuadrillage), base);
    Page(13);
    EXPECT_NE(G().OptionGraphe.contient(OgQuadrillage), base);
    Page(1);
    // Page 1 is shown in between so that the graph is back to the base value. The reversed option
    // seen on page 26 can then only come from slot 13.
    Page(26);
    EXPECT_NE(G().OptionGraphe.contient(OgQuadrillage), base);

    // A new document frees them.
    Notifie(MajDebutFichier);
    for (int p = 1; p <= 13; ++p)
        EXPECT_FALSE(fenetre->transfertPages[static_cast<std::size_t>(p)]) << p;
}

class FenetreResidus : public FenetreMaj {
protected:
    void Document() override
    {
        t = Grandeur("t", "s");
        x = Grandeur("x", "m");
        Pages(1, 20);
        // The model is set up by hand, without a fit: an interval over all 20 rows, a page marked
        // as calculated, and room for 20 residuals that Residus() fills.
        Tmodele& m = Modele(1, t, x);
        m.ResiduStat = std::make_unique<TcalculStatistiqueResidu>();
        m.ResiduStat->FixeNbre(20);
        Tpage& page = *tabPages[1];
        page.Debut[1] = 0;
        page.Fin[1] = 19;
        page.ModeleCalcule = true;
    }
    void Residus(double amplitude)
    {
        TcalculStatistiqueResidu& stat = *tabModeles[1]->ResiduStat;
        // Residuals alternate between +amplitude and -amplitude, so their range is symmetrical
        // about zero.
        for (int i = 0; i < 20; ++i)
            stat.ResidusNS[static_cast<std::size_t>(i)] = (i % 2 == 0 ? 1 : -1) * amplitude;
    }
    // Counts the drawings of the residual graph that are not texts, which are its reference lines.
    int Lignes() const
    {
        int n = 0;
        for (int i = 0; i < G(3).Dessins.Count(); ++i)
            n += !G(3).Dessins[i]->isTexte;
        return n;
    }
};

TEST_F(FenetreResidus, NormalisedResidualsShowTheirReferenceLinesOnlyInsideTheirRange)
{
    genreResiduNormalise = 1;
    Lu();
    // The model's state is set after Lu(), so it holds whatever the end-of-read handling left
    // behind.
    fenetre->etatModele = {ModeleDefini, ModeleConstruit};
    tabPages[1]->ModeleCalcule = true;
    Enfant<QCheckBox>("ResidusNormalisesCB")->setChecked(true);
    Residus(1);
    fenetre->MajGrapheResidus();
    // The range holds ±2 and is widened by 5 %.
    EXPECT_DOUBLE_EQ(G(3).monde[mondeY].maxi, 2.1);
    EXPECT_DOUBLE_EQ(G(3).monde[mondeY].mini, -2.1);
    // The residuals are only ±1, so the range of ±2.1 comes from the two reference lines, and both
    // are inside it.
    EXPECT_EQ(Lignes(), 2);
    EXPECT_TRUE(G(3).residuNormalise);
    EXPECT_EQ(Enfant<QCheckBox>("ResidusNormalisesCB")->text(), "Normalized residuals");

    Enfant<QCheckBox>("ResidusNormalisesCB")->setChecked(false);
    fenetre->MajGrapheResidus();
    EXPECT_EQ(Lignes(), 0);
    EXPECT_FALSE(G(3).residuNormalise);
    // This setting is global and is put back for the tests that follow.
    genreResiduNormalise = 0;
}

// ---- Notifications

TEST_F(FenetreMaj, EndOfReadOutsideAReadDoesNothing)
{
    Lu();
    CompteurPeintures compteur;
    for (int i = 1; i <= 3; ++i)
        fenetre->PaintBox(i)->installEventFilter(&compteur);
    compteur.Calme();
    // The window is left with no pending change and a recognisable model state, so that either a
    // repaint or a reset would be noticed.
    G().modif = {};
    fenetre->etatModele = {ModeleDefini};
    Notifie(MajFinFichier);
    EXPECT_EQ(compteur.peintures, 0);
    EXPECT_EQ(fenetre->etatModele, (TsetEtatModele{ModeleDefini}));
}

TEST_F(FenetreMaj, TheIndependentPagesItemAndTheDocumentFollowEachOther)
{
    Lu();
    auto* item = Enfant<QAction>("ModelePagesIndependantesMenu");
    ModelePagesIndependantes = false;
    // Ticked by the user: the page models are written.
    item->trigger();
    EXPECT_TRUE(ModelePagesIndependantes);
    tabPages[1]->TexteModeleP = QStringList{"x=a*t"};
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("pages.tw3");
    ASSERT_TRUE(EcritFichierTw3(nom, TmodeEcritureTw3::copie));
    QFile fichier(nom);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    // The page's model is looked for in the file itself, under its heading and with CRLF line
    // ends, before the file is read back.
    EXPECT_TRUE(fichier.readAll().contains("&1 MODELEPAGE\r\nx=a*t\r\n"));

    // A new document unticks it, and the flag goes with it.
    Notifie(MajDebutFichier);
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(ModelePagesIndependantes);

    // The document read back ticks it.
    RazDocument();
    // The reader takes the file name from this global. It is emptied again after the read so that
    // the document no longer points to the temporary file.
    NomFichierData = nom;
    ASSERT_TRUE(LitFichierTw3());
    NomFichierData.clear();
    Lu();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(ModelePagesIndependantes);
    EXPECT_EQ(tabPages[1]->TexteModeleP, QStringList{"x=a*t"});
    ModelePagesIndependantes = false;
}

TEST_F(FenetreMaj, SortRepaintsAndDropsTheFitOnlyWhenTheWindowIsNotActive)
{
    Lu();
    CompteurPeintures compteur;
    fenetre->PaintBox(1)->installEventFilter(&compteur);
    compteur.Calme();
    tabPages[1]->ModeleCalcule = true;
    fenetre->etatModele = {ModeleDefini};
    active = true;
    Notifie(MajTri);
    // While the window is active, a sort neither repaints it nor drops the fit.
    EXPECT_EQ(compteur.peintures, 0);
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    // isHidden() tells whether the button itself was hidden, without depending on its parents
    // being shown. The only ordinate, x, takes button 2, and button 3 has nothing to show.
    EXPECT_FALSE(Enfant<QToolButton>("ToolButton2")->isHidden());
    EXPECT_EQ(Enfant<QToolButton>("ToolButton2")->text(), "x");
    EXPECT_TRUE(Enfant<QToolButton>("ToolButton3")->isHidden());

    active = false;
    Notifie(MajTri);
    EXPECT_GT(compteur.peintures, 0);
    EXPECT_FALSE(tabPages[1]->ModeleCalcule);
    EXPECT_TRUE(fenetre->etatModele.estVide());
}

TEST_F(FenetreMaj, NothingIsRepaintedDuringAMonteCarloRun)
{
    Lu();
    CompteurPeintures compteur;
    fenetre->PaintBox(1)->installEventFilter(&compteur);
    compteur.Calme();
    fenetre->MonteCarloActif = true;
    // Each of these codes would normally mark the graph for repainting. During the run they must
    // leave no pending change either, or the paint would simply come later.
    for (int code : {MajValeur, MajPage, MajConstante})
        Notifie(code);
    EXPECT_EQ(compteur.peintures, 0);
    EXPECT_TRUE(G().modif.vide());
}

TEST_F(FenetreMaj, ActivePagesZeroKeepsTheSuperposition)
{
    Lu();
    G().superposePage = true;
    // The argument is the number of active pages: 0 leaves the superposition as it was, 1 turns it
    // off and 3 turns it on.
    Notifie(MajPagesActives, 0);
    EXPECT_TRUE(G().superposePage);
    Notifie(MajPagesActives, 1);
    EXPECT_FALSE(G().superposePage);
    Notifie(MajPagesActives, 3);
    EXPECT_TRUE(G().superposePage);
}

TEST_F(FenetreMaj, ARowAppendedJoinsAModelIntervalThatEndedAtTheLastRow)
{
    Lu();
    Modele(1, t, x);
    Modele(2, t, x);
    Tpage& page = *tabPages[1];
    page.Debut[1] = 0;
    page.Fin[1] = 19;
    page.Debut[2] = 0;
    page.Fin[2] = 10;
    // The page grows from 20 to 21 rows, so the new row has index 20. The first interval ended at
    // 19 and follows it, while the second ended at 10 and stays.
    page.EcritNmes(21);
    page.ValeurVar[x->indexG][20] = 1;
    Notifie(MajLigne);
    EXPECT_EQ(page.Fin[1], 20);
    EXPECT_EQ(page.Fin[2], 10);
    EXPECT_EQ(G().modif, TsetModifGraphe{}) << "painted since";
    // A row without the model's y stays out, as compiling the model would leave it.
    page.EcritNmes(22);
    // The new row 21 has no ordinate for the model, so the interval must still end at 20.
    page.ValeurVar[x->indexG][21] = std::nan("");
    Notifie(MajLigne);
    EXPECT_EQ(page.Fin[1], 20);
}

TEST_F(FenetreMaj, DirectSendsRenameAndResetGraphOptions)
{
    Lu();
    x->nom = QStringLiteral("pos");
    // The notification carries the index of the renamed quantity, and the axis that used the old
    // name must take the new one.
    Notifie(MajRenomme, x->indexG);
    EXPECT_EQ(G().coordonnee[1].nomY, "pos");
    // The option is first set to the opposite of its default; otherwise the reset could not be
    // seen.
    G().OptionGraphe.fixe(OgQuadrillage, !optionGrapheDefaut.contient(OgQuadrillage));
    Notifie(MajOptionsGraphe);
    EXPECT_EQ(G().OptionGraphe.contient(OgQuadrillage), optionGrapheDefaut.contient(OgQuadrillage));
    Notifie(MajDerivee);
    EXPECT_TRUE(G().modif.vide()) << "painted since";
}

class FenetreVariables : public FenetreMaj {
protected:
    void Document() override
    {
        t = Grandeur("t", "s");
        for (const char* nom : {"a", "b"})
            Grandeur(QString::fromLatin1(nom), "m");
        // A calculated quantity placed between the measured ones: it has a plottable unit but must
        // be left out of the default curves.
        Grandeur("calc", "m", Variable, g_fonction);
        for (const char* nom : {"c", "d"})
            Grandeur(QString::fromLatin1(nom), "V");
        for (const char* nom : {"e", "f", "g"})
            Grandeur(QString::fromLatin1(nom), "A");
        Pages(1, 10);
    }
};

TEST_F(FenetreVariables, ADocumentWithoutSettingsPlotsExperimentalVariablesOneAxisPerUnit)
{
    Notifie(MajDebutFichier);
    Lu();
    const TgrapheTav& g = G();
    // Seven measured quantities could be plotted against t, but the graph takes six, so g is left
    // out. Each new unit opens the next axis: m gives 1, V gives 2 and A gives 3.
    ASSERT_EQ(g.NbreOrdonnee, 6);
    const char* noms[] = {"a", "b", "c", "d", "e", "f"};
    const int mondes[] = {1, 1, 2, 2, 3, 3};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.coordonnee[i].nomY, noms[i - 1]);
        EXPECT_EQ(g.coordonnee[i].nomX, "t");
        EXPECT_EQ(g.coordonnee[i].iMondeC, mondes[i - 1]);
    }
    EXPECT_FALSE(fenetre->majFichierEnCours);
}

TEST_F(FenetreMaj, AReadResetsTheWindowThenAppliesTheDocumentsSettings)
{
    Lu();
    // The residual graph and a model state are put in place first, so that the start of the read
    // has something to reset.
    Enfant<QAction>("ResidusItem")->setChecked(true);
    fenetre->etatModele = {ModeleDefini};
    Notifie(MajDebutFichier);
    EXPECT_TRUE(fenetre->majFichierEnCours);
    EXPECT_FALSE(Enfant<QAction>("ResidusItem")->isChecked());
    EXPECT_TRUE(fenetre->etatModele.estVide());

    // The window's block asked for the fit of page 1: it is posted once the read is over, as the
    // fit that keeps the results the document stored.
    fenetre->configCharge = true;
    fenetre->ModeleCalc[1] = true;
    // Emptied just before the notification, so that the single message found afterwards is the one
    // posted by the end of the read.
    fenetre->messagesPostes.clear();
    Notifie(MajFinFichier);
    EXPECT_FALSE(fenetre->majFichierEnCours);
    ASSERT_EQ(fenetre->messagesPostes.size(), 1U);
    EXPECT_EQ(fenetre->messagesPostes[0], (std::pair<std::uint32_t, int>{WM_TAV_CALCUL, 5}));
}

} // namespace
