#include "equivalence_essai.h"

#include "graph/grillecurseur.h"
#include "model/compile_expression.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

using Marques = EquivalenceEssai;

TEST_F(Marques, FindsTheFarSideOfTheJumpFromEitherSide)
{
    titrage();
    // Rows 16 (8 mL) and 24 (12 mL) stand where the slopes are equal on either side of the jump
    // at row 20; started on the far side, the search scans backward and gives the rows in order.
    for (int depart : {16, 24}) {
        SCOPED_TRACE(depart);
        int iApres = 0;
        double penteTg = 0;
        TconstructionTangentes r;
        ASSERT_TRUE(g.ChercheVpH(depart, iApres, penteTg, r));
        EXPECT_LT(r.i1, 20);
        EXPECT_GT(iApres, 20);
        EXPECT_EQ(depart == 16 ? r.i1 : iApres, depart);
        EXPECT_DOUBLE_EQ(penteTg, derivee(ph)[static_cast<std::size_t>(depart)]);
        // The clicked row is one point; the other is where the derivative equals its slope.
        if (depart == 16) {
            EXPECT_DOUBLE_EQ(r.x1, vt[static_cast<std::size_t>(r.i1)]);
        } else {
            EXPECT_DOUBLE_EQ(r.x2, vt[static_cast<std::size_t>(iApres)]);
            EXPECT_GE(r.x1, vt[static_cast<std::size_t>(r.i1)]);
            EXPECT_LE(r.x1, vt[static_cast<std::size_t>(r.i1 + 1)]);
        }
        EXPECT_NEAR(r.ve, 10, 0.25);
    }
    // On the flat part after the jump there is nothing further, and nothing before either.
    int iApres = 0;
    double penteTg = 0;
    TconstructionTangentes r;
    EXPECT_FALSE(g.ChercheVpH(40, iApres, penteTg, r));
}

// The pH of 10 mL of a weak acid (Ka = 1.8e-5) at 0.1 mol/L titrated by a strong base at
// 0.1 mol/L, from the charge balance h + Na+ = Ke/h + A- solved by bisection on log h: the
// equivalence stands at 10 mL, the curve is steep but not symmetric about it.
double PhAcideFaible(double vb)
{
    const double ca = 0.1, va = 10, cb = 0.1, ka = 1.8e-5, ke = 1e-14;
    double bas = -14;
    double haut = 0;
    for (int i = 0; i < 200; ++i) {
        const double m = (bas + haut) / 2;
        const double h = std::pow(10.0, m);
        const double f = h + cb * vb / (va + vb) - ke / h - ca * va / (va + vb) * ka / (ka + h);
        (f > 0 ? haut : bas) = m;
    }
    return -(bas + haut) / 2;
}

// A click on either side of the jump gives the same equivalence to within the rows' step: the
// point found across the jump is where the derivative equals the clicked row's, whichever way
// the search ran, and so are the read-outs of the new marker.
TEST_F(Marques, EitherSideOfAnAsymmetricJumpGivesTheSameEquivalence)
{
    for (int i = 0; i <= 40; ++i) {
        vt.push_back(i * 0.5);
        pht.push_back(PhAcideFaible(i * 0.5));
    }
    marque(vt, pht, v, ph, 0, 20, 0, 14);
    // Rows of 8 to 9.5 mL before the jump, of 10.5 to 12 mL after it.
    for (int depart : {16, 17, 18, 19, 21, 22, 23, 24}) {
        SCOPED_TRACE(depart);
        marques().Clear();
        g.AjouteEquivalence(depart, true);
        ASSERT_EQ(marques().Count(), 1);
        const Tequivalence& e = *marques()[0];
        EXPECT_NEAR(e.ve, 10, 0.03);
        EXPECT_NEAR(e.phe, 8.7, 0.15);
        EXPECT_EQ(g.StatusSegment[2][0], v->formatNomEtUnite(e.ve, false));
    }
}

// With SI units active the derivative quantity holds pH per cubic metre while the volumes stay
// in millilitres: the tangents still have the slope of the curve drawn. The titration's
// equivalence stands at 10 mL, and its slope at 8 mL is 1/ln 10 · (0.1/0.2 + 1/18) = 0.2413 pH/mL
// (from the charge balance), which the derivative of rows 0.5 mL apart gives to within 0.02.
TEST_F(Marques, SIUnitsLeaveTheTangentsInTheUnitsOfTheGraph)
{
    uniteSIActive = true;
    titrage();
    ASSERT_EQ(v->puissance, -6);
    g.AjouteEquivalence(16, true);
    ASSERT_EQ(marques().Count(), 1);
    EXPECT_NEAR(marques()[0]->ve, 10, 0.03);
    EXPECT_NEAR(marques()[0]->pente, 0.2413, 0.02);
    // The marker table gives the slope in the derivative's unit, pH per cubic metre.
    TgrilleCurseur t;
    g.RemplitTableauEquivalence(t);
    EXPECT_EQ(t.Cells(2, 1), QStringLiteral("m\u207B\u00B3"));
    EXPECT_EQ(t.Cells(2, 2), FormatReelPrecision(marques()[0]->pente * 1e6));
    // The tangent that follows the mouse before the click.
    ligneRappelCourante = lrTangente;
    g.setCourbeDerivee();
    ASSERT_NE(g.EquivalenceCourante, nullptr);
    g.EquivalenceCourante->SetValeurEquivalence(16);
    EXPECT_EQ(g.EquivalenceCourante->ve, 8);
    EXPECT_NEAR(g.EquivalenceCourante->pente, 0.2413, 0.02);
}

TEST_F(Marques, ASecondMarkerAtTheSameRowTogglesTheFirstOff)
{
    titrage();
    struct Cas {
        TligneRappel mode;
        int ligne;
    };
    // The first and the last rows compare with their one neighbour.
    const Cas cas[] = {{lrEquivalence, 16}, {lrTangente, 16}, {lrTangente, 0}, {lrTangente, 40}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.ligne);
        ligneRappelCourante = c.mode;
        g.AjouteEquivalence(c.ligne, true);
        ASSERT_EQ(marques().Count(), 1);
        const Tequivalence& e = *marques()[0];
        EXPECT_EQ(e.ligneRappel, c.mode);
        EXPECT_EQ(e.index1, c.ligne);
        EXPECT_EQ(e.x1, vt[static_cast<std::size_t>(c.ligne)]);
        g.AjouteEquivalence(c.ligne, false);
        EXPECT_EQ(marques().Count(), 1);
        g.AjouteEquivalence(c.ligne, true);
        EXPECT_EQ(marques().Count(), 0);
    }
    // The read-out names the abscissa, the ordinate and the derivative.
    ligneRappelCourante = lrTangente;
    g.AjouteEquivalence(10, true);
    EXPECT_EQ(g.StatusSegment[1],
              (QStringList{"V", "pH", tabGrandeurs[IndexDerivee(ph, v, false, false)]->nom}));
    EXPECT_EQ(g.StatusSegment[2].size(), 3);
    // A neighbouring row is another marker.
    g.AjouteEquivalence(11, true);
    EXPECT_EQ(marques().Count(), 2);
}

TEST_F(Marques, DragsTheMovableMarkerWithinItsLimits)
{
    titrage();
    coeffStoechBecher = 2;
    coeffStoechBurette = 1;
    auto marque = [this] {
        marques().Clear();
        Tequivalence* e = ajouteMarque(lrEquivalenceManuelle, 5, 5, 1);
        e->x1i = 200;
        e->y1i = 400;
        e->x2i = 500;
        e->y2i = 200;
        e->vei = 300;
        e->phei = 333;
        return e;
    };
    struct Cas {
        const char* quoi;
        TselectEquivalence partie;
        QPoint souris;
        bool change;
    };
    const Cas cas[] = {
        {"point 1 near point 2", sePoint1, {460, 180}, false},
        {"point 1 far from point 2", sePoint1, {100, 500}, true},
        {"point 2 near point 1", sePoint2, {230, 420}, false},
        {"slope 16 px across from point 1", sePente1, {216, 300}, false},
        {"slope 16 px up from point 1", sePente1, {300, 384}, false},
        {"slope away from point 1", sePente1, {300, 350}, true},
        {"whole marker", sePointEq, {310, 343}, true},
        {"nothing", seNone, {300, 300}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Tequivalence* e = marque();
        EXPECT_EQ(e->Modif(c.souris.x(), c.souris.y(), c.partie), c.change);
        if (!c.change) {
            EXPECT_EQ(QPoint(e->x1i, e->y1i), QPoint(200, 400));
            EXPECT_EQ(QPoint(e->x2i, e->y2i), QPoint(500, 200));
            EXPECT_EQ(e->pente, 1);
        }
    }
    // A moved point: the marker point lies a third of the way from point 1 to point 2.
    Tequivalence* e = marque();
    ASSERT_TRUE(e->Modif(100, 500, sePoint1));
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    g.MondeRT(100, 500, mondeY, x1, y1);
    g.MondeRT(500, 200, mondeY, x2, y2);
    EXPECT_DOUBLE_EQ(e->ve, x1 + (x2 - x1) / 3);
    EXPECT_DOUBLE_EQ(e->phe, y1 + (y2 - y1) / 3);
    // Moving the whole marker carries both points.
    e = marque();
    ASSERT_TRUE(e->Modif(310, 343, sePointEq));
    EXPECT_EQ(QPoint(e->x1i, e->y1i), QPoint(210, 410));
    EXPECT_EQ(QPoint(e->x2i, e->y2i), QPoint(510, 210));
    // A slope handle gives the slope from its point to the mouse, in physical values.
    e = marque();
    e->x1 = 0;
    e->y1 = 0;
    ASSERT_TRUE(e->Modif(300, 350, sePente1));
    double xr = 0;
    double yr = 0;
    g.MondeRT(300, 350, mondeY, xr, yr);
    EXPECT_DOUBLE_EQ(e->pente, yr / xr);
}

TEST_F(Marques, PicksThePartUnderTheMouseInTheMovableModeOnly)
{
    titrage();
    // A slope of 1 in physical values: the tangents rise 600/14 pixels for 792/20.
    const double pente = (600.0 / 14) / (792.0 / 20);
    Tequivalence* e = ajouteMarque(lrEquivalenceManuelle, 5, 5, 1);
    e->x1i = 100;
    e->y1i = 500;
    e->x2i = 600;
    e->y2i = 100;
    e->vei = 300;
    e->phei = ArrondiEntierBorne(500 - 200 * pente);
    struct Cas {
        QPoint souris;
        TselectEquivalence partie;
    };
    const Cas cas[] = {
        {{104, 503}, sePenteEq}, // near point 1, and on the tangent through the marker point
        {{600, 95}, sePoint2},
        {{700, ArrondiEntierBorne(100 - 100 * pente)}, sePente2},
        {{400, 400}, seNone},
    };
    ligneRappelCourante = lrEquivalenceManuelle;
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.souris.x() << "," << c.souris.y());
        Tequivalence* trouve = nullptr;
        TselectEquivalence partie = sePoint1;
        g.GetEquivalence(c.souris.x(), c.souris.y(), trouve, partie);
        EXPECT_EQ(partie, c.partie);
        EXPECT_EQ(trouve, c.partie == seNone ? nullptr : e);
    }
    // Off the line of point 1, the marker point is a handle of its own.
    e->phei = 150;
    Tequivalence* trouve = nullptr;
    TselectEquivalence partie = seNone;
    g.GetEquivalence(302, 152, trouve, partie);
    EXPECT_EQ(partie, sePointEq);
    ligneRappelCourante = lrEquivalence;
    g.GetEquivalence(600, 100, trouve, partie);
    EXPECT_EQ(trouve, nullptr);
    EXPECT_EQ(partie, seNone);
}

TEST_F(Marques, DeletesTheNearestMarkerWithinFifteenPixels)
{
    titrage();
    Tequivalence* a = ajouteMarque(lrReticule, 5, 7);
    Tequivalence* b = ajouteMarque(lrReticule, 6, 7);
    g.EquivalenceCourante = b;
    int xi = 0;
    int yi = 0;
    g.WindowRT(6, 7, mondeY, xi, yi);
    EXPECT_TRUE(g.SupprReticule(xi + 8, yi + 8));
    ASSERT_EQ(marques().Count(), 2);
    EXPECT_TRUE(g.SupprReticule(xi + 8, yi + 7));
    ASSERT_EQ(marques().Count(), 1);
    EXPECT_EQ(marques()[0], a);
    EXPECT_EQ(g.EquivalenceCourante, nullptr);
}

TEST_F(Marques, FillsTheMarkerTableWithSlopesOrComments)
{
    titrage();
    ajouteMarque(lrTangente, 5, 2.5, 0.25);
    ajouteMarque(lrReticule, 6, 3, 0.5)->commentaire = QStringLiteral("début");
    TgrilleCurseur t;
    ligneRappelCourante = lrTangente;
    g.RemplitTableauEquivalence(t);
    ASSERT_EQ(t.RowCount(), 5);
    const QString derivee = tabGrandeurs[IndexDerivee(ph, v, false, false)]->nom;
    EXPECT_EQ((QStringList{t.Cells(0, 0), t.Cells(1, 0), t.Cells(2, 0)}), (QStringList{"V", "pH", derivee}));
    EXPECT_EQ(t.Cells(0, 1), "mL");
    EXPECT_EQ((QStringList{t.Cells(0, 2), t.Cells(1, 2), t.Cells(2, 2)}),
              (QStringList{FormatReelPrecision(5), FormatReelPrecision(2.5), FormatReelPrecision(0.25)}));
    EXPECT_EQ(t.Cells(2, 3), QStringLiteral("début"));
    EXPECT_EQ(t.Cells(2, 4), QString());
    for (TligneRappel mode : {lrXdeY, lrReticule, lrX, lrY}) {
        SCOPED_TRACE(mode);
        ligneRappelCourante = mode;
        g.RemplitTableauEquivalence(t);
        EXPECT_EQ(t.Cells(2, 0), "Comment");
        EXPECT_EQ(t.Cells(2, 1), QString());
    }
}

TEST_F(Marques, NamesTheDerivativeWithoutRenamingTheQuantity)
{
    QStringList lignes;
    ajouteLigneExpressions = [&lignes](const QString& l) {
        lignes.append(l);
        return true;
    };
    titrage();
    EXPECT_EQ(lignes, QStringList{"derpH=d(pH)/d(V)"});
    // A quantity whose name could not start another one keeps it.
    Tgrandeur* sin = ajoute(QStringLiteral("sin"), QString());
    lignes.clear();
    g.courbes.Clear();
    marque(vt, pht, v, sin, 0, 20, 0, 14);
    EXPECT_EQ(lignes, QStringList{"deraze=d(sin)/d(V)"});
    EXPECT_EQ(sin->nom, "sin");
}

class FichierMarque : public Marques {
protected:
    void TearDown() override
    {
        try {
            fichierTexte.Ferme();
        } catch (const EInOutError&) {
        }
        finFichier = false;
        ligneCourante.clear();
        Marques::TearDown();
    }
    QString chemin() const { return dossier.filePath(QStringLiteral("essai.tw3")); }
    QStringList ecrit(const Tequivalence& e)
    {
        fichierTexte.OuvreEcriture(chemin());
        EcritEnTete(MarqueurSection, Tequivalence::NbreData(), QStringLiteral("EQUIVALENCE"));
        e.Store();
        fichierTexte.Ferme();
        QFile f(chemin());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
    std::unique_ptr<Tequivalence> lit(const QStringList& lignes)
    {
        QFile f(chemin());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lignes.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        f.close();
        EXPECT_TRUE(fichierTexte.OuvreLecture(chemin()));
        LitLigne();
        auto e = Tequivalence::CreateVide(&g);
        e->Load();
        fichierTexte.Ferme();
        return e;
    }
    QTemporaryDir dossier;
};

TEST_F(FichierMarque, StoresTenLinesAndSkipsThoseItDoesNotKnow)
{
    Tequivalence e(1, 2, 3, 4, 10.5, 7.25, -0.125, &g);
    e.vei = 300;
    e.phei = 200;
    e.mondepH = 2;
    e.ligneRappel = lrEquivalenceManuelle;
    e.commentaire = QStringLiteral("équivalence");
    e.pen.couleur = clRed;
    const QStringList lignes = ecrit(e);
    ASSERT_GE(lignes.size(), 11);
    EXPECT_EQ(lignes[0], "&10 EQUIVALENCE");
    EXPECT_EQ(lignes[1], "-1.25000000000000E-0001");
    EXPECT_EQ(lignes.mid(4, 7), (QStringList{"300", "200", "2", "4", "0",
                                             QString::fromLatin1("\xe9quivalence"), QString::number(clRed)}));
    struct Cas {
        const char* quoi;
        QStringList lignes;
        TColor couleur;
        QString suivante;
    };
    QStringList douze = lignes.mid(0, 11);
    douze[0] = QStringLiteral("&12 EQUIVALENCE");
    douze << "extra 1"
          << "extra 2"
          << "&3 NEXT";
    QStringList sansCouleur = lignes.mid(0, 11);
    sansCouleur[10] = QStringLiteral("rouge");
    sansCouleur << "&3 NEXT";
    QStringList dix = lignes.mid(0, 11);
    dix << "&3 NEXT";
    const Cas cas[] = {
        {"ten lines", dix, clRed, "&3 NEXT"},
        {"twelve lines", douze, clRed, "&3 NEXT"},
        {"unreadable colour", sansCouleur, clBlack, "&3 NEXT"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        QFile f(chemin());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.lignes.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        f.close();
        ASSERT_TRUE(fichierTexte.OuvreLecture(chemin()));
        LitLigne();
        auto lu = Tequivalence::CreateVide(&g);
        lu->Load();
        EXPECT_EQ(LitLigne(), c.suivante);
        fichierTexte.Ferme();
        EXPECT_EQ(lu->pente, -0.125);
        EXPECT_EQ(lu->ve, 10.5);
        EXPECT_EQ(lu->phe, 7.25);
        EXPECT_EQ(lu->mondepH, 2);
        EXPECT_EQ(lu->ligneRappel, lrEquivalenceManuelle);
        EXPECT_EQ(lu->commentaire, e.commentaire);
        EXPECT_EQ(lu->pen.couleur, c.couleur);
        // The construction points are not kept.
        EXPECT_EQ(lu->x1, 1);
        EXPECT_EQ(lu->index2, 0);
    }
}

TEST_F(FichierMarque, StoresItsChildElementsInXml)
{
    Tequivalence e(1, 2, 3, 4, 10.5, 7.25, -0.125, &g);
    e.index1 = 17;
    e.mondepH = 2;
    e.ligneRappel = lrXdeY;
    e.commentaire = QStringLiteral("a < b");
    e.pen.couleur = clBlue;
    QByteArray octets;
    {
        QXmlStreamWriter w(&octets);
        w.writeStartElement(QStringLiteral("EQUIVALENCE"));
        e.StoreXML(w);
        w.writeTextElement(QStringLiteral("isModele"), QStringLiteral("1"));
        w.writeTextElement(QStringLiteral("Inconnu"), QStringLiteral("x"));
        w.writeEndElement();
    }
    EXPECT_TRUE(octets.contains("<Slope>-0.125</Slope><Ve>10.5</Ve><Phe>7.25</Phe><Index1>17</Index1><MONDE>2"
                                "</MONDE><isRappel>2</isRappel>"));
    QXmlStreamReader r(octets);
    ASSERT_TRUE(r.readNextStartElement());
    auto lu = Tequivalence::CreateVide(&g);
    lu->LoadXML(r);
    EXPECT_FALSE(r.hasError());
    EXPECT_EQ(lu->pente, -0.125);
    EXPECT_EQ(lu->ve, 10.5);
    EXPECT_EQ(lu->phe, 7.25);
    EXPECT_EQ(lu->index1, 17);
    EXPECT_EQ(lu->mondepH, 2);
    EXPECT_EQ(lu->ligneRappel, lrXdeY);
    EXPECT_EQ(lu->commentaire, e.commentaire);
    EXPECT_EQ(lu->pen.couleur, clBlue);
}

} // namespace
