#include "fenetre_graphe_essai.h"

#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graphwin/propcourbe.h"
#include "model/compile_arbre.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "platform/grouperadio.h"
#include "reglages/tavmain_etat.h"
#include "util/maths_courbe.h"
#include "util/maths_vecteur.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include <cmath>
#include <numbers>

namespace {

class ProprietesCourbeFenetre : public FenetreGrapheEssai {
protected:
    void SetUp() override
    {
        FenetreGrapheEssai::SetUp();
        ReglagesGrapheParDefaut();
        nbrePointsDerivee = 5;
        degreDerivee = 2;
        deriveeAuxBords = true;
    }
    void TearDown() override
    {
        FenetreGrapheEssai::TearDown();
        ReglagesGrapheParDefaut();
        nbrePointsDerivee = 5;
        degreDerivee = 2;
        deriveeAuxBords = true;
    }
    // t in s, y = 2 + 3 sin(2π t / periode) in V over `lignes` rows every `pas` s; shown on the
    // graph.
    void Document(int lignes, double pas = 0.03, double periode = 1)
    {
        t = Grandeur("t", "s");
        y = Grandeur("y", "V");
        Pages(1, lignes);
        for (int i = 0; i < lignes; ++i) {
            const auto k = static_cast<std::size_t>(i);
            tabPages[1]->ValeurVar[0][k] = pas * i;
            tabPages[1]->ValeurVar[1][k] = 2 + 3 * std::sin(2 * std::numbers::pi * pas * i / periode + 0.4);
        }
        CreeFenetre();
        Lu();
        QTRY_VERIFY(G1().grapheOK && G1().courbes.Count() > 0);
    }
    TgrapheTav& G1() const { return *fenetre->Graphes[1]; }
    // The local menu of the axes of graph i, shown by a right click in the middle of it.
    void MenuLocal(int i = 1)
    {
        const QPoint p(Boite(i)->width() / 2, Boite(i)->height() / 2);
        fenetre->PaintBoxMouseDown(Boite(i), Qt::RightButton, {}, false, p.x(), p.y());
        fenetre->PaintBoxMouseUp(Boite(i), Qt::RightButton, {}, p.x(), p.y());
        EXPECT_EQ(fenetre->menuLocal, fenetre->MenuAxes);
        fenetre->MenuAxes->close();
    }
    // The form opened by the "Characteristics" item of the local menu of the axes.
    TPropCourbeForm& Ouvre()
    {
        MenuLocal();
        Enfant<QAction>("ProprieteCourbe")->trigger();
        EXPECT_NE(PropCourbeForm, nullptr);
        return *PropCourbeForm;
    }
    template <typename T> static T* W(const QWidget& f, const char* nom)
    {
        T* controle = f.findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(controle, nullptr) << nom;
        return controle;
    }
    static QString Cellule(const TPropCourbeForm& f, int ligne) { return W<QTableWidget>(f, "Grid")->item(ligne, 1)->text(); }

    Tgrandeur* t = nullptr;
    Tgrandeur* y = nullptr;
};

TEST_F(ProprietesCourbeFenetre, LeMenuDesAxesMontreLesCaracteristiquesDUnSinus)
{
    Document(200);
    TPropCourbeForm& f = Ouvre();
    EXPECT_EQ(Enfant<QAction>("ProprieteCourbe")->text(), QStringLiteral("Characteristics of y=f(t)"));
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Information"));
    EXPECT_EQ(W<QLineEdit>(f, "CourbeEdit")->text(), QStringLiteral("Characteristics of y(t)"));
    EXPECT_EQ(W<QTableWidget>(f, "Grid")->item(0, 0)->text(), QStringLiteral("Period"));
    EXPECT_EQ(W<QTableWidget>(f, "Grid")->item(4, 0)->text(), QStringLiteral("Mean"));
    const TproprietesCourbe p = CalculProprietes(tabPages[1]->ValeurVar[0], tabPages[1]->ValeurVar[1], 199);
    EXPECT_NEAR(p.periode, 1, 1e-3);
    EXPECT_EQ(Cellule(f, 0), t->formatValeurEtUnite(p.periode));
    EXPECT_TRUE(Cellule(f, 0).endsWith(QStringLiteral("s"))) << Cellule(f, 0).toStdString();
    EXPECT_EQ(Cellule(f, 1), f.varF->formatValeurEtUnite(1 / p.periode));
    EXPECT_EQ(Cellule(f, 2), y->formatValeurEtUnite(p.valeurMax - p.valeurMin));
    EXPECT_EQ(Cellule(f, 3), y->formatValeurEtUnite(p.valeurEff));
    EXPECT_EQ(Cellule(f, 4), y->formatValeurEtUnite(p.valeurMoy));
    // The measured data has no derivative, smoothing, spline or text: no settings box.
    for (QGroupBox* b : {W<QGroupBox>(f, "LissageGB"), W<QGroupBox>(f, "DeriveGB"), W<QGroupBox>(f, "SplineGB"), W<QGroupBox>(f, "TexteGB")})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();

    // The paint after a change of the data refreshes the form while it is visible.
    for (int i = 0; i < 200; ++i)
        tabPages[1]->ValeurVar[1][static_cast<std::size_t>(i)] *= 2;
    G1().modif.fixe(gmValeurs, true);
    Boite(1)->update();
    const QString crete = y->formatValeurEtUnite(2 * (p.valeurMax - p.valeurMin));
    QTRY_COMPARE(Cellule(f, 2), crete);
    // OK hides the form, which is kept.
    W<QPushButton>(f, "ExitBtn")->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(PropCourbeForm, &f);
}

// The form stays above its graph window only: a message box the program opens later is not
// hidden under it.
TEST_F(ProprietesCourbeFenetre, LaFormeResteAuDessusDeSaFenetreSeulement)
{
    Document(200);
    TPropCourbeForm& f = Ouvre();
    ASSERT_TRUE(f.isVisible());
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(f.windowHandle(), nullptr);
    EXPECT_EQ(f.windowHandle()->transientParent(), fenetre->window()->windowHandle());
}

// Thirteen rows a period: the period comes from the crossings between rows.
TEST_F(ProprietesCourbeFenetre, PeuDeLignesParPeriode)
{
    Document(60, 0.1, 1.3);
    TPropCourbeForm& f = Ouvre();
    EXPECT_EQ(Cellule(f, 0), t->formatValeurEtUnite(1.3));
}

// A graph without a curve (the residual graph of a fit made void) offers no characteristics.
TEST_F(ProprietesCourbeFenetre, SansOrdonneePasDeCaracteristiques)
{
    Document(60);
    fenetre->AffichePanelModele(true);
    Enfant<QTextEdit>("memoModele")->setPlainText(QStringLiteral("y=a*t+b"));
    Enfant<QAbstractButton>("AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    Enfant<QAction>("ResidusItem")->trigger();
    QTRY_VERIFY(Boite(3)->isVisible() && fenetre->Graphes[3]->grapheOK);
    // The fit made void: the residual graph stays without a quantity to describe.
    Enfant<QTextEdit>("memoModele")->setPlainText(QStringLiteral("y=a*t"));
    MenuLocal(3);
    EXPECT_FALSE(Enfant<QAction>("ProprieteCourbe")->isVisible());
    MenuLocal(1);
    EXPECT_TRUE(Enfant<QAction>("ProprieteCourbe")->isVisible());
    EXPECT_EQ(Enfant<QAction>("ProprieteCourbe")->text(), QStringLiteral("Characteristics of y=f(t)"));
}

TEST_F(ProprietesCourbeFenetre, UneCourbeCourteNAPasDePeriode)
{
    Document(16);
    for (int i = 0; i < 16; ++i)
        tabPages[1]->ValeurVar[1][static_cast<std::size_t>(i)] = i < 2 ? NAN : i;
    TPropCourbeForm& f = Ouvre();
    EXPECT_EQ(Cellule(f, 0), QStringLiteral("?"));
    EXPECT_EQ(Cellule(f, 1), QStringLiteral("?"));
    EXPECT_TRUE(Cellule(f, 3).isEmpty());
    EXPECT_EQ(Cellule(f, 2), y->formatValeurEtUnite(13));
    EXPECT_EQ(Cellule(f, 4), y->formatValeurEtUnite(8.5));

    // All undefined: no value at all.
    for (int i = 0; i < 16; ++i)
        tabPages[1]->ValeurVar[1][static_cast<std::size_t>(i)] = NAN;
    f.MaJ();
    EXPECT_EQ(Cellule(f, 0), QStringLiteral("?"));
    for (int ligne : {2, 3, 4})
        EXPECT_TRUE(Cellule(f, ligne).isEmpty()) << ligne;
}

TEST_F(ProprietesCourbeFenetre, MethodeDeLaDerivee)
{
    Document(30);
    G1().coordonnee[1].Trace.fixe(trVitesse, true);
    TPropCourbeForm& f = Ouvre();
    ASSERT_TRUE(W<QGroupBox>(f, "DeriveGB")->isVisible());
    EXPECT_EQ(W<QLineEdit>(f, "NbreEdit")->text(), QStringLiteral("5"));
    EXPECT_EQ(W<GroupeRadio>(f, "DegreRG")->itemIndex(), 1);
    modifDonnees = false;
    for (int i = 0; i < 10; ++i)
        W<QToolButton>(f, "NbreSpinButtonBas")->click();
    EXPECT_EQ(nbrePointsDerivee, 3);
    // The document saves the points: Exit asks.
    EXPECT_TRUE(modifDonnees);
    EXPECT_EQ(W<QLineEdit>(f, "NbreEdit")->text(), QStringLiteral("3"));
    // A cubic needs five points.
    W<GroupeRadio>(f, "DegreRG")->items()[2]->click();
    EXPECT_EQ(degreDerivee, 3);
    EXPECT_EQ(nbrePointsDerivee, 5);
    EXPECT_EQ(W<QLineEdit>(f, "NbreEdit")->text(), QStringLiteral("5"));
    for (int i = 0; i < 10; ++i)
        W<QToolButton>(f, "NbreSpinButtonHaut")->click();
    EXPECT_EQ(nbrePointsDerivee, 15);
    W<QCheckBox>(f, "ExtrapoleDerCB")->click();
    EXPECT_FALSE(deriveeAuxBords);
}

TEST_F(ProprietesCourbeFenetre, LesBoitesQuiConviennentALaCourbe)
{
    Document(30);
    Tgrandeur* lisse = Grandeur("ys", "V", Variable, g_lissageCentre);
    const auto lissage = [&](double ordre) {
        lisse->fonct->calcul = NouvelleFonctionGlb(LissageCentre, nullptr, std::isnan(ordre) ? nullptr : NouveauNombre(ordre),
                                                   nullptr, y, nullptr);
    };
    TPropCourbeForm& f = Ouvre();
    f.Acourbe.codeY = lisse->indexG;
    struct Cas {
        const char* nom;
        double ordre;
        bool boite;
    };
    for (const Cas& c : {Cas{"global order", NAN, true}, Cas{"own order", 4, false}}) {
        SCOPED_TRACE(c.nom);
        lissage(c.ordre);
        f.FormActivate();
        EXPECT_EQ(W<QGroupBox>(f, "LissageGB")->isVisible(), c.boite);
    }
    // The smoothing order is applied at once.
    W<QSpinBox>(f, "OrdreLissageSE")->setValue(7);
    EXPECT_EQ(ordreLissage, 7);

    f.Acourbe.Trace.fixe(trLigne, true);
    f.Acourbe.Ligne = LiSpline;
    f.Acourbe.Trace.fixe(trTexte, true);
    f.FormActivate();
    EXPECT_TRUE(W<QGroupBox>(f, "SplineGB")->isVisible());
    EXPECT_TRUE(W<QGroupBox>(f, "TexteGB")->isVisible());
    // The spline order and the count of texts are the document's: Save writes them.
    modifDonnees = false;
    W<QSpinBox>(f, "OrdreSplineSE")->setValue(5);
    EXPECT_EQ(ordreBSpline, 5);
    EXPECT_TRUE(modifDonnees);
    W<QSpinBox>(f, "SpinEditHauteur")->setValue(6);
    EXPECT_EQ(tailleFonteGraphe, 6);
    modifDonnees = false;
    W<QSpinBox>(f, "NbreSE")->setValue(64);
    EXPECT_EQ(nbreTexteMax, 64);
    EXPECT_TRUE(modifDonnees);
    modifDonnees = false;
    ordreLissage = 2;
}

} // namespace
