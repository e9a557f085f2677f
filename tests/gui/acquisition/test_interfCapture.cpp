// The camera picture dialog reached from the light-intensity window's "Acquisition " button, on a
// fake camera: the lists, the preview, "Capture" handing the frame over, the settings panel, the
// stored camera and format, and the failures.
#include "../shell/cadre_test.h"

#include "acquisition/OptiqueU.h"
#include "acquisition/interfCapture.h"
#include "acquisition/panneauCamera.h"
#include "util/inifile.h"

#include "camera_factice.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

constexpr int brightness = 1, contrast = 3, exposure = 4, gain = 6, roll = 11, whiteBalance = 15;

class CaptureCadre : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        repertoireDocuments = dossier.path();
        Cree();
        CableOptique(*cadre);
        cadre->resize(1100, 750);
        cadre->show();
    }
    void TearDown() override
    {
        delete InterfCaptureForm;
        delete OptiqueForm;
        Cadre::TearDown();
    }

    // File/New/Light intensity, then "Acquisition ", waiting for the dialog to be active.
    TInterfCaptureForm* Ouvre()
    {
        Commande("FileNewIntensite")->trigger();
        EXPECT_NE(OptiqueForm, nullptr);
        if (OptiqueForm == nullptr)
            return nullptr;
        EXPECT_TRUE(Controle<QToolButton>(OptiqueForm, "AcquisitionBtn")->isEnabled());
        Controle<QToolButton>(OptiqueForm, "AcquisitionBtn")->click();
        TInterfCaptureForm* f = InterfCaptureForm;
        EXPECT_NE(f, nullptr);
        if (f != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        }
        return f;
    }

    static void Choisit(QComboBox* liste, int index)
    {
        liste->setCurrentIndex(index);
        Q_EMIT liste->activated(index);
    }
    static QStringList Items(const QComboBox* liste)
    {
        QStringList items;
        for (int i = 0; i < liste->count(); ++i)
            items << liste->itemText(i);
        return items;
    }
    void EcritIni(const QString& section, const QString& cle, const QString& valeur)
    {
        TfichierIni ini(fichierIni);
        ini.WriteString(section, cle, valeur);
        ASSERT_TRUE(ini.UpdateFile());
    }

    CameraEssai cameras;
};

TEST_F(CaptureCadre, PreviewAndCaptureHandTheFrameToTheLightIntensityWindow)
{
    TInterfCaptureForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const ControlesCamera ui(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Camera"));
    EXPECT_EQ(Items(ui.ComboBoxCamera),
              (QStringList{QStringLiteral("Caméra USB"), QStringLiteral("Caméra intégrée")}));
    EXPECT_EQ(ui.ComboBoxCamera->currentIndex(), 0);
    EXPECT_TRUE(ui.ComboBoxFormat->isEnabled());
    EXPECT_EQ(Items(ui.ComboBoxFormat),
              (QStringList{QStringLiteral("640x480 30Hz"), QStringLiteral("320x240 29Hz"),
                           QStringLiteral("160x120")}));
    EXPECT_EQ(ui.ComboBoxFormat->currentIndex(), 0);
    // Activation leaves the preview off and the settings panel closed.
    EXPECT_FALSE(f->isPreview);
    EXPECT_EQ(ui.PreviewBtn->text(), QStringLiteral("Preview"));
    EXPECT_FALSE(ui.RecordBtn->isEnabled());
    EXPECT_TRUE(ui.PanelRight->isHidden());
    EXPECT_EQ(ui.ConfigBtn->text(), QStringLiteral("Settings"));
    EXPECT_EQ(f->width(), ui.PanelLeft->width());

    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    EXPECT_TRUE(f->isPreview);
    EXPECT_EQ(ui.PreviewBtn->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(ui.RecordBtn->isEnabled());
    EXPECT_EQ(ui.PanelLeft->image().size(), QSize(640, 480));
    const QImage vue = cameras.derniere->CurrentImageToBitmap();

    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(cameras.derniere->Active());
    ASSERT_NE(OptiqueForm, nullptr);
    EXPECT_EQ(OptiqueForm->imageSource.largeur, 640);
    EXPECT_EQ(OptiqueForm->imageSource.hauteur, 480);
    EXPECT_EQ(QImage(OptiqueForm->NomFichier).pixelColor(10, 10), vue.pixelColor(10, 10));
    EXPECT_TRUE(OptiqueForm->isVisible());
    EXPECT_TRUE(utilisateur.erreurs.empty());

    // Closing wrote the camera and the format chosen.
    const TfichierIni ini(fichierIni);
    EXPECT_EQ(ini.ReadString(QStringLiteral("CameraTB"), QStringLiteral("CBCamera"), {}),
              QStringLiteral("Caméra USB"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("CameraTB"), QStringLiteral("CBFormat"), -9), 0);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("CameraTB"), QStringLiteral("B"), -9), 100);
}

TEST_F(CaptureCadre, StoredCameraAndFormatAndFormatChanges)
{
    // Two cameras of the stored name: the later one is chosen. The stored format is beyond the
    // list: nothing selected, and the preview waits for a choice.
    cameras.appareils.push_back(cameras.appareils[0]);
    cameras.appareils[2].formats = {{800, 600, 400000}};
    EcritIni(QStringLiteral("CameraTB"), QStringLiteral("CBCamera"), QStringLiteral("Caméra USB"));
    EcritIni(QStringLiteral("CameraTB"), QStringLiteral("CBFormat"), QStringLiteral("1"));
    TInterfCaptureForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const ControlesCamera ui(f);
    EXPECT_EQ(ui.ComboBoxCamera->currentIndex(), 2);
    EXPECT_EQ(Items(ui.ComboBoxFormat), QStringList{QStringLiteral("800x600 25Hz")});
    EXPECT_EQ(ui.ComboBoxFormat->currentIndex(), -1);
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    EXPECT_FALSE(f->isPreview);
    EXPECT_FALSE(cameras.derniere->Active());
    EXPECT_TRUE(utilisateur.erreurs.empty());

    // The first camera: the stored index is selected at each rebuild of the format list.
    Choisit(ui.ComboBoxCamera, 0);
    EXPECT_EQ(ui.ComboBoxFormat->currentIndex(), 1);
    Choisit(ui.ComboBoxFormat, 2);
    EXPECT_FALSE(cameras.derniere->Active()); // the preview is off: nothing starts
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    EXPECT_EQ(cameras.derniere->Format.Width, 160);
    Choisit(ui.ComboBoxFormat, 0);
    EXPECT_TRUE(f->isPreview);
    EXPECT_EQ(cameras.derniere->Format.Width, 640);
    EXPECT_EQ(ui.PanelLeft->image().width(), 640);

    // Dropping the camera list down restarts the preview, in the format chosen last.
    ui.ComboBoxCamera->showPopup();
    ui.ComboBoxCamera->hidePopup();
    EXPECT_EQ(ui.ComboBoxCamera->currentIndex(), 0);
    EXPECT_EQ(ui.ComboBoxFormat->currentIndex(), 0);
    EXPECT_TRUE(f->isPreview);
    EXPECT_EQ(cameras.derniere->Format.Width, 640);
    EXPECT_EQ(cameras.derniere->State(), plateforme::EtatCamera::csRunning);
}

// Another window activated and the dialog again: the format chosen and the preview state are as
// the user left them, the camera running exactly when the buttons say so.
TEST_F(CaptureCadre, ComingBackKeepsTheFormatAndThePreview)
{
    TInterfCaptureForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const ControlesCamera ui(f);
    QWidget autre;
    autre.setWindowTitle(QStringLiteral("Another window"));
    autre.show();
    const auto revient = [&] {
        autre.activateWindow();
        QTRY_VERIFY(!f->isActiveWindow());
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    };

    Choisit(ui.ComboBoxFormat, 1);
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    ASSERT_EQ(cameras.derniere->Format.Width, 320);
    revient();
    EXPECT_EQ(ui.ComboBoxFormat->currentIndex(), 1);
    EXPECT_EQ(cameras.derniere->Format.Width, 320);
    EXPECT_EQ(cameras.derniere->State(), plateforme::EtatCamera::csRunning);
    EXPECT_TRUE(f->isPreview);
    EXPECT_EQ(ui.PreviewBtn->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(ui.RecordBtn->isEnabled());

    // Preview off: the lists are rebuilt, the format chosen stays selected, nothing starts.
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    Choisit(ui.ComboBoxFormat, 2);
    revient();
    EXPECT_EQ(ui.ComboBoxFormat->currentIndex(), 2);
    EXPECT_FALSE(cameras.derniere->Active());
    EXPECT_FALSE(f->isPreview);
    EXPECT_FALSE(ui.RecordBtn->isEnabled());
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    EXPECT_EQ(cameras.derniere->Format.Width, 160);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(CaptureCadre, SettingsPanelShowsTheCameraAndSendsOnlyTheUsersChanges)
{
    TInterfCaptureForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const ControlesCamera ui(f);
    TPanneauCamera& panneau = *ui.PanelRight;
    CameraFactice& camera = *cameras.derniere;
    // The refreshes of the activation sent nothing.
    EXPECT_TRUE(camera.envois.empty());

    // Opening the panel with the preview off starts the preview.
    QTest::mouseClick(ui.ConfigBtn, Qt::LeftButton);
    EXPECT_FALSE(panneau.isHidden());
    EXPECT_EQ(ui.ConfigBtn->text(), QStringLiteral("Hide settings"));
    EXPECT_EQ(f->width(), ui.PanelLeft->width() + panneau.width());
    EXPECT_TRUE(f->isPreview);

    // Unsupported rows hidden; the "Auto" box only where both modes exist.
    for (int r : {gain, roll}) {
        EXPECT_TRUE(panneau.Label(r)->isHidden());
        EXPECT_TRUE(panneau.TrackBar(r)->isHidden());
        EXPECT_TRUE(panneau.CheckBox(r)->isHidden());
    }
    EXPECT_TRUE(panneau.CheckBox(brightness)->isEnabled());
    EXPECT_TRUE(panneau.CheckBox(contrast)->isHidden());
    EXPECT_EQ(panneau.TrackBar(brightness)->value(), 100);
    EXPECT_EQ(panneau.TrackBar(brightness)->tickInterval(), 10);
    EXPECT_EQ(panneau.TrackBar(contrast)->tickInterval(), 1);
    EXPECT_TRUE(panneau.CheckBox(exposure)->isChecked());
    EXPECT_FALSE(panneau.TrackBar(exposure)->isEnabled());
    EXPECT_TRUE(camera.envois.empty());

    // "Auto" unchecked by the user: sent, and the track bar follows after the refresh.
    QTest::mouseClick(panneau.CheckBox(exposure), Qt::LeftButton);
    ASSERT_EQ(camera.envois.size(), 1u);
    EXPECT_TRUE(camera.envois[0].automatique);
    EXPECT_EQ(camera.envois[0].valeur, 0);
    EXPECT_TRUE(panneau.TrackBar(exposure)->isEnabled());

    // Track bar positions go out rounded toward zero to the step; a range without a step sends
    // the position as it is.
    camera.envois.clear();
    panneau.TrackBar(contrast)->setValue(37);
    panneau.TrackBar(whiteBalance)->setValue(5123);
    ASSERT_EQ(camera.envois.size(), 2u);
    EXPECT_EQ(camera.envois[0].valeur, 35);
    EXPECT_EQ(camera.envois[1].valeur, 5123);

    // Default values: every value at its default, the "Auto" boxes as they were.
    camera.appareils[0].reglages[brightness].automatique = true;
    panneau.CheckBox(brightness)->setChecked(true); // the user checks it
    camera.envois.clear();
    QTest::mouseClick(panneau.DefaultValuesBtn(), Qt::LeftButton);
    EXPECT_EQ(panneau.TrackBar(brightness)->value(), 128);
    EXPECT_EQ(panneau.TrackBar(contrast)->value(), 50);
    EXPECT_EQ(panneau.TrackBar(exposure)->value(), 250);
    EXPECT_TRUE(panneau.CheckBox(brightness)->isChecked());
    EXPECT_FALSE(panneau.CheckBox(exposure)->isChecked());
    for (const CameraFactice::Envoi& e : camera.envois)
        EXPECT_FALSE(e.automatique);
    EXPECT_EQ(camera.envois.size(), 4u);

    // A range starting at 1 with a step of 2 takes odd values only: the track bar at its start
    // sends 1, not 0, and between two values the one nearer zero.
    camera.appareils[0].reglages[contrast].plage = {1, 99, 2, 49, false, true};
    QTest::mouseClick(panneau.DefaultValuesBtn(), Qt::LeftButton);
    ASSERT_EQ(panneau.TrackBar(contrast)->minimum(), 1);
    camera.envois.clear();
    for (int position : {1, 8})
        panneau.TrackBar(contrast)->setValue(position);
    ASSERT_EQ(camera.envois.size(), 2u);
    EXPECT_EQ(camera.envois[0].valeur, 1);
    EXPECT_EQ(camera.envois[1].valeur, 7);

    // A camera without any setting: the panel closes, and the camera change offers "Settings" again.
    Choisit(ui.ComboBoxCamera, 1);
    EXPECT_TRUE(panneau.isHidden());
    EXPECT_EQ(ui.ConfigBtn->text(), QStringLiteral("Settings"));
    EXPECT_FALSE(panneau.avecReglage);
    EXPECT_TRUE(ui.ConfigBtn->isEnabled());
}

TEST_F(CaptureCadre, SettingsReadBackWithoutReachingTheCamera)
{
    {
        // Without the two sections: every box unchecked and every position 0 before a camera.
        TInterfCaptureForm f;
        for (int r = 0; r < nbreReglagesCamera; ++r) {
            EXPECT_FALSE(Controle<TPanneauCamera>(&f, "PanelRight")->CheckBox(r)->isChecked());
            EXPECT_EQ(Controle<TPanneauCamera>(&f, "PanelRight")->TrackBar(r)->value(), 0);
        }
    }
    EcritIni(QStringLiteral("CameraCB"), QStringLiteral("E"), QStringLiteral("1"));
    EcritIni(QStringLiteral("CameraTB"), QStringLiteral("Balance"), QStringLiteral("5000"));
    TInterfCaptureForm f;
    EXPECT_TRUE(Controle<TPanneauCamera>(&f, "PanelRight")->CheckBox(exposure)->isChecked());
    EXPECT_EQ(Controle<TPanneauCamera>(&f, "PanelRight")->TrackBar(whiteBalance)->value(), 5000);
    EXPECT_TRUE(cameras.derniere->envois.empty());
    // Closed before any camera was chosen, it writes back what it read.
    f.show();
    f.close();
    const TfichierIni ini(fichierIni);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("CameraTB"), QStringLiteral("Balance"), 0), 5000);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("CameraCB"), QStringLiteral("E"), false));
}

TEST_F(CaptureCadre, FailuresAndReopening)
{
    TInterfCaptureForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const ControlesCamera ui(f);
    // Closed while previewing: shown again, the preview starts again in the format chosen, and
    // the activation that follows leaves it on.
    Choisit(ui.ComboBoxFormat, 1);
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    f->close();
    EXPECT_FALSE(cameras.derniere->Active());
    EXPECT_TRUE(f->reactiver);
    Controle<QToolButton>(OptiqueForm, "AcquisitionBtn")->click();
    EXPECT_TRUE(cameras.derniere->Active());
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(cameras.derniere->State(), plateforme::EtatCamera::csRunning);
    EXPECT_EQ(cameras.derniere->Format.Width, 320);
    EXPECT_EQ(ui.PreviewBtn->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(ui.RecordBtn->isEnabled());
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    EXPECT_FALSE(ui.RecordBtn->isEnabled());
    EXPECT_FALSE(cameras.derniere->Active());
    f->close();
    EXPECT_FALSE(f->reactiver);

    // A camera that has sent no frame yet: nothing handed over, and the preview goes on.
    cameras.derniere->muette = true;
    Controle<QToolButton>(OptiqueForm, "AcquisitionBtn")->click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    EXPECT_EQ(
        utilisateur.textesErreurs(),
        QStringList{QStringLiteral("The camera has not sent any picture yet: wait a moment and try again")});
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isPreview);
    EXPECT_TRUE(OptiqueForm->imageSource.vide());
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    f->close();
    utilisateur.erreurs.clear();

    // A camera that cannot start: the message, and the preview off.
    cameras.derniere->echecActivation = true;
    Controle<QToolButton>(OptiqueForm, "AcquisitionBtn")->click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_TRUE(utilisateur.erreurs.empty());
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    EXPECT_EQ(
        utilisateur.textesErreurs(),
        QStringList{QStringLiteral(
            "The camera cannot be started: check that it is plugged in and not used by another program")});
    EXPECT_FALSE(f->isPreview);
    EXPECT_FALSE(cameras.derniere->Active());
    EXPECT_FALSE(ui.RecordBtn->isEnabled());
}

// Without a camera the dialog says so and offers neither the preview nor the capture; a camera
// plugged in, the list opened, and the preview comes back.
TEST_F(CaptureCadre, NoCameraSaysSoAndOffersNothingThatNeedsOne)
{
    cameras.appareils.clear();
    TInterfCaptureForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const ControlesCamera ui(f);
    EXPECT_EQ(ui.ComboBoxCamera->count(), 0);
    EXPECT_FALSE(ui.ComboBoxFormat->isEnabled());
    EXPECT_EQ(ui.PanelLeft->texte(), TexteSansCamera());
    for (const QPushButton* b : {ui.ConfigBtn, ui.PreviewBtn, ui.RecordBtn})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(utilisateur.erreurs.empty());

    cameras.derniere->appareils = CameraEssai::DeuxCameras();
    ui.ComboBoxCamera->showPopup();
    ui.ComboBoxCamera->hidePopup();
    EXPECT_EQ(ui.ComboBoxCamera->currentIndex(), 0);
    EXPECT_TRUE(ui.PreviewBtn->isEnabled());
    EXPECT_FALSE(ui.RecordBtn->isEnabled());
    QTest::mouseClick(ui.PreviewBtn, Qt::LeftButton);
    EXPECT_TRUE(f->isPreview);
    EXPECT_TRUE(ui.RecordBtn->isEnabled());
}

} // namespace
