#include "cadre_test.h"

#include "io/tw3.h"
#include "model/compile_pages.h"
#include "platform/instance.h"
#include "shell/about.h"
#include "shell/demarrage.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QUuid>

#include <map>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString NomServeurDeTest()
{
    return "tavinexo-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Environment variables set for one test and put back after it.
class Environnement {
public:
    void Fixe(const char* nom, const QString& valeur)
    {
        anciens_.emplace(nom, qEnvironmentVariableIsSet(nom) ? std::optional(qgetenv(nom)) : std::nullopt);
        if (valeur.isNull())
            qunsetenv(nom);
        else
            qputenv(nom, valeur.toUtf8());
    }
    ~Environnement()
    {
        for (const auto& [nom, valeur] : anciens_) {
            if (valeur)
                qputenv(nom.c_str(), *valeur);
            else
                qunsetenv(nom.c_str());
        }
    }

private:
    std::map<std::string, std::optional<QByteArray>> anciens_;
};

TEST(LigneCommande, LeFichierEstFaitDesArgumentsSansBarre)
{
    struct Cas {
        QStringList arguments;
        QString attendu;
    };
    const Cas cas[] = {
        {{"/tmp/mes", "mesures.tw3"}, "/tmp/mes mesures.tw3"},
        {{"/O-", "/N"}, ""},
        {{"/N", "/tmp/a.tw3", ""}, "/tmp/a.tw3"},
        {{"essai.tw3", "/o+"}, QDir::current().absoluteFilePath("essai.tw3")},
        {{"/tmp"}, "/tmp"},
        // A first folder with a blank in it, cut by the shell: only the known switches are left out.
        {{"/My", "Docs/a.tw3"}, "/My Docs/a.tw3"},
        {{"/O-", "/My", "Docs/a.tw3", "/n"}, "/My Docs/a.tw3"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(TexteLigneCommande(c.arguments), c.attendu);
    }
}

TEST(LigneCommande, SeulSlashNAutoriseUneSecondeInstance)
{
    const std::pair<QStringList, bool> cas[] = {{{"/N"}, true},   {{"a.tw3", "/n"}, true},
                                                {{"/NX"}, false}, {{"/O-", "N"}, false},
                                                {{}, false},      {{"/N/a.tw3"}, false}};
    for (const auto& [arguments, attendu] : cas) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        recuperationAutorisee = true;
        EXPECT_EQ(AutoriseNouvelleInstance(arguments), attendu);
        EXPECT_EQ(recuperationAutorisee, !attendu);
    }
    recuperationAutorisee = true;
}

class InstanceUnique : public Cadre {
protected:
    // The frame of the first start, which hears the later ones through `serveur`; the files
    // handed to its native reader are written down in `lus`.
    void CreePremiere(plateforme::ServeurInstance& serveur)
    {
        Cree();
        QObject::connect(&serveur, &plateforme::ServeurInstance::texteRecu, cadre.get(),
                         &TFTavinexoMain::RecoitLigneCommande);
        EnregistreLecteur(TformatFichier::tw3, TusageLecteur::ouverture, [this](const QString& fichierLu, bool) {
            lus << fichierLu;
            CreePages(1, 3);
            return true;
        });
    }
    // An empty file of the test's folder: its path.
    QString FichierVide(const QString& nom) const
    {
        QFile fichier(dossier.filePath(nom));
        EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
        return fichier.fileName();
    }
    QStringList lus;

    // What the first copy heard, once the events are through.
    QStringList Recus(QSignalSpy& espion, int attendus)
    {
        if (attendus > 0)
            EXPECT_TRUE(QTest::qWaitFor([&] { return espion.count() >= attendus; }, 3000));
        else
            QTest::qWait(50);
        QStringList textes;
        for (const QList<QVariant>& signal : espion)
            textes << signal.at(0).toString();
        return textes;
    }

    const QString nom = NomServeurDeTest();
};

TEST_F(InstanceUnique, UnSecondLancementSeRemetAuPremier)
{
    plateforme::ServeurInstance premier;
    ASSERT_EQ(VerifInstanceUnique({}, nom, premier), TissueInstance::premiere);
    QSignalSpy espion(&premier, &plateforme::ServeurInstance::texteRecu);

    plateforme::ServeurInstance inutile;
    EXPECT_EQ(VerifInstanceUnique({"/tmp/un", "deux.tw3", "/O-"}, nom, inutile), TissueInstance::remise);
    EXPECT_EQ(VerifInstanceUnique({}, nom, inutile), TissueInstance::remise);
    EXPECT_EQ(VerifInstanceUnique({"/My", "Docs/a.tw3"}, nom, inutile), TissueInstance::remise);
    EXPECT_EQ(Recus(espion, 3), QStringList({"/tmp/un deux.tw3", "", "/My Docs/a.tw3"}));

    // "/n" runs beside the first without handing anything over, and offers no recovery.
    EXPECT_EQ(VerifInstanceUnique({"/tmp/x.tw3", "/n"}, nom, inutile), TissueInstance::seconde);
    EXPECT_FALSE(recuperationAutorisee);
    EXPECT_EQ(Recus(espion, 0).size(), 3);
}

TEST_F(InstanceUnique, LePremierLancementOuvreLeFichierRemis)
{
    const QString fichier = FichierVide("pendule.tw3");
    plateforme::ServeurInstance serveur;
    ASSERT_EQ(VerifInstanceUnique({"/N"}, nom, serveur), TissueInstance::premiere);
    // "/N" on a first copy changes nothing.
    EXPECT_TRUE(recuperationAutorisee);
    CreePremiere(serveur);
    cadre->showMinimized();

    ASSERT_TRUE(EnvoieLigneCommande(nom, {fichier}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lus.isEmpty(); }, 3000));
    EXPECT_EQ(lus, QStringList{fichier});
    EXPECT_FALSE(cadre->isMinimized());
    EXPECT_EQ(cadre->MruList.first(), fichier);

    // The document already open is not read again, however its name is written; a name that
    // differs in letter case is another file.
    NomFichierData = fichier;
    const QString majuscules = FichierVide("PENDULE.TW3");
    for (const QString& meme : {fichier, dossier.path() + "/./pendule.tw3"})
        ASSERT_TRUE(EnvoieLigneCommande(nom, {meme}));
    ASSERT_TRUE(EnvoieLigneCommande(nom, {majuscules}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lus.size() > 1; }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(lus, QStringList({fichier, majuscules}));
}

// A file handed over while the About box is open waits for it: the question about the document
// open comes once the box is closed, never over it.
TEST_F(InstanceUnique, UnFichierRemisAttendQueLaBoiteOuverteSoitFermee)
{
    const QString fichier = FichierVide("pendule.tw3");
    plateforme::ServeurInstance serveur;
    ASSERT_EQ(VerifInstanceUnique({}, nom, serveur), TissueInstance::premiere);
    CreePremiere(serveur);
    MontreActif();
    CreePages(1, 3);
    NomFichierData = dossier.filePath("mesures.tw3");
    modifDonnees = true;

    bool questionSurLaBoite = false;
    QString question;
    QuandBoite([&](QMessageBox* boite) {
        for (QWidget* w : QApplication::topLevelWidgets())
            questionSurLaBoite = questionSurLaBoite || (qobject_cast<TAboutBox*>(w) && w->isVisible());
        question = boite->text();
        boite->button(QMessageBox::No)->click();
    });
    qsizetype lusPendantLaBoite = -1;
    QuandModal<TAboutBox>([&](TAboutBox* about) {
        EXPECT_TRUE(EnvoieLigneCommande(nom, {fichier}));
        QTest::qWait(100);
        lusPendantLaBoite = lus.size();
        EXPECT_EQ(QApplication::activeModalWidget(), about);
        about->reject();
    });
    Commande("AboutItem")->trigger();
    EXPECT_EQ(lusPendantLaBoite, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lus.isEmpty(); }, 3000));
    EXPECT_EQ(lus, QStringList{fichier});
    EXPECT_EQ(question, "Save the changes to mesures.tw3?");
    EXPECT_FALSE(questionSurLaBoite);
}

TEST_F(InstanceUnique, LaLigneDeCommandeDuCadreArriveUneFoisLesFenetresCreees)
{
    Cree({"/tmp/absent de partout.tw3", "/O-"});
    EnregistreLecteur(TformatFichier::tw3, TusageLecteur::ouverture, [](const QString&, bool) { return true; });
    NomFichierData = "/mesures/pendule.tw3";
    EXPECT_TRUE(utilisateur.erreurs.empty());
    QTest::qWait(20);
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{TexteMessageFichier("/tmp/absent de partout.tw3", TactionFichier::ouverture,
                                              texteFichierAbsent, true)});
    // The document open meanwhile keeps its name.
    EXPECT_EQ(NomFichierData, "/mesures/pendule.tw3");
}

// A socket file with nobody listening, as a run that was killed leaves it.
void LaisseSocketAbandonnee(const QString& chemin)
{
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const QByteArray natif = QFile::encodeName(chemin);
    ASSERT_LT(static_cast<size_t>(natif.size()), sizeof(adresse.sun_path));
    std::copy(natif.begin(), natif.end(), adresse.sun_path);
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof(adresse)), 0);
    ::close(s);
}

TEST_F(InstanceUnique, LaSocketEstDansUnDossierAuSeulUtilisateur)
{
    Environnement environnement;
    const QString execution = dossier.filePath("run"), temporaire = dossier.filePath("tmp");
    ASSERT_TRUE(QDir().mkdir(execution));
    ASSERT_TRUE(QDir().mkdir(temporaire));
    ASSERT_EQ(::chmod(QFile::encodeName(temporaire).constData(), 0755), 0);
    ASSERT_TRUE(QFile::setPermissions(execution, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner));
    environnement.Fixe("TMPDIR", temporaire);
    environnement.Fixe("XDG_RUNTIME_DIR", execution);
    const QString nomUtilisateur = plateforme::NomServeurInstance();
    EXPECT_EQ(QFileInfo(nomUtilisateur).absolutePath(), execution);

    // A listener planted at the name the program used to take in the shared temporary folder
    // hears nothing.
    QLocalServer plante;
    ASSERT_TRUE(plante.listen(QStringLiteral("Tavinexo-%1").arg(::getuid())));
    QSignalSpy connexions(&plante, &QLocalServer::newConnection);
    plateforme::ServeurInstance premier;
    EXPECT_EQ(VerifInstanceUnique({"/mesures/pendule.tw3"}, nomUtilisateur, premier),
              TissueInstance::premiere);
    EXPECT_TRUE(premier.enEcoute());
    QTest::qWait(20);
    EXPECT_EQ(connexions.count(), 0);

    // Without a runtime folder, or with one that others may enter, a folder of our own in the
    // temporary folder serves, if it is ours alone.
    for (const QString& runtime : {QString(), temporaire}) {
        SCOPED_TRACE(runtime.toStdString());
        environnement.Fixe("XDG_RUNTIME_DIR", runtime);
        const QString nomSecours = plateforme::NomServeurInstance();
        const QString dossierSecours = QFileInfo(nomSecours).absolutePath();
        EXPECT_EQ(QFileInfo(dossierSecours).absolutePath(), temporaire);
        EXPECT_TRUE(EstDossierPrive(dossierSecours));
    }
    ASSERT_EQ(
        ::chmod(QFile::encodeName(QFileInfo(plateforme::NomServeurInstance()).absolutePath()).constData(),
                0777),
        0);
    EXPECT_EQ(plateforme::NomServeurInstance(), QString());
    // No private place: every start is a normal one.
    plateforme::ServeurInstance seul;
    EXPECT_EQ(VerifInstanceUnique({}, QString(), seul), TissueInstance::premiere);
    EXPECT_FALSE(seul.enEcoute());
}

TEST_F(InstanceUnique, UnEcouteurQuiNEstPasDesNotresNeRecoitRienEtGardeSaSocket)
{
    const QString fichier = "/mesures/pendule.tw3";
    // One greets in another tongue; the other never says a word, as a copy too busy to answer.
    for (const QByteArray& salut : {QByteArray("HELLO\n"), QByteArray()}) {
        SCOPED_TRACE(salut.toStdString());
        auto autre = std::make_unique<QLocalServer>();
        ASSERT_TRUE(autre->listen(nom));
        QByteArray entendu;
        int connexions = 0;
        QObject::connect(autre.get(), &QLocalServer::newConnection, [&] {
            while (QLocalSocket* socket = autre->nextPendingConnection()) {
                ++connexions;
                QObject::connect(socket, &QLocalSocket::readyRead,
                                 [socket, &entendu] { entendu += socket->readAll(); });
                socket->write(salut);
            }
        });
        plateforme::ServeurInstance copie;
        EXPECT_EQ(VerifInstanceUnique({fichier}, nom, copie), TissueInstance::premiere);
        QTest::qWait(20);
        EXPECT_FALSE(entendu.contains("pendule"));
        // Its socket is left to it: a later connection still reaches it.
        EXPECT_FALSE(copie.enEcoute());
        const int avant = connexions;
        QLocalSocket suivant;
        suivant.connectToServer(nom);
        ASSERT_TRUE(suivant.waitForConnected(1000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return connexions > avant; }, 1000));
        // Once it has gone, the copy takes the name.
        autre.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return copie.enEcoute(); }, 3000));
    }
}

TEST_F(InstanceUnique, LaSocketDUneCopieQuiNeRepondPlusEstReprise)
{
    const QString chemin = QDir(QDir::tempPath()).filePath(nom);
    LaisseSocketAbandonnee(chemin);
    ASSERT_TRUE(QFileInfo::exists(chemin));
    plateforme::ServeurInstance copie;
    EXPECT_EQ(VerifInstanceUnique({}, nom, copie), TissueInstance::premiere);
    EXPECT_TRUE(copie.enEcoute());
    plateforme::ServeurInstance inutile;
    EXPECT_EQ(VerifInstanceUnique({}, nom, inutile), TissueInstance::remise);
}

TEST_F(InstanceUnique, UneCopieLanceeAvecNPrendLeRelaisDeLaPremiere)
{
    auto a = std::make_unique<plateforme::ServeurInstance>();
    plateforme::ServeurInstance b, c;
    ASSERT_EQ(VerifInstanceUnique({}, nom, *a), TissueInstance::premiere);
    ASSERT_EQ(VerifInstanceUnique({"/N"}, nom, b), TissueInstance::seconde);
    EXPECT_FALSE(b.enEcoute());

    // The first copy ends: the next start hands over to the one started with "/N".
    a.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.enEcoute(); }, 3000));
    QSignalSpy espion(&b, &plateforme::ServeurInstance::texteRecu);
    EXPECT_EQ(VerifInstanceUnique({"/mesures/pendule.tw3"}, nom, c), TissueInstance::remise);
    EXPECT_EQ(Recus(espion, 1), QStringList{"/mesures/pendule.tw3"});
    EXPECT_FALSE(c.enEcoute());
}

TEST_F(Cadre, LeCadreOuvreUnDocumentNatifEtRefuseLesAutres)
{
    auto g = std::make_unique<Tgrandeur>();
    g->init("x", "m", {}, Variable);
    AjouteGrandeur(g);
    for (int p = 0; p < 2; ++p) {
        ASSERT_TRUE(NouvellePage());
        tabPages[pageCourante]->EcritNmes(1);
        tabPages[pageCourante]->ValeurVar[0][0] = p;
    }
    TvueDocumentMemoire vue;
    TvueDocument* avant = FixeVueDocument(&vue);
    vue.memo = {"y=2*x"};
    const QString nom = dossier.filePath("pendule.tw3");
    ASSERT_TRUE(EcritFichierTw3(nom));
    RazDocument();
    vue.Vide();
    Cree();

    EXPECT_TRUE(cadre->LitFichier(nom, false, false));
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(cadre->windowTitle(), "Tavinexo [pendule.tw3]");
    EXPECT_EQ(vue.memo, (QStringList{"y=2*x", ""}));
    EXPECT_FALSE(lectureEnCours);

    // Numbers in a text file, then in a native file that is not a document: one message each.
    for (const char* nom : {"mesures.txt", "faux.tw3"}) {
        SCOPED_TRACE(nom);
        utilisateur.erreurs.clear();
        const QString texte = dossier.filePath(nom);
        QFile f(texte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1 2\n");
        f.close();
        EXPECT_FALSE(cadre->LitFichier(texte, false, false));
        EXPECT_EQ(utilisateur.textesErreurs(),
                  QStringList{
                      TexteMessageFichier(texte, TactionFichier::ouverture, "Incorrect file format", true)});
    }
    FixeVueDocument(avant);
}

} // namespace
