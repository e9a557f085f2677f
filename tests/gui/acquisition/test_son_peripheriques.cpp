// The sound window and its recording options on the real devices of a private sound server
// (a null input, silent, and a null output), and without any server.
#include "../../core/support/utilisateur_factice.h"
#include "../quand_modal.h"
#include "serveur_son.h"
#include "controles_son.h"

#include "acquisition/TestInWav.h"
#include "acquisition/WavMain.h"
#include "model/compile_document.h"
#include "platform/audio.h"
#include "util/tavutil_messages.h"

#include <QApplication>
#include <QDir>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Peripheriques : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        InitialisationCompile();
        RazDocument();
        fichierIni = dossier.filePath(QStringLiteral("Tavinexo.ini"));
        repertoireTemp = dossier.filePath(QStringLiteral("temp")) + u'/';
        QDir().mkpath(repertoireTemp);
    }
    void TearDown() override
    {
        delete WaveForm;
        RazDocument();
        fichierIni.clear();
        repertoireTemp.clear();
    }
    TWaveForm* Cree()
    {
        auto* f = new TWaveForm;
        f->resize(900, 500);
        f->show();
        return f;
    }

    QTemporaryDir dossier;
    TutilisateurFactice utilisateur;
};

// Qt Multimedia meets the sound server once per process, and ctest runs each suite in a process of
// its own: the test without a server and the one with it are in two suites so that both run.
using SansPeripherique = Peripheriques;
using PeripheriquesReels = Peripheriques;

TEST_F(SansPeripherique, AucuneEntreeSansServeur)
{
    if (!serveurSon::SansServeur())
        GTEST_SKIP() << "this process already uses a sound server: run this test alone";
    EXPECT_TRUE(QMediaDevices::audioInputs().isEmpty());
    EXPECT_EQ(plateforme::systemeAudio().nombreEntrees(), 0);
    TWaveForm* f = Cree();
    QTest::mouseClick(Controle<QAbstractButton>(f, "RecordBtn"), Qt::LeftButton);
    QTest::mouseClick(Controle<QAbstractButton>(f, "ModeBtn"), Qt::LeftButton);
    EXPECT_EQ(utilisateur.messages,
              QStringList({"No sound input: plug in a microphone or enable a sound input, then try again",
                           "No sound input: plug in a microphone or enable a sound input, then try again"}));
}

TEST_F(PeripheriquesReels, EnregistrementPuisLecture)
{
    QString raison;
    if (!serveurSon::Demarre(raison))
        GTEST_SKIP() << raison.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QMediaDevices::audioInputs().isEmpty(); }, 20000));
    plateforme::SystemeAudio& systeme = plateforme::systemeAudio();
    QString nom;
    unsigned formats = 0;
    ASSERT_TRUE(systeme.capacitesEntree(0, nom, formats));
    EXPECT_FALSE(nom.isEmpty());
    EXPECT_TRUE(formats & 0x400) << "44100 Hz 16 bits mono";

    TWaveForm* f = Cree();
    // The recording options list the input's formats and measure it.
    bool vu = false;
    auto* attente = new QTimer(AttentesDuTest());
    QObject::connect(attente, &QTimer::timeout, [&vu, attente] {
        auto* d = qobject_cast<TTestWavDlg*>(QApplication::activeModalWidget());
        if (!d || !d->HwaveIn)
            return;
        attente->stop();
        attente->deleteLater();
        vu = !Controle<GroupeRadio>(d, "ModeRG")->items().isEmpty() && Controle<QAbstractButton>(d, "OKBtn")->isEnabled();
        // 44100 Hz, 16 bits, mono.
        int index = 0;
        for (QRadioButton* item : Controle<GroupeRadio>(d, "ModeRG")->items()) {
            if (item->text() == QStringLiteral("44100 Hz 16 bits"))
                break;
            ++index;
        }
        if (index < Controle<GroupeRadio>(d, "ModeRG")->items().size())
            Controle<GroupeRadio>(d, "ModeRG")->items().at(index)->click();
        Controle<QAbstractButton>(d, "OKBtn")->click();
    });
    attente->start(10);
    QTest::mouseClick(Controle<QAbstractButton>(f, "ModeBtn"), Qt::LeftButton);
    EXPECT_TRUE(vu);
    EXPECT_EQ(f->FreqEch, 44100u);
    EXPECT_EQ(f->NBits, 16);
    EXPECT_FALSE(f->stereo);

    QTest::mouseClick(Controle<QAbstractButton>(f, "RecordBtn"), Qt::LeftButton);
    ASSERT_TRUE(utilisateur.messages.isEmpty()) << utilisateur.messages.join('\n').toStdString();
    ASSERT_NE(f->enregistreur, nullptr);
    // A second and a half of silence from the null input.
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->donneesEnregistrees.size() >= 2 * 66150; }, 20000));
    const qsizetype avantStop = f->donneesEnregistrees.size();
    QTest::mouseClick(Controle<QAbstractButton>(f, "StopBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->NomFichier == f->nomFichierWav; }, 20000));
    // The device went on recording for the ticks after "Stop".
    EXPECT_GT(f->vecteurSon.FNbrePoints, avantStop / 2 + 44100 * 3 / 10);
    EXPECT_EQ(f->vecteurSon.freqAudio, 44100u);
    EXPECT_TRUE(Controle<QAbstractButton>(f, "SaveBtn")->isEnabled());
    ASSERT_TRUE(Controle<QAbstractButton>(f, "PlayBtn")->isEnabled());

    // The excerpt plays to its end on the null output.
    QTest::mouseClick(Controle<QAbstractButton>(f, "ZoomMoinsBtn"), Qt::LeftButton);
    QTest::mouseClick(Controle<QAbstractButton>(f, "PlayBtn"), Qt::LeftButton);
    EXPECT_TRUE(Controle<QAbstractButton>(f, "StopBtn")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([f] { return Controle<QAbstractButton>(f, "PlayBtn")->isEnabled(); }, 30000));
    EXPECT_FALSE(Controle<QAbstractButton>(f, "StopBtn")->isEnabled());
    EXPECT_GT(f->MediaPlayer->position(), 0);
}

} // namespace
