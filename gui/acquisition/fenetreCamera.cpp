/*
 * Holds the camera and the control wiring that camera windows have in common. A derived window
 * calls Installe() once its controls exist; user actions then reach its own handlers through
 * virtual calls. MajListeCameras() refreshes the devices and passes the selected one to
 * ComboBoxCameraChange(), or disables the controls when there is none.
 */
#include "acquisition/fenetreCamera.h"

#include "acquisition/panneauCamera.h"
#include "platform/camera.h"
#include "platform/listederoulante.h"

#include <QEvent>
#include <QPushButton>
#include <QStyle>

TFenetreCamera::TFenetreCamera(QWidget* parent)
    : QWidget(parent, Qt::Window), WCamera(plateforme::CreeCamera())
{
}

TFenetreCamera::~TFenetreCamera()
{
    // Qt deletes the remaining child widgets in the QWidget destructor, which runs after this
    // body, so the camera is made inactive while its preview area can still exist.
    WCamera->SetActive(false);
}

void TFenetreCamera::Installe(const Controles& controles, TgenreFenetreCamera genre)
{
    c_ = controles;
    WCamera->SetPreviewControl(c_.apercu);
    c_.panneau->Installe(WCamera.get(), genre);
    c_.panneau->majFenetre = [this] { MajProprietes(); };
    c_.config->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    c_.preview->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    // The lambdas call virtual methods, so each signal reaches the handler of the derived window.
    connect(c_.camera, &plateforme::ListeDeroulante::deroule, this, [this] { ComboBoxCameraDropDown(); });
    connect(c_.camera, &QComboBox::activated, this, [this] { ComboBoxCameraChange(); });
    connect(c_.format, &QComboBox::activated, this, [this] { ComboBoxFormatChange(); });
    connect(c_.config, &QPushButton::clicked, this, &TFenetreCamera::ConfigBtnClick);
    connect(c_.preview, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(c_.record, &QPushButton::clicked, this, [this] { RecordBtnClick(); });
}

bool TFenetreCamera::event(QEvent* evenement)
{
    // The base class handles the event first, so FormActivate() runs on a window that has already
    // processed its activation.
    const bool resultat = QWidget::event(evenement);
    if (evenement->type() == QEvent::WindowActivate)
        FormActivate();
    return resultat;
}

void TFenetreCamera::ConfigBtnClick()
{
    withConfig = !withConfig;
    c_.panneau->Montre(withConfig, this, c_.apercu, c_.config);
    // PreviewBtnClick() can act as a toggle, as in TVideoForm, so a running preview must be
    // excluded: opening the panel would otherwise stop it.
    if (withConfig && !Previsualise() && WCamera->DeviceIndex() != -1)
        PreviewBtnClick();
}

void TFenetreCamera::MajListeCameras()
{
    const QStringList cameras = WCamera->Devices();
    RemplitListeCameras(c_.camera, cameras);
    // A selection that survived the refill is kept; the default applies when the list has entries
    // but none is current.
    if (c_.camera->count() > 0 && c_.camera->currentIndex() < 0)
        c_.camera->setCurrentIndex(CameraParDefaut(cameras));
    c_.apercu->fixeTexte(cameras.isEmpty() ? TexteSansCamera() : QString());
    if (cameras.isEmpty()) {
        // The camera in use was unplugged: nothing is selected any more.
        WCamera->SetDeviceIndex(-1);
        c_.format->clear();
        c_.format->setEnabled(false);
        MajProprietes();
        for (QPushButton* bouton : {c_.config, c_.preview, c_.record})
            bouton->setEnabled(false);
        SansCamera();
    }
    // `activated` is emitted for user choices, not for setCurrentIndex(), so the handler is called
    // directly.
    if (c_.camera->currentIndex() >= 0)
        ComboBoxCameraChange();
}

bool TFenetreCamera::AvecCamera() const
{
    return WCamera->DeviceIndex() != -1;
}

plateforme::FormatCamera TFenetreCamera::FormatChoisi() const
{
    const int index = c_.format->currentIndex();
    const QList<plateforme::FormatCamera> formats = WCamera->SupportedFormats();
    // The index comes from the list box and the formats from the camera, so both must be in the
    // same order. The bounds test covers an empty selection (-1) and a list longer than the
    // camera's current one.
    if (index < 0 || index >= formats.size())
        throw plateforme::ECamera(QStringLiteral("Unknown camera format"));
    return formats[index];
}
