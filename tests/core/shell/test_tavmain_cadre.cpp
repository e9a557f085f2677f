// The frame's roads of the document with a scripted frame: what it was asked of the windows is
// recorded, documents are written by the native writer in a temporary folder, and the readers
// not built yet are fakes registered in the dispatch.
#include "../io/tw3_outils.h"

#include "model/notification.h"
#include "reglages/options.h"
#include "shell/tavmain_cadre.h"

#include <QDir>
#include <QFileInfo>

#include <deque>
#include <tuple>

namespace {

class CadreFactice : public TcadreDocument {
public:
    std::deque<TreponseSauve> reponses;
    QStringList questions;
    QStringList recents;
    QString titre;
    int minimisations = 0;
    int fenetresMontrees = 0;
    bool enregistreSous = false; // what Save as gives
    double heure = 1000;
    QStringList copies;

    TreponseSauve QuestionSauve(const QString& texte) override
    {
        questions << texte;
        if (reponses.empty())
            return TreponseSauve::non;
        const TreponseSauve r = reponses.front();
        reponses.pop_front();
        return r;
    }
    bool EnregistreSous() override { return enregistreSous; }
    void OuvreFenetresDocument() override {}
    void FermeFenetresDependantes() override {}
    void Attente(bool) override {}
    void AjouteFichierRecent(const QString& nom) override
    {
        recents.removeAll(nom);
        recents.prepend(nom);
    }
    void RetireFichierRecent(const QString& nom) override { recents.removeAll(nom); }
    void FixeTitre(const QString& t) override { titre = t; }
    QString Titre() const override { return titre; }
    bool GrandeursDevant() const override { return false; }
    void MinimiseFenetres() override { ++minimisations; }
    void MontreFenetreDocument(bool) override { ++fenetresMontrees; }
    double Maintenant() const override { return heure; }
    bool EcritCopie(const QString& nom) override
    {
        copies << nom;
        return TcadreDocument::EcritCopie(nom);
    }
    void MajPanelPage() override {}
    void UpdateMenuItems() override {}
};

// The quantities window as far as the bus goes: it counts the ends of file.
class GrandeursFactices : public TrecepteurMaj {
public:
    int finsFichier = 0;
    void WMTavMaj(TWMTavMessage& message) override
    {
        if (message.code() == MajFinFichier)
            ++finsFichier;
    }
};

class RoutesDocument : public DocumentTw3 {
protected:
    CadreFactice cadre;
    GrandeursFactices grandeurs;

    void SetUp() override
    {
        DocumentTw3::SetUp();
        LecteursParDefaut();
        // The settings stay those of the test.
        modifConfig = true;
        FixeCentreMaj(&cadre);
        FixeFenetreGrandeurs(&grandeurs);
        cadre.nomFichierSauvegarde = chemin(nomSauvegardeAuto);
    }
    void TearDown() override
    {
        FixeFenetreGrandeurs(nullptr);
        FixeCentreMaj(nullptr);
        modifConfig = false;
        lectureEnCours = false;
        ajoutEnCours = false;
        LecteursParDefaut();
        DocumentTw3::TearDown();
    }

    // A native document of `pages` pages of two rows of x, written under `nom`, then emptied.
    QString Document(const QString& nom, int pages = 1)
    {
        const int x = Ajoute("x").indexG;
        for (int p = 0; p < pages; ++p) {
            Tpage& page = Page(2);
            page.ValeurVar[x][0] = p;
            page.ValeurVar[x][1] = p + 1;
        }
        EXPECT_TRUE(EcritFichierTw3(chemin(nom)));
        // The writer gives the file its extension: a name without one is the user's renaming.
        if (NomFichierTw3(chemin(nom)) != chemin(nom)) {
            EXPECT_TRUE(QFile::rename(NomFichierTw3(chemin(nom)), chemin(nom)));
        }
        RazDocument();
        vue.Vide();
        return chemin(nom);
    }

    // A change of the document read, as a road makes it: a value and the modified flag. The flag
    // alone would leave the document what was read, which asks nothing.
    static void Modifie()
    {
        tabPages[1]->ValeurVar[0][0] += 100;
        modifDonnees = true;
    }

    QString Fichier(const QString& nom, const QByteArray& contenu = "1 2\n")
    {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return f.fileName();
    }

    // A fake reader of a kind: it records the call and builds a page of `lignes` rows.
    QStringList lus;
    void Lecteur(TformatFichier format, TusageLecteur usage, bool reussit = true, int lignes = 3)
    {
        EnregistreLecteur(format, usage, [this, reussit, lignes](const QString& nom, bool isPasco) {
            lus << QFileInfo(nom).fileName() + (isPasco ? " pasco" : "");
            if (NbreGrandeurs == 0)
                Ajoute("x");
            Page(lignes);
            if (!reussit)
                erreurFichier = QStringLiteral("Bad table");
            return reussit;
        });
    }
};

TEST(FormatsFichier, LeLecteurSeChoisitParLExtensionEnMajuscules)
{
    const std::tuple<const char*, bool, TformatFichier> ouvertures[] = {
        {"/d/a.tw3", false, TformatFichier::tw3},
        {"/d/a.TW3", false, TformatFichier::tw3},
        {"/d/sans", false, TformatFichier::tw3},
        {"/d/a.Csv", false, TformatFichier::csv},
        {"/d/a.txml", false, TformatFichier::txml},
        {"/d/a.cmbl", false, TformatFichier::loggerPro},
        {"/d/a.mov", false, TformatFichier::video},
        {"/d/a.m4v", false, TformatFichier::video},
        {"/d/a.wav", false, TformatFichier::son},
        {"/d/a.xml", false, TformatFichier::votable},
        {"/d/a.jpeg", false, TformatFichier::image},
        {"/d/a.fits", false, TformatFichier::fits},
        {"/d/a.h5", false, TformatFichier::hdf5},
        {"/d/a.txt", true, TformatFichier::csv},
        {"/d/a.txt", false, TformatFichier::tableur},
        {"/d/a.dat", false, TformatFichier::tableur},
    };
    for (const auto& [nom, pasco, format] : ouvertures)
        EXPECT_EQ(FormatOuverture(nom, pasco), format) << nom << pasco;

    const std::pair<const char*, TformatFichier> fusions[] = {
        {"/d/sans", TformatFichier::tw3},    {"/d/a.M4V", TformatFichier::video},
        {"/d/a.txml", TformatFichier::txml}, {"/d/a.fit", TformatFichier::fits},
        {"/d/a.csv", TformatFichier::csv},   {"/d/a.h5", TformatFichier::hdf5},
    };
    for (const auto& [nom, format] : fusions)
        EXPECT_EQ(FormatFusion(nom), format) << nom;
}

TEST(FormatsFichier, ChoixDuNomEtDuFormatALEnregistrement)
{
    EXPECT_EQ(ChoixEnregistrement("/d/mesures.csv"),
              (TchoixEcriture{TformatEcriture::tw3, "/d/mesures.tw3"}));
    EXPECT_EQ(ChoixEnregistrement("/d/mesures.TXML"),
              (TchoixEcriture{TformatEcriture::txml, "/d/mesures.TXML"}));
    // A typed extension of a format the program writes decides the format, whatever the filter;
    // any other takes the filter's format, whose extension a name without its own gets (".TXT"
    // for the text export); a name with it is written as typed.
    using F = TformatEcriture;
    struct Cas {
        F filtre;
        const char* tape;
        F format;
        const char* ecrit;
    };
    const Cas cas[] = {
        {F::tw3, "/d/a.txml", F::txml, "/d/a.txml"},     {F::tw3, "/d/a.CSV", F::csv, "/d/a.CSV"},
        {F::txml, "/d/a.b.txt", F::texte, "/d/a.b.txt"}, {F::csv, "/d/a.TW3", F::tw3, "/d/a.TW3"},
        {F::python, "/d/a.Txml", F::txml, "/d/a.Txml"},  {F::texte, "/d/a.txt", F::texte, "/d/a.txt"},
        {F::texte, "/d/notes.Txt", F::texte, "/d/notes.Txt"}, {F::python, "/d/a.PY", F::python, "/d/a.PY"},
        {F::texte, "/d/a.dat", F::texte, "/d/a.TXT"},    {F::csv, "/d/a.py", F::csv, "/d/a.csv"},
        {F::txml, "/d/a.xml", F::txml, "/d/a.txml"},     {F::python, "/d/a", F::python, "/d/a.py"},
        {F::tw3, "/d/a.b.dat", F::tw3, "/d/a.b.tw3"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ChoixEnregistrementSous(c.filtre, c.tape), (TchoixEcriture{c.format, c.ecrit})) << c.tape;
}

TEST_F(RoutesDocument, OuvrirUnDocumentNatifPuisUnFichierAbsent)
{
    ASSERT_EQ(CadreDocument(), &cadre) << "the readers reach the frame";
    const QString nom = Document("pendule.TW3", 2);
    modifDonnees = true;
    ASSERT_TRUE(cadre.LitFichier(nom, false, false));
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 1);
    EXPECT_FALSE(modifDonnees);
    EXPECT_EQ(cadre.titre, "Tavinexo [pendule.TW3]");
    EXPECT_EQ(cadre.recents, QStringList{nom});
    EXPECT_EQ(grandeurs.finsFichier, 1);
    EXPECT_EQ(tabPages[2]->NbrePointsSauves, 2);
    EXPECT_EQ(modeAcquisition, acqClavier) << "the native reader sets where the document came from";
    EXPECT_EQ(cadre.fenetresMontrees, 1);

    // A missing file is said; the document open stays, with its name and its recent entry.
    const QString absent = chemin("absent.tw3");
    cadre.recents << absent;
    EXPECT_FALSE(cadre.LitFichier(absent, true, false));
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"Tavinexo cannot open \"" + absent +
                          "\".\nThe file does not exist.\nIt may have been "
                          "moved, renamed or deleted: open it from where it is now."});
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(NomFichierData, nom);
    EXPECT_EQ(cadre.recents, QStringList{nom});
    EXPECT_TRUE(cadre.questions.isEmpty());
}

TEST_F(RoutesDocument, UnLecteurQuiEchoueLaisseUnDocumentVide)
{
    Lecteur(TformatFichier::tableur, TusageLecteur::ouverture, false);
    EnregistreLecteur(TformatFichier::csv, TusageLecteur::ouverture, [](const QString&, bool) -> bool {
        Page(1);
        throw std::runtime_error("boom");
    });
    const QString table = Fichier("table.dat");
    cadre.recents << table;

    EXPECT_FALSE(cadre.LitFichier(table, false, false));
    EXPECT_EQ(lus, QStringList{"table.dat"});
    EXPECT_EQ(NbrePages, 0);
    EXPECT_EQ(pageCourante, 0);
    EXPECT_TRUE(NomFichierData.isEmpty());
    EXPECT_EQ(cadre.titre, "Tavinexo");
    EXPECT_EQ(cadre.minimisations, 1);
    EXPECT_TRUE(cadre.recents.isEmpty());
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{TexteMessageFichier(table, TactionFichier::ouverture, "Bad table", true)});
    EXPECT_EQ(grandeurs.finsFichier, 1);

    // A reader that raises ends like a failure without a message.
    EXPECT_FALSE(cadre.LitFichier(Fichier("b.csv"), false, false));
    EXPECT_EQ(NbrePages, 0);
    EXPECT_TRUE(erreurFichier.isEmpty());
    EXPECT_EQ(utilisateur.erreurs.size(), 1u);

    // A kind nobody reads yet.
    const QString image = Fichier("c.png");
    EXPECT_FALSE(cadre.LitFichier(image, false, false));
    EXPECT_EQ(utilisateur.textesErreurs().last(),
              TexteMessageFichier(image, TactionFichier::ouverture, "Incorrect file format", true));
}

TEST_F(RoutesDocument, LeFiltrePascoEnvoieUnTexteAuLecteurDelimite)
{
    Lecteur(TformatFichier::csv, TusageLecteur::ouverture);
    Lecteur(TformatFichier::tableur, TusageLecteur::ouverture);
    const QString texte = Fichier("capteur.txt", "Run 1\tRun 1\nTime (s)\tPosition (m)\n0\t1\n");
    EXPECT_TRUE(cadre.LitFichier(texte, false, true));
    EXPECT_TRUE(cadre.LitFichier(texte, false, false));
    // A text that is no run export goes to the table reader whatever the choice.
    const QString table = Fichier("table.txt", "t\tx\n0\t1\n");
    EXPECT_TRUE(cadre.LitFichier(table, false, true));
    EXPECT_EQ(lus, QStringList({"capteur.txt pasco", "capteur.txt", "table.txt"}));
    EXPECT_EQ(modeAcquisition, acqFichier);
}

// A document read from a table is saved as a native document beside it: the question names the
// file Yes writes, and the caption names it once written.
TEST_F(RoutesDocument, LaQuestionEtLeTitreNommentLeFichierEcrit)
{
    const QString nom = Document("a.tw3");
    ASSERT_TRUE(cadre.LitFichier(nom, true, false));
    NomFichierData = chemin("units.csv");
    Modifie();
    cadre.reponses = {TreponseSauve::annule};
    EXPECT_FALSE(cadre.LitFichier(nom, true, false));
    EXPECT_EQ(cadre.questions, QStringList{"Save the changes to units.tw3?"});

    ASSERT_TRUE(cadre.Enregistre());
    EXPECT_EQ(NomFichierData, chemin("units.tw3"));
    EXPECT_TRUE(cadre.titre.endsWith("[units.tw3]")) << cadre.titre.toStdString();
}

TEST_F(RoutesDocument, LaQuestionDeSauvegarde)
{
    const QString nom = Document("a.tw3");
    const QString autre = Document("b.tw3");
    ASSERT_TRUE(cadre.LitFichier(nom, true, false));
    Modifie();

    // Cancel abandons the open.
    cadre.reponses = {TreponseSauve::annule};
    EXPECT_FALSE(cadre.LitFichier(autre, true, false));
    EXPECT_EQ(cadre.questions, QStringList{"Save the changes to a.tw3?"});
    EXPECT_EQ(NomFichierData, nom);
    EXPECT_EQ(NbrePages, 1);

    // Yes, and the save fails: the document stays too.
    QFile::remove(nom);
    ASSERT_TRUE(QDir().mkdir(nom)); // a folder in the file's place: not writable as a file
    cadre.reponses = {TreponseSauve::oui};
    EXPECT_FALSE(cadre.LitFichier(autre, true, false));
    EXPECT_EQ(NomFichierData, nom);
    EXPECT_TRUE(modifDonnees);
    EXPECT_EQ(NbrePages, 1);

    // No: the other document replaces it.
    cadre.reponses = {TreponseSauve::non};
    EXPECT_TRUE(cadre.LitFichier(autre, true, false));
    EXPECT_EQ(NomFichierData, autre);

    // A document without a name asks to save "data"; Save as cancelled keeps it.
    NomFichierData.clear();
    Modifie();
    cadre.reponses = {TreponseSauve::oui};
    EXPECT_FALSE(cadre.VerifSauve());
    EXPECT_EQ(cadre.questions.last(), "Save the data?");
    EXPECT_EQ(NbrePages, 1);
}

TEST_F(RoutesDocument, FusionnerTroisFichiers)
{
    Lecteur(TformatFichier::tableur, TusageLecteur::fusion, true, 4);
    const QString natif = Document("sans_extension");
    ASSERT_TRUE(cadre.LitFichier(Document("base.tw3"), false, false));
    const QStringList noms = {Fichier("t1.dat"), natif, Fichier("t2.txt")};

    cadre.FusionneFichiers(noms);
    EXPECT_EQ(lus, QStringList({"t1.dat", "t2.txt"}));
    EXPECT_EQ(NbrePages, 4) << "the file without extension merges as a native document";
    EXPECT_EQ(tabPages[3]->CommentaireP.left(14), "sans_extension");
    EXPECT_EQ(grandeurs.finsFichier, 2);
    EXPECT_TRUE(modifDonnees);
    EXPECT_TRUE(utilisateur.erreurs.empty());

    // A kind without a reader says so and merges nothing.
    const QString son = Fichier("son.wav");
    cadre.FusionneFichiers({son});
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{TexteMessageFichier(son, TactionFichier::fusion, "Incorrect file format", true)});
    EXPECT_EQ(NbrePages, 4);

    // A table with another number of variables: its reader's one message, no second box.
    utilisateur.erreurs.clear();
    const QString large = Fichier("large.csv", "x;y;z\r\n1;2;3\r\n");
    cadre.FusionneFichiers({large});
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{TexteMessageFichier(
                  large, TactionFichier::fusion,
                  "The file has more columns than the document has experimental variables", true)});
    EXPECT_EQ(NbrePages, 4);
}

// File › Merge of a table whose column is another quantity than the document's: one box names
// the quantity and both units, and the document keeps its pages and its saved state; a table in
// units that convert goes in converted.
TEST_F(RoutesDocument, UneFusionDUneAutreGrandeurEstRefuseeEnLeDisant)
{
    ASSERT_TRUE(
        cadre.LitFichier(Fichier("mesures.csv", "t;V1;V2\r\ns;V;V\r\n0;1;2\r\n1;3;4\r\n"), false, false));
    utilisateur.erreurs.clear();
    modifDonnees = false;
    const QString spectre = Fichier("spectre.csv", "t;\xCE\xBB;x\r\ns;nm;m\r\n0;500;1\r\n");
    cadre.FusionneFichiers({spectre});
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{TexteMessageFichier(
                  spectre, TactionFichier::fusion,
                  QString::fromUtf8("The added λ is in nm, which does not convert to the unit of V1 (V): "
                                    "nothing is added."),
                  true)});
    EXPECT_EQ(NbrePages, 1);
    EXPECT_FALSE(modifDonnees);

    utilisateur.erreurs.clear();
    cadre.FusionneFichiers({Fichier("mV.csv", "t (ms);V1 (mV);V2 (mV)\r\n500;1500;2\r\n")});
    EXPECT_TRUE(utilisateur.erreurs.empty());
    ASSERT_EQ(NbrePages, 2);
    EXPECT_DOUBLE_EQ(tabPages[2]->ValeurVar[IndexGrandeur("t")][0], 0.5);
    EXPECT_DOUBLE_EQ(tabPages[2]->ValeurVar[IndexGrandeur("V1")][0], 1.5);
    EXPECT_TRUE(modifDonnees);
}

TEST_F(RoutesDocument, EnregistrerSelonLeNomEtLeFiltre)
{
    QStringList ecrits;
    auto ecrivain = [&ecrits](const char* format) {
        return [&ecrits, format](const QString& nom) {
            ecrits << QString(format) + " " + QFileInfo(nom).fileName();
            return true;
        };
    };
    EnregistreEcrivain(TformatEcriture::txml, ecrivain("xml"));
    EnregistreEcrivain(TformatEcriture::texte, ecrivain("texte"));
    Lecteur(TformatFichier::csv, TusageLecteur::ouverture);
    const QString csv = Fichier("mesures.csv");
    ASSERT_TRUE(cadre.LitFichier(csv, false, false));
    modifDonnees = true;

    // Save on a document read from ".csv": a native file beside it, which the document becomes.
    EXPECT_TRUE(cadre.Enregistre());
    EXPECT_EQ(NomFichierData, chemin("mesures.tw3"));
    EXPECT_TRUE(QFileInfo::exists(chemin("mesures.tw3")));
    EXPECT_EQ(cadre.recents.first(), NomFichierData);
    EXPECT_FALSE(modifDonnees);

    // Save as: the filter decides the format of a name typed with an extension the program does
    // not write.
    modifDonnees = true;
    EXPECT_TRUE(cadre.EnregistreFichier(TformatEcriture::texte, chemin("export.csv2")));
    const QStringList recentsAvant = cadre.recents;
    EXPECT_TRUE(cadre.EnregistreFichier(TformatEcriture::txml, chemin("doc.txml")));
    EXPECT_EQ(ecrits, QStringList({"texte export.TXT", "xml doc.txml"}));
    // The XML file holds the whole document: it becomes the document's own, as a native one
    // does, and asks nothing more.
    EXPECT_EQ(NomFichierData, chemin("doc.txml"));
    EXPECT_EQ(cadre.recents.first(), NomFichierData);
    EXPECT_EQ(cadre.recents.mid(1), recentsAvant);
    EXPECT_FALSE(modifDonnees);
    modifDonnees = true;
    EXPECT_TRUE(cadre.EnregistreFichier(TformatEcriture::tw3, chemin("copie.dat")));
    EXPECT_EQ(NomFichierData, chemin("copie.tw3"));
    EXPECT_FALSE(modifDonnees);

    // A named XML document is saved by the XML writer under its name.
    NomFichierData = chemin("doc.txml");
    modifDonnees = true;
    EXPECT_TRUE(cadre.Enregistre());
    EXPECT_EQ(ecrits.last(), "xml doc.txml");
    EXPECT_FALSE(modifDonnees);

    // A writer nobody provides: told, and the document still counts as modified.
    modifDonnees = true;
    EnregistreEcrivain(TformatEcriture::python, {});
    EXPECT_FALSE(cadre.EnregistreFichier(TformatEcriture::python, chemin("script")));
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{TexteMessageFichier(chemin("script.py"), TactionFichier::enregistrement,
                                              "Incorrect file format", true)});
    EXPECT_TRUE(modifDonnees);
}

// The XML document and Logger Pro files through the frame's own readers and writer.
TEST_F(RoutesDocument, DocumentsXMLEtFichiersLoggerPro)
{
    const int x = Ajoute("x").indexG;
    Page(3).ValeurVar[x][2] = 7;
    vue.memo = {"y=2*x"};
    const QString xml = chemin("mesures.txml");
    EXPECT_TRUE(cadre.EnregistreFichier(TformatEcriture::txml, xml));
    EXPECT_TRUE(Contenu(xml).startsWith("<?xml"));
    RazDocument();
    vue.Vide();

    ASSERT_TRUE(cadre.LitFichier(xml, false, false));
    EXPECT_EQ(NbreGrandeurs, 1);
    EXPECT_EQ(tabPages[1]->ValeurVar[x][2], 7);
    EXPECT_EQ(vue.memo, QStringList{"y=2*x"});
    // Saved under its name, it stays an XML document.
    tabPages[1]->ValeurVar[x][2] = 8;
    ASSERT_TRUE(cadre.Enregistre());
    EXPECT_EQ(NomFichierData, xml);
    ASSERT_TRUE(cadre.LitFichier(xml, false, false));
    EXPECT_EQ(tabPages[1]->ValeurVar[x][2], 8);

    const QString logger =
        Fichier("run.cmbl", "<Document><DataSet><DataColumn><DataObjectShortName>x</DataObjectShortName>"
                            "<ColumnCells>1 2 3 4</ColumnCells></DataColumn></DataSet></Document>");
    cadre.FusionneFichiers({logger});
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[2]->nmes(), 4);
    ASSERT_TRUE(cadre.LitFichier(logger, false, false));
    EXPECT_EQ(NbrePages, 1);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(RoutesDocument, SauvegardeAutomatique)
{
    const QString autosave = cadre.nomFichierSauvegarde;
    // No page: nothing written.
    cadre.SauveEtatCourant();
    EXPECT_FALSE(QFileInfo::exists(autosave));

    ASSERT_TRUE(cadre.LitFichier(Document("a.tw3"), false, false));
    // The document just read is its file: the triggers that follow the open write nothing.
    cadre.NbreGrandeursSauvees = 0;
    cadre.VerifSauvegardeGrandeurs();
    cadre.SauveEtatCourant();
    EXPECT_TRUE(cadre.copies.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(autosave));
    Tpage& page = *tabPages[1];
    // Rows typed, each a change: the ninth beyond the last save writes, the next one nine rows
    // later.
    for (int lignes = 3; lignes <= 20; ++lignes) {
        page.EcritNmes(lignes);
        page.ValeurVar[IndexGrandeur("x")][lignes - 1] = lignes;
        modifDonnees = true;
        cadre.VerifSauvegardeLignes(page);
    }
    EXPECT_EQ(cadre.copies.size(), 2);
    EXPECT_EQ(page.NbrePointsSauves, 20);
    cadre.AttendSauvegarde();
    EXPECT_TRUE(QFileInfo::exists(autosave));
    EXPECT_TRUE(modifDonnees) << "the autosave is no save of the user's";

    // Nothing changed since: a trigger writes nothing, and the file stays as it was.
    const QByteArray ecrit = Contenu(autosave);
    cadre.copies.clear();
    cadre.SauveEtatCourant();
    cadre.AttendSauvegarde();
    EXPECT_TRUE(cadre.copies.isEmpty());
    EXPECT_EQ(Contenu(autosave), ecrit);

    // Compilations: a new quantity saves; within ten minutes without one, nothing; the first
    // after ten minutes saves what changed.
    cadre.heure = cadre.HeureSauvegarde + dixMinutes / 2;
    cadre.VerifSauvegardeGrandeurs();
    cadre.VerifSauvegarde();
    EXPECT_TRUE(cadre.copies.isEmpty());
    Ajoute("y");
    modifDonnees = true;
    cadre.VerifSauvegardeGrandeurs();
    EXPECT_EQ(cadre.copies.size(), 1);
    EXPECT_EQ(cadre.NbreGrandeursSauvees, NbreGrandeurs);
    cadre.heure += dixMinutes * 1.01;
    cadre.VerifSauvegarde();
    EXPECT_EQ(cadre.copies.size(), 1) << "nothing changed since";
    modifDonnees = true;
    cadre.heure += dixMinutes * 1.01;
    cadre.VerifSauvegarde();
    EXPECT_EQ(cadre.copies.size(), 2);

    // Autosave off: nothing written, and the clock goes on.
    sauvegardeActive = false;
    const double derniere = cadre.HeureSauvegarde;
    cadre.heure += dixMinutes * 2;
    cadre.VerifSauvegarde();
    cadre.SauveEtatCourant();
    EXPECT_EQ(cadre.copies.size(), 2);
    EXPECT_EQ(cadre.HeureSauvegarde, derniere);
    sauvegardeActive = true;

    // While a native file is read, never.
    lectureEnCours = true;
    cadre.SauveEtatCourant();
    EXPECT_EQ(cadre.copies.size(), 2);
    lectureEnCours = false;

    // The recovery: the autosave file back as a document without a name, to be saved.
    const int pages = NbrePages;
    cadre.SauveEtatCourant();
    cadre.RecupereSauvegarde();
    EXPECT_EQ(NbrePages, pages);
    EXPECT_EQ(tabPages[1]->nmes(), 20);
    EXPECT_TRUE(NomFichierData.isEmpty());
    EXPECT_TRUE(modifDonnees);
    // The caption names no file, the temporary one least of all.
    EXPECT_EQ(cadre.titre, "Tavinexo");

    // The autosave file opened as any file (recent list, Open, command line) has no name either:
    // Save asks for one rather than write into the temporary file.
    for (const bool parImport : {false, true}) {
        SCOPED_TRACE(parImport);
        RazDocument();
        NomFichierData = chemin("ancien.tw3");
        modifDonnees = false;
        if (parImport)
            cadre.ImporteCalculs(autosave);
        else
            ASSERT_TRUE(cadre.LitFichier(autosave, false, false));
        EXPECT_EQ(tabPages[1]->nmes(), 20);
        EXPECT_TRUE(NomFichierData.isEmpty());
        EXPECT_TRUE(modifDonnees);
        if (!parImport) {
            EXPECT_EQ(cadre.titre, "Tavinexo");
        }
        const QByteArray avant = Contenu(autosave);
        cadre.enregistreSous = false;
        EXPECT_FALSE(cadre.Enregistre()) << "Save goes to Save as, which the user cancels";
        EXPECT_EQ(Contenu(autosave), avant);
    }

    // A missing autosave file is told, and the document the user has stays.
    QFile::remove(autosave);
    const int lignes = tabPages[1]->nmes();
    cadre.RecupereSauvegarde();
    EXPECT_EQ(NbrePages, pages);
    EXPECT_EQ(tabPages[1]->nmes(), lignes);
    EXPECT_EQ(
        utilisateur.textesErreurs(),
        QStringList{TexteMessageFichier(autosave, TactionFichier::ouverture, texteFichierAbsent, true)});
}

TEST_F(RoutesDocument, NouvelleSimulation)
{
    ASSERT_TRUE(cadre.VerifSauve());
    cadre.NouvelleSimulation();
    EXPECT_EQ(modeAcquisition, acqSimulation);
    EXPECT_EQ(NbrePages, 1);
    const TcodeGrandeur t = IndexGrandeur("t");
    ASSERT_NE(t, grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[t]->nomUnite(), "s");
    EXPECT_EQ(grandeurs.finsFichier, 1);
}

TEST_F(RoutesDocument, LaListeDesExemples)
{
    EXPECT_TRUE(LitExemples(dossier.path()).empty());
    Fichier("Exemples.ini", "[0]\nName=pendule.tw3\nTexte=Pendulum\n"
                            "[1]\nName=chute.tw3\n"
                            "[2]\nTexte=nothing\n"
                            "[4]\nName=ressort.tw3\nTexte=Spring\n"
                            "[10]\nName=trop.tw3\nTexte=Too far\n");
    const std::vector<Texemple> exemples = LitExemples(dossier.path());
    ASSERT_EQ(exemples.size(), 10u);
    EXPECT_EQ(exemples[0], (Texemple{"pendule.tw3", "Pendulum"}));
    EXPECT_EQ(exemples[1], (Texemple{"chute.tw3", ""}));
    EXPECT_EQ(exemples[2], (Texemple{"", "nothing"}));
    EXPECT_EQ(exemples[3], Texemple{});
    EXPECT_EQ(exemples[4], (Texemple{"ressort.tw3", "Spring"}));
}

} // namespace

namespace {

TEST_F(RoutesDocument, LesExemplesLivresSOuvrent)
{
    const QString repertoire = QStringLiteral(TAV_FIXTURES_DIR "/../../resources/Exemples/");
    const std::vector<Texemple> exemples = LitExemples(repertoire);
    ASSERT_EQ(exemples.size(), 10u);
    int ouverts = 0;
    for (const Texemple& exemple : exemples) {
        if (exemple.nom.isEmpty())
            continue;
        SCOPED_TRACE(exemple.nom.toStdString());
        EXPECT_FALSE(exemple.texte.isEmpty());
        ASSERT_TRUE(cadre.LitFichier(repertoire + exemple.nom, false, false));
        EXPECT_EQ(NbreVariab, 2);
        EXPECT_GT(tabPages[1]->nmes(), 10);
        ++ouverts;
    }
    EXPECT_EQ(ouverts, 3);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

} // namespace
