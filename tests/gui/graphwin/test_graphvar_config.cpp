/*
 * Checks how the graph window's settings go into the lines of a tw3 document and come back. A
 * block is a run of sections, each headed "&n NAME", where n announces the lines that follow. The
 * round-trip tests set up a state, take its lines from Ecrit, change or replace the window, hand
 * the lines to Lit and compare the result. Other tests feed Lit hand-written sections to pin down
 * short, unknown, out-of-range and surplus input. Many settings are reached by bare name and not
 * through the window, so a test gives them a known value before it reads. The last test goes
 * through whole files, between the notifications that open and close a read.
 */
#include "config_essai.h"

#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/transfertgraphe.h"
#include "graphwin/graphvar_config.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_lecture.h"
#include "model/compile_page.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QSlider>

#include <cmath>

namespace {

using ConfigGraphe = ConfigEssai;

// The OPTIONS section of count n: its first five lines, then lines 6..n as given.
QStringList Options(int n, const QStringList& suite = {})
{
    // The header announces n whatever suite holds, so the caller must pass n - 5 lines:
    // Options(13, ...) takes eight and Options(5) none. With another number, the sections that
    // follow would no longer start where the count says.
    QStringList lignes{QStringLiteral("&%1 OPTIONS").arg(n), "1", "2", "0", "4", "5"};
    return lignes + suite;
}

// Comparing the two writings at the end also covers the settings that have no check of their own,
// so a setting added to the block needs just a distinctive value here.
TEST_F(ConfigGraphe, UnBlocRelutDonneLesMemesLignes)
{
    TgrapheTav& G1 = G(1);
    G1.NbreOrdonnee = 2;
    // Indexes do not all start alike: curves are used from 1, worlds from 0 with the abscissa
    // first, animation parameters from 0, and Equivalences and transfertPages by page number.
    TCoordonnee& c1 = G1.coordonnee[1];
    c1.nomX = "t";
    c1.nomY = "x";
    c1.Ligne = LiSpline;
    c1.couleur = clRed;
    c1.Motif = mCarre;
    c1.Trace = {trPoint};
    TCoordonnee& c2 = G1.coordonnee[2];
    c2.nomX = "t";
    c2.nomY = "y";
    c2.iMondeC = 2;
    c2.couleurPoint = "x>2";
    c2.codeCouleur = tHue;
    c2.Trace = {trLigne, trPoint};
    G1.monde[2].Graduation = gLog;
    G1.OptionGraphe = {OgQuadrillage, OgMemeZero};
    G1.OptionModele = {OmManuel};
    G1.superposePage = true;
    G1.FilDeFer = true;
    G1.PasPoint = 3;
    G1.zeroPolaire = 0.5;
    Action("IdentAction")->setChecked(true);
    traceDefaut = 2;
    ordreBSpline = 5;
    dimPointBase = 4;
    avecEllipse = true;
    projeteVitesse = true;
    echelleVecteur = 0.07;
    prolongeAcceleration = true;
    gammaGris = 2;
    couleurVitesseImposee = true;
    avecOrigineEquaDiff = true;
    vecteurPointSelectionne = true;
    nbreVecteurs = 20;
    nbreTexteMax = 16;
    penWidthEcran = 2;
    avecBandeConfiance = true;
    avecBandePrediction = true;
    reperePage = 1;

    // The user's annotations; the value band of the animation is the window's own.
    auto texte = std::make_unique<Tdessin>(&G1);
    texte->Texte = QStringList{"Début", "%C1"};
    texte->x1 = 1.5;
    texte->y2 = -2;
    G1.Dessins.Add(std::move(texte));
    auto ligne = std::make_unique<Tdessin>(&G1);
    ligne->isTexte = false;
    ligne->x2 = 4;
    G1.Dessins.Add(std::move(ligne));
    auto bande = std::make_unique<Tdessin>(&G1);
    bande->Identification = identAnimation;
    G1.Dessins.Add(std::move(bande));

    // The marker is filed under page 2, and that index becomes the end of its header, "&10
    // TANGENTE2".
    std::unique_ptr<Tequivalence> marqueur = Tequivalence::CreateVide(&G1);
    marqueur->pente = 2;
    marqueur->ve = 3;
    marqueur->phe = 4;
    marqueur->commentaire = "Ve";
    G1.Equivalences[2].Add(std::move(marqueur));

    fenetre->Curseur = curReticuleData;
    // A cursor takes eight lines and the section ends with one line for optionCurseur, hence 2 * 8
    // + 1 = 17 in "&17 CURSEUR". The second cursor has no quantity and a final 0, which must come
    // back as world 0.
    G1.CurseurOsc[4] = {10, 20, 3, 1.5, 2.5, x, 1, 1};
    G1.CurseurOsc[5] = {30, 40, 5, 2.5, 3.5, nullptr, 1, 0};
    G1.optionCurseur = {coX, coPente};

    // Manual scales, and zero not shown on the abscissa although its range holds it.
    G1.useDefaut = true;
    // DEFAUT holds four lines for each of the three worlds and one more at the end: 3 * 4 + 1 =
    // 13.
    G1.monde[0].SetMinMaxDefaut(0, 10);
    G1.monde[1].SetMinMaxDefaut(-1, 5);
    G1.monde[1].deltaAxe = 1;
    G1.monde[1].Nticks = 4;
    G1.monde[2].SetMinMaxDefaut(1, 100);
    G1.monde[0].zeroInclus = false;
    G1.monde[1].axeInverse = true;
    G1.AutoTick = false;

    Action("DeuxGraphesVert")->setChecked(true);
    TgrapheTav& G2 = G(2);
    G2.NbreOrdonnee = 2;
    G2.coordonnee[1].nomX = "x";
    G2.coordonnee[1].nomY = "y";
    G2.coordonnee[2].nomX = "x";
    G2.coordonnee[2].nomY = "t";
    G2.monde[1].zeroInclus = false;
    G2.OptionGraphe = {OgOrthonorme};

    // Parameters of the animation kept while no animation runs.
    nbreParamAnimation = 2;
    tabParamAnimation[0].nomA = "k";
    tabParamAnimation[0].DebutA = 1;
    tabParamAnimation[0].FinA = 3;
    tabParamAnimation[0].PasA = 0.5;
    tabParamAnimation[0].ValeurA = 2;
    tabParamAnimation[0].Active = true;
    tabParamAnimation[1].nomA = "m";
    tabParamAnimation[1].DebutA = 1;
    tabParamAnimation[1].FinA = 100;
    tabParamAnimation[1].PasA = 10;
    tabParamAnimation[1].ValeurA = 10;
    tabParamAnimation[1].VariationLog = true;
    NbreTickBar()->setValue(12);
    Case("TitreAnimCB")->setChecked(true);
    Case("BoucleCB")->setChecked(true);

    dispositionFenetres = 4;
    fenetre->setGeometry(10, 20, 640, 480);

    fenetre->configParPage = true;
    // Page 2 gets no slot, so the page blocks written must carry their own page number and cannot
    // be numbered by rank.
    for (int p : {1, 3}) {
        auto slot = std::make_unique<TtransfertGraphe>();
        slot->nomX[1] = "t";
        slot->nomY[1] = p == 1 ? "x" : "y";
        fenetre->transfertPages[static_cast<std::size_t>(p)] = std::move(slot);
    }

    const QStringList lignes = Ecrit();
    for (const char* entete : {"&2 LIGNE", "&2 PointCl", "&2 LIGNEBis", "&3 ZEROBis", "&26 OPTIONSBis",
                               "&10 TANGENTE2", "&17 CURSEUR", "&13 DEFAUT", "&19 ANIMATION valeurs",
                               "&5 FENETRE", "&1 DEBUT PAGE1", "&1 DEBUT PAGE3"})
        EXPECT_TRUE(lignes.contains(QString::fromLatin1(entete))) << entete;
    // The pattern admits counts from 14 to 19 because the length of a drawing's section may vary.
    // Three drawings were added, and two sections are expected.
    EXPECT_EQ(lignes.filter(QRegularExpression("^&1[4-9] DESSIN$")).size(), 2)
        << "the value band is left out";
    // The filter looks for a substring, so a "Bis" section for the second graph would be counted
    // too and make the size 2.
    EXPECT_EQ(lignes.filter("TANGENTE").size(), 1) << "markers are written for graph 1 alone";
    EXPECT_EQ(lignes.filter("CURSEUR").size(), 1) << "so are the data cursors";
    // The "Bis" sections belong to the second graph and come after those of the first. An absent
    // DEFAUT would give index -1 and satisfy this comparison, but the loop above has already
    // required that header.
    EXPECT_EQ(lignes.indexOf("&2 LIGNEBis") > lignes.indexOf("&13 DEFAUT"), true);

    NouvelleFenetre();
    // Put back to 0 so that the 4 expected from DispositionEffective can come from the lines
    // alone, and so that a read overwriting the user's own layout would show.
    dispositionFenetres = 0;
    EXPECT_EQ(Lit(lignes), suite);
    EXPECT_TRUE(fenetre->configCharge);
    EXPECT_EQ(fenetre->nbreGraphe, DeuxGrVert);
    EXPECT_EQ(dispositionFenetres, 0) << "the user's layout";
    EXPECT_EQ(DispositionEffective(), 4) << "the document's";
    EXPECT_TRUE(fenetre->curseursDonneesLus);
    EXPECT_EQ(G(1).CurseurOsc[4].grandeur, x);
    EXPECT_EQ(G(1).CurseurOsc[5].monde, 0);
    EXPECT_EQ(G(1).Equivalences[2].Count(), 1);
    EXPECT_EQ(G(1).monde[mondeX].Axe, t);
    EXPECT_EQ(G(1).monde[2].Axe, y);
    EXPECT_TRUE(G(1).useDefaut);
    EXPECT_FALSE(G(1).monde[0].zeroInclus);
    EXPECT_EQ(nbreParamAnimation, 2);
    EXPECT_TRUE(Action("AnimationNone")->isChecked());
    EXPECT_TRUE(Case("BoucleCB")->isChecked());
    EXPECT_TRUE(Action("IdentAction")->isChecked());
    EXPECT_TRUE(G(3).identificationPages);
    EXPECT_DOUBLE_EQ(echelleVecteur, 0.07);
    EXPECT_TRUE(avecOrigineEquaDiff);

    // The end of the read applies what was read: the second graph and the data cursors' tool.
    EnvoieMajDirect(fenetre.get(), MajFinFichier);
    EXPECT_TRUE(Action("DeuxGraphesVert")->isChecked());
    EXPECT_EQ(fenetre->Curseur, curReticuleData);
    // Written again after MajFinFichier, since that notification is what puts the second graph and
    // the cursor tool in place.
    EXPECT_EQ(Ecrit(), lignes);
}

TEST_F(ConfigGraphe, LesSectionsSeLisentParLeurCompte)
{
    struct Cas {
        const char* nom;
        QStringList lignes;
    };
    // In the first case the count 4 takes in "&1 LIGNE", "3", "&1 MOTIF" and "2" as contents of
    // the unknown section, although two of them look like headers. In the second, MONDE announces
    // three lines but the GRADUATION header comes after two: a known section stops at a header,
    // which is then read as usual.
    const Cas cas[] = {
        {"unknown section of 4 lines", {"&4 INCONNUE", "&1 LIGNE", "3", "&1 MOTIF", "2", "&1 LIGNE", "1"}},
        {"worlds cut short", {"&3 MONDE", "2", "1", "&3 GRADUATION", "0", "1", "2", "&1 LIGNE", "1"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        NouvelleFenetre();
        // The shortened MONDE section speaks for curves 1 and 2 only, so this value must survive
        // the read.
        G(1).coordonnee[3].iMondeC = 3;
        EXPECT_EQ(Lit(c.lignes), suite);
        EXPECT_EQ(G(1).coordonnee[1].Ligne, LiModele);
    }
    // These checks see the window of the last case, the shortened MONDE section. A case added to
    // the table must go before it, or they will look at the wrong window.
    EXPECT_EQ(G(1).coordonnee[1].iMondeC, 2);
    EXPECT_EQ(G(1).coordonnee[2].iMondeC, 1);
    EXPECT_EQ(G(1).coordonnee[3].iMondeC, 3);
    EXPECT_EQ(G(1).monde[1].Graduation, gLog);
    EXPECT_EQ(G(1).monde[2].Graduation, gInv);
}

TEST_F(ConfigGraphe, DesOptionsCourtesLaissentLesReglagesQuElleNeDisentPas)
{
    nbreVecteurs = 50;
    reperePage = 0;
    penWidthEcran = 3;
    gammaGris = 2.7;
    // The thirteenth line, "9", is the vector scale in hundredths and gives 0.09. The section
    // stops before the lines for nbreVecteurs, reperePage and gammaGris, which keep the values set
    // above, while penWidthEcran goes from 3 to 1.
    Lit(Options(13, {"0", "1", "0", "0", "-1", "1", "0", "9"}) + QStringList{"&1 LIGNE", "2"});
    EXPECT_TRUE(G(1).superposePage);
    EXPECT_TRUE(G(1).FilDeFer);
    EXPECT_DOUBLE_EQ(echelleVecteur, 0.09);
    EXPECT_EQ(G(1).OptionGraphe, TsetOptionGraphe({OgQuadrillage}));
    EXPECT_EQ(G(1).OptionModele, TsetOptionModele({OmExtrapole}));
    EXPECT_EQ(ordreBSpline, 4);
    EXPECT_EQ(dimPointBase, 5);
    EXPECT_EQ(G(1).coordonnee[1].Ligne, LiSpline) << "the next section is read";
    EXPECT_EQ(nbreVecteurs, 50);
    EXPECT_EQ(reperePage, 0);
    EXPECT_DOUBLE_EQ(gammaGris, 2.7);
    EXPECT_EQ(penWidthEcran, 1);

    // The order matters because the window and gammaGris are not reset between cases. Starting
    // from 2.7, the values go to 0.4, 2.7 and 1, so each read must change something; with "3"
    // first, an ignored line would pass unnoticed.
    const std::pair<const char*, double> gammas[] = {{"0", 0.4}, {"3", 2.7}, {"1", 1}};
    QStringList avant15 = {"0", "0", "0", "0", "-1", "0", "0", "6", "0"};
    for (const auto& [ligne, gamma] : gammas) {
        SCOPED_TRACE(ligne);
        Lit(Options(15, avant15 + QStringList{ligne}));
        EXPECT_DOUBLE_EQ(gammaGris, gamma);
    }
}

// The vector scale is chosen in whole hundredths; each one comes back as it was chosen, even
// those whose product by 100 falls just short of the integer in binary (0.29 * 100 < 29).
TEST_F(ConfigGraphe, LEchelleDesVecteursRevientAuCentiemeChoisi)
{
    for (const int centiemes : {1, 6, 29, 57, 58, 100}) {
        SCOPED_TRACE(centiemes);
        NouvelleFenetre();
        echelleVecteur = centiemes / 100.0;
        const QStringList lignes = Ecrit();
        // A value absent from the list, so that a scale the read failed to set cannot pass for the
        // right one. The comparison below is exact: 29 must give the same double as 29 / 100.0.
        echelleVecteur = 0.5;
        Lit(lignes);
        EXPECT_EQ(echelleVecteur, centiemes / 100.0);
    }
}

TEST_F(ConfigGraphe, LesMarqueursVontALeurPageEtLesAutresSontLusPuisLaisses)
{
    QStringList marqueur = {"1.5", "2", "7", "10", "20", "1", "0", "0", "pH", "0"};
    QStringList lignes;
    // Page 32 is kept, and so is page 5 despite the different case of its header. Page 33 and the
    // header without a number are read through and dropped, which leaves two markers out of four.
    for (const char* entete : {"&10 TANGENTE32", "&10 TANGENTE33", "&10 TANGENTE", "&10 Tangente5"})
        lignes << QString::fromLatin1(entete) << marqueur;
    NbrePages = NbreMaxPages;
    // The X section after the markers shows that the dropped ones used up exactly their ten lines.
    // Its old long name for the wavelength comes back as the symbol.
    EXPECT_EQ(Lit(lignes + QStringList{"&1 X", "Longueur d''onde"}), suite);
    EXPECT_EQ(G(1).Equivalences[32].Count(), 1);
    EXPECT_EQ(G(1).Equivalences[5].Count(), 1);
    int total = 0;
    for (const TlisteEquivalence& liste : G(1).Equivalences)
        total += liste.Count();
    EXPECT_EQ(total, 2);
    EXPECT_DOUBLE_EQ(G(1).Equivalences[32][0]->pente, 1.5);
    EXPECT_EQ(G(1).Equivalences[32][0]->commentaire, "pH");
    EXPECT_EQ(G(1).coordonnee[1].nomX, QStringLiteral("λ"));
}

TEST_F(ConfigGraphe, LAnimationSeRelitCommeElleFutEcrite)
{
    Action("AnimationTemps")->setChecked(true);
    Case("LignePointCB")->setChecked(false);
    NbreTickBar()->setValue(3);
    Case("TraceCB")->setChecked(true);
    const QStringList lignes = Ecrit();
    // After the header come the speed, then LignePointCB, BoucleCB and TraceCB as 0 or 1.
    EXPECT_EQ(lignes.mid(lignes.indexOf("&4 ANIMATION temporelle"), 5),
              (QStringList{"&4 ANIMATION temporelle", "3", "0", "0", "1"}));
    NouvelleFenetre();
    // Both boxes are ticked against what the lines say, so the zeros have to be applied and not
    // merely left alone.
    Case("LignePointCB")->setChecked(true);
    Case("BoucleCB")->setChecked(true);
    Lit(lignes);
    EXPECT_TRUE(Action("AnimationTemps")->isChecked());
    EXPECT_FALSE(Case("LignePointCB")->isChecked());
    EXPECT_FALSE(Case("BoucleCB")->isChecked());
    EXPECT_TRUE(Case("TraceCB")->isChecked());
    EXPECT_EQ(NbreTickBar()->value(), 3);
    // A section of two lines, as older documents have it, leaves the loop and the trail off.
    Case("TraceCB")->setChecked(true);
    EXPECT_EQ(Lit(QStringList{"&2 ANIMATION temporelle", "5", "1"}), suite);
    EXPECT_FALSE(Case("TraceCB")->isChecked());
    EXPECT_EQ(NbreTickBar()->value(), 5);

    // A parameter animation under way starts on automatic scales; fifteen parameters announced
    // fill the thirteen the window has, and the speed and value band after them are still read.
    QStringList animation = {QStringLiteral("&%1 ANIMATION manuelle").arg(7 * 15 + 3), "7"};
    // Each parameter takes seven lines. With the leading "7" and the two closing lines, the count
    // is 1 + 7 * 15 + 2 = 108. The parameters c13 and c14 have no place in the table, but their
    // lines must still be consumed, or "14" would not be taken as the speed.
    for (int j = 0; j < 15; ++j)
        animation << "0.5" << QStringLiteral("c%1").arg(j) << "1"
                  << "3"
                  << "1"
                  << "0"
                  << "2";
    animation << "14"
              << "1";
    NouvelleFenetre();
    // Raised beforehand, so that the false expected below is the work of the animation.
    G(1).useDefaut = true;
    EXPECT_EQ(Lit(QStringList{"&13 DEFAUT", "0", "1", "0", "0", "0", "1", "0", "0", "0", "1", "0", "0", "1"} +
                  animation + QStringList{"&1 LIGNE", "3"}),
              suite);
    EXPECT_TRUE(Action("AnimationParam")->isChecked());
    EXPECT_EQ(nbreParamAnimation, MaxParamAnimation);
    EXPECT_EQ(tabParamAnimation[12].nomA, "c12");
    EXPECT_EQ(NbreTickBar()->value(), 14);
    EXPECT_TRUE(Case("TitreAnimCB")->isChecked());
    EXPECT_FALSE(G(1).useDefaut);
    EXPECT_EQ(G(1).coordonnee[1].Ligne, LiSinc);
}

TEST_F(ConfigGraphe, UneValeurHorsDeSonEnsembleEstUneErreurDeLecture)
{
    const QStringList curseur = {"1", "2", "3", "0.5", "0.5", "0", "1", "x"};
    // The sections are complete in length and fail on a value. The replacement in Options(5)
    // touches the one line that is exactly "1", not the header. In the last two, the faulty value
    // is the closing "32", then the "12" in the seventh line of the second cursor.
    const QStringList cas[] = {
        {"&1 LIGNE", "4"},
        {"&1 LIGNE", "droite"},
        {"&1 MOTIF", "99"},
        {"&2 MONDE", "1", "11"},
        {"&3 GRADUATION", "0", "5", "0"},
        {"&1 PointCodeCl", "2"},
        {"&5 FENETRE", "3", "0", "0", "100", "100"},
        Options(5).replaceInStrings(QRegularExpression("^1$"), "256"),
        {"&3 OPTIONS", "0", "8", "0"},
        QStringList{"&17 CURSEUR"} + curseur + curseur + QStringList{"32"},
        QStringList{"&17 CURSEUR"} + curseur + curseur.mid(0, 6) + QStringList{"12", "x", "0"},
    };
    for (const QStringList& lignes : cas) {
        SCOPED_TRACE(lignes.join(u'|').toStdString());
        NouvelleFenetre();
        EXPECT_THROW(Lit(lignes), EInOutError);
    }

    // Colours, flags, reals and names never stop the read.
    NouvelleFenetre();
    // An unreadable colour falls back to the curve's default, "oui" leaves zero shown, and "?"
    // gives NaN as the minimum. The returned value shows that the read went on to its normal end.
    EXPECT_EQ(Lit({"&2 COULEUR", "rouge", "255", "&1 ZERO", "oui", "&2 Y", "z", "y", "&1 MINI", "?"}), suite);
    EXPECT_EQ(G(1).coordonnee[1].couleur, couleurOrdonnee[1]);
    EXPECT_EQ(G(1).coordonnee[2].couleur, 255);
    EXPECT_TRUE(G(1).monde[0].zeroInclus);
    EXPECT_TRUE(std::isnan(G(1).monde[0].minDefaut));
    EXPECT_EQ(G(1).coordonnee[1].codeY, grandeurInconnue) << "z names no quantity";
    EXPECT_EQ(G(1).monde[1].Axe, y) << "only the curve that names one gives its world an axis";
}

TEST_F(ConfigGraphe, UnBlocDePageHorsDesTreizeEstSauteEntier)
{
    // Lines between DEBUT PAGE and FIN belong to the page, those after FIN to the window. The
    // block of page 14 is dropped with its LIGNE 2, the LIGNE 1 after it reaches the graph, and
    // MOTIF 3 lands in the slot of page 2.
    const QStringList lignes = {"&1 DEBUT PAGE14", "14", "&1 LIGNE", "2", "&1 FIN", "14", "&1 LIGNE", "1",
                                "&1 DEBUT PAGE2",  "2",  "&1 MOTIF", "3", "&1 FIN", "2"};
    EXPECT_EQ(Lit(lignes), suite);
    EXPECT_EQ(G(1).coordonnee[1].Ligne, LiModele);
    EXPECT_TRUE(fenetre->configParPage);
    for (int p = 1; p <= 13; ++p)
        EXPECT_EQ(fenetre->transfertPages[static_cast<std::size_t>(p)] != nullptr, p == 2) << p;
    EXPECT_EQ(fenetre->transfertPages[2]->Motif[1], Tmotif{3});
}

TEST_F(ConfigGraphe, LesModelesCalculesSontNotesParPage)
{
    // Line i of the section answers for page i, counted from 1.
    Lit({"&3 MODELECALC", "1", "0", "1"});
    EXPECT_TRUE(fenetre->ModeleCalc[1]);
    EXPECT_FALSE(fenetre->ModeleCalc[2]);
    EXPECT_TRUE(fenetre->ModeleCalc[3]);
}

// The whole document through the program's writer and reader: the markers that the pages and the
// window's block both keep come back once, and an unchanged document is written again byte for
// byte.
TEST_F(ConfigGraphe, UnDocumentRouvertEtEnregistreGardeSesOctets)
{
    // This reference stays in use after the reads because relit keeps the same window. The tests
    // that call NouvelleFenetre ask for G(1) again instead.
    TgrapheTav& G1 = G(1);
    G1.NbreOrdonnee = 1;
    G1.coordonnee[1].nomX = "t";
    G1.coordonnee[1].nomY = "x";
    auto marqueur = std::make_unique<Tequivalence>(1, 2, 3, 4, 2.5, 6, 1.25, &G1);
    marqueur->x1i = 11;
    marqueur->y2i = 44;
    marqueur->commentaire = "Ve";
    G1.Equivalences[1].Add(std::move(marqueur));
    G1.useDefaut = true;
    G1.monde[1].SetMinMaxDefaut(-2, 8);
    // The settings of the time animation go with the document.
    Action("AnimationTemps")->setChecked(true);
    NbreTickBar()->setValue(15);
    for (const char* boite : {"BoucleCB", "TraceCB", "LignePointCB"})
        Case(boite)->setChecked(true);

    const QString premier = Chemin("premier.tw3");
    const QString second = Chemin("second.tw3");
    // Plays the part of the program around a read: the start notification, an emptied document and
    // view, the read itself, then lectureEnCours lowered before the end notification is sent.
    const auto relit = [this](const QString& nom) {
        EnvoieMajDirect(fenetre.get(), MajDebutFichier);
        RazDocument();
        vue.Vide();
        NomFichierData = nom;
        EXPECT_TRUE(LitFichierTw3());
        lectureEnCours = false;
        EnvoieMajDirect(fenetre.get(), MajFinFichier);
    };
    ASSERT_TRUE(EcritFichierTw3(premier));
    relit(premier);
    // An ASSERT, because the next line takes a reference to element 0. A count of 2 would mean
    // that the page's copy and the block's copy were both kept.
    ASSERT_EQ(G1.Equivalences[1].Count(), 1);
    const Tequivalence& e = *G1.Equivalences[1][0];
    EXPECT_DOUBLE_EQ(e.x2, 3) << "the page completes the marker that the block gave";
    EXPECT_EQ(e.y2i, 44);
    EXPECT_EQ(e.commentaire, "Ve");
    EXPECT_TRUE(Action("AnimationTemps")->isChecked());
    EXPECT_EQ(NbreTickBar()->value(), 15);
    for (const char* boite : {"BoucleCB", "TraceCB", "LignePointCB"})
        EXPECT_TRUE(Case(boite)->isChecked()) << boite;
    ASSERT_TRUE(EcritFichierTw3(second));
    QFile a(premier);
    QFile b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // Without the window's block, nothing is taken as read.
    RetireBlocGrapheVar(fenetre.get());
    ASSERT_TRUE(EcritFichierTw3(premier));
    EnregistreBlocGrapheVar(fenetre.get());
    relit(premier);
    EXPECT_FALSE(fenetre->configCharge);
}

} // namespace
