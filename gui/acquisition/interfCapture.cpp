/*
 * Takes the user from a camera to a captured picture: choosing a device refills the format list, a
 * chosen format feeds the preview, and the current frame of the preview goes to OptiqueForm.
 * LancePreview and SetPreview carry the state the handlers share: isPreview tells whether a
 * preview is meant to run, and SetPreview changes it together with the buttons. ArreteCamera stops
 * the device without touching isPreview, so a caller that ends the preview must call
 * SetPreview(false) after it. Hiding the dialog suspends a running preview and showing it resumes
 * it, through reactiver.
 */
#include "acquisition/interfCapture.h"

#include "acquisition/OptiqueU.h"
#include "acquisition/captureCamera_reglages.h"
#include "acquisition/panneauCamera.h"
#include "platform/camera.h"
#include "shell/tavmain.h"
#include "ui_interfCapture.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"

#include <QCloseEvent>
#include <QStyle>

#include <algorithm>

TInterfCaptureForm* InterfCaptureForm = nullptr;

namespace {
// panneauCamera.cpp stores its slider positions under this same section name, so the keys CBFormat
// and CBCamera used here must stay different from the keys in reglagesCamera.
const QString sectionTB = QStringLiteral("CameraTB");
}

TInterfCaptureForm::TInterfCaptureForm(QWidget* parent)
    : TFenetreCamera(parent), ui(new Ui::TInterfCaptureForm)
{
    ui->setupUi(this);
    InterfCaptureForm = this;
    // Must follow setupUi, which creates the controls handed over here.
    Installe({ui->ComboBoxCamera, ui->ComboBoxFormat, ui->PanelLeft, ui->PanelRight, ui->ConfigBtn,
              ui->PreviewBtn, ui->RecordBtn},
             TgenreFenetreCamera::image);
    ui->PanelLeft->fixeAspectRatio(true);
    ui->PanelLeft->fixeBorderColor(Qt::white);
    ui->RecordBtn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QWidget::close);

    ui->RecordBtn->setEnabled(false);
    reactiver = false;
    MajProprietes();
    LitReglages();
    // Comes last because MajProprietes may hide the settings panel and so change the width that
    // the centring uses.
    CentreFenetreCamera(this);
}

TInterfCaptureForm::~TInterfCaptureForm()
{
    // Cleared only while it still points here, so that destroying one dialog does not lose another
    // made after it.
    if (InterfCaptureForm == this)
        InterfCaptureForm = nullptr;
    delete ui;
}

void TInterfCaptureForm::LitReglages()
{
    const TfichierIni ini(fichierIni);
    ui->PanelRight->LitReglages(ini);
    indexCBFormat = ini.ReadInteger(sectionTB, QStringLiteral("CBFormat"), 0);
    NomCamera = ini.ReadString(sectionTB, QStringLiteral("CBCamera"), QString());
}

void TInterfCaptureForm::EcritReglages()
{
    TfichierIni ini(fichierIni);
    ui->PanelRight->EcritReglages(ini);
    // With no format selected this stores -1, which MajListeFormats takes back as "no selection".
    ini.WriteInteger(sectionTB, QStringLiteral("CBFormat"), ui->ComboBoxFormat->currentIndex());
    ini.WriteString(sectionTB, QStringLiteral("CBCamera"), ui->ComboBoxCamera->currentText());
    // A settings file that cannot be written loses the settings of this run only.
    ini.UpdateFile();
}

// ---- Events of the window

void TInterfCaptureForm::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    // Spontaneous events come from the window system, for instance when the window is restored
    // after being minimised; the preview was not stopped for those, so there is nothing to resume.
    if (evenement->spontaneous())
        return;
    if (reactiver) {
        LancePreview();
        reactiver = false;
    }
}

void TInterfCaptureForm::hideEvent(QHideEvent* evenement)
{
    QWidget::hideEvent(evenement);
    if (evenement->spontaneous())
        return;
    // Only a preview that was running is marked for resuming; one the user had stopped stays
    // stopped at the next show.
    if (isPreview) {
        ArreteCamera();
        SetPreview(false);
        reactiver = true;
    } else {
        reactiver = false;
    }
}

// ArreteCamera leaves isPreview as it was, so the hide event that follows an accepted close still
// sees a running preview and sets reactiver: a dialog closed during a preview starts it again when
// reopened.
void TInterfCaptureForm::closeEvent(QCloseEvent* evenement)
{
    EcritReglages();
    ArreteCamera();
    QWidget::closeEvent(evenement);
}

void TInterfCaptureForm::FormActivate()
{
    withConfig = true;
    ConfigBtnClick();
    // Rebuilding the lists stops the camera: not while it previews, when the buttons come back
    // as the preview has them.
    if (isPreview) {
        SetPreview(true);
        return;
    }
    MajListeCameras();
    ui->RecordBtn->setEnabled(false);
    SetPreview(false);
}

// ---- Camera and format lists

int TInterfCaptureForm::CameraParDefaut(const QStringList& cameras) const
{
    return IndexCameraMemorisee(cameras, NomCamera);
}

void TInterfCaptureForm::ComboBoxCameraDropDown()
{
    MajListeCameras();
}

void TInterfCaptureForm::ComboBoxCameraChange()
{
    // Goes first: it selects the device that MajProprietes and the DeviceIndex test below then
    // read.
    MajListeFormats();
    MajProprietes();
    const bool camera = WCamera->DeviceIndex() != -1;
    ui->PanelRight->DefaultValuesBtn()->setEnabled(camera);
    ui->ConfigBtn->setEnabled(camera);
    ui->PreviewBtn->setEnabled(camera);
}

void TInterfCaptureForm::MajListeFormats()
{
    if (ui->ComboBoxCamera->currentIndex() < 0)
        return;
    const bool preview = isPreview;
    // The old device is stopped before the index moves to another one; the preview, if there was
    // one, is restarted at the end with the new device and format.
    ArreteCamera();
    WCamera->SetDeviceIndex(ui->ComboBoxCamera->currentIndex());
    ui->ComboBoxFormat->clear();
    ui->ComboBoxFormat->setEnabled(WCamera->DeviceIndex() != -1);
    if (ui->ComboBoxFormat->isEnabled())
        RemplitListeFormats(ui->ComboBoxFormat, *WCamera);
    // RemplitListeFormats leaves nothing selected, so an index past the end (5 when the camera
    // offers 3 formats) gives no selection rather than a wrong format. A negative index such as -7
    // is raised to -1, the value for no selection.
    if (indexCBFormat < ui->ComboBoxFormat->count())
        ui->ComboBoxFormat->setCurrentIndex(std::max(indexCBFormat, -1));
    if (preview)
        LancePreview();
}

void TInterfCaptureForm::ComboBoxFormatChange()
{
    // The format chosen is the one the rebuilt lists select again.
    indexCBFormat = ui->ComboBoxFormat->currentIndex();
    // The format reaches the camera only in LancePreview, so a running preview has to be restarted
    // to take the new one.
    if (WCamera->DeviceIndex() >= 0 && ui->ComboBoxFormat->currentIndex() >= 0 && isPreview)
        LancePreview();
}

// ---- Preview and capture

void TInterfCaptureForm::MajProprietes()
{
    // False means the panel is already refreshing; leaving here keeps a nested call from acting on
    // half-updated rows.
    if (!ui->PanelRight->MajProprietes())
        return;
    // The settings panel is offered only for a camera that has at least one setting.
    ui->ConfigBtn->setEnabled(WCamera->DeviceIndex() != -1 && ui->PanelRight->avecReglage);
    // Once its button is disabled the user could no longer close the panel, so it is closed here.
    // isHidden() also answers correctly while the dialog itself is not shown yet.
    if (!ui->ConfigBtn->isEnabled() && !ui->PanelRight->isHidden())
        ui->PanelRight->Montre(false, this, ui->PanelLeft, ui->ConfigBtn);
}

void TInterfCaptureForm::ArreteCamera()
{
    if (!WCamera->Active())
        return;
    // Blocks further clicks while the device stops; SetPreview, called afterwards, decides whether
    // the button comes back.
    ui->PreviewBtn->setEnabled(false);
    const SablierCamera sablier;
    WCamera->Stop();
    WCamera->SetActive(false);
}

void TInterfCaptureForm::SetPreview(bool preview)
{
    isPreview = preview;
    if (preview) {
        ui->PreviewBtn->setText(QStringLiteral("Stop"));
        ui->PreviewBtn->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
        ui->RecordBtn->setEnabled(true);
        ui->PreviewBtn->setEnabled(true);
    } else {
        ui->PreviewBtn->setEnabled(AvecCamera());
        ui->RecordBtn->setEnabled(false);
        ui->PreviewBtn->setText(QStringLiteral("Preview"));
        ui->PreviewBtn->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    }
    unsetCursor();
    // Redraws the button at once instead of waiting for the event loop, which the camera start
    // that may follow would delay.
    ui->PreviewBtn->repaint();
}

void TInterfCaptureForm::LancePreview()
{
    MajProprietes();
    const int format = ui->ComboBoxFormat->currentIndex();
    if (format < 0 || WCamera->DeviceIndex() < 0) {
        SetPreview(false);
        return;
    }
    // The camera is stopped before its format changes. The buttons switch before Run, so a failure
    // there must undo them: the handler stops whatever was already activated and puts the dialog
    // back in its idle state.
    try {
        ArreteCamera();
        WCamera->Format = FormatChoisi();
        WCamera->SetActive(true);
        SetPreview(true);
        WCamera->Run();
    } catch (const EErreur&) {
        ArreteCamera();
        SetPreview(false);
        AfficheErreur(
            QStringLiteral(
                "The camera cannot be started: check that it is plugged in and not used by another program"),
            0);
    }
}

void TInterfCaptureForm::PreviewBtnClick()
{
    if (isPreview) {
        ArreteCamera();
        SetPreview(false);
    } else {
        LancePreview();
    }
}

void TInterfCaptureForm::RecordBtnClick()
{
    // The frame is taken while the camera still runs, before the preview is stopped below.
    const QImage image = WCamera->CurrentImageToBitmap();
    if (image.isNull()) {
        // Nothing to hand over yet: the preview goes on and the user can try again.
        AfficheErreur(QStringLiteral("The camera has not sent any picture yet: wait a moment and try again"),
                      0);
        return;
    }
    // Capture is enabled only during a preview, so this click stops it. isPreview is then false
    // when close() hides the dialog, and the next opening does not restart the camera.
    PreviewBtnClick();
    if (OptiqueForm == nullptr && FTavinexoMain != nullptr)
        FTavinexoMain->OuvreFenetre(TfenetreCadre::optique);
    // Tested again because the form may only just have been made by OuvreFenetre.
    if (OptiqueForm != nullptr) {
        OptiqueForm->MajCapture(image);
        OptiqueForm->show();
        OptiqueForm->raise();
        OptiqueForm->activateWindow();
        OptiqueForm->setFocus();
    }
    close();
}
