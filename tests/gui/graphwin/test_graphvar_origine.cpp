// The change of origin of the abscissa: the origin tool, its dialog and what each answer does.
#include "modele_essai.h"

#include "graph/graphetav_curseurs.h"
#include "graphwin/origine.h"
#include "model/compile_grandeur.h"
#include "reglages/tavmain_etat.h"

#include <QAction>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <functional>

namespace {

// Works the change of origin on two pages with different lines, so that a shift applied to the
// wrong page shows. A test either plays the mouse gestures of the tool or calls ChangeOrigine(),
// and in both cases the answer is prepared with Repond() before the dialog can open.
class Origine : public FenetreModele {
protected:
    // Two pages: t = i and x = 3·t + 1 on page 1, x = 2·t + 5 on page 2.
    void Document() override
    {
        Pages(2, 20);
        Droite(*tabPages[1], 3, 1);
        Droite(*tabPages[2], 2, 5);
    }
    TgrapheTav& G1() const { return *fenetre->Graphes[1]; }
    static double Valeur(int p, const Tgrandeur* g, int i) { return tabPages[p]->ValeurVar[g->indexG][i]; }
    // The origin dialog answers with its button `bouton` once it shows, whenever that is; its
    // captions are kept.
    void Repond(const char* bouton)
    {
        // The timer is armed before the dialog exists and fires from the event loop that runs
        // while it is open. As a child of the window, it is deleted with it if the dialog never
        // shows.
        auto* guet = new QTimer(fenetre.get());
        QObject::connect(guet, &QTimer::timeout, guet, [this, guet, bouton] {
            if (OrigineDlg == nullptr || !OrigineDlg->isVisible())
                return;
            // Stopped before the click, so that no later tick can answer a second time. The timer
            // is in the middle of its own signal, hence deleteLater() rather than delete.
            guet->stop();
            guet->deleteLater();
            captions = {OrigineDlg->findChild<QPushButton*>("TempsCourantBtn")->text(),
                        OrigineDlg->findChild<QPushButton*>("NouveauTempsBtn")->text()};
            largeurDialogue = OrigineDlg->width();
            OrigineDlg->findChild<QPushButton*>(QString::fromLatin1(bouton))->click();
        });
        guet->start(5);
    }
    void ChangeOrigine(double origine, const char* bouton)
    {
        fenetre->xOrigine = origine;
        // The order matters: once WMTavOrigine() has opened the dialog, only a timer already
        // running can press a button.
        Repond(bouton);
        fenetre->WMTavOrigine();
    }
    QStringList captions;
    int largeurDialogue = 0;
};

TEST_F(Origine, TheClickOfTheOriginToolAsksWithTheDialogThenShiftsOnlyTheCurrentPage)
{
    Enfant<QAction>(QStringLiteral("CurOrigineItem"))->trigger();
    ASSERT_EQ(fenetre->Curseur, curOrigine);
    QPoint p;
    // The pixel of row 4 of the first curve, where t = 4. Pixels are whole numbers, so the origin
    // read back from the click is only close to 4, hence the tolerance of 0.1 below.
    ASSERT_TRUE(PixelLigne(G1(), *G1().courbes[0], 4, p.rx(), p.ry()));
    QWidget* boite = fenetre->PaintBox(1);
    fenetre->PaintBoxMouseMove(boite, Qt::NoButton, {}, p.x(), p.y());
    EXPECT_EQ(fenetre->XorigineInt, p.x());
    EXPECT_EQ(boite->property("Hint").toString(), "|Set the vertical axis to the new origin, then click");
    fenetre->PaintBoxMouseDown(boite, Qt::LeftButton, {}, false, p.x(), p.y());
    // Cleared just before the release, so that the flag found set at the end comes from the change
    // of origin and not from an earlier step.
    modifDonnees = false;
    Repond("TempsCourantBtn");
    fenetre->PaintBoxMouseUp(boite, Qt::LeftButton, {}, p.x(), p.y());
    EXPECT_EQ(fenetre->Curseur, curSelect);
    EXPECT_NEAR(fenetre->xOrigine, 4, 0.1);
    // The shift may still be pending when the mouse handler returns; QTRY_VERIFY runs the event
    // loop until its notification arrives.
    QTRY_VERIFY(journal.Compte(MajOrigine) == 1);
    EXPECT_EQ(captions, (QStringList{"Change the origin of t", "Create t0=t-Δt"}));
    // The caption "Change of origin" has room in a title bar, beside an icon and three buttons.
    QFont titre = OrigineDlg->font();
    titre.setBold(true);
    EXPECT_GE(largeurDialogue, QFontMetrics(titre).horizontalAdvance("Change of origin") +
                                   4 * OrigineDlg->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // The tool's hint went with it: the status lines show the graph's own again.
    EXPECT_EQ(boite->statusTip(), "Right-click for the context menu");
    // The expected values use the origin really taken, not 4. With 4.02, row 10 of page 1 would
    // become 5.98, while row 10 of page 2 stays at 10.
    const double origine = fenetre->xOrigine;
    for (int i = 0; i < 20; ++i) {
        EXPECT_DOUBLE_EQ(Valeur(1, t, i), i - origine);
        EXPECT_DOUBLE_EQ(Valeur(2, t, i), i);
    }
    // Shifting t in place adds no quantity, so only the change of origin is announced.
    EXPECT_EQ(journal.Compte(MajGrandeur), 0);
    EXPECT_TRUE(modifDonnees);
}

TEST_F(Origine, TheShiftedCopyIsMadeOnceAndItsConstantTakesEachNewOrigin)
{
    const int avant = NbreGrandeurs;
    ChangeOrigine(3, "NouveauTempsBtn");
    ChangeOrigine(7, "NouveauTempsBtn");
    // The first change adds two quantities, the constant Δt and the copy t0; the second finds them
    // and only gives Δt a new value. The list of quantities is therefore announced once, the
    // origin twice.
    EXPECT_EQ(NbreGrandeurs, avant + 2);
    EXPECT_EQ(journal.Compte(MajGrandeur), 1);
    EXPECT_EQ(journal.Compte(MajOrigine), 2);
    const TcodeGrandeur delta = IndexNom("Δt");
    const TcodeGrandeur copie = IndexNom("t0");
    // An index below NbreGrandeurs means that the name was found; this is checked before the
    // indexes are used to read the page.
    ASSERT_LT(delta, NbreGrandeurs);
    ASSERT_LT(copie, NbreGrandeurs);
    // The last origin replaces the one before: 7, not 3 + 7 = 10, because t itself has not moved.
    // Row 10 has t = 10 and t0 = 3.
    EXPECT_DOUBLE_EQ(Page().ValeurConst[delta], 7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_DOUBLE_EQ(Page().ValeurVar[copie][i], i - 7);
        EXPECT_DOUBLE_EQ(Valeur(1, t, i), i);
    }
}

TEST_F(Origine, CancelChangesNothingAndTellsNobody)
{
    const int avant = NbreGrandeurs;
    ChangeOrigine(3, "escapeBtn");
    EXPECT_EQ(NbreGrandeurs, avant);
    EXPECT_TRUE(journal.codes.empty());
    EXPECT_DOUBLE_EQ(Valeur(1, t, 5), 5);
}

TEST_F(Origine, AFullTableOfQuantitiesStopsWithItsMessage)
{
    // Constants named after the current count, so that no two share a name, fill the table up to
    // its limit and leave no place for Δt or t0.
    while (NbreGrandeurs < NbreMaxGrandeurs)
        Grandeur(QStringLiteral("c%1").arg(NbreGrandeurs), QString(), Constante);
    // Forgets what filling the table may have announced, so that the journal holds only what the
    // refused change does.
    journal.codes.clear();
    ChangeOrigine(3, "NouveauTempsBtn");
    EXPECT_EQ(utilisateur->textesErreurs(), QStringList{"Too many quantities"});
    EXPECT_TRUE(journal.codes.empty());
    EXPECT_EQ(IndexGrandeur("t0"), grandeurInconnue);
}

} // namespace

#include "../shell/cadre_test.h"

#include "io/tw3_ecriture.h"
#include "io/vuedocument.h"
#include "shell/valeurs.h"

#include <QFile>

namespace {

// The change of origin made in the running program is saved with the document and read back.
class OrigineDocument : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        // The previous view is kept and put back in TearDown, because the registered one is a
        // member of this fixture and is destroyed with it.
        vueAvant = FixeVueDocument(&vue);
    }
    void TearDown() override
    {
        // The test leaves a changed document; the flag is cleared first so that the base class
        // closes one marked as unchanged.
        modifDonnees = false;
        Cadre::TearDown();
        FixeVueDocument(vueAvant);
    }
    TvueDocumentProgramme vue;
    TvueDocument* vueAvant = nullptr;
};

TEST_F(OrigineDocument, TheShiftedCopyIsSavedAndReadBack)
{
    Cree();
    CableGrandeurs(*cadre);
    cadre->show();
    // Works on a copy in the temporary folder, which leaves the example in the resources
    // untouched.
    const QString exemple = dossier.filePath(QStringLiteral("chute.tw3"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAV_FIXTURES_DIR "/../../resources/Exemples/chute.tw3"), exemple));
    ASSERT_TRUE(cadre->LitFichier(exemple, false, false));
    ASSERT_NE(FgrapheVariab, nullptr);
    ASSERT_NE(FValeurs, nullptr);
    const TcodeGrandeur t = IndexNom(QStringLiteral("t"));
    ASSERT_EQ(t, 0);
    // A copy of the values, not a reference: the document is emptied and read again before they
    // are compared.
    const std::vector<double> avant(tabPages[1]->ValeurVar[t].begin(),
                                    tabPages[1]->ValeurVar[t].begin() + tabPages[1]->nmes());
    // Prepared before the call below for the same reason as Repond(): the dialog holds the caller
    // until a button is pressed.
    QuandModal<TOrigineDlg>(
        [](TOrigineDlg* dlg) { dlg->findChild<QPushButton*>("NouveauTempsBtn")->click(); });
    FgrapheVariab->xOrigine = 0.2;
    FgrapheVariab->WMTavOrigine();
    // The example's memo is empty: the copy's line starts it, with no blank line above.
    EXPECT_EQ(FValeurs->LignesMemo(), QStringList{QStringLiteral("t0=t-Δt")});

    const QString copie = dossier.filePath(QStringLiteral("copie.tw3"));
    ASSERT_TRUE(EcritFichierTw3(copie));
    // Empties the document in memory, so that what is checked next can only come from the saved
    // file.
    RazDocument();
    ASSERT_TRUE(cadre->LitFichier(copie, false, false));
    EXPECT_TRUE(FValeurs->LignesMemo().contains(QStringLiteral("t0=t-Δt")));
    // The quantities window compiles the expressions of the document read once it can.
    QTRY_VERIFY(IndexNom(QStringLiteral("t0")) < NbreGrandeurs);
    const TcodeGrandeur delta = IndexNom(QStringLiteral("Δt"));
    const TcodeGrandeur decalee = IndexNom(QStringLiteral("t0"));
    ASSERT_LT(delta, NbreGrandeurs);
    ASSERT_LT(decalee, NbreGrandeurs);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurConst[delta], 0.2);
    for (int i = 0; i < tabPages[1]->nmes(); ++i) {
        // The original t must come back unshifted, and the copy must be t less the saved constant:
        // a row at 0.5 stays at 0.5 and gives 0.3 in t0. The copy is recomputed by a subtraction,
        // hence a tolerance for its rounding.
        EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[t][i], avant[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(tabPages[1]->ValeurVar[decalee][i], avant[static_cast<std::size_t>(i)] - 0.2, 1e-12);
    }
}

} // namespace
