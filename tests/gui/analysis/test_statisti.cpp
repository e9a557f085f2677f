// The statistics window on a document built by the test: the rebuild at the first paint, the
// options dialog, the removal of values, the copy and the print, the settings block, and its
// opening from the frame.
#include "analysis/statisti.h"

#include "../../core/support/utilisateur_factice.h"
#include "../graphwin/document_essai.h"
#include "../quand_modal.h"
#include "../shell/cadre_test.h"

#include "analysis/statopt.h"
#include "graph/couleursgraphe.h"
#include "graph/courbe.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_fenetres.h"
#include "io/tw3_lecture.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "platform/impression.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives each test a shown statistics window on one page of eight rows. The y values 2, 4, 4, 4, 5,
// 5, 7, 9 add up to 40, so their mean is 5. Tests change the document or the options directly,
// then call AttendReconstruction before they read the results, since the figures are rebuilt when
// the window paints.
class FenetreStatistique : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        // The expected texts use a decimal point, as in "7.00 s", so the user locale must not
        // depend on the machine.
        setLocaleUtilisateur(QLocale::c());
        // The order matters: t takes index 0 and y index 1, the column that Valeurs fills.
        Grandeur("t", "s");
        Grandeur("y");
        Pages(1, 8);
        Valeurs({2, 4, 4, 4, 5, 5, 7, 9});
        fenetre = new TFstatistique;
        fenetre->resize(900, 600);
        fenetre->show();
        // A window that is not exposed gets no paint event, and without painting nothing is
        // rebuilt.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre));
    }
    void TearDown() override
    {
        // The window goes before the document it shows. A test may already have deleted it: the
        // QPointer is then null and the delete does nothing.
        delete fenetre.data();
        DocumentEssai::TearDown();
    }
    // Sets the page's row count and writes straight into column 1, y, leaving t alone. No notice
    // is sent, so the window sees the values only at a forced rebuild. The page must already
    // exist.
    static void Valeurs(const std::vector<double>& v, int page = 1)
    {
        tabPages[page]->EcritNmes(static_cast<int>(v.size()));
        for (std::size_t i = 0; i < v.size(); ++i)
            tabPages[page]->ValeurVar[1][i] = v[i];
    }
    // Marks the curves as out of date, asks for a repaint and runs the event loop until the paint
    // has emptied the flags. Setting the flag by hand makes this work even after a change the
    // window was not told about, such as a name written directly into OptDlg.
    void AttendReconstruction()
    {
        fenetre->Graphe->modif = {gmXY};
        fenetre->findChild<QWidget*>("PaintBoxStat")->update();
        QTRY_VERIFY(fenetre->Graphe->modif.vide());
    }
    // Pages 2 and 3 hold v and the three pages are drawn together, as after a page is added.
    void SuperposeTroisPages(const std::vector<double>& v)
    {
        for (int p = 2; p <= 3; ++p) {
            tabPages[p] = std::make_unique<Tpage>();
            tabPages[p]->Numero = static_cast<TCodePage>(p);
            Valeurs(v, p);
        }
        // The count is raised only once pages 2 and 3 exist and are filled, so it never covers an
        // empty slot. Page 1 keeps the values of the fixture.
        NbrePages = 3;
        fenetre->OptDlg->NomStat = "y";
        fenetre->Graphe->superposePage = true;
        TWMTavMessage m;
        m.WParam = MajAjoutPage;
        // The notice is handed straight to the window, as the arrays above were changed without
        // telling it.
        fenetre->WMTavMaj(m);
    }
    QTableWidget* Grille(const char* nom) const { return fenetre->findChild<QTableWidget*>(nom); }
    // A missing item reads as an empty text, so a wrong row or column makes the comparison fail
    // rather than crash. The table itself has to exist.
    QString Cellule(const char* grille, int r, int c) const
    {
        const QTableWidgetItem* i = Grille(grille)->item(r, c);
        return i ? i->text() : QString();
    }
    template <typename T> T* Option(const char* nom) const { return fenetre->OptDlg->findChild<T*>(nom); }
    // A number of a table cell, NaN when the cell holds none.
    static double LitNombre(const QString& texte)
    {
        try {
            return GetFloatExpression(texte);
        } catch (...) {
            return NAN;
        }
    }
    // Turns null by itself when the window is deleted, which lets a test delete the window and put
    // another in its place.
    QPointer<TFstatistique> fenetre;
};

TEST_F(FenetreStatistique, FirstPaintBuildsHistogramAndTables)
{
    // The window makes itself known through the global pointer, which the rest of the program uses
    // to reach it.
    EXPECT_EQ(Fstatistique, fenetre.data());
    for (const char* nom : {"PaintBoxStat", "ToolBar", "PanelValeurs", "ListeNom", "StatGrid", "DistGrid",
                            "EchellePanel", "maxiXEdit", "miniYEdit", "MaxiYEdit", "MemoVocabulaire"})
        EXPECT_NE(fenetre->findChild<QWidget*>(nom), nullptr) << nom;
    for (const char* nom : {"SelectBtn", "TexteBtn", "GommeBtn", "OptionsBtn", "GridBtn", "CopyBtn",
                            "ImprimeBtn", "EchelleBtn", "SaveGrapheBtn"})
        EXPECT_NE(fenetre->findChild<QAction*>(nom), nullptr) << nom;
    AttendReconstruction();
    // No name chosen: the first variable, whose values are shown in its unit.
    EXPECT_EQ(fenetre->OptDlg->NomStat, "t");
    EXPECT_EQ(Cellule("StatGrid", 2, 0), "Range: max");
    EXPECT_EQ(Cellule("StatGrid", 2, 1), "7.00 s");
    // √6 ≈ 2.45 is the standard deviation, with divisor n - 1, of eight values from 0 to 7 one
    // apart: the squared deviations add up to 42, and 42 / 7 = 6.
    EXPECT_EQ(Cellule("StatGrid", 5, 1), "2.45 s");
    fenetre->findChild<QComboBox*>("ListeNom")->setCurrentText("y");
    // setCurrentText does not emit textActivated, which stands for a choice made by the user, so
    // the signal is sent by hand.
    Q_EMIT fenetre->findChild<QComboBox*>("ListeNom")->textActivated("y");
    AttendReconstruction();
    EXPECT_EQ(fenetre->windowTitle(), "Statistics: y");
    EXPECT_EQ(Cellule("StatGrid", 0, 1), "8");
    // The trailing blank is part of the label, here as in the copied text.
    EXPECT_EQ(Cellule("StatGrid", 4, 0), "Mean ");
    EXPECT_EQ(Cellule("StatGrid", 4, 1).toDouble(), 5);
    // Ten rows without a target; the options test below finds fourteen once a target is set.
    EXPECT_EQ(Grille("StatGrid")->rowCount(), 10);
    EXPECT_GE(Grille("DistGrid")->rowCount(), 1);
    // The values on the axis, then the histogram with one boundary more than its bars.
    TgrapheTav& G = *fenetre->Graphe;
    ASSERT_GE(G.courbes.Count(), 2);
    EXPECT_EQ(G.courbes[0]->valX->size(), 8u);
    const TCourbe& h = *G.courbes[1];
    EXPECT_TRUE(h.trace.contient(trStat));
    // finC is the index of the last boundary and so also the number of bars.
    EXPECT_EQ(static_cast<int>(h.valX->size()), h.finC + 1);
    // All the values are whole, which is what permits the Poisson law; a single fraction withdraws
    // it, as the options test shows.
    EXPECT_TRUE(fenetre->Modele.PoissonPermis);
}

// Every label of the reference lines and curves is written whole inside the plot, none over
// another, whether the window is wide or tall.
TEST_F(FenetreStatistique, TheReferenceLabelsStandApartInsideThePlot)
{
    fenetre->OptDlg->NomStat = "y";
    for (const char* nom : {"MoyenneCB", "MedianeCB", "CourbePoissonCB", "CourbeBinomeCB", "int2SigmaCB"})
        Option<QCheckBox>(nom)->setChecked(true);
    for (const QSize taille : {QSize(900, 600), QSize(1200, 420), QSize(500, 700)}) {
        SCOPED_TRACE(taille.width());
        fenetre->resize(taille);
        AttendReconstruction();
        TgrapheTav& G = *fenetre->Graphe;
        // Read after the rebuild, since the plot rectangle and the labels both follow the new
        // size.
        const QRect trace = G.LimiteCourbe;
        std::vector<QRect> etiquettes;
        for (int i = 0; i < G.Dessins.Count(); ++i) {
            const Tdessin& d = *G.Dessins[i];
            // The list also holds the reference lines themselves; only entries with a text are
            // labels.
            if (d.isTexte && !d.Texte.isEmpty()) {
                const QRect r = d.cadre;
                SCOPED_TRACE(d.Texte.join(u' ').toStdString());
                // Four pixels beyond each edge of the plot are tolerated.
                EXPECT_TRUE(trace.adjusted(-4, -4, 4, 4).contains(r)) << r.top() << " " << trace.top();
                etiquettes.push_back(r);
            }
        }
        // Five options are ticked, so at least five labels are due. Without this check the pair
        // loop below would pass on an empty list.
        EXPECT_GE(etiquettes.size(), 5u);
        // Compares each pair once. Both frames are shrunk by two pixels on each side first, so
        // labels that only touch or share a thin border do not count as overlapping.
        for (std::size_t a = 0; a < etiquettes.size(); ++a)
            for (std::size_t b = a + 1; b < etiquettes.size(); ++b)
                EXPECT_FALSE(
                    etiquettes[a].adjusted(2, 2, -2, -2).intersects(etiquettes[b].adjusted(2, 2, -2, -2)))
                    << a << " " << b;
    }
}

TEST_F(FenetreStatistique, OptionsSetTargetAndHidePoissonForFractions)
{
    fenetre->OptDlg->NomStat = "y";
    // One fraction among whole values is enough to rule out the laws that count events, and with
    // them their two check boxes in the dialog.
    tabPages[1]->ValeurVar[1][3] = 4.5;
    AttendReconstruction();
    EXPECT_FALSE(fenetre->Modele.PoissonPermis);
    // The checks on visibility have to run inside the handler, while the dialog is on screen:
    // isVisible is false for the children of a closed window.
    QuandModal<TStatOptDlg>([](TStatOptDlg* d) {
        auto cb = [d](const char* nom) { return d->findChild<QCheckBox*>(nom); };
        auto edit = [d](const char* nom) { return d->findChild<QLineEdit*>(nom); };
        EXPECT_FALSE(cb("CourbePoissonCB")->isVisible());
        EXPECT_FALSE(cb("CourbeBinomeCB")->isVisible());
        EXPECT_FALSE(cb("SuperPagesCB")->isVisible()); // one page
        EXPECT_EQ(d->findChild<QListWidget*>("ListeGr")->currentItem()->text(), "y");
        // click() also emits clicked, as a user's press does, while setChecked would emit only
        // toggled.
        cb("CibleCB")->click();
        EXPECT_TRUE(edit("EditCible")->isVisible());
        edit("EditCible")->setText("0");
        cb("MoyenneCB")->setChecked(true);
        d->findChild<QRadioButton*>("ClasseBtn2")->click();
        EXPECT_TRUE(edit("EditAmplitude")->isVisible());
        edit("EditAmplitude")->setText("pas un nombre");
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    // Taken before the dialog opens: the handler above is only registered and runs when OptionsBtn
    // is triggered on the next line.
    const double largeur = fenetre->Modele.statCourante->EcartDist;
    fenetre->findChild<QAction*>("OptionsBtn")->trigger();
    AttendReconstruction();
    EXPECT_EQ(fenetre->OptDlg->Classe(), 2);
    EXPECT_EQ(fenetre->Modele.statCourante->EcartDist, largeur); // the text was no number
    // The target adds four rows to the usual ten, from row 8 on.
    EXPECT_EQ(Grille("StatGrid")->rowCount(), 14);
    EXPECT_EQ(Cellule("StatGrid", 8, 0), "Target ");
    EXPECT_EQ(Cellule("StatGrid", 11, 1), FormatPourCentage(2));
    EXPECT_GE(fenetre->Graphe->Dessins.Count(), 2); // the mean's line and its label
}

// The binomial curve gives the expected count of each whole value under the law of n trials
// (n the number of values) with the data's mean: none beyond n successes, and no curve at all
// when the mean exceeds n. Whole values with a negative mean have no Poisson law either.
TEST_F(FenetreStatistique, TheCountLawsAreDrawnOnlyWhereTheyExist)
{
    fenetre->OptDlg->NomStat = "y";
    Option<QCheckBox>("CourbeBinomeCB")->setChecked(true);
    Option<QCheckBox>("CourbePoissonCB")->setChecked(true);
    // C(8, k)·(5/8)^k·(3/8)^(8-k)·8 for k = 0..9, by exact integer arithmetic.
    const std::vector<double> attendus = {0.003128528594970703, 0.041713714599609375, 0.2433300018310547,
                                          0.8111000061035156,   1.6897916793823242,   2.2530555725097656,
                                          1.8775463104248047,   0.8940696716308594,   0.1862645149230957,
                                          0.0};
    struct Cas {
        std::vector<double> valeurs;
        std::vector<double> binome; // per unit of class width; empty: no curve
        bool poisson;
    };
    // The means are 5, then 282 / 8 = 35.25, then -35 / 8 = -4.375. With n = 8 the second exceeds
    // the number of trials, so only Poisson is drawn; the third is negative, so neither law
    // exists.
    const Cas cas[] = {{{2, 4, 4, 4, 5, 5, 7, 9}, attendus, true},
                       {{10, 20, 30, 40, 50, 60, 70, 2}, {}, true},
                       {{-10, -10, -10, -10, -10, 5, 5, 5}, {}, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.valeurs[0]);
        Valeurs(c.valeurs);
        AttendReconstruction();
        // The flag only tells that the values are whole. It stays true for the negative mean,
        // where the curve is nevertheless left out.
        ASSERT_TRUE(fenetre->Modele.PoissonPermis);
        const TgrapheTav& G = *fenetre->Graphe;
        const TCourbe* binome = nullptr;
        int modeles = 0;
        for (int i = 0; i < G.courbes.Count(); ++i)
            if (G.courbes[i]->IndexModele == 1) {
                ++modeles;
                if (G.courbes[i]->Motif == mBarreD)
                    binome = G.courbes[i];
            }
        EXPECT_EQ(modeles, (c.poisson ? 1 : 0) + (c.binome.empty() ? 0 : 1));
        QStringList etiquettes;
        for (int i = 0; i < G.Dessins.Count(); ++i)
            etiquettes << G.Dessins[i]->Texte.join(u' ');
        EXPECT_EQ(etiquettes.contains("Binomial"), !c.binome.empty());
        EXPECT_EQ(etiquettes.contains("Poisson"), c.poisson);
        if (c.binome.empty()) {
            EXPECT_EQ(binome, nullptr);
            continue;
        }
        ASSERT_NE(binome, nullptr);
        const double largeur = fenetre->Modele.statCourante->EcartDist;
        // Ten points, for the whole values 0 to 9: the curve runs to the largest value, 9,
        // although eight trials cannot give nine successes, and that last point must be 0.
        ASSERT_EQ(binome->valY->size(), c.binome.size());
        // The expected counts are per unit of class width, so they are multiplied by the width to
        // match the histogram they are drawn over.
        for (std::size_t k = 0; k < c.binome.size(); ++k)
            EXPECT_NEAR((*binome->valY)[k], c.binome[k] * largeur, 1e-12) << k;
    }
}

// Values near 10⁹: the options show the origin of the classes and the target with the digits
// they need, so OK without a change leaves the classes and the target as they were.
TEST_F(FenetreStatistique, OptionsLeaveTheClassesAndTargetOfValuesNearAThousandMillionAsTheyWere)
{
    Valeurs({1e9 + 2, 1e9 + 4, 1e9 + 4, 1e9 + 4, 1e9 + 5, 1e9 + 5, 1e9 + 7, 1e9 + 9});
    fenetre->OptDlg->NomStat = "y";
    AttendReconstruction();
    const TcalculStatistique& avant = *fenetre->Modele.statCourante;
    // Copied as plain numbers, because avant is a reference into the window's model and later
    // rebuilds may change what it shows.
    const double origine = avant.DebutDist;
    const double largeur = avant.EcartDist;
    // The origin lies more than a hundred below 10⁹ (128 classes below the mean), on a half unit.
    ASSERT_LT(origine, 1e9 - 100);
    // A bound on a half unit keeps whole values off the class limits. It also makes the test
    // demanding: an origin such as 999999876.5 needs ten significant digits, and rounding it in
    // the dialog would shift all the classes.
    ASSERT_EQ(origine - std::floor(origine), 0.5);
    // The table tells the values and the class bounds apart: each reads back to its own value.
    EXPECT_NEAR(LitNombre(Cellule("StatGrid", 1, 1)), 1e9 + 2, 0.005);
    EXPECT_NEAR(LitNombre(Cellule("StatGrid", 2, 1)), 1e9 + 9, 0.005);
    QTableWidget* classes = Grille("DistGrid");
    ASSERT_GE(classes->rowCount(), 3);
    double borne = -1;
    // Each class must start where the one before ended and be one width long. Bounds written with
    // too few digits would all read alike near 10⁹ and give a width of 0. The first row has no
    // predecessor, so the starting value of borne is never compared.
    for (int r = 0; r < classes->rowCount(); ++r) {
        SCOPED_TRACE(r);
        const double mini = LitNombre(Cellule("DistGrid", r, 0));
        const double maxi = LitNombre(Cellule("DistGrid", r, 1));
        EXPECT_NEAR(maxi - mini, largeur, 0.005);
        if (r > 0)
            EXPECT_NEAR(mini, borne, 0.005);
        borne = maxi;
    }
    // Chooses the imposed class width without touching the fields of origin and width, so OK reads
    // back exactly the text the dialog wrote in them.
    QuandModal<TStatOptDlg>([](TStatOptDlg* d) {
        d->findChild<QCheckBox*>("CibleCB")->click();
        d->findChild<QLineEdit*>("EditCible")->setText("1000000005");
        d->findChild<QRadioButton*>("ClasseBtn2")->click();
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    fenetre->findChild<QAction*>("OptionsBtn")->trigger();
    AttendReconstruction();
    // The first pass checks the OK that set the target, then presses OK again with nothing
    // touched; the second pass checks that this changed nothing either.
    for (int fois = 0; fois < 2; ++fois) {
        SCOPED_TRACE(fois);
        const TcalculStatistique& C = *fenetre->Modele.statCourante;
        EXPECT_EQ(C.ClasseStat, csEcartImpose);
        // Exact equality is meant: the numbers went through text and back, and a tolerance would
        // hide a slow drift from one OK to the next.
        EXPECT_EQ(C.DebutDist, origine);
        EXPECT_EQ(C.EcartDist, largeur);
        EXPECT_EQ(C.Cible, 1e9 + 5);
        QuandModal<TStatOptDlg>([](TStatOptDlg* d) { d->findChild<QPushButton*>("OKBtn")->click(); });
        fenetre->findChild<QAction*>("OptionsBtn")->trigger();
        AttendReconstruction();
    }
}

// The options' notations and the window's footer give σ(m) one meaning.
TEST_F(FenetreStatistique, TheOptionsAndTheFooterNameTheUncertaintyOfTheMeanAlike)
{
    // The meaning given to σ(m) in a text of "notation: meaning" or "notation = meaning" parts.
    const auto sens = [](const QString& texte) {
        for (QString partie : texte.split(QRegularExpression(QStringLiteral("[\\n;]")))) {
            partie = partie.trimmed();
            if (partie.startsWith(QString::fromUtf8("σ(m)")))
                return partie.mid(4).remove(QRegularExpression(QStringLiteral("^\\s*[:=]\\s*"))).trimmed();
        }
        return QString();
    };
    const QString pied = sens(fenetre->findChild<QPlainTextEdit*>("MemoVocabulaire")->toPlainText());
    // Checked against the full wording first, so that two texts both lacking σ(m) could not agree
    // by being empty.
    EXPECT_EQ(pied, QStringLiteral("standard uncertainty of the mean"));
    QString options;
    QuandModal<TStatOptDlg>([&options](TStatOptDlg* d) {
        options = d->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
        // Leaves by Cancel, as the test only reads the notations.
        d->findChild<QPushButton*>("CancelBtn")->click();
    });
    fenetre->findChild<QAction*>("OptionsBtn")->trigger();
    EXPECT_EQ(sens(options), pied);
}

TEST_F(FenetreStatistique, TooFewValuesShowTheMessage)
{
    fenetre->OptDlg->NomStat = "y";
    // Lowers the row count to two, which is too few for the calculation; the window must then say
    // so in both the model and the graph.
    tabPages[1]->EcritNmes(2);
    AttendReconstruction();
    EXPECT_FALSE(fenetre->Graphe->grapheOK);
    EXPECT_FALSE(fenetre->Modele.statCourante->StatOK);
}

TEST_F(FenetreStatistique, DeleteRemovesTheSelectedValueUntilTheQuantityChanges)
{
    fenetre->OptDlg->NomStat = "y";
    AttendReconstruction();
    fenetre->MarquePointCourant(7); // 9, the largest
    // The key acts on the point just marked, so the marking has to come first.
    QTest::keyClick(fenetre, Qt::Key_Delete);
    AttendReconstruction();
    EXPECT_EQ(fenetre->Modele.statCourante->FNbre, 7);
    EXPECT_EQ(fenetre->Modele.statCourante->Max, 7);
    TWMTavMessage m;
    // A notice of changed values recomputes the statistics but keeps the removed value out.
    m.WParam = MajValeur;
    fenetre->WMTavMaj(m);
    AttendReconstruction();
    EXPECT_EQ(fenetre->Modele.statCourante->FNbre, 7);
    // The pair of notices around a file load forgets the removal. The count returns to 8 without
    // the test writing any value, which shows that Delete took the 9 out of the statistics only
    // and left the page as it was.
    m.WParam = MajDebutFichier;
    fenetre->WMTavMaj(m);
    m.WParam = MajFinFichier;
    fenetre->WMTavMaj(m);
    fenetre->OptDlg->NomStat = "y";
    AttendReconstruction();
    EXPECT_EQ(fenetre->Modele.statCourante->FNbre, 8);
}

// Taken out of statistics the document keeps, the values change what Save writes: Exit must ask.
// Out of statistics only looked at, they change nothing saved.
TEST_F(FenetreStatistique, ValuesTakenOutOfTheDocumentsStatisticsMarkIt)
{
    for (const bool duDocument : {true, false}) {
        SCOPED_TRACE(duDocument ? "statistics of the document" : "statistics only looked at");
        fenetre->OptDlg->NomStat = "y";
        AttendReconstruction();
        statistiquesDuDocument = duDocument;
        // Cleared after the rebuild, so that only the removal below can set it.
        modifDonnees = false;
        fenetre->MarquePointCourant(0);
        QTest::keyClick(fenetre, Qt::Key_Delete);
        AttendReconstruction();
        EXPECT_EQ(modifDonnees, duDocument);
    }
    // A global that outlives the window, so it is put back for the tests that follow.
    statistiquesDuDocument = false;
}

TEST_F(FenetreStatistique, EraserNeedsTheRowOfValues)
{
    fenetre->OptDlg->NomStat = "y";
    AttendReconstruction();
    TutilisateurFactice utilisateur;
    utilisateur.reponses = {true};
    TgrapheTav& G = *fenetre->Graphe;
    int x0 = 0, y0 = 0, x9 = 0, y9 = 0;
    // Turns graph coordinates into pixels. 3.5 lies between the values 2 and 4, and 9.5 beyond the
    // largest, so the rectangles cover all the values but the 2. Pixels count downwards, hence y0
    // - 40 is above the axis.
    G.WindowRT(3.5, 0, mondeY, x0, y0);
    G.WindowRT(9.5, 0, mondeY, x9, y9);
    // Above the axis only: refused.
    EXPECT_FALSE(fenetre->EffaceZone(QRect(QPoint(x0, y0 - 40), QPoint(x9, y0 - 10))));
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Select points across the x-axis"});
    // Across it: 4, 4, 4, 5, 5, 7 and 9 go after the question.
    EXPECT_TRUE(fenetre->EffaceZone(QRect(QPoint(x0, y0 - 10), QPoint(x9, y0 + 10))));
    // One question in all: the refused rectangle showed its error without asking anything.
    ASSERT_EQ(utilisateur.questions.size(), 1u);
    EXPECT_EQ(utilisateur.questions[0].texte, "Deletion of selected data");
    AttendReconstruction();
    EXPECT_FALSE(fenetre->Graphe->grapheOK); // one value left
}

TEST_F(FenetreStatistique, PageOverlayDrawsEveryActivePage)
{
    SuperposeTroisPages({1, 2, 3, 3, 4, 5});
    AttendReconstruction();
    QList<TColor> couleurs;
    // Only histograms carry trStat, so the curves that show the values on the axis are left out.
    // The order of the list is also checked: page 1, 2, then 3.
    for (int i = 0; i < fenetre->Graphe->courbes.Count(); ++i)
        if (fenetre->Graphe->courbes[i]->trace.contient(trStat))
            couleurs << fenetre->Graphe->courbes[i]->Couleur;
    EXPECT_EQ(couleurs, (QList<TColor>{CouleurPageDefaut(1), CouleurPageDefaut(2), CouleurPageDefaut(3)}));
}

TEST_F(FenetreStatistique, PagesDrawnTogetherHaveEachTheirLinesAndCurvesInTheirColours)
{
    // These values add up to 31, and 31 / 8 = 3.875 is exact in binary, so the means can be
    // compared with plain equality below.
    SuperposeTroisPages({1, 2, 3, 3, 4, 5, 5, 8});
    QuandModal<TStatOptDlg>([](TStatOptDlg* d) {
        d->findChild<QCheckBox*>("MoyenneCB")->setChecked(true);
        d->findChild<QCheckBox*>("CourbeGaussCB")->setChecked(true);
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    fenetre->findChild<QAction*>("OptionsBtn")->trigger();
    AttendReconstruction();
    // The mean's line of each page (5 on page 1, 3.875 on the others) in the page's colour.
    QList<std::pair<double, TColor>> moyennes;
    const TlisteDessin& dessins = fenetre->Graphe->Dessins;
    // The mean is drawn as a vertical line, known by its two equal abscissas; its label is a text
    // and is skipped.
    for (int i = 0; i < dessins.Count(); ++i)
        if (!dessins[i]->isTexte && dessins[i]->x1 == dessins[i]->x2)
            moyennes << std::pair{dessins[i]->x1, dessins[i]->pen.couleur};
    EXPECT_EQ(moyennes,
              (QList<std::pair<double, TColor>>{
                  {5, CouleurPageDefaut(1)}, {3.875, CouleurPageDefaut(2)}, {3.875, CouleurPageDefaut(3)}}));
    // A Gauss curve for each page, in the page's lighter colour.
    QList<std::pair<int, TColor>> gauss;
    for (int i = 0; i < fenetre->Graphe->courbes.Count(); ++i) {
        const TCourbe& c = *fenetre->Graphe->courbes[i];
        // Keeps only line curves already in the lighter colour of their own page, so a curve drawn
        // in another colour shows up as a missing entry in the comparison.
        if (c.trace.contient(trLigne) && c.Couleur == CouleurClaire(CouleurPageDefaut(c.Page)))
            gauss << std::pair{c.Page, c.Couleur};
    }
    EXPECT_EQ(gauss, (QList<std::pair<int, TColor>>{{1, CouleurClaire(CouleurPageDefaut(1))},
                                                    {2, CouleurClaire(CouleurPageDefaut(2))},
                                                    {3, CouleurClaire(CouleurPageDefaut(3))}}));
}

TEST_F(FenetreStatistique, CopyAndPrint)
{
    fenetre->OptDlg->NomStat = "y";
    AttendReconstruction();
    fenetre->findChild<QAction*>("CopyBtn")->trigger();
    const QString texte = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(texte.trimmed().startsWith("Statistical characteristics of y")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("Mean "));

    QTemporaryDir dossier;
    const QString pdf = dossier.filePath("stat.pdf");
    DirigeImpressionVersPdf(pdf);
    {
        TutilisateurFactice utilisateur;
        // Graph and tables are confirmed separately, so two answers are needed, in the order of
        // the questions checked below.
        utilisateur.reponses = {true, true};
        fenetre->findChild<QAction*>("ImprimeBtn")->trigger();
        ASSERT_EQ(utilisateur.questions.size(), 2u);
        EXPECT_EQ(utilisateur.questions[0].texte, "Printing graph");
        EXPECT_EQ(utilisateur.questions[1].texte, "Printing tables");
    }
    DirigeImpressionVersPdf({});
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(FenetreStatistique, SettingsBlockRoundTrip)
{
    fenetre->OptDlg->NomStat = "y";
    fenetre->OptDlg->NomEffectif = "t";
    Option<QCheckBox>("CourbeGaussCB")->setChecked(true);
    fenetre->OptDlg->FixeClasse(2);
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("bloc.txt");
    fichierTexte.OuvreEcriture(nom);
    fenetre->EcritConfig();
    // A line that does not belong to the block, placed after it to see where the reading stops.
    EcritLigne("£0 FIN");
    fichierTexte.Ferme();
    // Deleting the window must clear the global pointer. The second window then starts from its
    // own defaults, so the settings found later can only come from the file.
    delete fenetre.data();
    EXPECT_EQ(Fstatistique, nullptr);

    fenetre = new TFstatistique;
    ASSERT_TRUE(fichierTexte.OuvreLecture(nom));
    // LitConfig starts from the line already in ligneCourante, so the first line of the block is
    // read beforehand.
    LitLigne();
    fenetre->LitConfig();
    fichierTexte.Ferme();
    EXPECT_TRUE(fenetre->majFichierEnCours);
    EXPECT_EQ(fenetre->OptDlg->NomStat, "y");
    EXPECT_EQ(fenetre->OptDlg->NomEffectif, "t");
    EXPECT_TRUE(Option<QCheckBox>("CourbeGaussCB")->isChecked());
    // A box left unticked has to come back unticked, which a reader that ticked everything would
    // get wrong.
    EXPECT_FALSE(Option<QCheckBox>("DistributionCB")->isChecked());
    EXPECT_EQ(fenetre->OptDlg->Classe(), 2);
    // The reading stops with the first foreign line as the current one, ready for whoever reads
    // the next block.
    EXPECT_EQ(ligneCourante, "£0 FIN");
}

class StatistiqueCadre : public Cadre {};

TEST_F(StatistiqueCadre, TheStatisticsButtonOpensTheWindowOnTheDocument)
{
    for (const char* nom : {"t", "y"}) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, QString(), QString(), Variable);
        AjouteGrandeur(g);
    }
    // Refreshes the lists derived from the quantities, once both have been added.
    MajListesGrandeurs();
    tabPages[1] = std::make_unique<Tpage>();
    NbrePages = 1;
    pageCourante = 1;
    tabPages[1]->EcritNmes(4);
    EnregistreFenetreStatistique();
    Cree();
    cadre->show();
    auto* bouton = cadre->findChild<QAction*>("StatistiqueBtn");
    ASSERT_NE(bouton, nullptr);
    // The state of the button is worked out here and not when the row count changes, so the call
    // is repeated after each change. Four rows leave it disabled and six enable it.
    cadre->UpdateMenuItems();
    EXPECT_FALSE(bouton->isEnabled()); // four rows are not enough
    tabPages[1]->EcritNmes(6);
    cadre->UpdateMenuItems();
    ASSERT_TRUE(bouton->isEnabled());
    bouton->trigger();
    ASSERT_NE(Fstatistique, nullptr);
    EXPECT_EQ(cadre->Fenetre(TfenetreCadre::statistique), Fstatistique);
    // Alt+C inside the frame reaches the quantity list, not a menu of the frame.
    cadre->activateWindow();
    Fstatistique->setFocus();
    QTest::keyClick(Fstatistique, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(Fstatistique->findChild<QComboBox*>("ListeNom")->hasFocus());
    // The block is registered for the file even when it has nothing to save; existe() is what
    // decides whether it is written.
    EXPECT_NE(BlocFenetre(blocStatistique), nullptr);
    // Only looked at, the window adds nothing to what Save writes.
    EXPECT_FALSE(BlocFenetre(blocStatistique)->existe());

    // The choices go with the document and come back with it; saved again, the same bytes.
    Fstatistique->OptDlg->NomStat = "y";
    // Chosen in its options: their OK makes the statistics the document's.
    statistiquesDuDocument = true;
    EXPECT_TRUE(BlocFenetre(blocStatistique)->existe());
    Fstatistique->OptDlg->FixeClasse(2);
    Fstatistique->OptDlg->findChild<QCheckBox*>("CourbeGaussCB")->setChecked(true);
    const QString nom = dossier.filePath("stat.tw3");
    ASSERT_TRUE(EcritFichierTw3(nom));
    QFile premier(nom);
    ASSERT_TRUE(premier.open(QIODevice::ReadOnly));
    // The whole file is kept in memory as the reference for the second save.
    const QByteArray octets = premier.readAll();
    EXPECT_TRUE(octets.contains("0 STATISTIQUE"));
    // With the window gone and the document emptied, nothing of the earlier choices is left for
    // the reading to find except in the file.
    delete Fstatistique;
    ASSERT_EQ(Fstatistique, nullptr);
    RazDocument();
    // LitFichierTw3 takes no argument: it reads the file named by this global.
    NomFichierData = nom;
    ASSERT_TRUE(LitFichierTw3());
    lectureEnCours = false;
    // Nothing in the test reopened the window, so it was created by the reading when it met the
    // statistics block.
    ASSERT_NE(Fstatistique, nullptr);
    EXPECT_EQ(Fstatistique->OptDlg->NomStat, "y");
    EXPECT_EQ(Fstatistique->OptDlg->Classe(), 2);
    EXPECT_TRUE(Fstatistique->OptDlg->findChild<QCheckBox*>("CourbeGaussCB")->isChecked());
    const QString copie = dossier.filePath("copie.tw3");
    ASSERT_TRUE(EcritFichierTw3(copie));
    QFile second(copie);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    // Identical bytes show that no setting is lost, reordered or reformatted by a load followed by
    // a save.
    EXPECT_EQ(second.readAll(), octets);
    cadre.reset();
    // The frame owns the window opened in it, so destroying the frame clears the global pointer
    // too.
    EXPECT_EQ(Fstatistique, nullptr);
    // The block's registration is global and is emptied for the tests that follow, after the frame
    // and its window are gone.
    EnregistreBlocFenetre(blocStatistique, {});
}

} // namespace
