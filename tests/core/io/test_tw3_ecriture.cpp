#include "tw3_outils.h"

#include "io/tw3_empreinte.h"
#include "io/tw3_page.h"

#include <QDir>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>

namespace {

QByteArray Fixture(const char* nom)
{
    QFile f(QStringLiteral(TAV_FIXTURES_DIR "/tw3/") + QLatin1String(nom));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom;
    return f.readAll();
}

// Shows where two files part, line by line, when they differ.
void CompareLignes(const QByteArray& obtenu, const QByteArray& attendu)
{
    const QList<QByteArray> a = obtenu.split('\n');
    const QList<QByteArray> b = attendu.split('\n');
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i].toHex(' ').toStdString() + " " + a[i].toStdString(),
                  b[i].toHex(' ').toStdString() + " " + b[i].toStdString())
            << "line " << i + 1;
    EXPECT_EQ(a.size(), b.size());
}

class EcritureTw3 : public DocumentTw3 {};

} // namespace

TEST_F(EcritureTw3, UnDocumentSansGrandeursEcritSesSectionsObligatoiresVides)
{
    Page(0);
    CompareLignes(Ecrit(), Fixture("vide.tw3"));
}

TEST_F(EcritureTw3, UnDocumentEcritSesSectionsSesGrandeursEtSesPagesDansLOrdre)
{
    Tgrandeur& t = Ajoute("t", Variable, g_experimentale, "s", "temps");
    Tgrandeur& theta = Ajoute("θ", Variable, g_experimentale, "rad", "angle");
    Tgrandeur& omega = Ajoute("ω", Variable, g_fonction, {}, "ω=diff(θ,t)");
    Ajoute("note", Variable, g_texte);
    Tgrandeur& m = Ajoute("m", Constante, g_experimentale, "kg", "masse");
    m.IncertCalcA->expression = "0.01";
    Ajoute("lieu", Constante, g_texte, {}, "salle");
    // A unit that a calculation gave, not the user, is not written.
    omega.AffecteNomUnite("rad/s");
    omega.UniteDonnee = false;
    NbreParametres[ParamNormal] = 2;
    tabParametres[ParamNormal][1]->nom = "a";
    tabParametres[ParamNormal][1]->AffecteNomUnite("m");
    tabParametres[ParamNormal][2]->nom = "b";
    NbreParametres[ParamGlb] = 1;
    tabParametres[ParamGlb][1]->nom = "G";
    tabParametres[ParamGlb][1]->valeurCourante = 9.81;
    NbreModeles = 1;
    avecChi2 = true;
    modeAcquisition = acqFichier;
    texteModelisation = QStringList{"θ=a*t+b"};
    vue.memo = {"ω=diff(θ,t)", ""};
    vue.largeurs = {{1, 60}, {2, 70}, {3, 80}, {4, 90}};

    const int nt = t.indexG, ntheta = theta.indexG, nm = m.indexG;
    const int nnote = indexVariabTexte[0], nlieu = indexConstTexte[0];
    Tpage& p1 = Page(4, "essai 1");
    const double x1[] = {0, 1, 2}, y1[] = {0.5, NaN, 1.5};
    for (int i = 0; i < 3; ++i) {
        p1.ValeurVar[nt][i] = x1[i];
        p1.ValeurVar[ntheta][i] = y1[i];
    }
    p1.setTexteVar(nnote, 0, "a");
    p1.setTexteVar(nnote, 2, "c");
    p1.ValeurConst[nm] = 0.25;
    p1.IncertConst[nm] = 0.01;
    p1.TexteConst[nlieu] = "labo";
    p1.ValeurParam[ParamNormal][1] = 2;
    p1.ValeurParam[ParamNormal][2] = -0.5;
    p1.incertParam[1] = 0.1;
    p1.incertParam[2] = 0.05;
    p1.incert95Param[1] = 0.2;
    p1.incert95Param[2] = 0.1;
    p1.Debut[1] = 0;
    p1.Fin[1] = 2;
    p1.AjouteRepere(1.5, "max\tici");

    Tpage& p2 = Page(2, "essai 2");
    for (int i = 0; i < 2; ++i) {
        p2.ValeurVar[nt][i] = i;
        p2.ValeurVar[ntheta][i] = 2 + i;
    }
    p2.setTexteVar(nnote, 0, "x");
    p2.setTexteVar(nnote, 1, "y");
    p2.ValeurConst[nm] = 0.5;
    p2.Active = false;
    p2.ValeurParam[ParamNormal][1] = 3;
    p2.ValeurParam[ParamNormal][2] = 4;
    for (int k = 1; k <= 2; ++k)
        p2.incertParam[k] = p2.incert95Param[k] = NaN;
    p2.Debut[1] = 0;
    p2.Fin[1] = 1;
    vue.equivalences[2] = {{1.5, 12.5, 7, 10, 4, 15, 10, 100, 200, 150, 250}};
    pageCourante = 1;

    CompareLignes(Ecrit(), Fixture("complet.tw3"));
}

TEST_F(EcritureTw3, LesSectionsConditionnellesParaissentAvecLeurCondition)
{
    Tgrandeur& x = Ajoute("x", Variable, g_experimentale, "m");
    Tgrandeur& v = Ajoute("v", Variable, g_experimentale);
    Tgrandeur& c = Ajoute("c", Constante, g_experimentale);
    Ajoute("py", Constante, g_PythonConst);
    Page(0);
    // Nothing asks for them yet.
    const QByteArray simple = Ecrit();
    for (const char* motCle :
         {"UNITE GRAPHE", "GrandeurTri", "AFF VAR", "DOSAGE", "MECA VAR", "INCERTITUDE", "INCERT_TYPEB",
          "INCERT CONST", "PANEL CONST", "FFTPERIODE", "ELLIPSE", "TRIDATA", "LOGBOX", "CBPAGESINDEP",
          "MEMO GRANDEURS", "MODELISATION", "MODELEGLB"})
        EXPECT_TRUE(Section(simple, motCle, 0, '\xA3').isEmpty()) << motCle;
    EXPECT_EQ(Section(simple, "GENRE CONST"), (QList<QByteArray>{"\xA3"
                                                                 "2 GENRE CONST",
                                                                 "0", "23"}));

    x.UniteGrapheImposee = true;
    x.UniteGraphe = "cm";
    x.AffSignif = true;
    v.GenreMecanique = gm_vitesse;
    v.nomVarPosition = "x";
    v.IncertCalcB->expression = "0.1";
    c.IncertCalcA->expression = "2%";
    c.UniteDonnee = false;
    c.imposeNomUnite("kg");
    x.UniteDonnee = false;
    nomTri = "v";
    indexTri = v.indexG;
    coeffStoechBecher = 2;
    ListeParamAffiches = QStringList{"c"};
    fftPeriodique = false;
    avecEllipse = true;
    sansTri = true;
    modeAcquisition = acqSimulation;
    programmeAcquisition = "/opt/acq/capteur";
    vue.logBox = true;
    vue.modeleGlb = {"y=k*x"};
    vue.incertitudes = true;
    vue.largeurs = {{1, 51}, {2, 52}, {3, 53}, {4, 54}};
    const QByteArray tout = Ecrit();
    const struct {
        const char* motCle;
        QList<QByteArray> lignes;
    } cas[] = {
        {"UNITE VAR",
         {"\xA3"
          "2 UNITE VAR",
          "", ""}},
        {"UNITE CONST",
         {"\xA3"
          "1 UNITE CONST",
          "kg"}},
        {"UNITE GRAPHE",
         {"\xA3"
          "2 UNITE GRAPHE",
          "cm", ""}},
        {"GrandeurTri",
         {"\xA3"
          "1 GrandeurTri",
          "v"}},
        {"AFF VAR",
         {"\xA3"
          "2 AFF VAR",
          "1", "0"}},
        {"DOSAGE",
         {"\xA3"
          "2 DOSAGE",
          "2", "1"}},
        {"MECA VAR",
         {"\xA3"
          "2 MECA VAR",
          "0", "1 x"}},
        {"INCERTITUDE",
         {"\xA3"
          "2 INCERTITUDE",
          "", ""}},
        {"INCERT_TYPEB",
         {"\xA3"
          "2 INCERT_TYPEB",
          "", "0.1"}},
        {"INCERT CONST",
         {"\xA3"
          "1 INCERT CONST",
          "2%"}},
        {"PANEL CONST",
         {"\xA3"
          "1 PANEL CONST",
          "c"}},
        // With the uncertainty columns shown, a variable's column is every second one.
        {"LARGEUR VAR",
         {"\xA3"
          "2 LARGEUR VAR",
          "51", "53"}},
        {"FFTPERIODE",
         {"\xA3"
          "1 FFTPERIODE",
          "0"}},
        {"ELLIPSE",
         {"\xA3"
          "1 ELLIPSE",
          "1"}},
        {"TRIDATA",
         {"\xA3"
          "1 TRIDATA",
          "1"}},
        {"LOGBOX",
         {"\xA3"
          "1 LOGBOX",
          "1"}},
        {"CBPAGESINDEP",
         {"\xA3"
          "1 CBPAGESINDEP",
          "0"}},
        {"MODELEGLB",
         {"\xA3"
          "1 MODELEGLB",
          "y=k*x"}},
        {"ACQUISITION",
         {"\xA3"
          "2 ACQUISITION",
          "SIMULATION", "/opt/acq/capteur"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.motCle);
        EXPECT_EQ(Section(tout, c.motCle), c.lignes);
    }
}

// The band's constants go round as chosen, whether or not the band was drawn (and filled its list
// with what it shows) before the save or after the read: what a file without the section shows is
// not written.
TEST_F(EcritureTw3, LesConstantesDuBandeauFontLAllerRetourQuelQueSoitLeDessinDuBandeau)
{
    Ajoute("t");
    for (const char* nom : {"a", "b", "c", "d"})
        Ajoute(nom, Constante);
    Page(2);
    const struct {
        QStringList choix;
        QList<QByteArray> lignes;
    } cas[] = {
        {{}, {}},
        {{"a", "b", "c"}, {}},
        {{"t", "gone"}, {}},
        {{"d", "gone"},
         {"\xA3"
          "1 PANEL CONST",
          "d"}},
        {{"b", "a"},
         {"\xA3"
          "2 PANEL CONST",
          "b", "a"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.choix.join(u' ').toStdString());
        for (const bool dessine : {false, true}) {
            ListeParamAffiches = c.choix;
            if (dessine)
                ListeParamAffiches = ParamAffichesVerifies();
            const QByteArray aller = Ecrit();
            EXPECT_EQ(Section(aller, "PANEL CONST"), c.lignes);
            ASSERT_TRUE(Relit(chemin()));
            ListeParamAffiches = ParamAffichesVerifies();
            EXPECT_EQ(Ecrit(), aller);
        }
    }
}

TEST_F(EcritureTw3, LesParametresNommesDesAutresPagesSontEcritsJusquAuPremierSansNom)
{
    const struct {
        int utilises;
        int nommes;
        bool pagesIndependantes;
        // A page holds a model of its own: without one, the document reads back with one model
        // for all pages, and only the parameters in use are written.
        bool modelePropre;
        int ecrits;
    } cas[] = {{3, 5, true, true, 5}, {3, 5, false, false, 3},  {3, 10, true, true, 10},
               {0, 4, true, true, 0}, {10, 10, true, true, 10}, {3, 5, true, false, 3}};
    Page(1);
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << c.utilises << " used, " << c.nommes << " named, own model " << c.modelePropre);
        tabPages[1]->TexteModeleP = c.modelePropre ? QStringList{QStringLiteral("y=p1*t")} : QStringList{};
        RazParametres();
        NbreParametres[ParamNormal] = c.utilises;
        for (int k = 1; k <= c.nommes; ++k)
            tabParametres[ParamNormal][k]->nom = QStringLiteral("p%1").arg(k);
        // A gap ends the growth: parameter 7 has no name.
        if (c.nommes < 10)
            tabParametres[ParamNormal][c.nommes + 2]->nom = "loin";
        ModelePagesIndependantes = c.pagesIndependantes;
        EXPECT_EQ(NbreParametresEcrits(), c.ecrits);
        const QByteArray octets = Ecrit();
        EXPECT_EQ(Section(octets, "NOM PARAM").size(), c.ecrits ? c.ecrits + 1 : 0);
        EXPECT_EQ(Section(octets, "STDEV PARAM").size(), c.ecrits ? c.ecrits + 1 : 0);
    }
}

TEST_F(EcritureTw3, LeNomPrendLExtensionTw3)
{
    const struct {
        const char* nom;
        const char* ecrit;
    } cas[] = {{"a.csv", "a.tw3"},       {"a", "a.tw3"},     {"a.b.txt", "a.b.tw3"}, {"d.x/a", "d.x/a.tw3"},
               {"d.x\\a", "d.x\\a.tw3"}, {"a.tw3", "a.tw3"}, {"A.TW3", "A.TW3"}};
    for (const auto& c : cas)
        EXPECT_EQ(NomFichierTw3(c.nom), c.ecrit) << c.nom;

    Page(0);
    ASSERT_TRUE(EcritFichierTw3(chemin("mesures.csv")));
    EXPECT_TRUE(QFile::exists(chemin("mesures.tw3")));
    EXPECT_FALSE(QFile::exists(chemin("mesures.csv")));
}

TEST_F(EcritureTw3, LesBlocsDesFenetresOuvertesSuiventLesSectionsDansLeurOrdre)
{
    Page(0);
    const auto bloc = [](const char* contenu, bool* ouverte = nullptr) {
        return TblocFenetre{[ouverte] { return !ouverte || *ouverte; },
                            [contenu] {
                                EcritEnTete(MarqueurSection, 1, QStringLiteral("ESSAI"));
                                EcritLigne(QString::fromUtf8(contenu));
                            },
                            {}};
    };
    bool statistiquesOuvertes = false;
    // Recorded in another order than the one they are written in.
    EXPECT_TRUE(EnregistreBlocFenetre(blocStatistique, bloc("stat", &statistiquesOuvertes)));
    EXPECT_TRUE(EnregistreBlocFenetre(blocGrapheVar, bloc("graphe")));
    EXPECT_TRUE(EnregistreBlocFenetre(blocFenetreTxt, bloc("valeurs")));
    EXPECT_TRUE(EnregistreBlocFenetre(blocFourier, bloc("spectre")));
    EXPECT_FALSE(EnregistreBlocFenetre(QStringLiteral("GRAPHE"), bloc("?")));
    EXPECT_EQ(BlocFenetre(blocGrapheConst), nullptr);

    const auto blocs = [this] {
        const QList<QByteArray> lignes = Lignes(Ecrit());
        const qsizetype debut = lignes.indexOf("\xA3"
                                               "2 ACQUISITION") +
                                3;
        return lignes.mid(debut, lignes.indexOf("\xA3"
                                                "1 PAGE COMMENT") -
                                     debut);
    };
    EXPECT_EQ(blocs(), (QList<QByteArray>{"\xA3"
                                          "0 FOURIER",
                                          "&1 ESSAI", "spectre",
                                          "\xA3"
                                          "0 FenetreTxt",
                                          "&1 ESSAI", "valeurs",
                                          "\xA3"
                                          "0 GRAPHE VAR",
                                          "&1 ESSAI", "graphe"}));
    statistiquesOuvertes = true;
    EXPECT_EQ(blocs(), (QList<QByteArray>{"\xA3"
                                          "0 FOURIER",
                                          "&1 ESSAI", "spectre",
                                          "\xA3"
                                          "0 FenetreTxt",
                                          "&1 ESSAI", "valeurs",
                                          "\xA3"
                                          "0 GRAPHE VAR",
                                          "&1 ESSAI", "graphe",
                                          "\xA3"
                                          "0 STATISTIQUE",
                                          "&1 ESSAI", "stat"}));
}

TEST_F(EcritureTw3, LesLignesDExpressionsSontEcritesEntieresSansLaLigneDeSaisieDeLaFin)
{
    const QString longue = "y=" + QString(300, u'x');
    Page(0).CommentaireP = QString(400, u'c');
    // The line to type into, which a read appends, is left out; the document's own blank lines
    // at its end stay, read after read.
    vue.memo = {"' essai", "", longue, "", "  "};
    texteModelisation = QStringList{longue};
    const QByteArray octets = Ecrit();
    EXPECT_EQ(Section(octets, "MEMO GRANDEURS"), (QList<QByteArray>{"\xA3"
                                                                    "4 MEMO GRANDEURS",
                                                                    "' essai", "", longue.toLatin1(), ""}));
    for (int fois = 0; fois < 2; ++fois) {
        ASSERT_TRUE(Relit(chemin()));
        EXPECT_EQ(vue.memo, (QStringList{"' essai", "", longue, "", ""}));
        EXPECT_EQ(Ecrit(), octets);
    }
    EXPECT_EQ(Section(octets, "MODELISATION").value(1), longue.toLatin1());
    EXPECT_EQ(Section(octets, "PAGE COMMENT").value(1), QByteArray(400, 'c'));
}

TEST_F(EcritureTw3, UneEcritureQuiEchoueLaisseLAncienFichierEtLeDocumentModifie)
{
    Page(0).CommentaireP = "nouveau";
    {
        QFile f(chemin());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ancien\r\n");
    }
    EnregistreBlocFenetre(blocGrapheVar, {[] { return true; },
                                          [] {
                                              EcritLigne(QStringLiteral("&1 DEBUT"));
                                              throw EInOutError(QStringLiteral("No space left on device"));
                                          },
                                          {}});
    modifDonnees = true;
    EXPECT_FALSE(EcritFichierTw3(chemin()));
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"File write error"});
    EXPECT_TRUE(modifDonnees);
    EXPECT_EQ(Contenu(chemin()), "ancien\r\n");
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{"essai.tw3"});
    EXPECT_EQ(vue.attentes, 0);

    // A file that cannot even be created is the caller's to report.
    EnregistreBlocFenetre(blocGrapheVar, {});
    EXPECT_THROW(EcritFichierTw3(chemin("absent/essai.tw3")), EInOutError);
    EXPECT_EQ(vue.attentes, 0);
    EXPECT_TRUE(modifDonnees);
}

TEST_F(EcritureTw3, UneCopieLaisseLeDocumentCommeIlEtait)
{
    const int x = Ajoute("x").indexG;
    Tpage& page = Page(5);
    page.ValeurVar[x][0] = 1;
    page.ValeurVar[x][1] = 2;
    modifDonnees = true;

    const QByteArray copie = Ecrit(TmodeEcritureTw3::copie);
    EXPECT_TRUE(modifDonnees);
    EXPECT_EQ(page.nmes(), 5) << "the empty rows being typed into stay";
    EXPECT_EQ(Section(copie, "VALEUR VAR").size(), 3);

    EXPECT_EQ(Ecrit(), copie);
    EXPECT_FALSE(modifDonnees);
    EXPECT_EQ(page.nmes(), 2);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(EcritureTw3, LesIncertitudesSaisiesDUnePageSontEcritesMemeQuandElleNEstPasCourante)
{
    const int x = Ajoute("x").indexG;
    const int y = Ajoute("y").indexG;
    Tpage& p1 = Page(2);
    Tpage& p2 = Page(2);
    for (Tpage* p : {&p1, &p2})
        for (int i = 0; i < 2; ++i)
            p->ValeurVar[x][i] = p->ValeurVar[y][i] = i;
    p2.IncertVar[x][0] = 0.5;
    p2.IncertVar[x][1] = 0.25;
    p2.IncertVar[y] = TVecteur(); // no uncertainty column for y on this page
    pageCourante = 1;
    const QByteArray octets = Ecrit();
    EXPECT_EQ(
        Section(octets, "INCERT VAR", 0),
        (QList<QByteArray>{"&2 INCERT VAR", " 5.00000000000000E-0001 0 ", " 2.50000000000000E-0001 0 "}));
    EXPECT_TRUE(Section(octets, "INCERT VAR", 1).isEmpty()) << "only page 2 has some";

    // Uncertainties that expressions give are not written.
    tabGrandeurs[x]->IncertCalcA->expression = "0.1";
    tabGrandeurs[y]->IncertCalcA->expression = "0.1";
    EXPECT_TRUE(Section(Ecrit(), "INCERT VAR").isEmpty());
}

// Long sections are formatted by blocks of rows, on worker threads once they hold enough blocks:
// the bytes are the same whatever the blocks and the threads, each row what its values give one
// by one, short columns included ("Nan" among the values, "0" among the uncertainties).
TEST_F(EcritureTw3, LesLignesFormateesParBlocsEtParFilsDonnentLesMemesOctets)
{
    const int x = Ajoute("x").indexG;
    const int y = Ajoute("y").indexG;
    const int z = Ajoute("z").indexG;
    constexpr int lignes = 5003;
    Tpage& page = Page(lignes);
    std::mt19937_64 hasard(2026);
    const double speciaux[] = {NaN, std::numeric_limits<double>::infinity(), -0.0, 5e-324, 1e300};
    TVecteur vx(lignes), vy(lignes), ux(lignes), uy(lignes);
    for (int i = 0; i < lignes; ++i) {
        const std::uint64_t tirage = hasard();
        vx[i] =
            tirage % 40 == 0 ? speciaux[tirage / 40 % std::size(speciaux)] : std::bit_cast<double>(tirage);
        vy[i] = static_cast<double>(tirage % 2000001) / 1000 - 1000;
        ux[i] = std::abs(vy[i]) / 100;
        uy[i] = 0.5;
    }
    page.ValeurVar[x] = vx;
    page.ValeurVar[y] = vy;
    page.ValeurVar[z] = TVecteur(lignes / 3, 7.25); // a column that could not grow with its page
    page.IncertVar[x] = ux;
    page.IncertVar[y] = uy;
    page.IncertVar[z] = TVecteur();

    struct Tremet {
        TblocsEcritureTw3 avant = blocsEcritureTw3;
        ~Tremet() { blocsEcritureTw3 = avant; }
    } remet;
    blocsEcritureTw3 = {std::size_t{1} << 30, 4, 0}; // one block, this thread
    const QByteArray attendu = Ecrit(TmodeEcritureTw3::copie);
    const auto nombre = [](double v) {
        char texte[largeurReelFichier];
        FormatReelFichier(v, texte);
        return QByteArray(texte, largeurReelFichier) + ' ';
    };
    const QList<QByteArray> valeurs = Section(attendu, "VALEUR VAR");
    const QList<QByteArray> incertitudes = Section(attendu, "INCERT VAR");
    ASSERT_EQ(valeurs.size(), lignes + 1);
    ASSERT_EQ(incertitudes.size(), lignes + 1);
    for (int i = 0; i < lignes; ++i) {
        ASSERT_EQ(valeurs[i + 1], nombre(vx[i]) + nombre(vy[i]) + nombre(i < lignes / 3 ? 7.25 : NaN)) << i;
        ASSERT_EQ(incertitudes[i + 1], nombre(ux[i]) + nombre(uy[i]) + "0 ") << i;
    }

    const TblocsEcritureTw3 cas[] = {
        {1000, 1, 1},                 // blocks of 13 rows on one worker
        {4096, 2, 3},                 // three workers
        {1, 4, 4},                    // a row a block
        {std::size_t{1} << 20, 4, 4}, // too few blocks: this thread
        {100000, 4, -1},              // as many workers as the processors give
    };
    for (const TblocsEcritureTw3& c : cas) {
        SCOPED_TRACE(testing::Message() << c.octetsParBloc << " bytes, " << c.fils << " workers");
        blocsEcritureTw3 = c;
        EXPECT_EQ(Ecrit(TmodeEcritureTw3::copie), attendu);
    }
}

// The autosave takes the document at once and stores it later, on another thread, while the user
// goes on: the file holds the bytes a copy written at the moment it was taken holds, short
// columns and missing uncertainties included, whatever happened to the document since; also when
// a text of the last page has it taken again in UTF-8.
TEST_F(EcritureTw3, UnDocumentPrisPuisEcritPlusTardDonneLesOctetsDUneCopieFaiteAuMomentOuIlAEtePris)
{
    const int x = Ajoute("x").indexG;
    const int y = Ajoute("y").indexG;
    for (const int lignes : {7000, 3}) {
        Tpage& page =
            Page(lignes, QString::number(lignes) + (lignes == 3 ? QStringLiteral(" ©") : QString()));
        for (int i = 0; i < lignes; ++i) {
            page.ValeurVar[x][i] = i * 0.125;
            page.ValeurVar[y][i] = i % 11 == 0 ? NaN : std::sin(i * 0.01);
        }
        page.IncertVar[x][1] = 0.5;
        page.IncertVar[y] = TVecteur();
    }
    tabPages[1]->ValeurVar[y] = TVecteur(100, 2.5); // a column that could not grow with its page
    const QString copie = dossier.filePath("copie.tw3");
    const QString pris = dossier.filePath("pris.tw3");
    ASSERT_TRUE(EcritFichierTw3(copie, TmodeEcritureTw3::copie));
    ASSERT_TRUE(Contenu(copie).startsWith("\xEF\xBB\xBF"));

    const std::unique_ptr<TinstantaneTw3> instantane = InstantaneTw3(pris);
    ASSERT_NE(instantane, nullptr);
    EXPECT_FALSE(QFileInfo::exists(pris)) << "nothing is stored while the document is taken";
    {
        // Rows borrowed from the pages while they stay as they are: the same digest and the same
        // bytes as the copied rows.
        const std::unique_ptr<TinstantaneTw3> emprunte =
            InstantaneTw3(dossier.filePath("emprunte.tw3"), TlignesInstantane::empruntees);
        ASSERT_NE(emprunte, nullptr);
        EXPECT_EQ(EmpreinteInstantane(*emprunte), EmpreinteInstantane(*instantane));
        EXPECT_EQ(EmpreinteDocument(), EmpreinteInstantane(*instantane));
        EXPECT_TRUE(EcritInstantaneTw3(*emprunte));
        EXPECT_EQ(Contenu(emprunte->nom), Contenu(copie));
    }
    tabPages[1]->ValeurVar[x][5] = 99;
    tabPages[1]->EcritNmes(10);
    tabPages[2].reset();
    EXPECT_TRUE(EcritInstantaneTw3(*instantane));
    EXPECT_EQ(Contenu(pris), Contenu(copie));

    // A file that cannot be stored leaves no half of it, and says so to its caller alone.
    TinstantaneTw3 ailleurs = *instantane;
    ailleurs.nom = dossier.filePath("absent/pris.tw3");
    EXPECT_FALSE(EcritInstantaneTw3(ailleurs));
    EXPECT_FALSE(QFileInfo::exists(ailleurs.nom));
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

// A save sums the digest the document is later compared with from what it writes itself: the
// same digest as a second pass over the document, however the rows were cut into blocks and
// when a text has the file written again in UTF-8; none when the save changed the document as it
// wrote it (an empty last row left out), nor for a copy, another file, or a second time.
TEST_F(EcritureTw3, UneSauvegardeDonneLEmpreinteDeCeQuElleAEcritSansSecondPassage)
{
    const int x = Ajoute("x").indexG;
    const int y = Ajoute("y").indexG;
    vue.largeurs = {{1, 60}, {2, 70}};
    for (const int lignes : {7000, 3}) {
        Tpage& page =
            Page(lignes, QString::number(lignes) + (lignes == 3 ? QStringLiteral(" ©") : QString()));
        for (int i = 0; i < lignes; ++i) {
            page.ValeurVar[x][i] = i % 5 == 0 ? -0.0 : i * 0.125;
            page.ValeurVar[y][i] = i % 11 == 0 ? NaN : std::sin(i * 0.01);
        }
        page.IncertVar[x][1] = 0.5;
    }
    tabPages[1]->ValeurVar[y] = TVecteur(100, 2.5); // a column that could not grow with its page
    const QString nom = chemin();
    struct Tremet {
        TblocsEcritureTw3 avant = blocsEcritureTw3;
        ~Tremet() { blocsEcritureTw3 = avant; }
    } remet;
    const TblocsEcritureTw3 cas[] = {
        {1000, 1, 1},                 // blocks on one worker
        {4096, 2, 3},                 // three workers
        {std::size_t{1} << 20, 4, 4}, // too few blocks: this thread
    };
    for (const TblocsEcritureTw3& c : cas) {
        SCOPED_TRACE(testing::Message() << c.octetsParBloc << " bytes, " << c.fils << " workers");
        blocsEcritureTw3 = c;
        ASSERT_TRUE(EcritFichierTw3(nom, TmodeEcritureTw3::sauvegarde));
        ASSERT_TRUE(Contenu(nom).startsWith("\xEF\xBB\xBF"));
        const std::optional<TempreinteDocument> ecrite = PrendEmpreinteEcrite(nom);
        ASSERT_TRUE(ecrite.has_value());
        EXPECT_EQ(ecrite, EmpreinteDocument());
        EXPECT_EQ(PrendEmpreinteEcrite(nom), std::nullopt) << "taken once";
    }
    ASSERT_TRUE(EcritFichierTw3(nom, TmodeEcritureTw3::sauvegarde));
    EXPECT_EQ(PrendEmpreinteEcrite(dossier.filePath("autre.tw3")), std::nullopt);
    ASSERT_TRUE(EcritFichierTw3(nom, TmodeEcritureTw3::sauvegarde));
    ASSERT_TRUE(EcritFichierTw3(dossier.filePath("copie.tw3"), TmodeEcritureTw3::copie));
    EXPECT_EQ(PrendEmpreinteEcrite(nom), std::nullopt) << "a copy since";

    // The values change the digest summed by the save as they change the document's.
    const TempreinteDocument avant = *EmpreinteDocument();
    tabPages[1]->ValeurVar[x][6500] = 1;
    ASSERT_TRUE(EcritFichierTw3(nom, TmodeEcritureTw3::sauvegarde));
    const std::optional<TempreinteDocument> change = PrendEmpreinteEcrite(nom);
    ASSERT_TRUE(change.has_value());
    EXPECT_NE(*change, avant);
    EXPECT_EQ(change, EmpreinteDocument());

    // The last row emptied: the save leaves it out of its page, after the document's head was
    // written, and gives no digest; the next save, which changes nothing, gives the document's.
    Tpage& court = *tabPages[2];
    court.ValeurVar[x][2] = NaN;
    court.ValeurVar[y][2] = NaN;
    ASSERT_TRUE(EcritFichierTw3(nom, TmodeEcritureTw3::sauvegarde));
    EXPECT_EQ(court.nmes(), 2);
    EXPECT_EQ(PrendEmpreinteEcrite(nom), std::nullopt);
    ASSERT_TRUE(EcritFichierTw3(nom, TmodeEcritureTw3::sauvegarde));
    EXPECT_EQ(PrendEmpreinteEcrite(nom), EmpreinteDocument());
    EXPECT_TRUE(utilisateur.erreurs.empty());
}
