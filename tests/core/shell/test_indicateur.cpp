#include "shell/indicateur.h"

#include "util/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

void Ecrit(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

TEST(Indicateur, UnNouvelIndicateurEstLeBBT)
{
    Tindicateur bbt;
    EXPECT_EQ(bbt.nom, "BBT");
    EXPECT_EQ(bbt.pKa, 7);
    EXPECT_EQ(bbt.dpka, 1);
    // Bromothymol blue: yellow in acid, blue in base.
    EXPECT_EQ(bbt.couleurAcide(), clYellow);
    EXPECT_EQ(bbt.couleurBase(), clBlue);
    EXPECT_FALSE(bbt.AcideBaseIncolore());
}

TEST(Indicateur, CouleurSelonLePh)
{
    Tindicateur bbt; // yellow acid (hue 40), blue base (hue 160)
    EXPECT_EQ(bbt.couleurph(5.99), bbt.couleurAcide());
    EXPECT_EQ(bbt.couleurph(8.01), bbt.couleurBase());

    // At the very edge of the zone the colour is already blended (w = 2.1/2.2), not pure acid.
    const TColor bord = bbt.couleurph(6);
    EXPECT_NE(bord, bbt.couleurAcide());
    EXPECT_NE(bord, bbt.couleurBase());
    EXPECT_NEAR(CouleurVersHLS(bord).teinte, 45, 1); // 40 × 2.1/2.2 + 160 × 0.1/2.2

    // At the pKa, halfway between yellow and blue on the hue circle: a green.
    const TColor milieu = bbt.couleurph(7);
    EXPECT_EQ(RougeCouleur(milieu), 0);
    EXPECT_EQ(VertCouleur(milieu), 255);
    EXPECT_NEAR(BleuCouleur(milieu), 128, 1);
    EXPECT_FALSE(bbt.incolore());
}

TEST(Indicateur, LeMelangeVaAuPlusCourtSurLeCercleDesTeintes)
{
    // Red (hue 0) and magenta (hue 200): the blend passes through pink, never through green.
    Tindicateur ind(QStringLiteral("essai"), 7, 1, RGBVersCouleur(255, 0, 0), RGBVersCouleur(255, 0, 255));
    const TColor milieu = ind.couleurph(7);
    EXPECT_EQ(RougeCouleur(milieu), 255);
    EXPECT_EQ(VertCouleur(milieu), 0);
    EXPECT_GT(BleuCouleur(milieu), 0);

    // A hue raised a turn by earlier colours does not make a later blend go the long way:
    // hues 20 and 160 meet at 210 (through 240), not at 90.
    auto teinte = [](int h) { return HLSVersCouleur(h, 120, 240); };
    ind.setCouleurAcide(teinte(50));
    ind.setCouleurBase(teinte(200));
    ind.setCouleurBase(teinte(160));
    ind.setCouleurAcide(teinte(20));
    EXPECT_NEAR(CouleurVersHLS(ind.couleurph(7)).teinte, 210, 1);
}

TEST(Indicateur, UneFormeBlancheEstIncolore)
{
    Tindicateur ind;
    ind.setCouleurAcide(clWhite);
    EXPECT_TRUE(ind.FincoloreA);
    EXPECT_FALSE(ind.FincoloreB);
    EXPECT_TRUE(ind.AcideBaseIncolore());
    ind.couleurph(0);
    EXPECT_TRUE(ind.incolore());
    ind.couleurph(14);
    EXPECT_FALSE(ind.incolore());

    Tindicateur incoloreEnBase(QStringLiteral("P"), 9.1, 0.9, 0xFF00FF, 0xFFFFFF);
    EXPECT_TRUE(incoloreEnBase.FincoloreB);
}

TEST(Indicateur, UneZoneSansLargeurOuUnPhManquantDonneUneCouleur)
{
    Tindicateur ind;
    ind.dpka = 0;
    const TColor milieu = ind.couleurph(7);
    EXPECT_NE(milieu, ind.couleurAcide());
    EXPECT_NE(milieu, ind.couleurBase());
    ind.dpka = 1;
    ind.pKa = std::nan("");
    ind.couleurph(7); // no crash, some colour
    ind.couleurph(std::nan(""));
}

TEST(Indicateur, TableIntegree)
{
    TlisteIndicateurs liste;
    AjouteIndicateursDefaut(liste);
    ASSERT_EQ(liste.size(), 11u);
    EXPECT_EQ(liste.front()->nom, "Thymol Blue A");
    EXPECT_EQ(liste.back()->nom, "Alizarin Yellow");
    EXPECT_DOUBLE_EQ(liste[7]->pKa, 7.6);
    EXPECT_EQ(IndexIndicateur(liste, "methyl red"), 5);
    EXPECT_EQ(IndexIndicateur(liste, "absent"), -1);
}

enum class TteinteFlacon { rouge, jaune, vert, bleu, rose, incolore, autre };

const char* NomTeinteFlacon(TteinteFlacon t)
{
    static const char* noms[] = {"red", "yellow", "green", "blue", "pink", "colourless", "other"};
    return noms[static_cast<int>(t)];
}

// The colour a reader would name, from the hue on the 0..240 circle.
TteinteFlacon TeinteFlacon(TColor c, bool incolore)
{
    if (incolore)
        return TteinteFlacon::incolore;
    const THLS hls = CouleurVersHLS(c);
    if (hls.saturation < 60)
        return TteinteFlacon::autre;
    const int h = hls.teinte;
    if (h <= 14 || h >= 228)
        return TteinteFlacon::rouge;
    if (h >= 30 && h <= 48)
        return TteinteFlacon::jaune;
    if (h >= 60 && h <= 110)
        return TteinteFlacon::vert;
    if (h >= 140 && h <= 175)
        return TteinteFlacon::bleu;
    if (h >= 185 && h <= 225)
        return TteinteFlacon::rose;
    return TteinteFlacon::autre;
}

// Each built-in indicator below and above its turning range as a chemistry handbook gives it
// (thymol blue 1.2-2.8 red to yellow and 8.0-9.6 yellow to blue, methyl yellow 2.9-4.0 red to
// yellow, methyl orange 3.1-4.4 red to yellow, bromophenol blue 3.0-4.6 yellow to blue,
// bromocresol green 3.8-5.4 yellow to blue, methyl red 4.4-6.2 red to yellow, bromothymol blue
// 6.0-7.6 yellow to blue, green between, phenol red 6.8-8.4 yellow to red, phenolphthalein 8.2-10
// colourless to pink, alizarin yellow 10.1-12.0 yellow to red).
TEST(Indicateur, LesIndicateursIntegresVirentCommeDansLeFlacon)
{
    struct Cas {
        const char* nom;
        double ph;
        TteinteFlacon teinte;
    };
    const Cas cas[] = {
        {"Thymol Blue A", 0.9, TteinteFlacon::rouge},     {"Thymol Blue A", 3.1, TteinteFlacon::jaune},
        {"Methyl Yellow", 2.6, TteinteFlacon::rouge},     {"Methyl Yellow", 4.3, TteinteFlacon::jaune},
        {"Helianthin", 2.8, TteinteFlacon::rouge},        {"Helianthin", 4.7, TteinteFlacon::jaune},
        {"Bromophenol Blue", 2.7, TteinteFlacon::jaune},  {"Bromophenol Blue", 4.9, TteinteFlacon::bleu},
        {"Bromocresol Green", 3.5, TteinteFlacon::jaune}, {"Bromocresol Green", 5.7, TteinteFlacon::bleu},
        {"Methyl Red", 4.1, TteinteFlacon::rouge},        {"Methyl Red", 6.5, TteinteFlacon::jaune},
        {"Bromothymol Blue", 5.7, TteinteFlacon::jaune},  {"Bromothymol Blue", 6.6, TteinteFlacon::vert},
        {"Bromothymol Blue", 7.9, TteinteFlacon::bleu},   {"Phenol Red", 6.5, TteinteFlacon::jaune},
        {"Phenol Red", 8.7, TteinteFlacon::rouge},        {"Thymol Blue B", 7.7, TteinteFlacon::jaune},
        {"Thymol Blue B", 9.9, TteinteFlacon::bleu},      {"Phenolphthalein", 7.9, TteinteFlacon::incolore},
        {"Phenolphthalein", 10.3, TteinteFlacon::rose},   {"Alizarin Yellow", 9.8, TteinteFlacon::jaune},
        {"Alizarin Yellow", 12.3, TteinteFlacon::rouge},
    };
    TlisteIndicateurs liste;
    AjouteIndicateursDefaut(liste);
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.nom) + " at pH " + std::to_string(c.ph));
        const int i = IndexIndicateur(liste, QString::fromLatin1(c.nom));
        ASSERT_GE(i, 0);
        Tindicateur& indicateur = *liste[static_cast<std::size_t>(i)];
        const TColor couleur = indicateur.couleurph(c.ph);
        EXPECT_STREQ(NomTeinteFlacon(TeinteFlacon(couleur, indicateur.incolore())),
                     NomTeinteFlacon(c.teinte));
    }
}

// The turning range pKa ± dpka of each built-in indicator against the handbook ranges above.
TEST(Indicateur, ZonesDeViragesDuManuel)
{
    const std::pair<const char*, std::pair<double, double>> zones[] = {
        {"Thymol Blue A", {1.2, 2.8}},     {"Methyl Yellow", {2.9, 4.0}},     {"Helianthin", {3.1, 4.4}},
        {"Bromophenol Blue", {3.0, 4.6}},  {"Bromocresol Green", {3.8, 5.4}}, {"Methyl Red", {4.4, 6.2}},
        {"Bromothymol Blue", {6.0, 7.6}},  {"Phenol Red", {6.8, 8.4}},        {"Thymol Blue B", {8.0, 9.6}},
        {"Phenolphthalein", {8.2, 10.0}},  {"Alizarin Yellow", {10.1, 12.0}},
    };
    TlisteIndicateurs liste;
    AjouteIndicateursDefaut(liste);
    for (const auto& [nom, zone] : zones) {
        SCOPED_TRACE(nom);
        const int i = IndexIndicateur(liste, QString::fromLatin1(nom));
        ASSERT_GE(i, 0);
        const Tindicateur& indicateur = *liste[static_cast<std::size_t>(i)];
        EXPECT_NEAR(indicateur.pKa - indicateur.dpka, zone.first, 0.15);
        EXPECT_NEAR(indicateur.pKa + indicateur.dpka, zone.second, 0.15);
    }
}

class FichiersIndicateurs : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    QString programme() const { return dossier.filePath("programme.ini"); }
    QString utilisateur() const { return dossier.filePath("utilisateur.ini"); }
};

TEST_F(FichiersIndicateurs, LeFichierDuProgrammeGagne)
{
    Ecrit(programme(), "[Rouge]\npka=3,5\ndpka=0.5\nCouleurBase=65535\nCouleurAcide=255\n[Vide]\n");
    Ecrit(utilisateur(), "[rouge]\npka=9\n[Illisible]\npka=abc\n");
    TlisteIndicateurs liste;
    LitFichierIndic(programme(), liste);
    LitFichierIndic(utilisateur(), liste);
    LitFichierIndic(dossier.filePath("absent.ini"), liste);

    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0]->nom, "Rouge");
    EXPECT_DOUBLE_EQ(liste[0]->pKa, 3.5);
    EXPECT_DOUBLE_EQ(liste[0]->dpka, 0.5);
    EXPECT_EQ(liste[0]->couleurBase(), 65535);
    EXPECT_EQ(liste[0]->couleurAcide(), 255);
    // Missing keys give the defaults; an unreadable real is missing.
    EXPECT_EQ(liste[1]->nom, "Vide");
    EXPECT_EQ(liste[1]->pKa, 7);
    EXPECT_EQ(liste[1]->dpka, 1);
    EXPECT_EQ(liste[1]->couleurBase(), 255);
    EXPECT_EQ(liste[1]->couleurAcide(), 0xFF0000);
    EXPECT_TRUE(std::isnan(liste[2]->pKa));
}

TEST_F(FichiersIndicateurs, EcrireGardeLesAutresSectionsEtRelitLesValeurs)
{
    Ecrit(programme(), "[Ancien]\npka=4\n");
    TlisteIndicateurs liste;
    liste.push_back(std::make_unique<Tindicateur>(QStringLiteral("Mien"), 8.25, 0.75, 0x123456, 0xFFFFFF));
    ASSERT_TRUE(ecritFichierIndic(programme(), liste));

    TlisteIndicateurs relus;
    LitFichierIndic(programme(), relus);
    ASSERT_EQ(relus.size(), 2u);
    EXPECT_EQ(relus[0]->nom, "Ancien");
    EXPECT_EQ(relus[1]->nom, "Mien");
    EXPECT_DOUBLE_EQ(relus[1]->pKa, 8.25);
    EXPECT_DOUBLE_EQ(relus[1]->dpka, 0.75);
    EXPECT_EQ(relus[1]->couleurAcide(), 0x123456);
    EXPECT_TRUE(relus[1]->FincoloreB);

    EXPECT_FALSE(ecritFichierIndic(dossier.filePath("absent/indicateur.ini"), liste));
}

} // namespace
