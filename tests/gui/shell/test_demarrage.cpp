#include "cadre_test.h"

#include "platform/instance.h"
#include "shell/demarrage.h"

#include <QFile>
#include <QSignalSpy>
#include <QUuid>

namespace {

QString NomServeurDeTest()
{
    return "tavinexo-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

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
    EXPECT_EQ(Recus(espion, 2), QStringList({"/tmp/un deux.tw3", ""}));

    // "/n" runs beside the first without handing anything over, and offers no recovery.
    EXPECT_EQ(VerifInstanceUnique({"/tmp/x.tw3", "/n"}, nom, inutile), TissueInstance::seconde);
    EXPECT_FALSE(recuperationAutorisee);
    EXPECT_EQ(Recus(espion, 0).size(), 2);
}

TEST_F(InstanceUnique, LePremierLancementOuvreLeFichierRemis)
{
    QFile fichier(dossier.filePath("pendule.tw3"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    plateforme::ServeurInstance serveur;
    ASSERT_EQ(VerifInstanceUnique({"/N"}, nom, serveur), TissueInstance::premiere);
    // "/N" on a first copy changes nothing.
    EXPECT_TRUE(recuperationAutorisee);
    Cree();
    QObject::connect(&serveur, &plateforme::ServeurInstance::texteRecu, cadre.get(),
                     &TFTavinexoMain::RecoitLigneCommande);
    QStringList lus;
    cadre->services.LitDocument = [&](const QString& fichierLu, bool) {
        lus << fichierLu;
        CreePages(1, 3);
        return true;
    };
    cadre->showMinimized();

    ASSERT_TRUE(EnvoieLigneCommande(nom, {fichier.fileName()}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lus.isEmpty(); }, 3000));
    EXPECT_EQ(lus, QStringList{fichier.fileName()});
    EXPECT_FALSE(cadre->isMinimized());
    EXPECT_EQ(cadre->MruList.first(), fichier.fileName());

    // The document already open, named in another letter case, is not read again.
    NomFichierData = fichier.fileName();
    ASSERT_TRUE(EnvoieLigneCommande(nom, {fichier.fileName().toUpper()}));
    QTest::qWait(100);
    EXPECT_EQ(lus.size(), 1);
}

TEST_F(InstanceUnique, LaLigneDeCommandeDuCadreArriveUneFoisLesFenetresCreees)
{
    Cree({"/tmp/absent de partout.tw3", "/O-"});
    cadre->services.LitDocument = [](const QString&, bool) { return true; };
    NomFichierData = "/mesures/pendule.tw3";
    EXPECT_TRUE(utilisateur.erreurs.empty());
    QTest::qWait(20);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"File not found : /tmp/absent de partout.tw3"});
    // The document open meanwhile keeps its name.
    EXPECT_EQ(NomFichierData, "/mesures/pendule.tw3");
}

} // namespace
