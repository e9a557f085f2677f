/*
 * Checks the message boxes, questions, help, folders and small tools of tavutil_messages. The box
 * tests let the routines talk to a fake user and then read what it recorded. The folder tests run
 * in a fixture that points the environment at a temporary tree before InitialiseTavutil works out
 * the global paths. The answer without an interface, the message pump and the screen scale are
 * program-wide, so a test that changes one sets it back at its end.
 */
#include "util/tavutil_messages.h"

#include "../support/utilisateur_factice.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file is closed, and so flushed, when f goes out of scope. ASSERT_TRUE leaves only this
// helper: after a failed open the calling test goes on with its next line.
void Ecrit(const QString& chemin, const QByteArray& contenu = "x")
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

// A home, a data folder, a temporary folder and a user of our own, set in the environment for
// the folder routines and put back afterwards.
class DossiersTavinexo : public ::testing::Test {
protected:
    // The variables must all be set before InitialiseTavutil, which derives from them the folder
    // globals that the tests read. The program path need not exist; its folder, /opt/tav/, heads
    // the help and example paths.
    void SetUp() override
    {
        ASSERT_TRUE(racine.isValid());
        for (const char* d : {"home", "data", "tmp"}) {
            ASSERT_TRUE(QDir(racine.path()).mkdir(QString::fromLatin1(d)));
        }
        Fixe("HOME", chemin("home"));
        Fixe("XDG_CONFIG_HOME", chemin("home/.config"));
        Fixe("XDG_DATA_HOME", chemin("data"));
        Fixe("TMPDIR", chemin("tmp"));
        Fixe("USER", QStringLiteral("marie"));
        InitialiseTavutil(QStringLiteral("/opt/tav/tavinexo"));
    }
    // FinaliseTavutil comes first, while the variables still point into the temporary tree. The
    // tree goes later, when racine is destroyed with the fixture.
    void TearDown() override
    {
        FinaliseTavutil();
        for (const auto& [nom, valeur] : anciens) {
            // A null value marks a variable that did not exist before. It is removed, since an
            // empty text would leave it defined.
            if (valeur.isNull()) {
                qunsetenv(nom.c_str());
            } else {
                qputenv(nom.c_str(), valeur);
            }
        }
    }
    QString chemin(const char* relatif) const { return racine.filePath(QString::fromLatin1(relatif)); }
    // emplace keeps the first value stored under a name, so a second call for the same variable in
    // one test cannot replace the original with a test value. The old value is read before qputenv
    // overwrites it.
    void Fixe(const char* nom, const QString& valeur)
    {
        anciens.emplace(nom, qEnvironmentVariableIsSet(nom) ? qgetenv(nom) : QByteArray());
        qputenv(nom, valeur.toUtf8());
    }

    QTemporaryDir racine;
    std::map<std::string, QByteArray> anciens;
};

} // namespace

TEST(MessagesUtilisateur, PassentParLInterfaceInstallee)
{
    // The fake serves the routines from its construction on, with nothing else to call. The next
    // test, which expects no interface, relies on its being gone with the object.
    TutilisateurFactice utilisateur;
    // Two answers for three questions: they are used in order, and the third question gets No.
    utilisateur.reponses = {true, false};

    AfficheErreur(QStringLiteral("Incorrect unit"), 12);
    EXPECT_TRUE(ConfirmeOuiNon(QStringLiteral("Delete ?"), 7));
    EXPECT_FALSE(ConfirmeOuiNon(QStringLiteral("Again ?"), 0));
    // Filling the places one after another would first give "Delete %2x (%2 pages, %3 s) ?" and
    // then put 3 in both, ending as "Delete 3x (3 pages, 0.5 s) ?".
    EXPECT_FALSE(
        ConfirmeOuiNonFormat(QStringLiteral("Delete %1 (%2 pages, %3 s) ?"), QStringLiteral("%2x"), 3, 0.5));
    AfficheMessage(QStringLiteral("Done"));

    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_EQ(utilisateur.erreurs[0].texte, QStringLiteral("Incorrect unit"));
    EXPECT_EQ(utilisateur.erreurs[0].aide, 12);
    ASSERT_EQ(utilisateur.questions.size(), 3u);
    EXPECT_EQ(utilisateur.questions[0].aide, 7);
    EXPECT_TRUE(utilisateur.questions[0].curseurNormal);
    // A %2 inside an argument stays as typed; the formatted question has topic 0 and leaves the cursor.
    EXPECT_EQ(utilisateur.questions[2].texte, QStringLiteral("Delete %2x (3 pages, 0.5 s) ?"));
    EXPECT_EQ(utilisateur.questions[2].aide, 0);
    EXPECT_FALSE(utilisateur.questions[2].curseurNormal);
    EXPECT_EQ(utilisateur.messages, QStringList{QStringLiteral("Done")});
}

// With nobody to ask, the yes/no routines return the fixed answer, which is No until changed, and
// the folder choice returns false and leaves its argument alone.
TEST(MessagesUtilisateur, SansInterfaceLesQuestionsOntLaReponseFixee)
{
    ASSERT_EQ(InterfaceUtilisateur(), nullptr);
    EXPECT_FALSE(ConfirmeOuiNon(QStringLiteral("Save ?"), 0));
    FixeReponseSansInterface(true);
    EXPECT_TRUE(ConfirmeOuiNonFormat(QStringLiteral("Save %1 ?"), QStringLiteral("a.tw3")));
    // Back to No, which the first question above expects: the setting outlives this test.
    FixeReponseSansInterface(false);
    QString dossier = QStringLiteral("/data");
    EXPECT_FALSE(ChoisitRepertoire(dossier));
    EXPECT_EQ(dossier, QStringLiteral("/data"));
}

TEST(MessagesUtilisateur, ChoixDUnRepertoire)
{
    TutilisateurFactice utilisateur;
    // The empty second entry plays a cancelled choice: ChoisitRepertoire returns false and dossier
    // keeps /mesures instead of being emptied.
    utilisateur.dossiersChoisis = {QStringLiteral("/mesures"), QString()};
    QString dossier = QStringLiteral("/data");
    EXPECT_TRUE(ChoisitRepertoire(dossier));
    EXPECT_EQ(dossier, QStringLiteral("/mesures"));
    EXPECT_FALSE(ChoisitRepertoire(dossier));
    EXPECT_EQ(dossier, QStringLiteral("/mesures"));
}

// Each box about a file names it; a failure says what failed and what the user can do.
TEST(MessagesFichier, LeTexteNommeLeFichierEtDitQuoiFaire)
{
    struct Cas {
        TactionFichier action;
        const char* raison;
        bool echec;
        const char* texte;
    };
    // A failure text has a line naming the file, the reason, then advice that depends on both
    // action and reason: two merges get different advice for an absent file and for incompatible
    // names. An empty reason leaves no blank line and brings general advice; the image reason
    // explains itself and gets none. With echec false only the quoted name and the reason remain.
    const Cas cas[] = {
        {TactionFichier::ouverture, "Incorrect file format", true,
         "Tavinexo cannot open \"/d/sig.tw3\".\nIncorrect file format\nChoose a file of a kind that Tavinexo "
         "reads "
         "(the Open dialog lists them), or export the data as a text table from the program that made the "
         "file."},
        {TactionFichier::fusion, "The file does not exist.", true,
         "Tavinexo cannot merge \"/d/sig.tw3\" into the document.\nThe file does not exist.\nIt may have "
         "been "
         "moved, renamed or deleted: open it from where it is now."},
        {TactionFichier::lecture, "File read error", true,
         "Tavinexo cannot read \"/d/sig.tw3\".\nFile read error\nCheck that the file is whole and that you "
         "may "
         "read it, then try again."},
        {TactionFichier::enregistrement, "Read-only file system", true,
         "Tavinexo cannot save \"/d/sig.tw3\".\nRead-only file system\nSave the document in a folder where "
         "you "
         "may write, or under another name."},
        {TactionFichier::ouverture, "", true,
         "Tavinexo cannot open \"/d/sig.tw3\".\nCheck that the file is whole and that you may read it, then "
         "try "
         "again."},
        {TactionFichier::fusion, "Incompatible variable names", true,
         "Tavinexo cannot merge \"/d/sig.tw3\" into the document.\nIncompatible variable names\nOnly a file "
         "whose variables have the names of the document's can be merged."},
        {TactionFichier::ouverture,
         "The file holds an image, not a spectrum: a spectrum is a FITS file of one axis, or of two whose "
         "second is far shorter than the first.",
         true,
         "Tavinexo cannot open \"/d/sig.tw3\".\nThe file holds an image, not a spectrum: a spectrum is a "
         "FITS "
         "file of one axis, or of two whose second is far shorter than the first."},
        {TactionFichier::ouverture, "Only the first 10 rows are read", false,
         "\"/d/sig.tw3\":\nOnly the first 10 rows are read"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(
            TexteMessageFichier(QStringLiteral("/d/sig.tw3"), c.action, QString::fromUtf8(c.raison), c.echec),
            QString::fromUtf8(c.texte));
    }
}

// The boxes asked for while a file is read wait for Montre: one box for a failure, each box
// named for a success; an inner one adds to the outer one; a dialog that is up gets its box at once.
TEST(MessagesFichier, LesBoitesAttendentLaFinDeLActionSurLeFichier)
{
    class Utilisateur : public TutilisateurFactice {
    public:
        bool dialogue = false;
        bool dialogueEnCours() const override { return dialogue; }
    } utilisateur;
    const QString nom = QStringLiteral("/d/a.csv");
    {
        TmessagesFichier messages(nom, TactionFichier::ouverture);
        // The same text comes twice, as an error and as a message, but the final box holds it
        // once, followed by "Rows left out", with the error's topic 7.
        AfficheErreur(QStringLiteral("Bad table"), 7);
        AfficheMessage(QStringLiteral("Bad table"));
        {
            // The inner action has its own file and kind, yet its Montre(true) shows nothing: the
            // box passes to the outer object, whose final text names /d/a.csv and the opening.
            TmessagesFichier interieur(QStringLiteral("/d/copie.tw3"), TactionFichier::enregistrement);
            AfficheMessage(QStringLiteral("Rows left out"));
            interieur.Montre(true);
        }
        // With a dialog up, the error goes out at once, without file name or advice. It becomes
        // erreurs[0], which makes the joined box erreurs[1].
        utilisateur.dialogue = true;
        AfficheErreur(QStringLiteral("Incorrect name"), 0);
        utilisateur.dialogue = false;
        EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Incorrect name"});
        EXPECT_TRUE(utilisateur.messages.isEmpty());
        // A failure gathers everything into one error box, so "Rows left out", asked for as a
        // message, never reaches messages.
        messages.Montre(false);
        // Shown once: what comes after shows at once.
        AfficheMessage(QStringLiteral("Later"));
    }
    // Counted after the scope has closed: once Montre has run, the destructor must add nothing.
    ASSERT_EQ(utilisateur.erreurs.size(), 2u);
    EXPECT_EQ(utilisateur.erreurs[1].texte,
              TexteMessageFichier(nom, TactionFichier::ouverture, QStringLiteral("Bad table\nRows left out"),
                                  true));
    EXPECT_EQ(utilisateur.erreurs[1].aide, 7);
    EXPECT_EQ(utilisateur.messages, QStringList{"Later"});

    utilisateur.erreurs.clear();
    utilisateur.messages.clear();
    {
        TmessagesFichier messages(nom, TactionFichier::ouverture);
        AfficheMessage(QStringLiteral("Rows left out"));
        AfficheErreur(QStringLiteral("Unknown variable"), 3);
        // On success each box keeps its kind and topic: the message stays a message, the error an
        // error with topic 3. Both get the file name in front but no advice.
        messages.Montre(true);
    }
    EXPECT_EQ(utilisateur.messages, QStringList{"\"/d/a.csv\":\nRows left out"});
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_EQ(utilisateur.erreurs[0].texte, "\"/d/a.csv\":\nUnknown variable");
    EXPECT_EQ(utilisateur.erreurs[0].aide, 3);

    // A box that names the file itself stays as it was written.
    utilisateur.erreurs.clear();
    {
        // The text already holds the full name /d/a.csv, so even a failure adds neither heading
        // nor advice.
        TmessagesFichier messages(nom, TactionFichier::ouverture);
        AfficheErreur(QStringLiteral("The table /d/a.csv cannot be read: save it again as text."), 0);
        messages.Montre(false);
    }
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"The table /d/a.csv cannot be read: save it again as text."});

    // Left without Montre (an exception on the way): shown as a failure.
    utilisateur.erreurs.clear();
    {
        TmessagesFichier messages(nom, TactionFichier::fusion);
        AfficheErreur(QStringLiteral("File read error"), 0);
    }
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{
                  TexteMessageFichier(nom, TactionFichier::fusion, QStringLiteral("File read error"), true)});
}

// Replacing a file asks with No as the default; an interface without its own box asks the
// usual question.
TEST(MessagesUtilisateur, LaQuestionDeRemplacement)
{
    TutilisateurFactice utilisateur;
    utilisateur.reponses = {true};
    EXPECT_TRUE(ConfirmeOuiNonNonParDefaut(QStringLiteral("Replace?")));
    ASSERT_EQ(utilisateur.questions.size(), 1u);
    EXPECT_EQ(utilisateur.questions[0].texte, "Replace?");
    EXPECT_FALSE(utilisateur.questions[0].curseurNormal);
}

// A call made from inside the running pump returns at once; otherwise the lambda would call itself
// without end. The bar is lifted when the pump returns, so two outer calls count 2, not 1.
TEST(MessagesUtilisateur, LaPompeNeSAppellePasElleMeme)
{
    int appels = 0;
    FixePompeMessages([&] {
        ++appels;
        PompeMessages();
    });
    PompeMessages();
    PompeMessages();
    EXPECT_EQ(appels, 2);
    // The lambda refers to the local appels, so it must not stay installed after the test. Without
    // a pump the call does nothing.
    FixePompeMessages({});
    PompeMessages();
    EXPECT_EQ(appels, 2);
}

TEST_F(DossiersTavinexo, AideOuvreLaPageDuSujet)
{
    TutilisateurFactice utilisateur;
    // No help folder beside the program.
    AfficheAide(12);
    EXPECT_EQ(utilisateur.messages, QStringList{texteAideAbsente});
    EXPECT_TRUE(utilisateur.documents.isEmpty());

    repertoireAide = chemin("aide") + u'/';
    ASSERT_TRUE(QDir().mkpath(repertoireAide));
    AfficheAide(12);
    EXPECT_EQ(utilisateur.messages.size(), 2) << "help pages without a table of contents are no help";
    Ecrit(repertoireAide + QStringLiteral("index.html"));
    Ecrit(repertoireAide + QStringLiteral("12.html"));
    // Topic 12 has its own page; 0 and 99 have none here and fall back to index.html without a new
    // message.
    for (int sujet : {12, 0, 99}) {
        AfficheAide(sujet);
    }
    EXPECT_EQ(utilisateur.documents, (QStringList{repertoireAide + QStringLiteral("12.html"),
                                                  repertoireAide + QStringLiteral("index.html"),
                                                  repertoireAide + QStringLiteral("index.html")}));
    EXPECT_EQ(utilisateur.messages.size(), 2);
}

// Both routines deal with '/', whatever their names say. The root is neither doubled nor emptied,
// and a text of one character or none gets no slash: "a" stays "a".
TEST(SeparateursDeChemins, AjoutEtRetrait)
{
    struct Cas {
        const char* chemin;
        const char* avec;
        const char* sans;
    };
    const Cas cas[] = {{"/home/marie", "/home/marie/", "/home/marie"},
                       {"/home/marie/", "/home/marie/", "/home/marie"},
                       {"/", "/", "/"},
                       {"a", "a", "a"},
                       {"", "", ""}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin);
        QString avec = QString::fromLatin1(c.chemin), sans = avec;
        AjouteBackslash(avec);
        SupprimeBackslash(sans);
        EXPECT_EQ(avec, QString::fromLatin1(c.avec));
        EXPECT_EQ(sans, QString::fromLatin1(c.sans));
    }
}

TEST_F(DossiersTavinexo, DossiersDuProgrammeEtDeLUtilisateur)
{
    const QString documents = chemin("home/Documents/Tavinexo");
    EXPECT_EQ(repertoireDocuments, documents + u'/');
    EXPECT_TRUE(QDir(documents).exists());
    EXPECT_EQ(repertoireData, documents);
    EXPECT_EQ(fichierIni, documents + QStringLiteral("/Tavinexo.ini"));
    EXPECT_EQ(repertoireExemples, QStringLiteral("/opt/tav/Exemples/"));
    EXPECT_EQ(fichierAide, QStringLiteral("/opt/tav/tavinexo.pdf"));
    EXPECT_EQ(fichierAideFit, QStringLiteral("/opt/tav/Tavinexo-Fit.pdf"));
    EXPECT_EQ(repertoireAide, QStringLiteral("/opt/tav/Aide/"));
    // These are the names in a home without settings of its own. SetUp moves XDG_CONFIG_HOME along
    // with HOME to keep the real user's choices out.
    EXPECT_EQ(repertoireSon, chemin("home/Music/"));
    EXPECT_EQ(repertoireVideo, chemin("home/Videos/"));
    EXPECT_EQ(repertoireImages, chemin("home/Pictures/"));
    EXPECT_EQ(DossierSpecial(dossierDonneesLocales), chemin("data/"));
    EXPECT_EQ(DossierSpecial(1), QString());

    EXPECT_EQ(nomUtilisateur, QStringLiteral("marie"));
    EXPECT_EQ(repertoireTemp, chemin("tmp/Tavinexo-marie/"));
    EXPECT_EQ(repertoireTempDefaut, repertoireTemp);
    EXPECT_TRUE(IsRepertoireInscriptible(repertoireTemp));

    EXPECT_EQ(echelleEcran, 1);
    EXPECT_TRUE(avecReticule);
    EXPECT_EQ(ligneRappelCourante, lrEquivalence);
    EXPECT_EQ(listeAcquisition.Count(), 0);
}

TEST_F(DossiersTavinexo, LeRepertoireTemporaireEstAuSeulUtilisateur)
{
    TutilisateurFactice utilisateur;
    const QString usuel = chemin("tmp/Tavinexo-marie");
    ASSERT_TRUE(EstDossierPrive(usuel));
    struct stat etat {};
    ASSERT_EQ(::stat(QFile::encodeName(usuel).constData(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0700u);

    // A folder of the usual name that is not this user's alone is left as it is, and a fresh
    // private one holds the autosave instead, without a word to the user.
    const QString ailleurs = chemin("home/prive");
    // This folder is itself private, so the link to it can be turned down only for being a link,
    // not for the rights of its target.
    ASSERT_TRUE(QDir().mkdir(ailleurs));
    ASSERT_EQ(::chmod(QFile::encodeName(ailleurs).constData(), 0700), 0);
    struct Cas {
        const char* quoi;
        std::function<bool(const QByteArray&)> plante;
    };
    const Cas cas[] = {
        {"open to all",
         [](const QByteArray& c) {
             return ::mkdir(c.constData(), 0700) == 0 && ::chmod(c.constData(), 0777) == 0;
         }},
        {"readable by the group", [](const QByteArray& c) { return ::mkdir(c.constData(), 0750) == 0; }},
        {"a link to a private folder",
         [&](const QByteArray& c) {
             return ::symlink(QFile::encodeName(ailleurs).constData(), c.constData()) == 0;
         }},
        // Only an administrator can give a folder away; other users skip this case.
        {"another user's",
         [](const QByteArray& c) {
             return ::mkdir(c.constData(), 0700) == 0 && ::chown(c.constData(), 65534, 65534) == 0;
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        FinaliseTavutil();
        const QByteArray natif = QFile::encodeName(usuel);
        // The usual name holds a link after the link case and a folder in the other turns. unlink
        // removes the first, rmdir the second, provided it is empty.
        ASSERT_TRUE(::unlink(natif.constData()) == 0 || ::rmdir(natif.constData()) == 0);
        if (!c.plante(natif)) {
            ASSERT_STREQ(c.quoi, "another user's") << "only giving the folder away may be refused";
            ASSERT_NE(::geteuid(), 0u);
            // The refused chown left a folder behind, which is made again as a private one. As
            // continue passes over InitialiseTavutil, TearDown then calls FinaliseTavutil a second
            // time in a row.
            ASSERT_EQ(::rmdir(natif.constData()), 0);
            ASSERT_EQ(::mkdir(natif.constData(), 0700), 0);
            continue;
        }
        struct stat avant {};
        // lstat describes the entry itself; stat would follow the link and compare ailleurs
        // instead.
        ASSERT_EQ(::lstat(natif.constData(), &avant), 0);

        InitialiseTavutil(QStringLiteral("/opt/tav/tavinexo"));
        EXPECT_TRUE(repertoireTemp.startsWith(usuel + u'-')) << repertoireTemp.toStdString();
        EXPECT_TRUE(repertoireTemp.endsWith(u'/'));
        EXPECT_TRUE(EstDossierPrive(repertoireTemp));
        EXPECT_EQ(repertoireTempDefaut, repertoireTemp);
        struct stat apres {};
        ASSERT_EQ(::lstat(natif.constData(), &apres), 0);
        EXPECT_EQ(apres.st_mode, avant.st_mode);
        EXPECT_EQ(apres.st_uid, avant.st_uid);
        // In the link case, anything written under the usual name would land in ailleurs, so it
        // must stay empty.
        EXPECT_TRUE(QDir(ailleurs).isEmpty());

        // Its work files are emptied like those of the usual folder.
        Ecrit(repertoireTemp + QStringLiteral("test001.bmp"));
        VideRepertoireTemporaire();
        EXPECT_FALSE(QFile::exists(repertoireTemp + QStringLiteral("test001.bmp")));
        ASSERT_TRUE(QDir(repertoireTemp).removeRecursively());
    }
    EXPECT_TRUE(utilisateur.messages.isEmpty());
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(DossiersTavinexo, CopieRedirigeeDUnFichierDuProgramme)
{
    const QString nom = QStringLiteral("~avitav~.tw3");
    // Without a copy the name comes back as given. The copy's path joins the local data folder,
    // VirtualStore, the program's folder and the name, and the same call returns it once that file
    // exists.
    EXPECT_EQ(CheminVirtualStore(nom), nom);
    const QString copie = chemin("data/VirtualStore/opt/tav/") + nom;
    ASSERT_TRUE(QDir().mkpath(chemin("data/VirtualStore/opt/tav")));
    Ecrit(copie);
    EXPECT_EQ(CheminVirtualStore(nom), copie);
}

TEST_F(DossiersTavinexo, RepertoireInscriptible)
{
    EXPECT_FALSE(IsRepertoireInscriptible(chemin("absent")));
    EXPECT_FALSE(IsRepertoireInscriptible(QString()));
    const QString dossier = chemin("home");
    EXPECT_TRUE(IsRepertoireInscriptible(dossier));
    EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("/chk.tmp")));
    // Someone else's file of that name is left as it was.
    Ecrit(dossier + QStringLiteral("/chk.tmp"), "garder");
    EXPECT_TRUE(IsRepertoireInscriptible(dossier));
    QFile f(dossier + QStringLiteral("/chk.tmp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("garder"));
}

TEST_F(DossiersTavinexo, ViderLeRepertoireTemporaireNeToucheQueNosFichiersDeTravail)
{
    TutilisateurFactice utilisateur;
    const QStringList travail = {"test001.bmp", "TAVINEXO1.WAV", "tavinexo.avi", "ancien.tw3"};
    // Among .tw3 files those named after Grouper or Tavinexo stay, with or without a suffix, while
    // ancien.tw3 goes. image.bmp.txt stays because its last ending counts. Capitals make no
    // difference: TAVINEXO1.WAV goes.
    const QStringList gardes = {"Grouper-a1B2c3.TW3",  "Grouper.TW3", "Tavinexo.tw3",
                                "Tavinexo-x4Y5z6.tw3", "notes.txt",   "image.bmp.txt"};
    for (const QString& nom : travail + gardes) {
        Ecrit(repertoireTemp + nom);
    }
    // A folder whose name ends in .bmp is no work file: it stays, and test002.bmp inside it is not
    // reached.
    ASSERT_TRUE(QDir().mkpath(repertoireTemp + QStringLiteral("cadres.bmp")));
    Ecrit(repertoireTemp + QStringLiteral("cadres.bmp/test002.bmp"));
    // The shared temporary folder holds files of other programs.
    Ecrit(chemin("tmp/autre.bmp"));
    Ecrit(chemin("tmp/Tavinexo.tw3"));

    VideRepertoireTemporaire();
    QStringList restants = QDir(repertoireTemp).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    restants.sort();
    QStringList attendus = gardes + QStringList{"cadres.bmp"};
    attendus.sort();
    EXPECT_EQ(restants, attendus);
    EXPECT_TRUE(QFile::exists(repertoireTemp + QStringLiteral("cadres.bmp/test002.bmp")));

    // A temporary folder that is not ours is never emptied.
    repertoireTemp = chemin("tmp/");
    VideRepertoireTemporaire();
    EXPECT_TRUE(QFile::exists(chemin("tmp/autre.bmp")));
    EXPECT_TRUE(QFile::exists(chemin("tmp/Tavinexo.tw3")));
    EXPECT_TRUE(utilisateur.messages.isEmpty());

    // A folder that cannot be searched is reported.
    repertoireTemp = chemin("home/") + NomRepertoireTemporairePropre() + u'/';
    // A plain file takes the folder's name. repertoireTemp thus passes as ours, unlike tmp/ above,
    // but it cannot be listed, and that leads to the message.
    Ecrit(chemin("home/") + NomRepertoireTemporairePropre());
    VideRepertoireTemporaire();
    EXPECT_EQ(
        utilisateur.messages,
        QStringList{"The temporary folder " + repertoireTemp +
                    " cannot be emptied: it may be protected. Choose another temporary folder in Options."});
}

TEST(OutilsTavutil, OptionLigneCommande)
{
    // The case of the letter is ignored. After it, nothing or + means yes and other text no, so
    // /Oui gives false against a default of true. The first match decides: /O- before /O stays no.
    // Without a match the default comes back.
    struct Cas {
        QStringList arguments;
        bool defaut, attendu;
    };
    const Cas cas[] = {
        {{"file.tw3", "/o-"}, true, false},
        {{"/O"}, false, true},
        {{"/o+"}, false, true},
        {{"/Oui"}, true, false},
        {{"file.tw3", "/N"}, true, true},
        {{"/N", "/o"}, false, true},
        {{"/O-", "/O"}, true, false},
        {{}, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(OptionLigneCommande(u'O', c.defaut, c.arguments), c.attendu);
    }
}

TEST(OutilsTavutil, Chronometre)
{
    EXPECT_DOUBLE_EQ(SecondesDepuis(QTime(10, 0, 0), QTime(11, 2, 3, 250)), 3723.25);
    // The clock goes from 86399 s to 1 s, a difference of -86398; adding a day of 86400 gives 2.
    // Whole days cannot be seen, as QTime holds no date.
    EXPECT_DOUBLE_EQ(SecondesDepuis(QTime(23, 59, 59), QTime(0, 0, 1)), 2.0);
}

TEST(OutilsTavutil, EchelleEcran)
{
    struct Cas {
        int ppp, echelle, marque;
    };
    // The rows follow the whole part of ppp / 96, at least 1: 144 gives 1.5, cut to 1, and 72
    // gives 0.75, raised to 1. The mark is 5 times the scale.
    for (const Cas& c : {Cas{144, 1, 5}, Cas{192, 2, 10}, Cas{72, 1, 5}, Cas{288, 3, 15}}) {
        SCOPED_TRACE(c.ppp);
        FixeEchelleEcran(c.ppp);
        EXPECT_EQ(echelleEcran, c.echelle);
        EXPECT_EQ(tailleMarqueEcran, c.marque);
    }
    // The scale is a global, so later tests get back a scale of 1.
    FixeEchelleEcran(96);
}

TEST(OutilsTavutil, ListeTrieeSansDoublons)
{
    TlisteTriee liste;
    // The third path differs from the first only in capitals and is dropped; the spelling that
    // came first is the one kept.
    for (const char* p : {"/USR/BIN/SONDE", "/OPT/A", "/usr/bin/sonde", "/OPT/B"}) {
        liste.Add(QString::fromLatin1(p));
    }
    EXPECT_EQ(liste.Textes(), (QStringList{"/OPT/A", "/OPT/B", "/USR/BIN/SONDE"}));
    EXPECT_EQ(liste.IndexOf(QStringLiteral("/opt/b")), 1);
    EXPECT_EQ(liste.IndexOf(QStringLiteral("/OPT/C")), -1);
    liste.Delete(0);
    // An index past the end is ignored: two entries are left here, and both remain.
    liste.Delete(7);
    EXPECT_EQ(liste.Textes(), (QStringList{"/OPT/B", "/USR/BIN/SONDE"}));
}
