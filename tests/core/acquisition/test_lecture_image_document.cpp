// The hand-over texts of the curve and chronophotography readings, read back as documents.
#include "../io/texte_outils.h"

#include "acquisition/ChronoBitmap_mesure.h"
#include "acquisition/CourbesU_mesure.h"
#include "model/compile_pages.h"

namespace {

class LectureImageDocument : public DocumentTexte {};

TEST_F(LectureImageDocument, CurveReadingBecomesADocumentAndAPage)
{
    TmesureCourbes m;
    m.NouvelleImage(1000, 500);
    m.CalculEchelle();
    // The values expected below fit an origin at pixel (200, 400) with 600 pixels per unit across
    // and 300 per unit upwards, pixel rows growing downwards: (500, 250) gives x = 300 / 600 =
    // 0.5, and (350, 325) gives P = 75 / 300 = 0.25.
    m.AjoutePoint({800, 100});
    m.AjoutePoint({500, 250});
    m.AjoutePoint({350, 325});
    echange.donnees = TexteCourbes(m, "/usr/bin/tavinexo", false, "x", "P", "m", "Pa", "abscisse", "pression",
                                   "/tmp/courbe.png");
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_EQ(Noms(), QStringList({"index", "x", "P"}));
    EXPECT_EQ(G("P").nomUnite(), "Pa");
    ASSERT_EQ(tabPages[1]->nmes(), 3);
    EXPECT_DOUBLE_EQ(V("index", 0), 1);
    EXPECT_DOUBLE_EQ(V("x", 1), 0.5);
    EXPECT_DOUBLE_EQ(V("P", 2), 0.25);

    // The flag is true for a text meant for LitDonneesAjout and false for one meant for
    // LitDonneesNouveau. The same three points are sent again, so row 0 of page 2 must give x = 1
    // as on page 1.
    echange.donnees =
        TexteCourbes(m, "/usr/bin/tavinexo", true, "x", "P", "m", "Pa", "", "", "/tmp/courbe.png");
    echange.reponses = {resultatAjoutPage};
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAjoutPage);
    EXPECT_EQ(NbrePages, 2);
    EXPECT_DOUBLE_EQ(V("x", 0, 2), 1);
}

// A reading added as a page goes into the document's quantities in their units: millimetres
// into metres are converted, the degrees of a polar reading into metres are refused.
TEST_F(LectureImageDocument, AnAddedReadingTakesTheUnitsOfTheDocument)
{
    TmesureCourbes m;
    m.NouvelleImage(1000, 500);
    m.CalculEchelle();
    m.AjoutePoint({800, 100});
    m.AjoutePoint({500, 250});
    echange.donnees = TexteCourbes(m, "/usr/bin/tavinexo", false, "x", "y", "m", "m", "", "", "/tmp/c.png");
    ASSERT_TRUE(echange.LitDonneesNouveau());
    // Taken from page 1, where both units are the metre, these are the references for the
    // converted page.
    const double x0 = V("x", 0);
    const double y0 = V("y", 0);
    // With x0 at zero, the check against x0 / 1000 would pass even without a conversion.
    ASSERT_NE(x0, 0);

    echange.donnees = TexteCourbes(m, "/usr/bin/tavinexo", true, "x", "y", "mm", "m", "", "", "/tmp/c.png");
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAjoutPage);
    ASSERT_EQ(NbrePages, 2);
    EXPECT_DOUBLE_EQ(V("x", 0, 2), x0 / 1000);
    EXPECT_DOUBLE_EQ(V("y", 0, 2), y0);
    EXPECT_EQ(G("x").nomUnite(), "m");

    // The scale is computed again after the switch to polar, and the points already placed are
    // kept.
    m.echelle.polaire = true;
    m.CalculEchelle();
    echange.donnees =
        TexteCourbes(m, "/usr/bin/tavinexo", true, "\u03B8", "r", "\u00B0", "m", "", "", "/tmp/c.png");
    // The prepared answer would accept the new page, so the cancelled result comes from the unit
    // check and not from the user's reply.
    echange.reponses = {resultatAjoutPage};
    EXPECT_EQ(echange.LitDonneesAjout(), resultatAnnule);
    EXPECT_EQ(erreurFichier,
              QString::fromUtf8("The added θ is in °, which does not convert to the unit of x (m): "
                                "nothing is added."));
    // A refusal must leave the document as it was: no third page and no quantity named after the
    // angle or the radius.
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(Noms(), QStringList({"index", "x", "y"}));
}

TEST_F(LectureImageDocument, ChronophotographBecomesADocument)
{
    TmesureChrono m;
    m.NouvelleImage(800, 600);
    m.CalculEchelle();
    // The checks below fit an origin at pixel (160, 480) and 300 pixels per unit on both axes:
    // point 3 is at column 460, so X = 300 / 300 = 1, and point 1 is at row 450, so Y = 30 / 300 =
    // 0.1.
    for (int i = 0; i < 4; ++i)
        m.AjoutePoint({160 + 100 * i, 480 - 30 * i});
    // Setting the interval after the points is enough, as times follow from the rank of each
    // point: row 2 gets 2 × 0.04 = 0.08 s.
    m.deltaT = 0.04;
    echange.donnees = TexteChrono(m, false, "t", "X", "Y", "s", "m", "/IMG/A.PNG");
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_EQ(Noms(), QStringList({"t", "X", "Y"}));
    ASSERT_EQ(tabPages[1]->nmes(), 4);
    EXPECT_DOUBLE_EQ(V("t", 2), 0.08);
    EXPECT_DOUBLE_EQ(V("X", 3), 1);
    EXPECT_DOUBLE_EQ(V("Y", 1), 0.1);
}

} // namespace
