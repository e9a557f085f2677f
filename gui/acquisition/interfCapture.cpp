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
const QString sectionTB = QStringLiteral("CameraTB");
}

TInterfCaptureForm::TInterfCaptureForm(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(new Ui::TInterfCaptureForm), WCamera(plateforme::CreeCamera())
{
    ui->setupUi(this);
    InterfCaptureForm = this;
    WCamera->SetPreviewControl(ui->PanelLeft);
    ui->PanelLeft->fixeAspectRatio(true);
    ui->PanelLeft->fixeBorderColor(Qt::white);
    ui->PanelRight->Installe(WCamera.get(), TgenreFenetreCamera::image);
    ui->PanelRight->majFenetre = [this] { MajProprietes(); };
    ui->ConfigBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->RecordBtn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ui->PreviewBtn->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));

    connect(ui->ComboBoxCamera, &plateforme::ListeDeroulante::deroule, this,
            &TInterfCaptureForm::ComboBoxCameraDropDown);
    connect(ui->ComboBoxCamera, &QComboBox::activated, this, &TInterfCaptureForm::ComboBoxCameraChange);
    connect(ui->ComboBoxFormat, &QComboBox::activated, this, &TInterfCaptureForm::ComboBoxFormatChange);
    connect(ui->ConfigBtn, &QPushButton::clicked, this, &TInterfCaptureForm::ConfigBtnClick);
    connect(ui->PreviewBtn, &QPushButton::clicked, this, &TInterfCaptureForm::PreviewBtnClick);
    connect(ui->RecordBtn, &QPushButton::clicked, this, &TInterfCaptureForm::RecordBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QWidget::close);

    ui->RecordBtn->setEnabled(false);
    reactiver = false;
    MajProprietes();
    LitReglages();
    CentreFenetreCamera(this);
}

TInterfCaptureForm::~TInterfCaptureForm()
{
    WCamera->SetActive(false);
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
    ini.WriteInteger(sectionTB, QStringLiteral("CBFormat"), ui->ComboBoxFormat->currentIndex());
    ini.WriteString(sectionTB, QStringLiteral("CBCamera"), ui->ComboBoxCamera->currentText());
    // A settings file that cannot be written loses the settings of this run only.
    ini.UpdateFile();
}

// ---- Events of the window

bool TInterfCaptureForm::event(QEvent* evenement)
{
    const bool resultat = QWidget::event(evenement);
    if (evenement->type() == QEvent::WindowActivate)
        FormActivate();
    return resultat;
}

void TInterfCaptureForm::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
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
    if (isPreview) {
        ArreteCamera();
        SetPreview(false);
        reactiver = true;
    } else {
        reactiver = false;
    }
}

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
    MajListeCameras();
    ui->RecordBtn->setEnabled(false);
    SetPreview(false);
}

// ---- Camera and format lists

void TInterfCaptureForm::MajListeCameras()
{
    const QStringList cameras = WCamera->Devices();
    RemplitListeCameras(ui->ComboBoxCamera, cameras);
    if (ui->ComboBoxCamera->count() > 0 && ui->ComboBoxCamera->currentIndex() < 0)
        ui->ComboBoxCamera->setCurrentIndex(IndexCameraMemorisee(cameras, NomCamera));
    ui->PanelLeft->fixeTexte(cameras.isEmpty() ? TexteSansCamera() : QString());
    if (cameras.isEmpty()) {
        // The camera in use was unplugged: nothing is selected any more.
        ArreteCamera();
        WCamera->SetDeviceIndex(-1);
        ui->ComboBoxFormat->clear();
        ui->ComboBoxFormat->setEnabled(false);
        MajProprietes();
    }
    if (ui->ComboBoxCamera->currentIndex() >= 0)
        ComboBoxCameraChange();
}

void TInterfCaptureForm::ComboBoxCameraDropDown()
{
    MajListeCameras();
}

void TInterfCaptureForm::ComboBoxCameraChange()
{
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
    ArreteCamera();
    WCamera->SetDeviceIndex(ui->ComboBoxCamera->currentIndex());
    ui->ComboBoxFormat->clear();
    ui->ComboBoxFormat->setEnabled(WCamera->DeviceIndex() != -1);
    if (ui->ComboBoxFormat->isEnabled())
        RemplitListeFormats(ui->ComboBoxFormat, *WCamera);
    if (indexCBFormat < ui->ComboBoxFormat->count())
        ui->ComboBoxFormat->setCurrentIndex(std::max(indexCBFormat, -1));
    if (preview)
        LancePreview();
}

void TInterfCaptureForm::ComboBoxFormatChange()
{
    if (WCamera->DeviceIndex() >= 0 && ui->ComboBoxFormat->currentIndex() >= 0 && isPreview)
        LancePreview();
}

// ---- Preview and capture

void TInterfCaptureForm::MajProprietes()
{
    if (!ui->PanelRight->MajProprietes())
        return;
    // The settings panel is offered only for a camera that has at least one setting.
    ui->ConfigBtn->setEnabled(WCamera->DeviceIndex() != -1 && ui->PanelRight->avecReglage);
    if (!ui->ConfigBtn->isEnabled() && !ui->PanelRight->isHidden())
        ui->PanelRight->Montre(false, this, ui->PanelLeft, ui->ConfigBtn);
}

void TInterfCaptureForm::ConfigBtnClick()
{
    withConfig = !withConfig;
    ui->PanelRight->Montre(withConfig, this, ui->PanelLeft, ui->ConfigBtn);
    if (withConfig && !isPreview && WCamera->DeviceIndex() != -1)
        PreviewBtnClick();
}

void TInterfCaptureForm::ArreteCamera()
{
    if (!WCamera->Active())
        return;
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
        ui->PreviewBtn->setEnabled(true);
        ui->RecordBtn->setEnabled(false);
        ui->PreviewBtn->setText(QStringLiteral("Prévisualisation"));
        ui->PreviewBtn->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    }
    unsetCursor();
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
    try {
        ArreteCamera();
        const QList<plateforme::FormatCamera> formats = WCamera->SupportedFormats();
        if (format >= formats.size())
            throw plateforme::ECamera(QStringLiteral("Format inconnu"));
        WCamera->Format = formats[format];
        WCamera->SetActive(true);
        SetPreview(true);
        WCamera->Run();
    } catch (const EErreur&) {
        ArreteCamera();
        SetPreview(false);
        AfficheErreur(QStringLiteral("Impossible d'activer la caméra"), 0);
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
    const QImage image = WCamera->CurrentImageToBitmap();
    if (image.isNull()) {
        // Nothing to hand over yet: the preview goes on and the user can try again.
        AfficheErreur(QStringLiteral("La caméra n'a encore envoyé aucune image"), 0);
        return;
    }
    PreviewBtnClick();
    if (OptiqueForm == nullptr && FTavinexoMain != nullptr)
        FTavinexoMain->OuvreFenetre(TfenetreCadre::optique);
    if (OptiqueForm != nullptr) {
        OptiqueForm->MajCapture(image);
        OptiqueForm->show();
        OptiqueForm->raise();
        OptiqueForm->activateWindow();
        OptiqueForm->setFocus();
    }
    close();
}
