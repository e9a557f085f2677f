// The parameter graph window on documents of five pages built by the test: the choice of the
// axes, the ordinate buttons, text and variable ordinates, model curves, the page toggled by a
// double click, the hints, the window state through a load, and its opening from the frame.
#include "analysis/graphpar.h"

#include "../../core/support/utilisateur_factice.h"
#include "../graphwin/document_essai.h"
#include "../quand_modal.h"
#include "../shell/cadre_test.h"

#include "analysis/OptionsAffModeleU.h"
#include "analysis/choixmodeleGlb.h"
#include "fit/modelegr.h"
#include "graph/courbe.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "io/latex.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_fenetres.h"
#include "io/txml.h"
#include "model/compile_page.h"
#include "platform/couleurs.h"
#include "platform/impression.h"
#include "reglages/options.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <functional>

namespace {

// The pixel of page p's point on the first curve of G.
QPoint PixelPage(const TgrapheTav& G, int p)
{
    const TCourbe* c = G.courbes[0];
    int x = 0;
    int y = 0;
    G.WindowRT((*c->valX)[static_cast<std::size_t>(p - 1)], (*c->valY)[static_cast<std::size_t>(p - 1)], c->iMondeC,
               x, y);
    return {x, y};
}

class GrapheParametres : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        NbreParametres[ParamGlb] = 0;
        NbreModelesGlb = 0;
        NbreModelesGlbDefinis = 0;
    }
    void TearDown() override
    {
        if (fenetre)
            RetireFenetreEnfant(fenetre.get());
        FixeFenetreGrandeurs(nullptr);
        fenetre.reset();
        NbreParametres[ParamGlb] = 0;
        NbreModelesGlb = 0;
        NbreModelesGlbDefinis = 0;
        DocumentEssai::TearDown();
    }
    // Per-page constant values, one page each.
    static void Valeurs(const Tgrandeur* g, const std::vector<double>& v)
    {
        for (std::size_t p = 0; p < v.size(); ++p)
            tabPages[p + 1]->ValeurConst[static_cast<std::size_t>(g->indexG)] = v[p];
    }
    // Fitted page parameters named, with one value per page each.
    static void ParametresPage(const std::vector<std::pair<QString, std::vector<double>>>& valeurs)
    {
        NbreParametres[ParamNormal] = static_cast<int>(valeurs.size());
        for (std::size_t k = 0; k < valeurs.size(); ++k) {
            tabParametres[ParamNormal][static_cast<int>(k + 1)]->nom = valeurs[k].first;
            for (std::size_t p = 0; p < valeurs[k].second.size(); ++p)
                tabPages[p + 1]->ValeurParam[ParamNormal][static_cast<int>(k + 1)] = valeurs[k].second[p];
        }
    }
    void Ouvre()
    {
        fenetre = std::make_unique<TfgrapheParam>();
        // The window hears the bus as the frame's child: its own fits come back to it.
        FixeFenetreGrandeurs(&journal);
        AjouteFenetreEnfant(fenetre.get());
        fenetre->FinChargement();
        fenetre->resize(1000, 620);
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        Peint();
    }
    QWidget* Boite() const { return fenetre->findChild<QWidget*>("PaintBox"); }
    void Peint() const { Boite()->repaint(); }
    TgrapheTav& G() const { return *fenetre->GrapheP; }
    QToolButton* Bouton(const QString& texte) const
    {
        for (auto* b : fenetre->findChild<QWidget*>("ToolBarGrandeurs")->findChildren<QToolButton*>())
            if (b->isVisibleTo(fenetre.get()) && b->text() == texte)
                return b;
        ADD_FAILURE() << "no button " << texte.toStdString();
        return nullptr;
    }
    QStringList Ordonnees() const
    {
        QStringList noms;
        for (int k = 1; k <= G().NbreOrdonnee; ++k)
            noms << G().coordonnee[k].nomY;
        return noms;
    }
    QPoint Point(int p) const { return PixelPage(G(), p); }
    void Survole(QPoint position) const
    {
        QMouseEvent e(QEvent::MouseMove, position, Boite()->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(Boite(), &e);
    }
    void DoubleClic(QPoint position) const
    {
        QTest::mouseDClick(Boite(), Qt::LeftButton, Qt::NoModifier, position);
        QTest::mouseRelease(Boite(), Qt::LeftButton, Qt::NoModifier, position);
    }
    // Five pages: T, k and m constants, R a text constant, t and v variables.
    void DocumentCinqPages()
    {
        t = Grandeur("t", "s");
        v = Grandeur("v", "m/s");
        T = Grandeur("T", "K", Constante);
        k = Grandeur("k", "", Constante);
        Pages(5, 4);
        Valeurs(T, {280, 290, 300, 310, 320});
        Valeurs(k, {2.1, 3.9, 6.2, 7.9, 10.1});
    }

    // Stands for the quantities window, without which the bus delivers nothing.
    class Journal : public TrecepteurMaj {
    public:
        void WMTavMaj(TWMTavMessage&) override {}
    } journal;
    TutilisateurFactice utilisateur;
    std::unique_ptr<TfgrapheParam> fenetre;
    Tgrandeur* t = nullptr;
    Tgrandeur* v = nullptr;
    Tgrandeur* T = nullptr;
    Tgrandeur* k = nullptr;
};

TEST_F(GrapheParametres, ControlesEtInstanceGlobale)
{
    DocumentCinqPages();
    Ouvre();
    EXPECT_EQ(fgrapheParam, fenetre.get());
    EXPECT_EQ(fenetre->windowTitle(), "Parameter graph");
    for (const char* nom :
         {"PaintBox", "PanelModele", "SplitterModele", "ToolBarModele", "MemoModele", "PanelAjuste",
          "AjusteBtn", "MajBtn", "TraceAutoCB", "ParamScrollBox", "memoResultat", "PanelCourbe", "ToolBarGr",
          "ToolBarGrandeurs", "TempsTB", "LabelErreur", "LabelX", "LabelY"})
        EXPECT_NE(fenetre->findChild<QWidget*>(nom), nullptr) << nom;
    for (const char* nom :
         {"ModeLinBtn", "PagesBtn", "TitreModeleBtn", "CurseurBtn", "CordonneesBtn", "ZoomAvantBtn",
          "ZoomArriereBtn", "ZoomAutoBtn", "ZoomManuelBtn", "ImprimeBtn", "CopierBtn", "IdentPagesBtn"})
        EXPECT_NE(fenetre->findChild<QAction*>(nom), nullptr) << nom;
    RetireFenetreEnfant(fenetre.get());
    fenetre.reset();
    EXPECT_EQ(fgrapheParam, nullptr);
}

TEST_F(GrapheParametres, SansConstanteNiParametreLeGrapheEstVide)
{
    Grandeur("t");
    Grandeur("y");
    Pages(5, 4);
    Ouvre();
    EXPECT_EQ(G().courbes.Count(), 0);
    EXPECT_FALSE(G().grapheOK);
    EXPECT_TRUE(utilisateur.erreurs.empty());
    for (auto* b : fenetre->findChild<QWidget*>("ToolBarGrandeurs")->findChildren<QToolButton*>())
        EXPECT_FALSE(b->isVisibleTo(fenetre.get()));
}

TEST_F(GrapheParametres, UneConstanteSansModeleDonneLaDeuxiemeVariableEnOrdonnee)
{
    Grandeur("t");
    Grandeur("v");
    const Tgrandeur* T = Grandeur("T", "K", Constante);
    Pages(5, 4);
    Valeurs(T, {1, 2, 3, 4, 5});
    Ouvre();
    EXPECT_EQ(G().coordonnee[1].nomX, "T");
    EXPECT_EQ(Ordonnees(), QStringList{"v"});
    EXPECT_TRUE(fenetre->findChild<QSlider*>("TempsTB")->isVisibleTo(fenetre.get()));
}

TEST_F(GrapheParametres, BoutonsDOrdonneesAjoutentRetirentEtRemplacent)
{
    Grandeur("t");
    Grandeur("v");
    for (const char* nom : {"A", "B", "C", "D"})
        Valeurs(Grandeur(nom, "", Constante), {});
    Pages(5, 4);
    ParametresPage({{"p1", {1, 2, 3, 4, 5}}, {"p2", {2, 3, 4, 5, 6}}, {"p3", {3, 4, 5, 6, 7}}});
    Ouvre();
    // Constants first, then the fitted parameters of the pages.
    QStringList boutons;
    for (auto* b : fenetre->findChild<QWidget*>("ToolBarGrandeurs")->findChildren<QToolButton*>())
        if (b->isVisibleTo(fenetre.get()))
            boutons << b->text();
    EXPECT_EQ(boutons, (QStringList{"A", "B", "C", "D", "p1", "p2", "p3"}));
    EXPECT_EQ(Bouton("p1")->toolTip(), QStringLiteral("Click: p1 as y-coordinate"));
    EXPECT_EQ(G().coordonnee[1].nomX, "A");
    EXPECT_EQ(Ordonnees(), QStringList{"B"});

    for (const char* nom : {"C", "D", "p1", "p2", "p3"})
        QTest::mouseClick(Bouton(nom), Qt::LeftButton);
    Peint();
    EXPECT_EQ(Ordonnees(), (QStringList{"B", "C", "D", "p1", "p2", "p3"}));
    // A seventh ordinate takes the place of the first.
    QTest::mouseClick(Bouton("A"), Qt::LeftButton);
    Peint();
    EXPECT_EQ(Ordonnees(), (QStringList{"A", "C", "D", "p1", "p2", "p3"}));
    // A plotted one goes away.
    QTest::mouseClick(Bouton("D"), Qt::LeftButton);
    Peint();
    EXPECT_EQ(Ordonnees(), (QStringList{"A", "C", "p1", "p2", "p3"}));
    EXPECT_EQ(G().courbes.Count(), 5);
}

TEST_F(GrapheParametres, ConstanteTexteEtiquetteLesPointsSansCourbe)
{
    DocumentCinqPages();
    Tgrandeur* R = Grandeur("nom", "", Constante, g_texte);
    for (int p = 1; p <= 5; ++p)
        tabPages[p]->TexteConst[static_cast<std::size_t>(R->indexG)] = QStringLiteral("essai %1").arg(p);
    Ouvre();
    EXPECT_EQ(Ordonnees(), QStringList{"k"});
    const int avant = G().courbes.Count();
    QTest::mouseClick(Bouton("nom"), Qt::LeftButton);
    Peint();
    EXPECT_EQ(G().courbes.Count(), avant);
    const TCourbe* c = G().courbes[0];
    EXPECT_TRUE(c->trace.contient(trTexte));
    ASSERT_TRUE(c->texteC);
    EXPECT_EQ(c->texteC->value(2), "essai 3");
}

TEST_F(GrapheParametres, VariableEnOrdonneeSuitLaBarreDeTemps)
{
    DocumentCinqPages();
    tabPages[2]->EcritNmes(2); // page 2 stops at row 1
    Ouvre();
    fenetre->GrapheP->coordonnee[1].nomY = "v";
    fenetre->GrapheP->modif.fixe(gmXY, true);
    Peint();
    auto* barre = fenetre->findChild<QSlider*>("TempsTB");
    ASSERT_TRUE(barre->isVisibleTo(fenetre.get()));
    barre->setMaximum(10);
    barre->setValue(3);
    Peint();
    const TCourbe* c = G().courbes[0];
    // Row r of v holds 2r; page 2 has only rows 0 and 1.
    EXPECT_EQ((*c->valY)[0], 6);
    EXPECT_EQ((*c->valY)[1], 2);
    EXPECT_EQ((*c->valY)[4], 6);
}

// "Points joined smoothed": a line through the points of a constant, and through a variable's
// points as read at the track bar's row, known only when the graph is painted. A clamped
// B-spline starts and ends on the first and last points and stays within their bounds.
TEST_F(GrapheParametres, CourbeLisseeParLesPoints)
{
    DocumentCinqPages();
    Ouvre();
    auto* barre = fenetre->findChild<QSlider*>("TempsTB");
    struct Cas {
        const char* ordonnee;
        double yDebut, yFin, yMin, yMax;
    };
    // Row 3 of v holds 6 on every page; k goes from 2.1 to 10.1.
    for (const Cas& cas : {Cas{"v", 6, 6, 6, 6}, Cas{"k", 2.1, 10.1, 2.1, 10.1}}) {
        SCOPED_TRACE(cas.ordonnee);
        TCoordonnee& o = fenetre->GrapheP->coordonnee[1];
        o.nomY = cas.ordonnee;
        o.Trace = {trPoint, trLigne};
        o.Ligne = LiSpline;
        fenetre->GrapheP->modif.fixe(gmXY, true);
        Peint();
        barre->setMaximum(10);
        barre->setValue(3);
        Peint();
        ASSERT_EQ(G().courbes.Count(), 2);
        const TCourbe& lissee = *G().courbes[1];
        ASSERT_GT(lissee.finC, 5);
        EXPECT_TRUE(lissee.trace.contient(trLigne));
        EXPECT_DOUBLE_EQ((*lissee.valX)[0], 280);
        EXPECT_DOUBLE_EQ((*lissee.valY)[0], cas.yDebut);
        EXPECT_DOUBLE_EQ((*lissee.valX)[static_cast<std::size_t>(lissee.finC)], 320);
        EXPECT_DOUBLE_EQ((*lissee.valY)[static_cast<std::size_t>(lissee.finC)], cas.yFin);
        for (int j = 0; j <= lissee.finC; ++j) {
            EXPECT_LE(std::abs((*lissee.valX)[static_cast<std::size_t>(j)] - 300), 20 + 1E-9) << j;
            EXPECT_GE((*lissee.valY)[static_cast<std::size_t>(j)], cas.yMin - 1E-9) << j;
            EXPECT_LE((*lissee.valY)[static_cast<std::size_t>(j)], cas.yMax + 1E-9) << j;
        }
        // The mouse on the smoothed line close to the first point: the page under it is page 1.
        int x = 0;
        int y = 0;
        G().WindowRT((*lissee.valX)[2], (*lissee.valY)[2], lissee.iMondeC, x, y);
        EXPECT_EQ(fenetre->PagePointProche(x, y), 1);
    }
}

TEST_F(GrapheParametres, CouleursDesCourbesDeModele)
{
    DocumentCinqPages();
    Ouvre();
    fenetre->AffichePanelModele(true);
    auto* memo = fenetre->findChild<QTextEdit*>("MemoModele");
    memo->setPlainText("k=a*T+b");
    fenetre->EffectueAjustement(true);
    Peint();
    const TColor couleurOrdonnee = G().coordonnee[1].couleur;
    std::vector<TColor> couleurs;
    for (int i = 0; i < G().courbes.Count(); ++i)
        if (G().courbes[i]->IndexModele > 0)
            couleurs.push_back(G().courbes[i]->Couleur);
    EXPECT_EQ(couleurs, std::vector<TColor>{couleurOrdonnee});

    memo->setPlainText("k=a*T+b\nk=c*T^2");
    fenetre->EffectueAjustement(true);
    Peint();
    couleurs.clear();
    for (int i = 0; i < G().courbes.Count(); ++i)
        if (G().courbes[i]->IndexModele > 0)
            couleurs.push_back(G().courbes[i]->Couleur);
    EXPECT_EQ(couleurs, (std::vector<TColor>{couleurCourbe[5], couleurCourbe[6]}));
    // The results of each model are written in its curve's colour, not in the one it had before.
    std::vector<QColor> resultats;
    const QTextDocument* memoResultat = fenetre->findChild<QTextEdit*>("memoResultat")->document();
    for (QTextBlock b = memoResultat->begin(); b.isValid(); b = b.next())
        if (b.text().startsWith("Standard deviation"))
            resultats.push_back(b.begin().fragment().charFormat().foreground().color());
    EXPECT_EQ(resultats, (std::vector<QColor>{plateforme::VersQColor(couleurCourbe[5]),
                                              plateforme::VersQColor(couleurCourbe[6])}));
    // Each model line of the text takes its curve's colour, and changing it is no new model.
    const QTextBlock seconde = memo->document()->findBlockByNumber(1);
    EXPECT_EQ(seconde.begin().fragment().charFormat().foreground().color(),
              plateforme::VersQColor(couleurCourbe[6]));
    EXPECT_TRUE(fenetre->etatModele.contient(ModeleConstruit));
}

TEST_F(GrapheParametres, DoubleClicSurUnePageInactiveLActiveEtRelanceLAjustement)
{
    DocumentCinqPages();
    Valeurs(k, {2, 4, 60, 8, 10}); // page 3 is an outlier
    Ouvre();
    fenetre->AffichePanelModele(true); // every page active then
    tabPages[3]->Active = false;
    fenetre->findChild<QTextEdit*>("MemoModele")->setPlainText("k=a*T+b");
    fenetre->EffectueAjustement(true);
    ASSERT_TRUE(fenetre->etatModele.contient(ModeleLineaire));
    EXPECT_NEAR(tabParametres[ParamGlb][1]->valeurCourante, 0.2, 1e-9);
    Peint();

    Survole(Point(3));
    EXPECT_EQ(Boite()->property("hint").toString(),
              QStringLiteral("|Inactive page (double-click on the point to change its state)"));
    Survole(Point(2));
    EXPECT_EQ(Boite()->property("hint").toString(),
              QStringLiteral("|Active page (double-click on the point to change its state)"));

    DoubleClic(Point(3));
    EXPECT_TRUE(tabPages[3]->Active);
    // The outlier, at the mean abscissa, now lifts the line: the fit ran again at once.
    EXPECT_NEAR(tabParametres[ParamGlb][1]->valeurCourante, 0.2, 1e-9);
    EXPECT_NEAR(tabParametres[ParamGlb][2]->valeurCourante, -54 + 54.0 / 5, 1e-9);
}

TEST_F(GrapheParametres, UnParametrePartageALaMemeIncertitudeEnKilogrammesEtEnGrammes)
{
    // k and the mass m share the slope a over seven pages; the masses in kg, then in g.
    T = Grandeur("T", "K", Constante);
    k = Grandeur("k", "", Constante);
    Tgrandeur* m = Grandeur("m", "kg", Constante);
    Pages(7, 4);
    Valeurs(T, {1, 2, 3, 4, 5, 6, 7});
    Valeurs(k, {3.2, 4.9, 7.1, 9.2, 10.8, 13.1, 15.0});
    const std::vector<double> masses = {-1.9, 0.1, 1.8, 4.2, 6.1, 7.7, 10.3};
    Ouvre();
    fenetre->AffichePanelModele(true);
    struct Cas {
        const char* unite;
        double facteur;
        const char* modele;
    };
    const Cas cas[] = {{"kg", 1, "k=a*T+b\nm=a*T+c"}, {"g", 1000, "k=a*T+b\nm=1000*(a*T+c)"}};
    QStringList resultats;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.unite);
        m->AffecteNomUnite(QString::fromLatin1(c.unite));
        std::vector<double> v;
        for (const double x : masses)
            v.push_back(c.facteur * x);
        Valeurs(m, v);
        fenetre->findChild<QTextEdit*>("MemoModele")->setPlainText(QString::fromLatin1(c.modele));
        fenetre->findChild<QPushButton*>("AjusteBtn")->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(NbreParametres[ParamGlb], 3);
        // numpy: the covariance from each model's own scatter, over the pages less its own
        // two parameters.
        EXPECT_NEAR(incertParamGlb[1], 0.03430236, 1e-7);
        const QStringList lignes = fenetre->findChild<QTextEdit*>("memoResultat")->toPlainText().split(u'\n');
        const qsizetype i = lignes.indexOf(QStringLiteral("Standard uncertainty"));
        ASSERT_GE(i, 0);
        ASSERT_GT(lignes.size(), i + 1);
        resultats << lignes[i + 1];
    }
    EXPECT_EQ(resultats[0], resultats[1]);
    EXPECT_TRUE(resultats[0].startsWith(QStringLiteral("a=(1.998 ±0.034)"))) << resultats[0].toStdString();
}

// With the values taken in SI units, a rate of millivolts over milliseconds is fitted in volts per
// second: the results give it that unit, not the millivolts of its ordinate, and the scatter of k
// in its own unit. numpy's least squares in the typed units: a = 2.0142857 (same number in V/s),
// b = 1 mV, standard errors 0.0494872 and 0.192725 mV, residual deviation 0.207020 mV.
TEST_F(GrapheParametres, UnTauxEnUnitesSIPorteLUniteDeSaValeur)
{
    T = Grandeur("T", "ms", Constante);
    k = Grandeur("k", "mV", Constante);
    Pages(6, 4);
    Valeurs(T, {1, 2, 3, 4, 5, 6});
    Valeurs(k, {3.1, 4.9, 7.2, 9.0, 10.8, 13.3});
    const bool gardeSI = uniteSIActive;
    uniteSIActive = true;
    Ouvre();
    fenetre->AffichePanelModele(true);
    fenetre->findChild<QTextEdit*>("MemoModele")->setPlainText("k=a*T+b");
    fenetre->findChild<QPushButton*>("AjusteBtn")->click();
    QCoreApplication::processEvents();
    uniteSIActive = gardeSI;
    ASSERT_EQ(NbreParametres[ParamGlb], 2);
    EXPECT_NEAR(tabParametres[ParamGlb][1]->valeurCourante, 2.0142857, 1e-6);
    EXPECT_NEAR(tabParametres[ParamGlb][2]->valeurCourante, 1e-3, 1e-9);
    const QStringList lignes = fenetre->findChild<QTextEdit*>("memoResultat")->toPlainText().split(u'\n');
    const qsizetype i = lignes.indexOf(QStringLiteral("Standard uncertainty"));
    ASSERT_GE(i, 1);
    ASSERT_GT(lignes.size(), i + 2);
    EXPECT_EQ(lignes[i - 1].toStdString(), "Standard deviation of k=207 µV");
    EXPECT_EQ(lignes[i + 1].toStdString(), "a=(2.014 ±0.049)V/s");
    EXPECT_EQ(lignes[i + 2].toStdString(), "b=(1.00 ±0.19)mV");
}

TEST_F(GrapheParametres, ValeurNonDefinieRendLaPageInactiveEtLeDit)
{
    DocumentCinqPages();
    Valeurs(k, {2, 4, std::nan(""), 8, 10});
    Ouvre();
    fenetre->AffichePanelModele(true);
    fenetre->findChild<QTextEdit*>("MemoModele")->setPlainText("k=a*T+b");
    fenetre->EffectueAjustement(true);
    auto* erreur = fenetre->findChild<QLabel*>("LabelErreur");
    EXPECT_TRUE(erreur->isVisibleTo(fenetre.get()));
    EXPECT_EQ(erreur->text(), QStringLiteral("Value not defined in page 3"));
    EXPECT_FALSE(tabPages[3]->Active);
}

TEST_F(GrapheParametres, FenetreReduiteSelonLaDisposition)
{
    DocumentCinqPages();
    QMdiArea zone;
    zone.resize(1000, 700);
    zone.show();
    for (const int disposition : {4, 0}) {
        SCOPED_TRACE(disposition);
        dispositionFenetres = static_cast<std::uint8_t>(disposition);
        auto* f = new TfgrapheParam;
        QMdiSubWindow* sous = zone.addSubWindow(f);
        f->FinChargement();
        sous->showMinimized();
        for (int code : {MajDebutFichier, MajFinFichier}) {
            TWMTavMessage m;
            m.WParam = static_cast<std::uintptr_t>(code);
            f->WMTavMaj(m);
        }
        EXPECT_EQ(sous->isMinimized(), disposition == 4);
        delete sous;
    }
    dispositionFenetres = 0;
}

TEST_F(GrapheParametres, PointCourantChangeLaPageParLeProtocole)
{
    DocumentCinqPages();
    Ouvre();
    struct Ecoute : TrecepteurMaj {
        std::vector<std::pair<int, int>> recus;
        void WMTavMaj(TWMTavMessage& m) override { recus.emplace_back(m.code(), pageCourante); }
    } ecoute;
    AjouteFenetreEnfant(&ecoute);
    fenetre->setPointCourant(2);
    RetireFenetreEnfant(&ecoute);
    EXPECT_EQ(pageCourante, 3);
    EXPECT_EQ(ecoute.recus, (std::vector<std::pair<int, int>>{{MajAvantPage, 1}, {MajPage, 3}}));

    // The parameter animation's frame: the points are read again, the model stays.
    Valeurs(k, {1, 1, 1, 1, 1});
    MajPageGrapheParam();
    Peint();
    EXPECT_EQ((*G().courbes[0]->valY)[4], 1);
}

TEST_F(GrapheParametres, BlocNatifSixOrdonneesEtSectionsInconnues)
{
    DocumentCinqPages();
    Ouvre();
    const auto disposition = dispositionFenetres;
    dispositionFenetres = 0;
    G().NbreOrdonnee = maxOrdonnee;
    for (int i = 1; i <= maxOrdonnee; ++i) {
        G().coordonnee[i].nomX = "T";
        G().coordonnee[i].nomY = QStringLiteral("y%1").arg(i);
        G().coordonnee[i].iMondeC = i <= 3 ? i : 1;
    }
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("bloc.txt");
    fichierTexte.OuvreEcriture(nom);
    fenetre->EcritConfig();
    EcritLigne("£0 FIN");
    fichierTexte.Ferme();
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    EXPECT_TRUE(octets.startsWith("&6 X\r\nT\r\n"));
    EXPECT_TRUE(octets.contains("&6 MONDE\r\n1\r\n2\r\n3\r\n1\r\n"));
    EXPECT_FALSE(octets.contains("FENETRE")); // only with the manual layout

    for (int i = 1; i <= maxOrdonnee; ++i)
        G().coordonnee[i] = TCoordonnee();
    G().NbreOrdonnee = 1;
    ASSERT_TRUE(fichierTexte.OuvreLecture(nom));
    LitLigne();
    fenetre->LitConfig();
    fichierTexte.Ferme();
    EXPECT_TRUE(fenetre->majFichierEnCours);
    EXPECT_EQ(G().NbreOrdonnee, 6);
    EXPECT_EQ(G().coordonnee[6].nomY, "y6");
    EXPECT_EQ(G().coordonnee[3].iMondeC, 3);
    EXPECT_EQ(ligneCourante, "£0 FIN");

    // An unknown section is left with its lines, a count above six reads six, a world out of the
    // graph's is brought back into it, and the block ends at the first line without "&".
    const QString autre = dossier.filePath("autre.txt");
    {
        QFile g(autre);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("&2 INCONNU\r\n&9 Y\r\n&1 MONDE\r\n"
                "&8 Y\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n"
                "&2 MONDE\r\n7\r\n-3\r\nsuite\r\n");
    }
    ASSERT_TRUE(fichierTexte.OuvreLecture(autre));
    LitLigne();
    fenetre->LitConfig();
    fichierTexte.Ferme();
    EXPECT_EQ(G().NbreOrdonnee, 6);
    EXPECT_EQ(G().coordonnee[6].nomY, "f");
    EXPECT_EQ(G().coordonnee[1].iMondeC, 3);
    EXPECT_EQ(G().coordonnee[2].iMondeC, mondeY);
    EXPECT_EQ(ligneCourante, "suite");
    dispositionFenetres = disposition;
}

TEST_F(GrapheParametres, ElementXmlOrdonneesEchellesEtModele)
{
    DocumentCinqPages();
    Ouvre();
    const QStringList modele{"' a line with  blanks", "", "k = a*T + b", "\"quoted\""};
    fenetre->FixeLignesModele(modele);
    G().NbreOrdonnee = 2;
    G().coordonnee[1].nomX = "T";
    G().coordonnee[1].nomY = "k";
    G().coordonnee[1].iMondeC = 1;
    G().coordonnee[2].nomX = "T";
    G().coordonnee[2].nomY = "T";
    G().coordonnee[2].iMondeC = 2;
    G().monde[2].Graduation = gLog;
    G().monde[2].zeroInclus = true;
    QString texte;
    {
        QXmlStreamWriter w(&texte);
        w.writeStartElement("GrapheP");
        fenetre->EcritConfigXML(w);
        w.writeEndElement();
    }
    EXPECT_TRUE(texte.contains("<Modelisation>"));

    fenetre->FixeLignesModele({});
    G().monde[2].Graduation = gLin;
    G().monde[2].zeroInclus = false;
    G().coordonnee[2] = TCoordonnee();
    // An ordinate index out of 1..6 is passed over; a world out of the graph's is brought back.
    texte.replace("</GrapheP>", "<COORD Index=\"9\"><Y>z</Y></COORD>"
                                "<COORD Index=\"3\"><X>T</X><Y>k</Y><MONDE>12</MONDE></COORD></GrapheP>");
    QXmlStreamReader r(texte);
    ASSERT_TRUE(r.readNextStartElement());
    fenetre->LitConfigXML(r);
    EXPECT_FALSE(r.hasError());
    EXPECT_EQ(fenetre->LignesModele(), modele);
    EXPECT_EQ(G().NbreOrdonnee, 3);
    EXPECT_EQ(G().coordonnee[2].nomY, "T");
    EXPECT_EQ(G().coordonnee[2].iMondeC, 2);
    EXPECT_EQ(G().coordonnee[3].iMondeC, 3);
    EXPECT_EQ(G().monde[2].Graduation, gLog);
    EXPECT_TRUE(G().monde[2].zeroInclus);
    EXPECT_EQ(G().monde[2].Axe, T);
    EXPECT_EQ(G().monde[mondeX].Axe, T);
}

// The curves of the parameter graph stand for all the pages: no page titles its picture.
TEST_F(GrapheParametres, ImageLatexSansTitreDePage)
{
    DocumentCinqPages();
    Ouvre();
    ASSERT_GT(G().courbes.Count(), 0);
    QTemporaryDir dossier;
    listeLatex.clear();
    fenetre->VersLatex(dossier.filePath("rapport.tex"));
    EXPECT_TRUE(listeLatex.contains(",title={}")) << listeLatex.join('\n').toStdString();
    listeLatex.clear();
}

TEST_F(GrapheParametres, PanneauxDeParametresEtResultats)
{
    DocumentCinqPages();
    Ouvre();
    fenetre->AffichePanelModele(true);
    fenetre->findChild<QTextEdit*>("MemoModele")->setPlainText("k=a*T+b");
    fenetre->EffectueAjustement(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(NbreParametres[ParamGlb], 2);
    EXPECT_TRUE(fenetre->findChild<QWidget*>("PanelParam2")->isVisibleTo(fenetre.get()));
    EXPECT_FALSE(fenetre->findChild<QWidget*>("PanelParam3")->isVisibleTo(fenetre.get()));
    // A linear model tells its correlation coefficient; its lines take the model's colour.
    auto* memoResultat = fenetre->findChild<QTextEdit*>("memoResultat");
    const QStringList resultats = memoResultat->toPlainText().split(u'\n');
    ASSERT_GE(resultats.size(), 3);
    EXPECT_TRUE(resultats[0].startsWith("Correlation coef.=0.99")) << resultats[0].toStdString();
    EXPECT_TRUE(resultats[1].startsWith("Standard deviation of k")) << resultats[1].toStdString();
    EXPECT_EQ(resultats[2], "Standard uncertainty");
    const auto couleur = [memoResultat](int ligne) {
        QTextCursor curseur(memoResultat->document()->findBlockByNumber(ligne));
        curseur.movePosition(QTextCursor::Right);
        return curseur.charFormat().foreground().color();
    };
    EXPECT_EQ(couleur(1), plateforme::VersQColor(tabModelesGlb[1]->couleur));
    EXPECT_EQ(couleur(2), QColor(Qt::black));

    // Holding "+2%" repeats it after 400 ms, then every 100 ms, until released.
    Tgrandeur& a = *tabParametres[ParamGlb][1];
    const double depart = a.valeurCourante;
    auto* plus = fenetre->findChild<QToolButton*>("PlusBtn");
    QTest::mousePress(plus, Qt::LeftButton);
    EXPECT_EQ(fenetre->RepeatTimer->interval(), 400);
    QTRY_VERIFY(a.valeurCourante > depart * 1.023 * 1.0001);
    ASSERT_GT(a.valeurCourante, depart * 1.023 * 1.0001);
    EXPECT_EQ(fenetre->RepeatTimer->interval(), 100);
    QTest::mouseRelease(plus, Qt::LeftButton);
    EXPECT_FALSE(fenetre->RepeatTimer->isActive());
    const double n = std::log(a.valeurCourante / depart) / std::log(1.023);
    EXPECT_NEAR(n, std::round(n), 1e-9); // whole steps of +2%
    const double avant = a.valeurCourante;
    fenetre->findChild<QToolButton*>("SigneBtn")->click();
    EXPECT_EQ(a.valeurCourante, -avant);
    fenetre->findChild<QToolButton*>("MoinsBtn")->click();
    EXPECT_EQ(a.valeurCourante, -avant * 0.9775171065493646);

    // A character typed unticks automatic plotting; Tab reads the value and moves on, and the
    // models are not evaluated again.
    QLineEdit* edit1 = fenetre->EditParam(1);
    QLineEdit* edit2 = fenetre->EditParam(2);
    fenetre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    edit1->setFocus();
    edit1->clear();
    auto* traceAuto = fenetre->findChild<QCheckBox*>("TraceAutoCB");
    ASSERT_TRUE(traceAuto->isChecked());
    QCoreApplication::processEvents();
    edit1->selectAll();
    QTest::keyClicks(edit1, "3.5");
    EXPECT_FALSE(traceAuto->isChecked());
    EXPECT_TRUE(G().OptionModele.contient(OmManuel));
    QTest::keyClick(edit1, 'x'); // refused by the number filter
    EXPECT_EQ(edit1->text(), "3.5");
    QTest::keyClick(edit1, Qt::Key_Tab);
    EXPECT_EQ(a.valeurCourante, 3.5);
    QTRY_VERIFY(edit2->hasFocus());
    ASSERT_TRUE(edit2->hasFocus());
    QCoreApplication::processEvents();
    EXPECT_EQ(fenetre->ParamCourant, 2);
    EXPECT_TRUE(G().OptionModele.contient(OmManuel)); // the models wait for automatic plotting

    // An edit that cannot be read keeps the focus and says nothing.
    QTest::keyClicks(edit2, "2*");
    QTest::keyClick(edit2, Qt::Key_Tab);
    EXPECT_TRUE(edit2->hasFocus());
    EXPECT_TRUE(utilisateur.messages.isEmpty());

    // Manual parameters: the results tell how to optimise.
    edit2->setText("1");
    QTest::keyClick(edit2, Qt::Key_Up);
    traceAuto->setChecked(true);
    QTRY_VERIFY(
        !fenetre->findChild<QTextEdit*>("memoResultat")->toPlainText().contains("Standard uncertainty"));
    const QStringList lignes = fenetre->findChild<QTextEdit*>("memoResultat")->toPlainText().split('\n');
    ASSERT_GE(lignes.size(), 3);
    EXPECT_EQ(lignes.mid(lignes.size() - 3),
              (QStringList{"Result of manually adjusting", "the parameters. To optimize,", "click Adjust"}));
}

TEST_F(GrapheParametres, TexteDuModeleCompileEtPartieFautiveSelectionnee)
{
    DocumentCinqPages();
    Ouvre();
    fenetre->AffichePanelModele(true);
    auto* memo = fenetre->findChild<QTextEdit*>("MemoModele");
    auto* maj = fenetre->findChild<QToolButton*>("MajBtn");
    // Trailing empty lines but one go at the update.
    memo->setPlainText("k=a*T+b\n\n\n\n");
    ASSERT_TRUE(maj->isEnabled());
    maj->click();
    QTRY_COMPARE(fenetre->LignesModele(), (QStringList{"k=a*T+b", ""}));
    EXPECT_TRUE(fenetre->etatModele.contient(ModeleDefini));
    EXPECT_FALSE(maj->isEnabled());

    // A line that is no model stops the compilation: the message, and the caret on the line.
    memo->setPlainText("k=a*T+b\nk*T");
    maj->click();
    QTRY_COMPARE(utilisateur.erreurs.size(), std::size_t{1});
    EXPECT_EQ(utilisateur.erreurs.back().texte, "Function syntax: name=expression");
    EXPECT_EQ(memo->textCursor().position(), 8);
    EXPECT_TRUE(maj->isEnabled());
    EXPECT_FALSE(fenetre->etatModele.contient(ModeleDefini));

    // Return of the keypad updates instead of breaking the line.
    memo->setPlainText("k=a*T+b\nk=c*T");
    QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(NbreModelesGlb, 2);
    EXPECT_EQ(fenetre->LignesModele(), (QStringList{"k=a*T+b", "k=c*T"}));
}

TEST_F(GrapheParametres, DialogueDeModeleManuelOuPredefini)
{
    DocumentCinqPages();
    TChoixModeleGlbDlg& dialogue = ChoixModeleGlbDlgCree(nullptr);
    struct Fin {
        ~Fin()
        {
            delete ChoixModeleGlbDlg;
            avecDecibel = false;
        }
    } fin;
    auto* ajoute = dialogue.findChild<QPushButton*>("AjouteBtn");
    auto* nouveau = dialogue.findChild<QPushButton*>("NouveauBtn");
    dialogue.AppelQuibex = true;

    // Four fitted models: none can be added.
    NbreModelesGlb = 4;
    dialogue.PageDepart(true);
    dialogue.show();
    EXPECT_FALSE(ajoute->isVisibleTo(&dialogue));
    EXPECT_EQ(nouveau->text(), "&Replace fit");
    dialogue.hide();

    // A predefined low-pass in dB replaces the models and stays a first-order low-pass.
    NbreModelesGlb = 2;
    dialogue.show();
    EXPECT_TRUE(ajoute->isVisibleTo(&dialogue));
    EXPECT_EQ(ajoute->text(), "&Add fit");
    dialogue.findChild<QToolButton*>("SpeedButton6")->click();
    dialogue.findChild<QCheckBox*>("DecibelCB")->setChecked(true);
    nouveau->click();
    EXPECT_EQ(dialogue.result(), QDialog::Accepted);
    EXPECT_EQ(dialogue.ModeleChoisi, mgPasseBas1);
    EXPECT_TRUE(avecDecibel);
    EXPECT_TRUE(dialogue.EffaceModele);
    EXPECT_EQ(NbreModelesGlb, 1);

    // A typed model that does not compile keeps the dialog open with the faulty part selected.
    NbreModelesGlb = 0;
    tabModelesGlb[1]->indexX = IndexNom("T");
    tabModelesGlb[1]->indexY = IndexNom("k");
    tabModelesGlb[1]->expression.clear();
    dialogue.PageDepart(false);
    dialogue.show();
    auto* edit = dialogue.findChild<QLineEdit*>("yEdit");
    EXPECT_EQ(edit->text(), "k(T)=");
    EXPECT_FALSE(ajoute->isVisibleTo(&dialogue));
    EXPECT_EQ(nouveau->text(), "&OK");
    edit->setText("k(T)=a*T+)");
    nouveau->click();
    EXPECT_TRUE(dialogue.isVisible());
    ASSERT_EQ(utilisateur.erreurs.size(), std::size_t{1});
    EXPECT_TRUE(edit->hasSelectedText() || edit->cursorPosition() > 5);
    edit->setText("k(T)=a*T+b");
    nouveau->click();
    EXPECT_FALSE(dialogue.isVisible());
    EXPECT_EQ(dialogue.ModeleChoisi, mgManuel);
    EXPECT_EQ(NbreModelesGlb, 1);
}

TEST_F(GrapheParametres, ModeleGraphiqueEstimeDesPagesEtSuitSesPoignees)
{
    DocumentCinqPages();
    ajusteAutoGr = false;
    Ouvre();
    fenetre->AffichePanelModele(true);
    QuandModal<TChoixModeleGlbDlg>([](TChoixModeleGlbDlg* d) {
        d->findChild<QToolButton*>("DroiteBtn")->click();
        d->findChild<QPushButton*>("NouveauBtn")->click();
    });
    fenetre->findChild<QAction*>("ModeLinBtn")->trigger();
    ASSERT_EQ(NbreModelesGlb, 1);
    EXPECT_EQ(fenetre->LignesModele(), modelesGraphiquesGlb[1].Expression);
    EXPECT_EQ(fenetre->Curseur, curModeleGr);
    ASSERT_TRUE(fenetre->etatModele.contient(ModeleConstruit));
    EXPECT_NEAR(tabParametres[ParamGlb][1]->valeurCourante, 0.2, 0.01); // the estimate: k ≈ 0.2·T - 54
    Peint();

    // Dragging a handle up steepens the line, and the parameters follow it.
    TmodeleGr& modele = modelesGraphiquesGlb[1];
    const QPoint poignee(modele.Xi[2], modele.Yi[2]);
    const double pente = tabParametres[ParamGlb][1]->valeurCourante;
    QTest::mousePress(Boite(), Qt::LeftButton, {}, poignee);
    QMouseEvent deplace(QEvent::MouseMove, poignee + QPoint(0, -40), Boite()->mapToGlobal(poignee + QPoint(0, -40)),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Boite(), &deplace);
    QTest::mouseRelease(Boite(), Qt::LeftButton, {}, poignee + QPoint(0, -40));
    EXPECT_GT(tabParametres[ParamGlb][1]->valeurCourante, pente * 1.01);
    EXPECT_EQ(fenetre->EditParam(1)->text(), FormatReel3(tabParametres[ParamGlb][1]->valeurCourante));

    // Growing data are no decay: no model.
    QuandModal<TChoixModeleGlbDlg>([](TChoixModeleGlbDlg* d) {
        d->findChild<QToolButton*>("SpeedButton7")->click();
        d->findChild<QPushButton*>("NouveauBtn")->click();
    });
    fenetre->findChild<QAction*>("ModeLinBtn")->trigger();
    ASSERT_FALSE(utilisateur.erreurs.empty());
    EXPECT_EQ(utilisateur.erreurs.back().texte, "Data inconsistent with the model");
    EXPECT_EQ(NbreModelesGlb, 0);
    ajusteAutoGr = true;
    delete ChoixModeleGlbDlg;
}

TEST_F(GrapheParametres, TitresDuModeleSurLeGraphe)
{
    DocumentCinqPages();
    Ouvre();
    fenetre->AffichePanelModele(true);
    fenetre->findChild<QTextEdit*>("MemoModele")->setPlainText("' droite\nk=a*T+b");
    fenetre->EffectueAjustement(true);
    Peint();
    // "Title": the model text framed near the top.
    fenetre->findChild<QAction*>("TitreModeleBtn")->trigger();
    ASSERT_EQ(G().Dessins.Count(), 1);
    EXPECT_EQ(G().Dessins[0]->Texte, (QStringList{"' droite", "k=a*T+b"}));
    EXPECT_TRUE(G().Dessins[0]->avecCadre);

    // The fit caption: the global model is code %M6, in the fifth curve colour.
    QuandModal<TOptionsAffModeleDlg>([](TOptionsAffModeleDlg* d) {
        EXPECT_TRUE(d->isGlobal);
        // The global parameters are offered though no page has a model.
        auto* parametres = d->findChild<QListWidget*>("ListeParamBox");
        EXPECT_TRUE(parametres->isVisibleTo(d));
        ASSERT_EQ(parametres->count(), 2);
        EXPECT_EQ(parametres->item(1)->text(), "b");
        parametres->item(1)->setCheckState(Qt::Checked);
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    fenetre->findChild<QMenu*>("PopupMenuModele")->findChild<QAction*>("TitreModeleItem")->trigger();
    ASSERT_EQ(G().Dessins.Count(), 2);
    const Tdessin& legende = *G().Dessins[1];
    EXPECT_EQ(legende.Texte, (QStringList{"%M6", "%P2"}));
    EXPECT_EQ(legende.pen.couleur, couleurCourbe[5]);
    EXPECT_TRUE(legende.paramModeleBrut);
    delete OptionsAffModeleDlg;
}

class GrapheParametresCadre : public Cadre {
protected:
    // The frame showing the parameter graph of five pages with constants T and k, the model
    // panel open.
    void OuvreFenetre()
    {
        for (auto [nom, genre] : {std::pair{"t", Variable}, {"v", Variable}, {"T", Constante}, {"k", Constante}}) {
            auto g = std::make_unique<Tgrandeur>();
            g->init(QString::fromLatin1(nom), QString(), QString(), genre);
            AjouteGrandeur(g);
        }
        MajListesGrandeurs();
        CreePages(5, 4);
        const double ts[] = {280, 290, 300, 310, 320};
        const double ks[] = {2.1, 3.9, 6.2, 7.9, 10.1};
        for (int p = 1; p <= 5; ++p) {
            tabPages[p]->ValeurConst[static_cast<std::size_t>(IndexNom("T"))] = ts[p - 1];
            tabPages[p]->ValeurConst[static_cast<std::size_t>(IndexNom("k"))] = ks[p - 1];
        }
        EnregistreFenetreGrapheParam();
        Cree();
        cadre->GrandeursOpen();
        cadre->resize(1200, 800);
        cadre->show();
        cadre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
        cadre->UpdateMenuItems();
        Commande("GrapheConstBtn")->trigger();
        ASSERT_NE(fgrapheParam, nullptr);
        Boite()->repaint();
        ASSERT_TRUE(G().grapheOK);
        Boite()->setFocus();
        QTRY_VERIFY(Boite()->hasFocus());
    }
    QWidget* Boite() const { return fgrapheParam->findChild<QWidget*>("PaintBox"); }
    TgrapheTav& G() const { return *fgrapheParam->GrapheP; }
    // Keys go where the focus is, through the frame's shortcuts.
    static void Touche(int cle, Qt::KeyboardModifiers avec = {})
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(cle), avec);
    }
    void Pointe(QPoint p) const { QTest::mouseMove(Boite(), p); }
    QPoint Point(int p) const { return PixelPage(G(), p); }
    QAction* ItemAxes(const char* nom) const
    {
        return fgrapheParam->findChild<QMenu*>("PopupMenuAxes")->findChild<QAction*>(QString::fromLatin1(nom));
    }
};

TEST_F(GrapheParametresCadre, ToucheDuPanneauEtDuGrapheDansLeCadre)
{
    OuvreFenetre();
    // F9 opens and folds the model panel.
    Touche(Qt::Key_F9);
    ASSERT_TRUE(fgrapheParam->PanelModeleOuvert());
    Touche(Qt::Key_F9);
    EXPECT_FALSE(fgrapheParam->PanelModeleOuvert());
    Touche(Qt::Key_F9);
    ASSERT_TRUE(fgrapheParam->PanelModeleOuvert());

    // F2 updates the models, where the frame would otherwise save.
    fgrapheParam->findChild<QTextEdit*>("MemoModele")->setPlainText("k=a*T+b");
    Boite()->setFocus();
    Touche(Qt::Key_F2);
    QTRY_VERIFY(fgrapheParam->ModeleCalcule);
    EXPECT_EQ(NbreModelesGlb, 1);
    EXPECT_NEAR(tabParametres[ParamGlb][1]->valeurCourante, 0.2, 0.01);

    // The arrows move the pointer by one pixel over the graph.
    Pointe(Point(2) + QPoint(30, 0));
    const QPoint avant = QCursor::pos();
    Touche(Qt::Key_Right);
    Touche(Qt::Key_Down);
    EXPECT_EQ(QCursor::pos(), avant + QPoint(1, 1));

    // Space with the standard tool inverts the page of the point under the pointer.
    Pointe(Point(2));
    Touche(Qt::Key_Space);
    EXPECT_FALSE(tabPages[2]->Active);
    Touche(Qt::Key_Space);
    EXPECT_TRUE(tabPages[2]->Active);

    // Delete takes the annotation under the pointer.
    auto d = std::make_unique<Tdessin>(&G());
    d->isTexte = false;
    d->iMonde = mondeY;
    d->x1 = 285;
    d->y1 = 9;
    d->x2 = 315;
    d->y2 = 9;
    Tdessin* ligne = d.get();
    G().Dessins.Add(std::move(d));
    Boite()->repaint();
    Pointe(QPoint(ligne->x1i, ligne->y1i));
    Touche(Qt::Key_Delete);
    EXPECT_EQ(G().Dessins.Count(), 0);

    // With the crosshair, Space pins a point; over two pinned points within reach, it takes
    // both away and pins nothing.
    fgrapheParam->AffecteCurseur(curReticule);
    const QPoint centre = Boite()->rect().center();
    Pointe(centre);
    Touche(Qt::Key_Space);
    Pointe(centre + QPoint(16, 0));
    Touche(Qt::Key_Space);
    ASSERT_EQ(G().Equivalences[0].Count(), 2);
    EXPECT_EQ(G().Equivalences[0][0]->ligneRappel, lrReticule);
    Pointe(centre + QPoint(8, 2));
    Touche(Qt::Key_Space);
    EXPECT_EQ(G().Equivalences[0].Count(), 0);
    Pointe(centre);
    Touche(Qt::Key_Space);
    EXPECT_EQ(G().Equivalences[0].Count(), 1);
    ItemAxes("SupprReticuleItem")->trigger();
    EXPECT_EQ(G().Equivalences[0].Count(), 0);
}

// A page left out of the graph by Space or by a double click is left out in the saved document:
// the change makes Exit ask, as the page dialog's does.
TEST_F(GrapheParametresCadre, PageTakenOutOnTheGraphIsADocumentChange)
{
    OuvreFenetre();
    struct Cas {
        const char* nom;
        std::function<void()> geste;
    };
    const Cas cas[] = {{"Space",
                        [this] {
                            Pointe(Point(2));
                            Touche(Qt::Key_Space);
                        }},
                       {"double click", [this] {
                            QTest::mouseDClick(Boite(), Qt::LeftButton, {}, Point(2));
                            QTest::mouseRelease(Boite(), Qt::LeftButton, {}, Point(2));
                        }}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        modifDonnees = false;
        c.geste();
        EXPECT_FALSE(tabPages[2]->Active);
        EXPECT_TRUE(modifDonnees);
        tabPages[2]->Active = true;
    }
    modifDonnees = false;
}

TEST_F(GrapheParametresCadre, PagesSauvegardeImpressionEtEchelleVerrouillee)
{
    OuvreFenetre();
    fgrapheParam->AffichePanelModele(true);
    fgrapheParam->findChild<QTextEdit*>("MemoModele")->setPlainText("k=a*T+b");
    fgrapheParam->EffectueAjustement(true);
    QCoreApplication::processEvents();

    // The pages dialog: a page left out of the fit changes it.
    tabPages[3]->ValeurConst[static_cast<std::size_t>(IndexNom("k"))] = 60;
    QuandModal<QDialog>([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Pages taken into account in the fit");
        d->accept();
    });
    fgrapheParam->findChild<QAction*>("PagesBtn")->trigger();
    EXPECT_GT(tabParametres[ParamGlb][2]->valeurCourante, -54 + 1);

    // "Save graph" writes the picture the name asks for.
    const QString image = dossier.filePath("graphe.png");
    QuandModal<QFileDialog>([image](QFileDialog* d) {
        NommeFichier(d, image);
        QMetaObject::invokeMethod(d, "accept");
    });
    ItemAxes("EnregistreItem")->trigger();
    EXPECT_TRUE(QImage(image).width() > 0);

    // Printing with the panel open: the graph, then the model and its results.
    const QString pdf = dossier.filePath("graphe.pdf");
    DirigeImpressionVersPdf(pdf);
    utilisateur.reponses = {true};
    // A dialog that went leaves the focus nowhere: the user clicks the graph again.
    cadre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
    Boite()->setFocus();
    QTRY_VERIFY(Boite()->hasFocus());
    Touche(Qt::Key_I, Qt::AltModifier);
    DirigeImpressionVersPdf({});
    EXPECT_EQ(utilisateur.questions.back().texte, "Printing graph");
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // With the manual scale locked, the track bar keeps the scale.
    G().monde[mondeX].defini = true;
    G().useDefaut = true;
    auto* manuel = fgrapheParam->findChild<QAction*>("ZoomManuelBtn");
    manuel->setChecked(true);
    auto* barre = fgrapheParam->findChild<QSlider*>("TempsTB");
    barre->setMaximum(10);
    barre->setValue(barre->value() + 1);
    EXPECT_TRUE(G().monde[mondeX].defini);
    EXPECT_TRUE(G().useDefaut);
    manuel->setChecked(false);
    barre->setValue(barre->value() + 1);
    EXPECT_FALSE(G().monde[mondeX].defini);
}

TEST_F(GrapheParametresCadre, RemplacerParUnModelePredefiniApresUnModeleManuelFautif)
{
    OuvreFenetre();
    ajusteAutoGr = false;
    fgrapheParam->AffichePanelModele(true);
    auto* memo = fgrapheParam->findChild<QTextEdit*>("MemoModele");
    memo->setPlainText("k=c*T");
    fgrapheParam->EffectueAjustement(true);
    ASSERT_EQ(NbreModelesGlb, 1);
    struct Fin {
        ~Fin()
        {
            delete ChoixModeleGlbDlg;
            delete OptionsAffModeleDlg;
        }
    } fin;

    // A manual model that does not compile, then "Replace" on the predefined page, where
    // "Droite" shows pressed.
    QuandModal<TChoixModeleGlbDlg>([this](TChoixModeleGlbDlg* d) {
        auto* pages = d->findChild<QTabWidget*>("PageControl");
        auto* remplace = d->findChild<QPushButton*>("NouveauBtn");
        pages->setCurrentWidget(d->findChild<QWidget*>("ModManuel"));
        d->findChild<QLineEdit*>("yEdit")->setText("k(T)=a*T+)");
        remplace->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(utilisateur.erreurs.size(), std::size_t{1});
        pages->setCurrentWidget(d->findChild<QWidget*>("ModQuibex"));
        EXPECT_TRUE(d->findChild<QToolButton*>("DroiteBtn")->isChecked());
        remplace->click();
    });
    fgrapheParam->findChild<QAction*>("ModeLinBtn")->trigger();
    EXPECT_EQ(ChoixModeleGlbDlg->ModeleChoisi, mgAffine);
    EXPECT_EQ(fgrapheParam->LignesModele(), QStringList{"k=a*T+b"});
    EXPECT_EQ(NbreModelesGlb, 1);
}

// "Droite" replaced by a typed model: the straight line leaves no handle, and a drag where one
// stood changes neither the parameters nor the results text.
TEST_F(GrapheParametresCadre, UnModeleManuelQuiRemplaceLaDroiteNeLaissePasSesPoignees)
{
    OuvreFenetre();
    fgrapheParam->AffichePanelModele(true);
    struct Fin {
        ~Fin()
        {
            delete ChoixModeleGlbDlg;
            delete OptionsAffModeleDlg;
        }
    } fin;
    QuandModal<TChoixModeleGlbDlg>([](TChoixModeleGlbDlg* d) {
        d->findChild<QToolButton*>("DroiteBtn")->click();
        d->findChild<QPushButton*>("NouveauBtn")->click();
    });
    fgrapheParam->findChild<QAction*>("ModeLinBtn")->trigger();
    ASSERT_EQ(fgrapheParam->Curseur, curModeleGr);
    Boite()->repaint();
    const QPoint poignee(modelesGraphiquesGlb[1].Xi[2], modelesGraphiquesGlb[1].Yi[2]);

    QuandModal<TChoixModeleGlbDlg>([](TChoixModeleGlbDlg* d) {
        d->findChild<QTabWidget*>("PageControl")->setCurrentWidget(d->findChild<QWidget*>("ModManuel"));
        d->findChild<QLineEdit*>("yEdit")->setText("k(T)=c/T");
        d->findChild<QPushButton*>("NouveauBtn")->click();
    });
    fgrapheParam->findChild<QAction*>("ModeLinBtn")->trigger();
    ASSERT_EQ(fgrapheParam->LignesModele(), QStringList{"k(T)=c/T"});
    EXPECT_NE(fgrapheParam->Curseur, curModeleGr);
    Boite()->repaint();
    auto* resultats = fgrapheParam->findChild<QTextEdit*>("memoResultat");
    const QString texte = resultats->toPlainText();
    const double c = tabParametres[ParamGlb][1]->valeurCourante;
    ASSERT_TRUE(texte.contains("Standard uncertainty")) << texte.toStdString();

    QTest::mousePress(Boite(), Qt::LeftButton, {}, poignee);
    QMouseEvent glisse(QEvent::MouseMove, poignee + QPoint(0, -40),
                       Boite()->mapToGlobal(poignee + QPoint(0, -40)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(Boite(), &glisse);
    QTest::mouseRelease(Boite(), Qt::LeftButton, {}, poignee + QPoint(0, -40));
    Boite()->repaint();
    EXPECT_EQ(resultats->toPlainText().toStdString(), texte.toStdString());
    EXPECT_EQ(tabParametres[ParamGlb][1]->valeurCourante, c);
}

TEST_F(GrapheParametresCadre, LaCommandeDuCadreOuvreLaFenetre)
{
    for (auto [nom, genre] : {std::pair{"t", Variable}, {"v", Variable}, {"T", Constante}}) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(QString::fromLatin1(nom), QString(), QString(), genre);
        AjouteGrandeur(g);
    }
    MajListesGrandeurs();
    CreePages(3, 4);
    EnregistreFenetreGrapheParam();
    Cree();
    cadre->show();
    cadre->UpdateMenuItems();
    QAction* bouton = Commande("GrapheConstBtn");
    QAction* item = Commande("GrapheConstItem");
    EXPECT_TRUE(bouton->isVisible());
    EXPECT_TRUE(item->isVisible());
    ASSERT_TRUE(bouton->isEnabled());
    bouton->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    EXPECT_EQ(cadre->Fenetre(TfenetreCadre::grapheParam), fgrapheParam);
    EXPECT_FALSE(fgrapheParam->majFichierEnCours);
    // A replaced document takes the window with it.
    cadre->FermeFenetresDependantes();
    QTRY_COMPARE(fgrapheParam, nullptr);

    // Two pages are not enough to plot one point per page.
    NbrePages = 2;
    cadre->UpdateMenuItems();
    EXPECT_FALSE(bouton->isVisible());
}

TEST_F(GrapheParametresCadre, UnDocumentAvecModeleGlobalOuvreLaFenetreEtSeRelitALIdentique)
{
    VueProgrammeEssai vue;
    modifConfig = true; // the settings stay those of the test
    EnregistreFenetreGrapheParam();
    Cree();
    cadre->show();
    // Something hears the bus in place of the quantities window, as in the program.
    cadre->GrandeursOpen();
    // Three pages with a constant T and a parameter graph model of k against T.
    QByteArray texte = "QUORVANE TAVINEXO WINDOWS 1.0\r\n";
    const QByteArray section = "\xa3";
    texte += section + "2 NOM VAR\r\nt\r\nu\r\n" + section + "2 NOM CONST\r\nT\r\nk\r\n";
    texte += section + "2 MODELEGLB\r\n' droite\r\nk=a*T+b\r\n";
    for (int p = 1; p <= 3; ++p) {
        texte += section + "1 PAGE COMMENT\r\npage " + QByteArray::number(p) + "\r\n";
        texte += "&2 VALEUR VAR\r\n 0 1\r\n 1 2\r\n";
        texte += "&2 VALEUR CONST\r\n " + QByteArray::number(10 * p) + "\r\n " +
                 QByteArray::number(2 * p + 1) + "\r\n";
    }
    const QString lu = dossier.filePath("global.tw3");
    {
        QFile f(lu);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }
    ASSERT_TRUE(cadre->LitFichier(lu, false, false));
    // The quantities window compiles the document it was handed and announces it.
    EnvoieMessageMaj(MajGrandeur);
    ASSERT_NE(fgrapheParam, nullptr);
    EXPECT_EQ(fgrapheParam->LignesModele(), (QStringList{"' droite", "k=a*T+b"}));
    EXPECT_FALSE(fgrapheParam->majFichierEnCours);

    // Written and read again, the document gives the same bytes.
    const QString ecrit = dossier.filePath("ecrit.tw3");
    const QString relu = dossier.filePath("relu.tw3");
    ASSERT_TRUE(EcritFichierTw3(ecrit, TmodeEcritureTw3::sauvegarde));
    ASSERT_TRUE(cadre->LitFichier(ecrit, false, false));
    ASSERT_NE(fgrapheParam, nullptr);
    ASSERT_TRUE(EcritFichierTw3(relu, TmodeEcritureTw3::sauvegarde));
    QFile a(ecrit);
    QFile b(relu);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray octets = a.readAll();
    EXPECT_TRUE(octets.contains("MODELEGLB\r\n' droite\r\nk=a*T+b\r\n"));
    EXPECT_TRUE(octets.contains("\xa3"
                                "0 GRAPHE CONST\r\n&1 X\r\n"));
    EXPECT_EQ(octets, b.readAll());

    // The XML document carries the element of the window with the model text; opened and saved
    // unchanged, it gives the same bytes.
    fgrapheParam->FixeLignesModele({"' a  droite", "k=a*T+b"});
    const QString xml = dossier.filePath("ecrit.txml");
    const QString xmlRelu = dossier.filePath("relu.txml");
    EcritDocumentXML(dossier.filePath("premier.txml"));
    ASSERT_TRUE(cadre->LitFichier(dossier.filePath("premier.txml"), false, false));
    EcritDocumentXML(xml);
    ASSERT_TRUE(cadre->LitFichier(xml, false, false));
    ASSERT_NE(fgrapheParam, nullptr);
    EXPECT_EQ(fgrapheParam->LignesModele(), (QStringList{"' a  droite", "k=a*T+b"}));
    EcritDocumentXML(xmlRelu);
    QFile c(xml);
    QFile d(xmlRelu);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly) && d.open(QIODevice::ReadOnly));
    // The source block carries the time of writing, which two saves need not share.
    const auto sansDate = [](QByteArray octets) {
        return QString::fromUtf8(octets).remove(QRegularExpression(QStringLiteral("<Date>[^<]*</Date>")));
    };
    const QByteArray octetsXml = c.readAll();
    EXPECT_TRUE(octetsXml.contains("<GrapheP>"));
    EXPECT_EQ(sansDate(octetsXml), sansDate(d.readAll()));
    modifConfig = false;
    modifDonnees = false;
    NomFichierData.clear();
}

} // namespace
