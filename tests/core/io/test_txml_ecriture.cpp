/*
 * Fills the program's global tables of quantities, pages, parameters and options, writes them as
 * an XML document, and checks the names, order, attributes and text of the resulting elements.
 * Most tests set the state first and then call EcritArbre, whose tree reflects the document at the
 * moment of that call, so a later change needs a new call. Windows take part through registered
 * callbacks that say whether their element exists and write its content. The last test works on
 * the file itself, to see what a write that throws leaves on disk.
 */
#include "txml_outils.h"

#include "util/tavutil_texte.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace {

using EcritureXML = DocumentXML;

TEST_F(EcritureXML, LaSourceLesOptionsEtLeMemoOuvrentLeDocument)
{
    modeAcquisition = acqSimulation;
    angleEnDegre = true;
    nbrePointsDerivee = 7;
    // A line holding a space or a quote is written between quotes, with its inner quotes doubled:
    // z="a" becomes "z=""a""". The line y=3 has neither and stays bare.
    vue.memo = {"x = 2*t", "y=3", "z=\"a\"", ""};
    const ElementLu racine = EcritArbre();
    EXPECT_EQ(racine.nom, "Tavinexo");
    EXPECT_EQ(racine.noms(), QStringList({"SOURCE", "OPTIONS", "Memo", "Graphe"}));
    const ElementLu& source = *racine.premier("SOURCE");
    // Stops the test here if the count is wrong, since the checks below index the children
    // directly. The fifth child is counted but its name is not compared.
    ASSERT_EQ(source.enfants.size(), 5u);
    EXPECT_EQ(source.noms().mid(0, 4), QStringList({"Logiciel", "Version", "Acquisition", "Date"}));
    EXPECT_EQ(source.enfants[0].texte, "Tavinexo");
    EXPECT_EQ(source.enfants[1].texte, "3.05");
    EXPECT_EQ(source.enfants[2].texte, "SIMULATION");
    // The date changes from run to run, so the test can ask no more than that it is there.
    EXPECT_FALSE(source.enfants[3].texte.isEmpty());
    const ElementLu& options = *racine.premier("OPTIONS");
    EXPECT_EQ(options.premier("Trigo")->texte, "1");
    EXPECT_EQ(options.premier("NbreDerivee")->texte, "7");
    // The line kept for typing the next expression is not written.
    EXPECT_EQ(racine.premier("Memo")->texte, "\"x = 2*t\"\ny=3\n\"z=\"\"a\"\"\"");
}

TEST_F(EcritureXML, UnDocumentSansPageDecritSesGrandeursSansValeur)
{
    Ajoute("t", Variable, g_experimentale, "s", "temps");
    Ajoute("v", Variable, g_fonction);
    Ajoute("m", Constante, g_experimentale, "kg");
    // Parameters are numbered from 1, so a count of 1 makes slot 1 the one written.
    NbreParametres[ParamNormal] = 1;
    tabParametres[ParamNormal][1]->nom = "a";
    texteModelisation = QStringList{"x=a*t"};
    const ElementLu racine = EcritArbre();
    EXPECT_EQ(racine.noms(),
              QStringList({"SOURCE", "OPTIONS", "Memo", "VARIABLE", "CONSTANTE", "PARAMETRE", "MODELE", "Graphe"}));
    const ElementLu& t = *racine.premier("VARIABLE");
    EXPECT_EQ(t.attribut("Name"), "t");
    EXPECT_EQ(t.noms(), QStringList({"Unite", "Precision", "GenreCalcul", "Description", "Incertitude", "IncertB",
                                     "Controle"}));
    EXPECT_EQ(t.premier("Unite")->texte, "s");
    EXPECT_EQ(t.premier("GenreCalcul")->texte, "0");
    EXPECT_EQ(t.premier("Description")->texte, "temps");
    EXPECT_EQ(racine.premier("CONSTANTE")->premier("Controle"), nullptr);
    const ElementLu& a = *racine.premier("PARAMETRE");
    // The attributes are compared as an ordered list: Index has to come before Name.
    EXPECT_EQ(a.attributs, (QList<QPair<QString, QString>>{{"Index", "1"}, {"Name", "a"}}));
    EXPECT_EQ(a.noms(), QStringList({"Unit"}));
    // With no page there is no fit interval to give, so the model's element holds its text alone.
    EXPECT_EQ(racine.premier("MODELE")->noms(), QStringList({"Modelisation"}));
}

TEST_F(EcritureXML, ChaquePageDonneSesValeursEtSesIncertitudesTapees)
{
    Tgrandeur& t = Ajoute("t");
    Tgrandeur& m = Ajoute("m", Constante);
    Tpage& p1 = Page(3);
    for (int i = 0; i < 3; ++i) {
        p1.ValeurVar[t.indexG][i] = i * 0.5;
        p1.IncertVar[t.indexG][i] = 0.01;
    }
    // Row 1 becomes a missing value, written as the word NAN so that the rows after it keep their
    // rank: 0*0.5, missing, 2*0.5 gives "0 NAN 1".
    p1.ValeurVar[t.indexG][1] = NaN;
    p1.ValeurConst[m.indexG] = 2.5;
    // Page appends a page and returns it, so this one is page 2 and the empty one after it is page
    // 3.
    Page(2).ValeurConst[m.indexG] = 3;
    Page(0);
    const ElementLu racine = EcritArbre();
    const ElementLu& variable = *racine.premier("VARIABLE");
    const auto valeurs = variable.tous("Valeur");
    ASSERT_EQ(valeurs.size(), 3u);
    EXPECT_EQ(valeurs[0]->attribut("Page"), "1");
    EXPECT_EQ(valeurs[0]->texte, "0 NAN 1");
    EXPECT_EQ(valeurs[1]->attribut("Page"), "2");
    // A page without rows gives an empty list.
    EXPECT_EQ(valeurs[2]->attribut("Page"), "3");
    EXPECT_EQ(valeurs[2]->texte, "");
    // Only the pages whose uncertainties were typed give them.
    const auto incertitudes = variable.tous("ValIncert");
    ASSERT_FALSE(incertitudes.empty());
    EXPECT_EQ(incertitudes[0]->attribut("Page"), "1");
    EXPECT_EQ(incertitudes[0]->texte, "0.01 0.01 0.01");
    // Nor the page without rows, which has none to give.
    EXPECT_EQ(incertitudes.size(), 1u);
    const auto constantes = racine.premier("CONSTANTE")->tous("Valeur");
    // The constant has a value on all three pages, the one without rows included, because it
    // belongs to the page and not to a row.
    ASSERT_EQ(constantes.size(), 3u);
    EXPECT_EQ(constantes[0]->texte, "2.5");
    EXPECT_EQ(constantes[1]->texte, "3");
    // A constant without uncertainty reads back so without one.
    EXPECT_TRUE(racine.premier("CONSTANTE")->tous("ValIncert").empty());
}

TEST_F(EcritureXML, LeControleVaALaVariableDeTriQuandElleEstTapee)
{
    Ajoute("v", Variable, g_fonction);
    Ajoute("t");
    EXPECT_EQ(EcritArbre().premier("VARIABLE")->premier("Controle"), nullptr);
    // Nothing but the sort index changes between the two writes, from which the Controle element
    // now found must come. Index 1 is t, the typed column; v, at index 0, is computed.
    indexTri = 1;
    EXPECT_NE(EcritArbre().premier("VARIABLE")->premier("Controle"), nullptr);
}

TEST_F(EcritureXML, LesParametresLeModeleEtLesIntervallesSuiventLesPages)
{
    Ajoute("t");
    Tpage& p1 = Page(10);
    Page(10);
    NbreParametres[ParamNormal] = 1;
    tabParametres[ParamNormal][1]->nom = "a";
    tabParametres[ParamNormal][1]->AffecteNomUnite("m");
    // Page 1 is still filled through this reference after page 2 was added, so adding a page must
    // not move the existing ones.
    p1.ValeurParam[ParamNormal][1] = 4.5;
    p1.incertParam[1] = 0.2;
    p1.incert95Param[1] = 0.45;
    NbreParametres[ParamGlb] = 1;
    tabParametres[ParamGlb][1]->nom = "k";
    tabParametres[ParamGlb][1]->valeurCourante = 3;
    NbreModeles = 1;
    p1.Debut[1] = 2;
    p1.Fin[1] = 8;
    const ElementLu racine = EcritArbre();
    const ElementLu& a = *racine.premier("PARAMETRE");
    EXPECT_EQ(a.noms(),
              QStringList({"Unit", "Valeur", "Valeur", "ValIncert", "ValIncert", "ValIncert95", "ValIncert95"}));
    EXPECT_EQ(a.premier("Unit")->texte, "m");
    EXPECT_EQ(a.premier("Valeur")->texte, "4.5");
    EXPECT_EQ(a.premier("ValIncert")->texte, "0.2");
    EXPECT_EQ(a.premier("ValIncert95")->texte, "0.45");
    const ElementLu& k = *racine.premier("PARAMGLB");
    // A global parameter takes its value from valeurCourante and not from a page, hence a single
    // Valeur although there are two pages.
    EXPECT_EQ(k.noms(), QStringList({"Unit", "Valeur", "ValIncert"}));
    EXPECT_EQ(k.premier("Valeur")->texte, "3");
    const ElementLu& modele = *racine.premier("MODELE");
    // One model over two pages gives two DEBUT and FIN pairs, page 1 first.
    EXPECT_EQ(modele.noms(), QStringList({"Modelisation", "DEBUT", "FIN", "DEBUT", "FIN"}));
    const ElementLu& debut = *modele.premier("DEBUT");
    EXPECT_EQ(debut.attributs, (QList<QPair<QString, QString>>{{"Index", "1"}, {"Page", "1"}}));
    EXPECT_EQ(debut.texte, "2");
    EXPECT_EQ(modele.premier("FIN")->texte, "8");
}

// A page whose rows were cleared, or cut, keeps the fit interval of the rows it had: the file
// holds it as a read brings it back, so that Save, reopen, Save gives the same bytes.
TEST_F(EcritureXML, LesIntervallesSEcriventDansLesLignesDeLaPage)
{
    Ajoute("t");
    NbreModeles = 1;
    texteModelisation = QStringList{"t=a"};
    struct Cas {
        int lignes, debut, fin;
        const char* debutEcrit;
        const char* finEcrit;
    };
    // Bounds are brought back to the last row, rows - 1. With 5 rows, 1..9 becomes 1..4; with 3
    // rows, 6..9 becomes 2..2. Without rows the end is -1, below the start 0, which marks an empty
    // interval.
    const Cas cas[] = {{10, 2, 8, "2", "8"}, {0, 0, 9, "0", "-1"}, {5, 1, 9, "1", "4"}, {3, 6, 9, "2", "2"}};
    for (const Cas& c : cas) {
        // One page is added per case, in order, so case i is page i + 1 and the elements read
        // below line up with the table.
        Tpage& page = Page(c.lignes);
        page.Debut[1] = c.debut;
        page.Fin[1] = c.fin;
    }
    const ElementLu racine = EcritArbre();
    const auto debuts = racine.premier("MODELE")->tous("DEBUT");
    const auto fins = racine.premier("MODELE")->tous("FIN");
    ASSERT_EQ(debuts.size(), std::size(cas));
    ASSERT_EQ(fins.size(), std::size(cas));
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(debuts[i]->texte.toStdString(), cas[i].debutEcrit);
        EXPECT_EQ(fins[i]->texte.toStdString(), cas[i].finEcrit);
    }
}

TEST_F(EcritureXML, LesFenetresEcriventLeurElementQuandEllesExistent)
{
    bool spectre = false;
    // A null flag means the element always exists. Otherwise the pointer is captured and the flag
    // is read again at each write, so it must outlive the writes that consult it.
    const auto element = [](const char* enfant, bool* existe) {
        return TelementFenetreXML{[existe] { return existe == nullptr || *existe; },
                                  [enfant](QXmlStreamWriter& xml) { AjouteNoeudEntier(xml, enfant, 1); }, {}};
    };
    EnregistreElementFenetre(elementGrapheP, element("P", nullptr));
    EnregistreElementFenetre(elementFourier, element("F", &spectre));
    // A name outside the known window elements is refused, and its S child shows up in neither
    // tree.
    EXPECT_FALSE(EnregistreElementFenetre(QStringLiteral("STATISTIQUE"), element("S", nullptr)));
    ElementLu racine = EcritArbre();
    // The variables graph window's element is written even while no window fills it.
    EXPECT_EQ(racine.noms(), QStringList({"SOURCE", "OPTIONS", "Memo", "Graphe", "GrapheP"}));
    EXPECT_TRUE(racine.premier("Graphe")->enfants.empty());
    // Changing the flag is enough to make FOURIER appear in the next write, without registering it
    // again.
    spectre = true;
    EnregistreElementFenetre(elementGraphe, element("G", nullptr));
    racine = EcritArbre();
    // The order in the file is fixed and does not follow registration: GrapheP was registered
    // first and Graphe last.
    EXPECT_EQ(racine.noms().mid(3), QStringList({"Graphe", "FOURIER", "GrapheP"}));
    EXPECT_EQ(racine.premier("FOURIER")->noms(), QStringList({"F"}));
    EXPECT_EQ(racine.premier("Graphe")->noms(), QStringList({"G"}));
}

TEST_F(EcritureXML, UnTexteSansPlaceEnXMLNeGatePasLeFichier)
{
    // XML 1.0 has no place for the control character U+0007, so it is dropped and the rest of the
    // text kept. The space after \x07 also ends the escape, which would otherwise take the f of
    // "fin" as a hexadecimal digit.
    Ajoute("t", Variable, g_experimentale, {}, QStringLiteral("bip\x07 fin"));
    const ElementLu racine = EcritArbre();
    EXPECT_EQ(racine.premier("VARIABLE")->premier("Description")->texte, "bip fin");
}

TEST_F(EcritureXML, LesColonnesDeTexteSontGardees)
{
    Tgrandeur& t = Ajoute("t");
    Tgrandeur& date = Ajoute("Date", Variable, g_texte);
    Tpage& page = Page(3);
    page.ValeurVar[t.indexG][0] = 1;
    page.setTexteVar(date.indexG, 0, "1 mai");
    // Row 1 is left unset on purpose: it must still be written, as "", or row 2 would move up.
    // Text rows are separated by line breaks, where numbers are separated by spaces.
    page.setTexteVar(date.indexG, 2, "3");
    const ElementLu racine = EcritArbre();
    const auto variables = racine.tous("VARIABLE");
    ASSERT_EQ(variables.size(), 2u);
    EXPECT_EQ(variables[1]->premier("GenreCalcul")->texte, "19");
    EXPECT_EQ(variables[1]->premier("Valeur")->texte, "\"1 mai\"\n\"\"\n3");
}

TEST_F(EcritureXML, UneEcritureQuiEchoueLaisseLAncienFichier)
{
    Ajoute("t");
    Page(2);
    // This first write succeeds and gives the bytes that the failed one must leave untouched.
    const QByteArray ancien = EcritXML();
    // Graphe comes after SOURCE, OPTIONS and Memo, so the exception strikes once part of the
    // document has been produced.
    EnregistreElementFenetre(elementGraphe, {[] { return true; },
                                             [](QXmlStreamWriter&) { throw EInOutError(QStringLiteral("disk full")); },
                                             {}});
    EXPECT_THROW(EcritDocumentXML(cheminXML()), EInOutError);
    EXPECT_EQ(Contenu(cheminXML()), ancien);
    // The listing also shows that the failed write leaves no partial or temporary file beside the
    // document.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList({"essai.txml"}));
    // A folder that does not exist: the reason is given.
    try {
        EcritDocumentXML(chemin("absent/essai.txml"));
        ADD_FAILURE() << "written in a missing folder";
    } catch (const EInOutError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

} // namespace
