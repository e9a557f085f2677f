#include "config_essai.h"

#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar_config.h"
#include "io/txml.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"
#include "model/compile_page.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

using ConfigGrapheXML = ConfigEssai;

// The element "Graphe" as the window writes it.
QString EcritXML(TFgrapheVariab& fenetre)
{
    QString texte;
    QXmlStreamWriter ecrivain(&texte);
    ecrivain.setAutoFormatting(true);
    ecrivain.writeStartElement(QStringLiteral("Graphe"));
    fenetre.EcritConfigXML(ecrivain);
    ecrivain.writeEndElement();
    return texte;
}

// Reads the element "Graphe" of this text; what follows it must be left to the caller.
void LitXML(TFgrapheVariab& fenetre, const QString& graphe)
{
    QXmlStreamReader lecteur(QStringLiteral("<Document>") + graphe + QStringLiteral("<Apres/></Document>"));
    ASSERT_TRUE(lecteur.readNextStartElement());
    ASSERT_TRUE(lecteur.readNextStartElement());
    ASSERT_EQ(lecteur.name(), u"Graphe");
    fenetre.LitConfigXML(lecteur);
    EXPECT_TRUE(lecteur.isEndElement());
    EXPECT_EQ(lecteur.name(), u"Graphe");
    ASSERT_TRUE(lecteur.readNextStartElement());
    EXPECT_EQ(lecteur.name(), u"Apres");
    EXPECT_FALSE(lecteur.hasError()) << lecteur.errorString().toStdString();
}

TEST_F(ConfigGrapheXML, LElementRelutDonneLeMemeTexte)
{
    TgrapheTav& G1 = G(1);
    G1.NbreOrdonnee = 2;
    G1.coordonnee[1].nomX = "t";
    G1.coordonnee[1].nomY = "x";
    G1.coordonnee[1].Ligne = LiSpline;
    G1.coordonnee[1].Motif = mCarre;
    G1.coordonnee[1].couleur = clRed;
    G1.coordonnee[2].nomX = "t";
    G1.coordonnee[2].nomY = "y";
    G1.coordonnee[2].iMondeC = 2;
    G1.coordonnee[2].Trace = {trPoint, trVitesse};
    G1.monde[2].Graduation = gLog;
    G1.monde[2].axeInverse = true;
    G1.OptionGraphe = {OgQuadrillage};
    G1.FilDeFer = true;
    G1.useDefaut = true;
    G1.monde[0].SetMinMaxDefaut(0, 10);
    G1.monde[1].SetMinMaxDefaut(-1, 5);
    G1.monde[1].Nticks = 4;
    G1.monde[2].SetMinMaxDefaut(1, 1000);
    projeteVitesse = true;
    reperePage = 0;
    nbreVecteurs = 12;

    auto texte = std::make_unique<Tdessin>(&G1);
    texte->Texte = QStringList{"Ve", "%C1"};
    G1.Dessins.Add(std::move(texte));
    // A page marker is made again from its page at every paint.
    Trepere repere{2.5, "début"};
    auto marque = std::make_unique<Tdessin>(&G1);
    marque->repere = &repere;
    G1.Dessins.Add(std::move(marque));
    std::unique_ptr<Tequivalence> marqueur = Tequivalence::CreateVide(&G1);
    marqueur->pente = -3;
    marqueur->commentaire = "E";
    G1.Equivalences[3].Add(std::move(marqueur));
    tabPages[2]->ModeleCalcule = true;

    // Parameters of the animation kept while no animation runs.
    nbreParamAnimation = 1;
    tabParamAnimation[0].nomA = "k";
    tabParamAnimation[0].DebutA = 1;
    tabParamAnimation[0].FinA = 5;
    tabParamAnimation[0].PasA = 1;
    tabParamAnimation[0].ValeurA = 2;
    NbreTickBar()->setValue(4);
    Case("BoucleCB")->setChecked(true);
    Case("TraceCB")->setChecked(true);

    const QString ecrit = EcritXML(*fenetre);
    EXPECT_EQ(ecrit.count(QStringLiteral("<TEXTE>")), 1);
    EXPECT_TRUE(ecrit.contains(QStringLiteral("<Tangente Page=\"3\">")));
    EXPECT_TRUE(ecrit.contains(QStringLiteral("<MODELECALC Page=\"2\">1</MODELECALC>")));
    EXPECT_EQ(ecrit.count(QStringLiteral("<DEFAUT ")), 3);

    NouvelleFenetre();
    LitXML(*fenetre, ecrit);
    EXPECT_TRUE(fenetre->configCharge);
    EXPECT_EQ(G(1).coordonnee[2].Trace, TsetTrace({trPoint, trVitesse}));
    EXPECT_EQ(G(1).monde[2].Graduation, gLog);
    EXPECT_EQ(G(1).monde[2].Axe, y);
    EXPECT_EQ(G(1).Equivalences[3].Count(), 1);
    EXPECT_TRUE(fenetre->ModeleCalc[2]);
    EXPECT_TRUE(Action("AnimationNone")->isChecked());
    EXPECT_EQ(tabParamAnimation[0].nomA, "k");
    EXPECT_TRUE(Case("BoucleCB")->isChecked());
    EXPECT_TRUE(Case("TraceCB")->isChecked());
    EXPECT_TRUE(G(1).useDefaut);
    EXPECT_EQ(EcritXML(*fenetre), ecrit);

    // A parameter animation under way starts on automatic scales.
    LitXML(*fenetre,
           QStringLiteral("<Graphe><DEFAUT Index=\"1\"><MinD>2</MinD><MaxD>5</MaxD></DEFAUT>"
                          "<ANIMATION><AnimationManuelle>1</AnimationManuelle></ANIMATION></Graphe>"));
    EXPECT_TRUE(Action("AnimationParam")->isChecked());
    EXPECT_FALSE(G(1).useDefaut);
}

// The default scale is not written; the others come back as chosen.
TEST_F(ConfigGrapheXML, LEchelleDesVecteursRevientAuCentiemeChoisi)
{
    for (const int centiemes : {1, 29, 57, 58, 100}) {
        SCOPED_TRACE(centiemes);
        NouvelleFenetre();
        echelleVecteur = centiemes / 100.0;
        const QString ecrit = EcritXML(*fenetre);
        echelleVecteur = 0.5;
        LitXML(*fenetre, ecrit);
        EXPECT_EQ(echelleVecteur, centiemes / 100.0);
    }
}

TEST_F(ConfigGrapheXML, LesElementsSeLisentParLeurNom)
{
    NbrePages = NbreMaxPages;
    LitXML(*fenetre, QStringLiteral(R"(<Graphe>
        <COORD Index="2"><MONDE>2</MONDE><Y>y</Y><Couleur>-16711681</Couleur><X>t</X><GRADUATION>1</GRADUATION>
          <LIGNE>2</LIGNE><Inconnu><X>x</X></Inconnu><MOTIF>99</MOTIF></COORD>
        <COORD Index="9"><X>x</X></COORD>
        <OPTIONS><ProjeteVecteur>1</ProjeteVecteur><Nouveau a="1"><OptGraphe>255</OptGraphe></Nouveau></OPTIONS>
        <DEFAUT Index="1"><MinD>2</MinD><MaxD>5</MaxD></DEFAUT>
        <Tangente Page="32"><Slope>2</Slope><Comment>fin</Comment></Tangente>
        <Tangente Page="0"><Slope>3</Slope></Tangente>
        <MODELECALC Page="33">1</MODELECALC>
      </Graphe>)"));
    const TCoordonnee& c2 = G(1).coordonnee[2];
    EXPECT_EQ(c2.nomX, "t");
    EXPECT_EQ(c2.nomY, "y");
    EXPECT_EQ(c2.iMondeC, 2);
    EXPECT_EQ(c2.couleur, 0xFFFF);
    EXPECT_EQ(c2.Ligne, LiSpline);
    EXPECT_EQ(c2.Motif, motifOrdonnee[2]) << "a marker kind the program does not have is left";
    EXPECT_EQ(G(1).monde[2].Graduation, gLog);
    EXPECT_EQ(G(1).monde[2].Axe, y);
    EXPECT_EQ(G(1).monde[mondeX].Axe, t);
    EXPECT_TRUE(G(1).coordonnee[1].nomX.isEmpty()) << "unknown elements are passed over whole";
    EXPECT_TRUE(projeteVitesse);
    EXPECT_TRUE(G(1).OptionGraphe.bits() != 255);
    EXPECT_TRUE(G(1).useDefaut);
    EXPECT_DOUBLE_EQ(G(1).monde[1].minDefaut, 2);
    EXPECT_DOUBLE_EQ(G(1).monde[1].maxDefaut, 5);
    EXPECT_TRUE(G(1).monde[1].defini);
    // The abscissa, whose range the element does not hold, is scaled on the curves.
    EXPECT_FALSE(G(1).useDefautX);
    EXPECT_FALSE(G(1).monde[mondeX].defini);
    ASSERT_EQ(G(1).Equivalences[32].Count(), 1);
    EXPECT_EQ(G(1).Equivalences[32][0]->commentaire, "fin");
    int marqueurs = 0;
    for (const TlisteEquivalence& liste : G(1).Equivalences)
        marqueurs += liste.Count();
    EXPECT_EQ(marqueurs, 1);
    EXPECT_TRUE(Action("AnimationNone")->isChecked()) << "no ANIMATION element: no animation";
    EXPECT_EQ(nbreParamAnimation, 0);
}

// The whole XML document through the program's writer and reader: the window fills and reads
// its element, and the document read is written again the same but for the date of writing.
TEST_F(ConfigGrapheXML, UnDocumentXMLRouvertGardeLesReglagesDuGraphe)
{
    // A document typed at the keyboard reads back as one from a file: this one comes from a file.
    const TmodeAcquisition acquisitionAvant = modeAcquisition;
    modeAcquisition = acqFichier;
    TgrapheTav& G1 = G(1);
    G1.NbreOrdonnee = 1;
    G1.coordonnee[1].nomX = "t";
    G1.coordonnee[1].nomY = "x";
    G1.coordonnee[1].Motif = mCarre;
    G1.useDefaut = true;
    G1.monde[1].SetMinMaxDefaut(-2, 8);
    std::unique_ptr<Tequivalence> marqueur = Tequivalence::CreateVide(&G1);
    marqueur->commentaire = "Ve";
    G1.Equivalences[2].Add(std::move(marqueur));

    const auto relit = [this](const QString& nom) {
        EnvoieMajDirect(fenetre.get(), MajDebutFichier);
        RazDocument();
        vue.Vide();
        EXPECT_TRUE(LitDocumentXML(nom)) << qPrintable(erreurFichier);
        EnvoieMajDirect(fenetre.get(), MajFinFichier);
    };
    const auto sansDate = [](const QString& nom) {
        QFile f(nom);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).remove(QRegularExpression(QStringLiteral("<Date>[^<]*</Date>")));
    };
    const QString premier = Chemin("premier.txml");
    const QString second = Chemin("second.txml");
    ASSERT_NO_THROW(EcritDocumentXML(premier));
    NouvelleFenetre();
    relit(premier);
    EXPECT_TRUE(fenetre->configCharge);
    EXPECT_EQ(G(1).coordonnee[1].nomY, "x");
    EXPECT_EQ(G(1).coordonnee[1].Motif, mCarre);
    EXPECT_TRUE(G(1).useDefaut);
    EXPECT_DOUBLE_EQ(G(1).monde[1].maxDefaut, 8);
    ASSERT_EQ(G(1).Equivalences[2].Count(), 1);
    EXPECT_EQ(G(1).Equivalences[2][0]->commentaire, "Ve");
    ASSERT_NO_THROW(EcritDocumentXML(second));
    EXPECT_EQ(sansDate(premier), sansDate(second));

    // Without the window's element, the document's "Graphe" is written empty; with no window to
    // read it, the element is passed over and the rest of the document is read.
    RetireBlocGrapheVar(fenetre.get());
    ASSERT_NO_THROW(EcritDocumentXML(premier));
    EXPECT_TRUE(sansDate(premier).contains(QStringLiteral("<Graphe/>")));
    NouvelleFenetre();
    RetireBlocGrapheVar(fenetre.get());
    relit(premier);
    EnregistreBlocGrapheVar(fenetre.get());
    EXPECT_FALSE(fenetre->configCharge);
    EXPECT_EQ(NbrePages, 3);
    EXPECT_NE(IndexNom("x"), grandeurInconnue);

    // An empty element read by the window names no curve, which leaves the graph to choose its own.
    NouvelleFenetre();
    relit(premier);
    EXPECT_TRUE(fenetre->configCharge);
    EXPECT_TRUE(G(1).coordonnee[1].nomY.isEmpty());
    modeAcquisition = acquisitionAvant;
}

} // namespace
