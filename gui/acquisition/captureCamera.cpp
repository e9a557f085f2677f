/*
 * Previews a webcam, records it to one AVI file in the temporary folder and passes that file to
 * the video window. The base class wires the controls and calls the handlers here. The mode is
 * kept in `etat`: LanceCamera() starts the device and enters preview or recording, SetEtat() sets
 * the buttons to match, and ArreteCamera() stops the device but leaves `etat` to its caller. A
 * recording counts as finished once RecordBtnClick() has stopped it and set acqFaite.
 */
#include "acquisition/captureCamera.h"

#include "acquisition/Videoffmpeg.h"
#include "acquisition/panneauCamera.h"
#include "platform/camera.h"
#include "shell/tavmain.h"
#include "ui_captureCamera.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

TVideoForm* VideoForm = nullptr;

TVideoForm::TVideoForm(QWidget* parent) : TFenetreCamera(parent), ui(new Ui::TVideoForm)
{
    ui->setupUi(this);
    VideoForm = this;
    // Needs the controls made by setupUi(), and has to come before anything that uses the panel's
    // camera, such as MajProprietes() below.
    Installe({ui->ComboBoxCamera, ui->ComboBoxFormat, ui->PanelLeft, ui->PanelRight, ui->ConfigBtn,
              ui->PreviewBtn, ui->RecordBtn},
             TgenreFenetreCamera::video);
    ui->PanelLeft->fixeBorderColor(Qt::black);
    ui->ConvertBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    ui->RecordBtn->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    connect(ui->ConvertBtn, &QPushButton::clicked, this, &TVideoForm::ConvertBtnClick);

    // One fixed name for every recording: LanceCamera() removes the previous file before it
    // records again.
    nomFichierCapture = QDir(repertoireTemp).filePath(QStringLiteral("tavinexo.avi"));
    MajProprietes();
    ui->PanelRight->LitReglages(TfichierIni(fichierIni));
    etat = eNone;
    // Each activation closes the settings panel: the window is placed at the size it shows first.
    ui->PanelRight->Montre(false, this, ui->PanelLeft, ui->ConfigBtn);
    ui->ConfigBtn->setText(QStringLiteral("Settings"));
    CentreFenetreCamera(this);
}

TVideoForm::~TVideoForm()
{
    // The global pointer is cleared so that the next "Webcam" request makes a new window instead
    // of using a destroyed one.
    if (VideoForm == this)
        VideoForm = nullptr;
    delete ui;
}

void TVideoForm::closeEvent(QCloseEvent* evenement)
{
    TfichierIni ini(fichierIni);
    ui->PanelRight->EcritReglages(ini);
    // A settings file that cannot be written loses the settings of this run only.
    ini.UpdateFile();
    // This stops the device but does not change `etat`. After a close during a recording,
    // FormActivate() finds eRecord and enables "Stop" again through SetEtat().
    if (WCamera->Active() && WCamera->State() == plateforme::EtatCamera::csRunning)
        ArreteCamera();
    // A preview ends with the window; a recording keeps its "Stop", which hands the file over.
    if (etat == ePreview)
        SetEtat(eNone);
    QWidget::closeEvent(evenement);
}

void TVideoForm::FormActivate()
{
    // ConfigBtnClick() inverts the flag, so setting it to true first makes the call hide the
    // panel, whatever its state was. Hiding it does not start a preview.
    withConfig = true;
    ConfigBtnClick();
    // Rebuilding the lists stops the camera: not while it previews or records, when the buttons
    // only come back as the state has them (a close during a recording disabled them).
    if (etat == eNone)
        MajListeCameras();
    else
        SetEtat(etat);
}

// ---- Camera and format lists

void TVideoForm::ComboBoxCameraDropDown()
{
    if (etat == eNone)
        MajListeCameras();
}

void TVideoForm::ComboBoxCameraChange()
{
    // Noted before MajListeFormats() makes the camera inactive; it decides whether the preview is
    // started again at the end.
    const bool preview = etat == ePreview;
    MajListeFormats();
    MajProprietes();
    const bool camera = WCamera->DeviceIndex() != -1;
    ui->PanelRight->DefaultValuesBtn()->setEnabled(camera);
    ui->ConfigBtn->setEnabled(camera);
    ui->RecordBtn->setEnabled(camera);
    ui->PreviewBtn->setEnabled(camera);
    ui->ConvertBtn->setEnabled(camera || acqFaite);
    // Another camera chosen during the preview: the preview goes on with it.
    if (preview)
        LanceCamera(true);
}

void TVideoForm::MajListeFormats()
{
    if (ui->ComboBoxCamera->currentIndex() < 0)
        return;
    // The device is made inactive before another one is selected.
    WCamera->SetActive(false);
    WCamera->SetDeviceIndex(ui->ComboBoxCamera->currentIndex());
    ui->ComboBoxFormat->clear();
    ui->ComboBoxFormat->setEnabled(WCamera->DeviceIndex() != -1);
    // A failure to read the formats is shown to the user and the method goes on. If the list is
    // left empty, LanceCamera() finds no selected format and does not start.
    try {
        if (ui->ComboBoxFormat->isEnabled())
            RemplitListeFormats(ui->ComboBoxFormat, *WCamera);
    } catch (const EErreur& e) {
        AfficheErreur(e.message(), 0);
    }
    // Selecting by code does not emit QComboBox::activated, so ComboBoxFormatChange() does not run
    // from here.
    if (ui->ComboBoxFormat->count() > 0)
        ui->ComboBoxFormat->setCurrentIndex(0);
}

void TVideoForm::ComboBoxFormatChange()
{
    // Outside a preview nothing needs doing: LanceCamera() reads the selected format when it
    // starts the camera.
    if (WCamera->DeviceIndex() >= 0 && ui->ComboBoxFormat->currentIndex() >= 0 && etat == ePreview) {
        ArreteCamera();
        LanceCamera(true);
    }
}

// ---- Preview, recording and hand-over

void TVideoForm::MajProprietes()
{
    ui->PanelRight->MajProprietes();
}

void TVideoForm::SansCamera()
{
    ui->ConvertBtn->setEnabled(acqFaite);
}

void TVideoForm::ArreteCamera()
{
    if (!WCamera->Active())
        return;
    // Both buttons stay disabled until SetEtat() or the camera change handler enables them again.
    ui->PreviewBtn->setEnabled(false);
    ui->RecordBtn->setEnabled(false);
    // Lives until the method returns, so it covers the whole of Stop().
    const SablierCamera sablier;
    WCamera->Stop();
}

// Stores the new mode and derives the controls from it. In eRecord, for example, RecordBtn reads
// "Stop" and stays enabled while the preview, the settings and both lists are disabled; in
// ePreview it is RecordBtn that is disabled. Without a camera the three buttons are disabled in
// every mode.
void TVideoForm::SetEtat(Tetat nouveau)
{
    etat = nouveau;
    const QIcon marche = style()->standardIcon(QStyle::SP_MediaPlay);
    const QIcon arret = style()->standardIcon(QStyle::SP_MediaStop);
    const bool camera = AvecCamera();
    ui->ConfigBtn->setEnabled(camera && etat != eRecord);
    ui->RecordBtn->setEnabled(camera && etat != ePreview);
    ui->RecordBtn->setText(etat == eRecord ? QStringLiteral("Stop") : QStringLiteral("Capture"));
    ui->RecordBtn->setIcon(etat == eRecord ? arret : marche);
    ui->PreviewBtn->setEnabled(camera && etat != eRecord);
    ui->PreviewBtn->setText(etat == ePreview ? QStringLiteral("Stop") : QStringLiteral("Preview"));
    ui->PreviewBtn->setIcon(etat == ePreview ? arret : marche);
    ui->ComboBoxCamera->setEnabled(etat != eRecord);
    ui->ComboBoxFormat->setEnabled(etat != eRecord);
    // repaint() draws at once, without waiting for the event loop, so the new labels do not lag
    // behind the change.
    ui->RecordBtn->repaint();
    ui->PreviewBtn->repaint();
}

void TVideoForm::LanceCamera(bool preview)
{
    MajProprietes();
    const int format = ui->ComboBoxFormat->currentIndex();
    if (format < 0 || WCamera->DeviceIndex() == -1)
        return;
    try {
        // Format and output file are set while the camera is inactive, then it is activated and
        // run.
        WCamera->SetActive(false);
        WCamera->Format = FormatChoisi();
        // An old recording that cannot be removed ends the start here, through the handler below,
        // before the camera is activated.
        if (!preview && QFile::exists(nomFichierCapture) && !QFile::remove(nomFichierCapture))
            throw plateforme::ECamera(
                QStringLiteral("%1 cannot be replaced: close the program that uses it, then try again.")
                    .arg(QDir::toNativeSeparators(nomFichierCapture)));
        // An empty output name makes the run a preview, with no file.
        WCamera->OutputFileName = preview ? QString() : nomFichierCapture;
        WCamera->SetActive(true);
        WCamera->Run();
        // The mode changes after Run() has returned without an exception, so the buttons do not
        // announce a start that failed.
        SetEtat(preview ? ePreview : eRecord);
    } catch (const EErreur& e) {
        // Whichever step failed, the camera is made inactive and the window returns to eNone
        // before the message appears.
        WCamera->SetActive(false);
        SetEtat(eNone);
        AfficheErreur(QStringLiteral("The camera cannot be started:\n%1").arg(e.message()), 0);
    }
}

void TVideoForm::PreviewBtnClick()
{
    if (etat == ePreview) {
        ArreteCamera();
        SetEtat(eNone);
    } else {
        LanceCamera(true);
    }
}

void TVideoForm::RecordBtnClick()
{
    if (etat == eRecord) {
        ArreteCamera();
        // The flag stays set for the life of the window, so "Processing" remains available even if
        // the camera is later unplugged.
        acqFaite = true;
        SetEtat(eNone);
    } else {
        LanceCamera(false);
    }
}

void TVideoForm::ConvertBtnClick()
{
    // Only a finished recording is handed over.
    if (etat == eRecord)
        RecordBtnClick();
    // An existing video window is reused; otherwise the main window is asked to open one. If
    // neither gives a window, the hand-over is skipped and this window still closes.
    TffmpegForm* video = ffmpegForm;
    if (video == nullptr && FTavinexoMain != nullptr)
        video = dynamic_cast<TffmpegForm*>(FTavinexoMain->OuvreFenetre(TfenetreCadre::video));
    if (video != nullptr) {
        // Inside the main window's MDI area the sub-window is what must be maximized and
        // activated; a video window outside it is just shown.
        if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(video->parentWidget())) {
            sousFenetre->showMaximized();
            if (QMdiArea* zone = sousFenetre->mdiArea())
                zone->setActiveSubWindow(sousFenetre);
        } else {
            video->show();
        }
        video->window()->raise();
        video->window()->activateWindow();
        video->setFocus();
        if (acqFaite)
            video->OuvreFichier(nomFichierCapture);
    }
    // Closing goes through closeEvent(), which saves the settings and ends a preview.
    close();
}

void CableWebcam()
{
    // The result of `new` need not be kept: the constructor stores the window in VideoForm, which
    // the next lines use. Later calls show the same window again.
    FixeOuvreWebcam([] {
        if (VideoForm == nullptr)
            new TVideoForm(FTavinexoMain);
        VideoForm->show();
        VideoForm->raise();
        VideoForm->activateWindow();
    });
}
