// The webcam recording window reached from the video window's "Webcam" button, on a fake camera
// whose recordings copy videos made by the ffmpeg program: its three states, the recording handed
// to the video window by "Processing", its settings panel, and the failures.
#include "../../core/support/video_essai.h"
#include "../shell/cadre_test.h"

#include "acquisition/RollingShutterCalc.h"
#include "acquisition/Videoffmpeg.h"
#include "acquisition/captureCamera.h"

#include "camera_factice.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QSlider>
#include <QToolButton>

namespace {

constexpr int brightnessId = 1, gainId = 6, rollId = 11;

class WebcamCadre : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        ASSERT_TRUE(QDir().mkpath(repertoireTemp));
        CorrectionRS = &store_;
        QString erreur;
        premiere_ = FabriqueVideo(QDir(dossier.path()), QStringLiteral("premiere.avi"), QStringLiteral("10"),
                                  1, &erreur);
        seconde_ = FabriqueVideo(QDir(dossier.path()), QStringLiteral("seconde.avi"), QStringLiteral("10"), 2,
                                 &erreur);
        ASSERT_FALSE(premiere_.isEmpty()) << erreur.toStdString();
        ASSERT_FALSE(seconde_.isEmpty()) << erreur.toStdString();
        cameras.videoEnregistree = premiere_;
        Cree();
        CableVideo(*cadre);
        CableWebcam();
        cadre->resize(1100, 750);
        cadre->show();
    }
    void TearDown() override
    {
        delete VideoForm;
        FixeOuvreWebcam({});
        if (ffmpegForm != nullptr) {
            if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(ffmpegForm->parentWidget()))
                delete sousFenetre;
            else
                delete ffmpegForm;
        }
        CorrectionRS = nullptr;
        FixeTransfertVideo({});
        Cadre::TearDown();
    }

    // File/New/Video, then "Webcam", waiting for the window to be active.
    TVideoForm* Ouvre()
    {
        Commande("VideoItem")->trigger();
        EXPECT_NE(ffmpegForm, nullptr);
        if (ffmpegForm == nullptr)
            return nullptr;
        auto* webcam = Controle<QToolButton>(ffmpegForm, "CaptureBtn");
        EXPECT_FALSE(webcam->isHidden());
        webcam->click();
        TVideoForm* f = VideoForm;
        EXPECT_NE(f, nullptr);
        if (f != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        }
        return f;
    }
    static bool Ouverte(const QString& video)
    {
        return QTest::qWaitFor(
            [&video] { return ffmpegForm->nomFichier == video && ffmpegForm->indexCourant == 0; }, 30000);
    }
    static QByteArray Contenu(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    CameraEssai cameras;
    TCorrectionRS store_;
    QString premiere_, seconde_;
};

TEST_F(WebcamCadre, RecordingsAreProcessedInTheVideoWindow)
{
    TVideoForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const ControlesCamera ui(f);
    auto* convert = Controle<QPushButton>(f, "ConvertBtn");
    EXPECT_EQ(ui.ComboBoxFormat->currentIndex(), 0);
    EXPECT_EQ(ui.ComboBoxFormat->itemText(0), QStringLiteral("640x480 30Hz"));
    EXPECT_EQ(f->etat, eNone);
    EXPECT_TRUE(ui.RecordBtn->isEnabled());
    EXPECT_EQ(ui.PanelLeft->borderColor(), QColor(Qt::black));

    // The preview: "Capture" unavailable until it stops.
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    EXPECT_EQ(f->etat, ePreview);
    EXPECT_EQ(ui.PreviewBtn->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(ui.RecordBtn->isEnabled());
    EXPECT_FALSE(ui.PanelLeft->image().isNull());
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    EXPECT_EQ(f->etat, eNone);

    // A recording: the settings, the preview and both lists wait for its end.
    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    EXPECT_EQ(f->etat, eRecord);
    EXPECT_EQ(cameras.derniere->OutputFileName,
              QDir(repertoireTemp).filePath(QStringLiteral("tavinexo.avi")));
    EXPECT_EQ(ui.RecordBtn->text(), QStringLiteral("Stop"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui.ConfigBtn, ui.PreviewBtn, ui.ComboBoxCamera, ui.ComboBoxFormat})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(convert->isEnabled());
    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    EXPECT_EQ(f->etat, eNone);
    EXPECT_TRUE(f->acqFaite);
    EXPECT_EQ(ui.RecordBtn->text(), QStringLiteral("Capture"));

    // A second recording, to the same file: "Processing" opens the last one.
    cameras.derniere->videoEnregistree = seconde_;
    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    EXPECT_EQ(cameras.derniere->enregistrements, 2);
    EXPECT_TRUE(Contenu(f->nomFichierCapture) == Contenu(seconde_));
    QTest::mouseClick(convert, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Ouverte(f->nomFichierCapture));
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(WebcamCadre, ClosingOrProcessingDuringARecording)
{
    TVideoForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const ControlesCamera ui(f);
    // Closed while recording: the camera stops, the window still shows "Stop", and coming back
    // to it leaves the lists as they were.
    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    f->close();
    EXPECT_NE(cameras.derniere->State(), plateforme::EtatCamera::csRunning);
    EXPECT_EQ(f->etat, eRecord);
    Controle<QToolButton>(ffmpegForm, "CaptureBtn")->click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(ui.RecordBtn->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(ui.ComboBoxCamera->isEnabled());
    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    EXPECT_TRUE(f->acqFaite);
    EXPECT_EQ(f->etat, eNone);

    // Activation during a preview leaves it running.
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    f->FormActivate();
    EXPECT_EQ(cameras.derniere->State(), plateforme::EtatCamera::csRunning);
    EXPECT_EQ(f->etat, ePreview);
    // Closed during a preview: the preview has ended, and the window comes back idle, ready to
    // record, rather than offering to stop a preview that no longer runs.
    f->close();
    EXPECT_NE(cameras.derniere->State(), plateforme::EtatCamera::csRunning);
    Controle<QToolButton>(ffmpegForm, "CaptureBtn")->click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(f->etat, eNone);
    EXPECT_EQ(ui.PreviewBtn->text(), QStringLiteral("Preview"));
    EXPECT_TRUE(ui.RecordBtn->isEnabled());
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    EXPECT_EQ(cameras.derniere->State(), plateforme::EtatCamera::csRunning);
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);

    // "Processing" during a recording ends it first, then opens the finished file.
    cameras.derniere->videoEnregistree = seconde_;
    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    QTest::mouseClick(Controle<QPushButton>(f, "ConvertBtn"), Qt::LeftButton);
    EXPECT_EQ(f->etat, eNone);
    EXPECT_EQ(cameras.derniere->enregistrements, 2);
    EXPECT_TRUE(Contenu(f->nomFichierCapture) == Contenu(seconde_));
    EXPECT_TRUE(Ouverte(f->nomFichierCapture));
}

TEST_F(WebcamCadre, FormatsSettingsAndFailures)
{
    TVideoForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const ControlesCamera ui(f);
    // "Processing" before any recording only brings the video window forward.
    QTest::mouseClick(Controle<QPushButton>(f, "ConvertBtn"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(ffmpegForm->nomFichier.isEmpty());

    Controle<QToolButton>(ffmpegForm, "CaptureBtn")->click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    // The settings panel keeps unsupported rows, disabled; opening it starts the preview.
    QTest::mouseClick(ui.ConfigBtn, Qt::LeftButton);
    EXPECT_EQ(f->etat, ePreview);
    for (int r : {gainId, rollId}) {
        EXPECT_FALSE(ui.PanelRight->Label(r)->isHidden());
        EXPECT_FALSE(ui.PanelRight->Label(r)->isEnabled());
        EXPECT_FALSE(ui.PanelRight->TrackBar(r)->isEnabled());
    }
    EXPECT_TRUE(ui.PanelRight->TrackBar(brightnessId)->isEnabled());

    // Another format during the preview restarts it in that format; another camera selects its
    // first format.
    ui.ComboBoxFormat->setCurrentIndex(1);
    Q_EMIT ui.ComboBoxFormat->activated(1);
    EXPECT_EQ(f->etat, ePreview);
    EXPECT_EQ(cameras.derniere->Format.Width, 320);
    EXPECT_EQ(cameras.derniere->State(), plateforme::EtatCamera::csRunning);
    ui.ComboBoxCamera->setCurrentIndex(1);
    Q_EMIT ui.ComboBoxCamera->activated(1);
    EXPECT_EQ(ui.ComboBoxFormat->currentIndex(), 0);
    EXPECT_EQ(cameras.derniere->Format.Width, 1280);
    EXPECT_TRUE(cameras.derniere->envois.empty());
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);

    // A camera that cannot start: back to idle, and the user told.
    cameras.derniere->echecActivation = true;
    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    EXPECT_EQ(f->etat, eNone);
    EXPECT_FALSE(f->acqFaite);
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_TRUE(utilisateur.erreurs[0].texte.startsWith(QStringLiteral("The camera cannot be started")));
}

// Without a camera the window says so, and offers nothing that needs one, "Processing" included
// (there is no recording to hand over); a camera plugged in, the list opened, and all come back.
TEST_F(WebcamCadre, NoCameraSaysSoAndOffersNothingThatNeedsOne)
{
    cameras.appareils.clear();
    TVideoForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const ControlesCamera ui(f);
    auto* traitement = Controle<QPushButton>(f, "ConvertBtn");
    EXPECT_EQ(ui.ComboBoxCamera->count(), 0);
    EXPECT_FALSE(ui.ComboBoxFormat->isEnabled());
    EXPECT_EQ(ui.PanelLeft->texte(), TexteSansCamera());
    for (const QPushButton* b : {ui.ConfigBtn, ui.PreviewBtn, ui.RecordBtn, traitement})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_EQ(f->etat, eNone);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(utilisateur.erreurs.empty());

    cameras.derniere->appareils = CameraEssai::DeuxCameras();
    ui.ComboBoxCamera->showPopup();
    ui.ComboBoxCamera->hidePopup();
    EXPECT_EQ(ui.ComboBoxCamera->currentIndex(), 0);
    EXPECT_TRUE(ui.PanelLeft->texte().isEmpty());
    for (const QPushButton* b : {ui.ConfigBtn, ui.PreviewBtn, ui.RecordBtn, traitement})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
}

} // namespace
