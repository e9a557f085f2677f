/*
 * Keeps one row of controls (label, slider, automatic box) per camera setting in step with the
 * camera, and holds the helpers the camera windows share for lists, cursor and placement.
 * MajProprietes copies the camera's state into the rows; a user's change goes the other way
 * through TrackBarChange and CheckBoxClick. Both directions share majProprietesEnCours, which
 * silences the handlers while the rows are filled by code. A row's index is also the setting's
 * index in reglagesCamera and in the camera, so the three must keep the same order. Installe has
 * to give the camera before anything can reach it.
 */
#include "acquisition/panneauCamera.h"

#include "acquisition/captureCamera_reglages.h"
#include "platform/camera.h"
#include "ui_panneauCamera.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace {

// A setting uses the same key for its box and its slider, so the two values need separate
// sections.
const QString sectionCB = QStringLiteral("CameraCB");
const QString sectionTB = QStringLiteral("CameraTB");

// Sets the flag for the time of a refresh, and clears it on every way out.
class Sourdine {
public:
    explicit Sourdine(bool& drapeau) : drapeau_(drapeau) { drapeau_ = true; }
    // Clears the flag rather than restoring its former value, so two of these must not be nested
    // on one flag: the inner one would end the silence early. MajProprietes tests the flag first
    // for that reason.
    ~Sourdine() { drapeau_ = false; }
    Sourdine(const Sourdine&) = delete;
    Sourdine& operator=(const Sourdine&) = delete;

private:
    bool& drapeau_;
};

} // namespace

TPanneauCamera::TPanneauCamera(QWidget* parent) : QWidget(parent), ui(new Ui::TPanneauCamera)
{
    ui->setupUi(this);
    for (int i = 0; i < nbreReglagesCamera; ++i) {
        // The widgets are found by object name, a prefix plus the setting's property name, so a
        // rename in the form must go with one in reglagesCamera.
        const QString nom = QString::fromLatin1(reglagesCamera[i].propriete);
        Ligne ligne{findChild<QLabel*>(QStringLiteral("Label") + nom),
                    findChild<QSlider*>(QStringLiteral("TrackBar") + nom),
                    findChild<QCheckBox*>(QStringLiteral("CheckBox") + nom)};
        // Checked in debug builds only; a row with a missing widget would fail later, when its
        // pointers are used.
        Q_ASSERT(ligne.label && ligne.trackBar && ligne.checkBox);
        lignes_.push_back(ligne);
        // `i` is captured by value, so each handler keeps the index of its own row.
        connect(ligne.trackBar, &QSlider::valueChanged, this, [this, i] { TrackBarChange(i); });
        connect(ligne.checkBox, &QCheckBox::toggled, this, [this, i] { CheckBoxClick(i); });
    }
    connect(ui->DefaultValuesBtn, &QPushButton::clicked, this, &TPanneauCamera::DefaultValuesBtnClick);
}

TPanneauCamera::~TPanneauCamera()
{
    delete ui;
}

// The camera is kept as a plain pointer and not deleted here, so it must outlive its use by the
// panel. The kind of window decides what happens to an unsupported setting: hidden in a picture
// window, greyed in a video one.
void TPanneauCamera::Installe(plateforme::Camera* camera, TgenreFenetreCamera genre)
{
    camera_ = camera;
    genre_ = genre;
}

QLabel* TPanneauCamera::Label(int reglage) const
{
    return lignes_[reglage].label;
}

QSlider* TPanneauCamera::TrackBar(int reglage) const
{
    return lignes_[reglage].trackBar;
}

QCheckBox* TPanneauCamera::CheckBox(int reglage) const
{
    return lignes_[reglage].checkBox;
}

QPushButton* TPanneauCamera::DefaultValuesBtn() const
{
    return ui->DefaultValuesBtn;
}

// Returns false only when a refresh is already running. Without a camera it returns true with the
// sliders and boxes disabled, and avecReglage keeps its last value, so a caller must also check
// that a device is selected.
bool TPanneauCamera::MajProprietes()
{
    if (majProprietesEnCours)
        return false;
    // Setting ranges and values emits the sliders' signals; unsilenced, they would send values
    // back to the camera while it is being read.
    Sourdine sourdine(majProprietesEnCours);
    for (int i = 0; i < nbreReglagesCamera; ++i)
        DesactivePropriete(i);
    if (camera_ == nullptr || camera_->DeviceIndex() == -1)
        return true;
    // Starts from false; InitPropriete sets it again for each supported setting.
    if (genre_ == TgenreFenetreCamera::image)
        avecReglage = false;
    for (int i = 0; i < nbreReglagesCamera; ++i) {
        if (camera_->Supported(i))
            InitPropriete(i);
        else if (genre_ == TgenreFenetreCamera::image)
            CachePropriete(i);
    }
    return true;
}

void TPanneauCamera::InitPropriete(int reglage)
{
    const Ligne& l = lignes_[reglage];
    const int valeur = camera_->Value(reglage);
    const plateforme::PlageCamera plage = camera_->Range(reglage);
    const bool automatique = camera_->Auto(reglage);
    const bool image = genre_ == TgenreFenetreCamera::image;
    l.checkBox->setChecked(automatique);
    if (image)
        l.trackBar->setVisible(true);
    // The range comes before the value, because a slider clamps its value to its current range:
    // 4500 set on a range of 0 to 99 would become 99. An upper bound below Min gives a range of
    // one value.
    l.trackBar->setRange(plage.Min, std::max(plage.Min, plage.Max));
    l.trackBar->setPageStep(plage.Delta);
    l.trackBar->setSingleStep(plage.Delta);
    l.trackBar->setTickInterval(FrequenceGraduation(plage.Min, plage.Max, plage.Delta));
    l.trackBar->setValue(valeur);
    l.label->setEnabled(true);
    if (image)
        l.label->setVisible(true);
    // The box is of use only when the camera offers both modes; with a single mode it still shows
    // which one applies, but cannot be changed.
    const bool deuxModes = plage.Auto && plage.Manual;
    l.checkBox->setEnabled(deuxModes);
    if (image)
        l.checkBox->setVisible(deuxModes);
    // In automatic mode the camera chooses the value, so the slider is only a display.
    l.trackBar->setEnabled(!l.checkBox->isChecked());
    if (image)
        avecReglage = true;
}

void TPanneauCamera::DesactivePropriete(int reglage)
{
    const Ligne& l = lignes_[reglage];
    // A picture window leaves the label alone here, since CachePropriete hides the whole row of an
    // unsupported setting.
    if (genre_ == TgenreFenetreCamera::video)
        l.label->setEnabled(false);
    l.trackBar->setEnabled(false);
    l.checkBox->setEnabled(false);
}

void TPanneauCamera::CachePropriete(int reglage)
{
    const Ligne& l = lignes_[reglage];
    l.label->setVisible(false);
    l.trackBar->setVisible(false);
    l.checkBox->setVisible(false);
}

void TPanneauCamera::TrackBarChange(int reglage)
{
    if (majProprietesEnCours || camera_ == nullptr)
        return;
    const QSlider* barre = lignes_[reglage].trackBar;
    try {
        // singleStep() holds the Delta that InitPropriete read from the camera, so the step and
        // the bounds come from the slider without asking the camera again.
        camera_->SetValue(reglage,
                          ValeurGraduee(barre->value(), barre->singleStep(), barre->minimum(), barre->maximum()));
    } catch (const plateforme::ECamera& e) {
        AfficheErreur(e.message(), 0);
    }
}

void TPanneauCamera::CheckBoxClick(int reglage)
{
    if (majProprietesEnCours || camera_ == nullptr)
        return;
    // The message is kept until the rows are refreshed, so that the user reads it with the
    // camera's real state already on screen. majFenetre, when set, is called in place of the
    // panel's own refresh.
    QString erreur;
    try {
        camera_->SetAuto(reglage, lignes_[reglage].checkBox->isChecked());
    } catch (const plateforme::ECamera& e) {
        erreur = e.message();
    }
    // Also after a refusal: the row then shows the mode the camera kept.
    majFenetre ? majFenetre() : static_cast<void>(MajProprietes());
    if (!erreur.isEmpty())
        AfficheErreur(erreur, 0);
}

void TPanneauCamera::DefaultValuesBtnClick()
{
    if (camera_ == nullptr)
        return;
    QString erreur;
    try {
        // The first refusal ends the loop: settings before it already have their default, later
        // ones keep their value, and the refresh below shows that mix.
        for (int i = 0; i < nbreReglagesCamera; ++i)
            if (camera_->Supported(i))
                camera_->SetValue(i, camera_->Range(i).Default);
    } catch (const plateforme::ECamera& e) {
        erreur = e.message();
    }
    majFenetre ? majFenetre() : static_cast<void>(MajProprietes());
    if (!erreur.isEmpty())
        AfficheErreur(erreur, 0);
}

void TPanneauCamera::LitReglages(const TfichierIni& ini)
{
    // Silenced, so the stored values only fill the controls and are not sent to the camera; once a
    // device is selected, InitPropriete replaces them with the camera's own for each supported
    // setting.
    Sourdine sourdine(majProprietesEnCours);
    for (int i = 0; i < nbreReglagesCamera; ++i) {
        QCheckBox* boite = lignes_[i].checkBox;
        boite->setChecked(
            ini.ReadBool(sectionCB, QString::fromLatin1(reglagesCamera[i].cle), boite->isChecked()));
    }
    for (int i = 0; i < nbreReglagesCamera; ++i) {
        QSlider* barre = lignes_[i].trackBar;
        // A missing key keeps the slider's present position. A stored 4500 on a range of 0 to 99
        // widens it to 0 to 4500; without that the slider would hold 99 and EcritReglages would
        // save 99.
        const int position =
            ini.ReadInteger(sectionTB, QString::fromLatin1(reglagesCamera[i].cle), barre->value());
        // Widened to the stored position, so that a window closed before any camera was selected
        // writes back what it read.
        barre->setRange(std::min(barre->minimum(), position), std::max(barre->maximum(), position));
        barre->setTickInterval(FrequenceGraduation(barre->minimum(), barre->maximum(), 1));
        barre->setValue(position);
    }
}

// Writes each row as it stands, including rows of settings the camera lacks. Saving the file is
// left to the caller, which may add its own keys first.
void TPanneauCamera::EcritReglages(TfichierIni& ini) const
{
    for (int i = 0; i < nbreReglagesCamera; ++i)
        ini.WriteBool(sectionCB, QString::fromLatin1(reglagesCamera[i].cle),
                      lignes_[i].checkBox->isChecked());
    for (int i = 0; i < nbreReglagesCamera; ++i)
        ini.WriteInteger(sectionTB, QString::fromLatin1(reglagesCamera[i].cle), lignes_[i].trackBar->value());
}

void TPanneauCamera::Montre(bool montre, QWidget* fenetre, QWidget* panelLeft, QAbstractButton* configBtn)
{
    setVisible(montre);
    // Applies the pending layout now, so that the widths read next are current.
    if (fenetre->layout())
        fenetre->layout()->activate();
    // The width is rebuilt from the panels rather than added to the present one, so repeated calls
    // do not drift: 640 and 220 give 860 with the settings shown and 640 without.
    const int client = panelLeft->width() + (montre ? width() : 0);
    fenetre->resize(client, fenetre->height());
    // Widened, it stays on its screen when it can.
    if (const QScreen* ecran = fenetre->screen(); ecran != nullptr && fenetre->isVisible()) {
        const QRect zone = ecran->availableGeometry();
        const int depasse = fenetre->frameGeometry().right() - zone.right();
        // A right edge at 1990 on a screen ending at 1919 moves the window 71 pixels left, but not
        // beyond the left edge of the screen.
        if (depasse > 0)
            fenetre->move(std::max(zone.left(), fenetre->x() - depasse), fenetre->y());
    }
    configBtn->setText(montre ? QStringLiteral("Hide settings") : QStringLiteral("Settings"));
}

void RemplitListeCameras(QComboBox* liste, const QStringList& cameras)
{
    // Signals are blocked so that refilling the list does not pass for a choice by the user.
    const QSignalBlocker verrou(liste);
    const QString texte = liste->currentText();
    const int index = liste->currentIndex();
    liste->clear();
    liste->addItems(cameras);
    // The selection survives only if the same name is still at the same index, since the index is
    // what selects the device. If "B" was second and "A" is unplugged, "B" is now first and
    // nothing stays selected.
    liste->setCurrentIndex(index >= 0 && index < liste->count() && liste->itemText(index) == texte ? index
                                                                                                   : -1);
}

void RemplitListeFormats(QComboBox* liste, plateforme::Camera& camera)
{
    const QSignalBlocker verrou(liste);
    liste->clear();
    for (const plateforme::FormatCamera& f : camera.SupportedFormats())
        liste->addItem(TexteFormatCamera(f.Width, f.Height, f.AvgTimePerFrame));
    // Adding items to an empty list selects the first one; this removes that selection and leaves
    // the choice of format to the caller.
    liste->setCurrentIndex(-1);
}

QString TexteSansCamera()
{
    return QStringLiteral("No camera was found.\nPlug in a camera, then open the “Camera” list.");
}

// Made as a local object around a slow camera call: the destructor restores the cursor on every
// way out, exceptions included.
SablierCamera::SablierCamera()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

SablierCamera::~SablierCamera()
{
    QApplication::restoreOverrideCursor();
}

void CentreFenetreCamera(QWidget* fenetre)
{
    // Lets the layout settle first, as the centring depends on the final size.
    if (fenetre->layout())
        fenetre->layout()->activate();
    if (const QScreen* ecran = QApplication::primaryScreen()) {
        const QRect zone = ecran->availableGeometry();
        // On a free area of 1920 by 1040 whose centre is (959, 519), a window of 860 by 500 goes
        // to (529, 269).
        fenetre->move(zone.center() -
                      QPoint(fenetre->frameGeometry().width() / 2, fenetre->frameGeometry().height() / 2));
    }
}
