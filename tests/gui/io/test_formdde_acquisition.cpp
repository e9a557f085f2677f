// The link to outside acquisition programs, with a stand-in program that holds its lock, listens
// on its macro service and writes down what it hears.
#include "cadre_echange.h"

#include "platform/instance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

namespace {

class LienAcquisition : public CadreEchange {
protected:
    void SetUp() override
    {
        CadreEchange::SetUp();
        dossierDepart_ = QDir::currentPath();
    }
    void TearDown() override
    {
        // The stand-in ends when told, and a lock left by one that did not is stale.
        if (AcquisitionEnCours(QStringLiteral("SPECTRO")))
            plateforme::ExecuteMacroDDE(
                plateforme::NomServiceDDE(QStringLiteral("SPECTRO"), QStringLiteral("ServeurDDE")),
                QStringLiteral("Quit"));
        EXPECT_EQ(QDir::currentPath(), dossierDepart_);
        CadreEchange::TearDown();
    }

    // A program at `nom` in the test folder: the stand-in, or a file of that content.
    QString Programme(const QString& nom, const QByteArray& contenu = {}, bool executable = true)
    {
        const QString chemin = dossier.filePath(nom);
        QDir().mkpath(QFileInfo(chemin).path());
        if (contenu.isEmpty()) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(TAV_ACQUISITION_FACTICE), chemin));
        } else {
            QFile f(chemin);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(contenu);
        }
        if (executable)
            QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return chemin;
    }
    QStringList Journal() const
    {
        QFile f(dossier.filePath(QStringLiteral("Acq/journal.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }

private:
    QString dossierDepart_;
};

TEST_F(LienAcquisition, LeProgrammeDemarreDansSonDossierPuisEntendFocus)
{
    EXPECT_EQ(QFileInfo(NomVerrouAcquisition(QStringLiteral("SPECTRO"))).fileName(), "SPECTRO");
    EXPECT_EQ(QFileInfo(plateforme::NomServiceDDE(QStringLiteral("SPECTRO"), QStringLiteral("ServeurDDE")))
                  .fileName(),
              "SPECTRO.ServeurDDE");

    listeAcquisition.Add(Programme(QStringLiteral("Acq/Spectro")));
    cadre->MajMenuAcquisition();
    Commande("AcqItem1")->trigger();
    EXPECT_EQ(FormDDE->NomAcqCourt, "SPECTRO");
    ASSERT_NE(FormDDE->TimerOpenDDE, nullptr);
    EXPECT_TRUE(FormDDE->TimerOpenDDE->isActive());
    EXPECT_EQ(FormDDE->TimerOpenDDE->interval(), 5000);
    // The link is tried here once the program listens, whatever the time it took.
    FormDDE->TimerOpenDDE->stop();
    // Started in its own folder: its journal is there.
    QTRY_COMPARE_WITH_TIMEOUT(Journal(), QStringList({"start"}), 30000);
    FormDDE->TimerOpenDDETimer();
    QTRY_COMPARE(Journal(), QStringList({"start", "Focus"}));
    EXPECT_FALSE(FormDDE->TimerOpenDDE->isActive());

    // Running: not started again, and the link comes after a second.
    FormDDE->FocusAcquisition();
    EXPECT_EQ(FormDDE->TimerOpenDDE->interval(), 1000);
    FormDDE->TimerOpenDDE->stop();
    FormDDE->TimerOpenDDETimer();
    QTRY_COMPARE(Journal(), QStringList({"start", "Focus", "Focus"}));
    EXPECT_TRUE(utilisateur.messages.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LienAcquisition, SansReponseApresLaSecondeTentativeUnSeulMessage)
{
    struct Cas {
        const char* nom;
        bool enCours;
        int intervalle;
    };
    // A program that starts but never listens, and one that holds its lock but never answers.
    const Cas cas[] = {{"Muet", false, 5000}, {"Sourd", true, 1000}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        utilisateur.messages.clear();
        programmeAcquisition = Programme(QString::fromLatin1(c.nom), "#!/bin/sh\nexit 0\n");
        const QString nomCourt = QString::fromLatin1(c.nom).toUpper();
        QLockFile verrou(NomVerrouAcquisition(nomCourt));
        if (c.enCours) {
            ASSERT_TRUE(verrou.tryLock(0));
        }
        FormDDE->FocusAcquisition();
        EXPECT_EQ(FormDDE->TimerOpenDDE->interval(), c.intervalle);
        FormDDE->TimerOpenDDETimer();
        EXPECT_TRUE(utilisateur.messages.isEmpty());
        EXPECT_TRUE(FormDDE->TimerOpenDDE->isActive());
        EXPECT_EQ(FormDDE->TimerOpenDDE->interval(), c.intervalle);
        FormDDE->TimerOpenDDETimer();
        EXPECT_EQ(utilisateur.messages, QStringList({"Unable to communicate (DDE) with " + nomCourt}));
        EXPECT_FALSE(FormDDE->TimerOpenDDE->isActive());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(LienAcquisition, ProgrammeInconnuOuQuiNeDemarrePas)
{
    // None chosen, or the one chosen gone since: each is said as it is.
    const QString absent = dossier.filePath(QStringLiteral("absent"));
    for (const QString& chemin : {QString(), absent}) {
        programmeAcquisition = chemin;
        FormDDE->FocusAcquisition();
    }
    EXPECT_EQ(utilisateur.messages,
              (QStringList{"No acquisition program is chosen: choose one in Options, Acquisition.",
                           "The file of the acquisition program " + QDir::toNativeSeparators(absent) +
                               " is missing: choose the program again in Options, Acquisition."}));
    EXPECT_EQ(FormDDE->TimerOpenDDE, nullptr);

    // A file that cannot be run: the cursor comes back, nothing is said.
    utilisateur.messages.clear();
    programmeAcquisition = Programme(QStringLiteral("Inerte"), "rien", false);
    FormDDE->FocusAcquisition();
    EXPECT_FALSE(FormDDE->TimerOpenDDE->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(utilisateur.messages.isEmpty());
}

} // namespace
