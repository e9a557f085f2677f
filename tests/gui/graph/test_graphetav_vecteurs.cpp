/*
 * Paints velocity and acceleration vectors on a graph and checks the recorded drawing instructions
 * instead of an image. The fixture builds one page whose motion is known exactly, so the start,
 * direction and number of arrows can be worked out by hand. Each test sets the drawing options,
 * paints into a recorder, then filters its figures by kind and colour and matches arrow starts
 * with the pixels of the data points. The options must be set before painting, since the recorder
 * holds only what that one call drew.
 */
#include "graphe_essai.h"

#include "model/compile_page.h"

#include <algorithm>
#include <cmath>

namespace {

// A page of 200 rows moving along y = x at a constant velocity (1, 0) and acceleration (0, 1).
class Vecteurs : public GrapheEssai {
protected:
    void SetUp() override
    {
        GrapheEssai::SetUp();
        Tgrandeur* vx = mecanique("vx", "m/s", gm_vitesse, "x");
        Tgrandeur* vy = mecanique("vy", "m/s", gm_vitesse, "y");
        Tgrandeur* ax = mecanique("ax", "m/s2", gm_acceleration, "x");
        Tgrandeur* ay = mecanique("ay", "m/s2", gm_acceleration, "y");
        TVecteur colonne(n);
        for (int i = 0; i < n; ++i) {
            colonne[static_cast<std::size_t>(i)] = i;
        }
        // The page is made from the two position columns only; the velocity and acceleration
        // columns are filled in afterwards, each at the index its quantity received when it was
        // added.
        p = page(colonne, colonne, x, y);
        p->ValeurVar[static_cast<std::size_t>(vx->indexG)] = TVecteur(n, 1.0);
        p->ValeurVar[static_cast<std::size_t>(vy->indexG)] = TVecteur(n, 0.0);
        p->ValeurVar[static_cast<std::size_t>(ax->indexG)] = TVecteur(n, 0.0);
        p->ValeurVar[static_cast<std::size_t>(ay->indexG)] = TVecteur(n, 1.0);
        c = g.AjouteCourbe(VecteurEmprunte(p->ValeurVar[static_cast<std::size_t>(x->indexG)]),
                           VecteurEmprunte(p->ValeurVar[static_cast<std::size_t>(y->indexG)]), mondeY, n, x,
                           y, 1);
        c->Couleur = clRed;
        couleurVitesseImposee = false; // in the curve's colour unless a test imposes one
        // Fixed ranges with a margin of 10 around the data 0..199, so that the points keep known
        // pixels whatever vectors are drawn.
        fixe(mondeX, -10, 210);
        fixe(mondeY, -10, 210);
    }
    static Tgrandeur* mecanique(const char* nom, const char* unite, TgenreMecanique genre,
                                const char* position)
    {
        Tgrandeur* q = ajoute(nom, unite);
        // The kind and the name of the position variable are what tie a quantity to the motion
        // along x or y; the quantity's own name plays no part in this helper.
        q->GenreMecanique = genre;
        q->nomVarPosition = position;
        return q;
    }
    // The arrow shafts drawn in that colour, by their start point.
    std::vector<QPolygon> fleches(const EnregistreurPeinture& e, QRgb couleur) const
    {
        std::vector<QPolygon> f;
        for (const Tenregistrement& r : e.figures) {
            // The colour is the only thing that tells velocity from acceleration here, so other
            // lines drawn in the same colour, such as the scale sample, are returned too.
            if (r.genre == Tenregistrement::ligne && r.couleur == couleur) {
                f.push_back(r.points);
            }
        }
        return f;
    }
    // The points whose pixel starts an arrow, in order.
    std::vector<int> origines(const std::vector<QPolygon>& f) const
    {
        std::vector<int> o;
        for (int i = 0; i < n; ++i) {
            // Row i lies at (i, i) because both position columns hold the row number. A line that
            // starts on no row's pixel, like the scale sample, drops out of the result.
            const QPoint q = pixel(i, i);
            if (std::any_of(f.begin(), f.end(), [&](const QPolygon& l) { return l[0] == q; })) {
                o.push_back(i);
            }
        }
        return o;
    }

    static constexpr int n = 200;
    Tpage* p = nullptr;
    TCourbe* c = nullptr;
};

TEST_F(Vecteurs, ImposedWhiteBecomesBlueAndEveryNthPointGetsAnArrow)
{
    c->trace = {trLigne, trVitesse};
    // An imposed colour replaces the curve's red, which is why the arrows are looked for in blue
    // below. Painting changes the global couleurVitesse itself from white to blue.
    couleurVitesseImposee = true;
    couleurVitesse = clWhite;
    nbreVecteurs = 32;
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    EXPECT_EQ(couleurVitesse, clBlue);
    const auto f = fleches(e, qRgb(0, 0, 255));
    // 199 div 32 + 1 = 7.
    std::vector<int> attendus;
    // With a step of 7 the rows are 0, 7, ... 196, that is 29 arrows, within the 32 asked for.
    for (int i = 0; i < n; i += 7) {
        attendus.push_back(i);
    }
    EXPECT_EQ(origines(f), attendus);
    // The scale sample: one more arrow and its value with the velocity's unit.
    EXPECT_EQ(f.size(), attendus.size() + 1);
    EXPECT_TRUE(g.mondeVecteur[1].echelleTrace);
    const auto textes = e.textes();
    EXPECT_TRUE(std::any_of(textes.begin(), textes.end(), [](const Tenregistrement& t) {
        return t.couleur == qRgb(0, 0, 255) && t.chaine.endsWith(QStringLiteral("m/s"));
    }));
}

TEST_F(Vecteurs, ArrowsCarryAFilledHead)
{
    c->trace = {trVitesse};
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    const QPoint o = pixel(0, 0);
    int dx = 0;
    int dy = 0;
    g.mondeVecteur[1].GetEntier(1, 0, dx, dy);
    // The shaft must be at least as long as the 6-pixel head for the shapes compared below to make
    // sense.
    ASSERT_GE(dx, 6);
    const auto f = fleches(e, rouge);
    ASSERT_FALSE(f.empty());
    // The velocity (1, 0) has no ordinate part, so the shaft is horizontal and ends dx pixels to
    // the right of row 0.
    EXPECT_EQ(f[0], QPolygon({o, o + QPoint(dx, 0)}));
    // Head 6 pixels long (600 div 100) and a quarter of that to each side.
    std::vector<QPolygon> tetes;
    for (const Tenregistrement& r : e.figures) {
        // The recorder files the heads under the kind rectangle; the three points tell a triangle
        // from a real rectangle.
        if (r.genre == Tenregistrement::rectangle && r.points.size() == 3 && r.couleur == rouge) {
            tetes.push_back(r.points);
        }
    }
    ASSERT_FALSE(tetes.empty());
    const QPoint pointe = o + QPoint(dx, 0);
    // In whole pixels a quarter of 6 is 1, hence the offsets +1 and -1 at the base of the head.
    EXPECT_EQ(tetes[0], QPolygon({pointe, pointe + QPoint(-6, 1), pointe + QPoint(-6, -1)}));
}

TEST_F(Vecteurs, WhichPointsGetAVector)
{
    struct Cas {
        const char* nom;
        bool selection;
        bool animation;
        std::vector<int> attendus;
    };
    const Cas cas[] = {
        {"selected points", true, false, {3, 50}},
        {"time animation", false, true, {42}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        c->trace = {trVitesse};
        // Both switches are written on every turn, so that the first case does not leak into the
        // second. Points 3 and 50 stay selected during the animation, yet only point 42 gets an
        // arrow.
        vecteurPointSelectionne = k.selection;
        c->PointSelect.reset();
        c->PointSelect.set(3);
        c->PointSelect.set(50);
        g.avecAnimTemporelle = k.animation;
        c->NumAnim = 42;
        EnregistreurPeinture e(600, 400);
        peint(e, QRect(0, 0, 600, 400));
        EXPECT_EQ(origines(fleches(e, rouge)), k.attendus);
    }
}

TEST_F(Vecteurs, AccelerationInHalfTheColourProlongedAndVelocityProjected)
{
    c->trace = {trVitesse, trAcceleration};
    c->Couleur = RGBVersCouleur(200, 100, 50);
    nbreVecteurs = 2; // 199 div 2 + 1 = 100: points 0 and 100
    // The fixture's vy is 0, which would leave the projection on the ordinate axis without length;
    // 0.5 gives the velocity two components to project.
    p->ValeurVar[static_cast<std::size_t>(tabGrandeurs[IndexNom("vy")]->indexG)] = TVecteur(n, 0.5);
    prolongeAcceleration = true;
    projeteVitesse = true;
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    const QRgb vitesse = qRgb(200, 100, 50);
    // Each channel is halved: 200, 100, 50 become 100, 50, 25. The two colours differ, so the
    // shafts can be counted separately.
    const QRgb acceleration = qRgb(100, 50, 25);
    const QPoint o = pixel(100, 100);
    auto depuis = [&](QRgb couleur) {
        std::vector<QPolygon> d;
        for (const QPolygon& l : fleches(e, couleur)) {
            if (l[0] == o) {
                d.push_back(l);
            }
        }
        return d;
    };
    // The velocity and its two projections.
    EXPECT_EQ(depuis(vitesse).size(), 3U);
    // The acceleration and its dashed prolongation, which goes further the same way.
    const auto a = depuis(acceleration);
    ASSERT_EQ(a.size(), 2U);
    EXPECT_EQ(a[0][1].x(), o.x());
    // The acceleration (0, 1) points up, and pixel rows grow downwards, so the tip has a smaller y
    // than the start.
    EXPECT_LT(a[0][1].y(), o.y());
    EXPECT_EQ(a[1][1].x(), o.x());
    EXPECT_LT(a[1][1].y(), a[0][1].y());
}

} // namespace
