/*
 * Reads numeric points off a picture of a curve: a picture is loaded, its scale set by dialog and
 * by three draggable handles, points are clicked or a colour is traced, and the table goes out as
 * document text or a Python script. BorneSelect is the state that decides what a mouse event or
 * key does; the buttons change it and the handlers put it back. Points and handles are kept in
 * image pixels by mesure, while the mouse speaks in paint-box positions: pasZoom, set by each
 * painting, links the two.
 */
#include "acquisition/CourbesU.h"

#include "acquisition/ChronoBitmap_mesure.h"
#include "acquisition/CourbesU_trace.h"
#include "acquisition/courbesEch.h"
#include "acquisition/fenetre_image.h"
#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "platform/couleurs.h"
#include "platform/curseurs.h"
#include "platform/images.h"
#include "platform/messages.h"
#include "shell/tavmain.h"
#include "ui_CourbesU.h"
#include "ui_courbesEch.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

#include <cmath>

TCourbesForm* CourbesForm = nullptr;

namespace {

constexpr int aideCourbes = 47;
const QString section = QStringLiteral("CourbesBMP");
// A dragged handle follows the mouse at most this often.
constexpr int delaiDeplacement = 165;

// A mode that is not a handle falls back to the origin, so callers must rule those out first, as
// ImageMouseMove does with EstRepere.
TrepereCourbe Repere(TmodeCourbes mode)
{
    switch (mode) {
    case TmodeCourbes::bsEchelleX:
        return TrepereCourbe::echelleX;
    case TmodeCourbes::bsEchelleY:
        return TrepereCourbe::echelleY;
    default:
        return TrepereCourbe::origine;
    }
}

bool EstRepere(TmodeCourbes mode)
{
    return mode == TmodeCourbes::bsOrigine || mode == TmodeCourbes::bsEchelleX || mode == TmodeCourbes::bsEchelleY;
}

// Draws a line from a to b with the head at b and a circle at a. If tailleMarqueEcran were 6, a =
// (0, 0) and b = (100, 0) would give u = (-12, 0), q = (88, 0) and v = (-4, 0), hence barbs from b
// to (88, -4) and (88, 4).
void Fleche(QPainter& p, QPointF a, QPointF b, double taille)
{
    p.drawLine(a, b);
    const QPointF d = a - b;
    const double L = std::nearbyint(std::hypot(d.x(), d.y()));
    // Ends that coincide, or nearly so, round to a length of 0: the head is skipped, which avoids
    // the division by L. The pen is doubled for the barbs only and set back before the circle.
    if (L > 0) {
        // The head: two barbs back from the end along the axis.
        const QPointF u(std::nearbyint(2 * tailleMarqueEcran * d.x() / L), std::nearbyint(2 * tailleMarqueEcran * d.y() / L));
        const QPointF q = b + u;
        const QPointF v(std::nearbyint(u.x() / 3), std::nearbyint(u.y() / 3));
        QPen pen = p.pen();
        pen.setWidth(2 * echelleEcran);
        p.setPen(pen);
        p.drawLine(b, QPointF(q.x() - v.y(), q.y() + v.x()));
        p.drawLine(b, QPointF(q.x() + v.y(), q.y() - v.x()));
        pen.setWidth(echelleEcran);
        p.setPen(pen);
    }
    p.drawEllipse(a, taille, taille);
}

} // namespace

// An existing scale dialog is reused; otherwise one is made as a child of this window and Qt
// deletes it with the window. The dialog must exist before LitReglages, which fills its fields.
TCourbesForm::TCourbesForm(QWidget* parent)
    : TfenetreImage(parent), ui(new Ui::TCourbesForm), TimerMove(new QTimer(this)),
      dialogue_(EchelleBmpDlg ? EchelleBmpDlg : new TEchelleBmpDlg(this))
{
    ui->setupUi(this);
    CourbesForm = this;
    ui->CouleurCibleP->hide();
    ui->ProgressBar1->hide();
    ui->StatusBar->showMessage(QStringLiteral("Click on the \"Open\" button to load a file"));
    // No slot is connected to this timer here: it serves as a flag, isActive meaning that the last
    // drag step was less than 165 ms ago.
    TimerMove->setInterval(delaiDeplacement);
    TimerMove->setSingleShot(true);
    Relie(ui->PaintBox, ui->ToolBar1, ui->Splitter, ui->StatusBar, ui->zoomUD);
    ui->Grid->verticalHeader()->hide();
    ui->Grid->verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);
    ui->Grid->setHorizontalHeaderLabels({QStringLiteral("x"), QStringLiteral("y")});
    LitReglages();

    connect(ui->FileBtn, &QToolButton::clicked, this, [this] { OpenFileBtnClick(); });
    connect(ui->EchelleBtn, &QToolButton::clicked, this, [this] { EchelleBtnClick(); });
    connect(ui->MesureBtn, &QToolButton::clicked, this, [this] { MesureBtnClick(); });
    connect(ui->AutoBtn, &QToolButton::clicked, this, [this] { AutoBtnClick(); });
    connect(ui->RazBtn, &QToolButton::clicked, this, [this] { RazBtnClick(); });
    connect(ui->UndoBtn, &QToolButton::clicked, this, [this] { UndoBtnClick(); });
    connect(ui->SupprBtn, &QToolButton::clicked, this, [this] { SupprBtnClick(); });
    connect(ui->TavinexoBtn, &QToolButton::clicked, this, [this] { TavinexoBtnClick(); });
    connect(ui->PythonBtn, &QToolButton::clicked, this, [this] { PythonBtnClick(); });
    connect(ui->AideBtn, &QToolButton::clicked, this, [] { AfficheAide(aideCourbes); });
    connect(ui->ExiBtn, &QToolButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, [] { AfficheAide(aideCourbes); });
    // Without a picture a choice is ignored; loading one replaces both colours anyway.
    connect(ui->CouleurAxeCB, &BoiteCouleur::couleurChoisie, this, [this](TColor c) {
        if (Abitmap.isNull())
            return;
        CouleurAxe = c;
        ui->PaintBox->update();
    });
    connect(ui->CouleurPointsCB, &BoiteCouleur::couleurChoisie, this, [this](TColor c) {
        if (Abitmap.isNull())
            return;
        Couleur = c;
        ui->PaintBox->update();
    });
    // The two columns share the table's width, whatever the splitter leaves it.
    ui->Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

TCourbesForm::~TCourbesForm()
{
    // The constructor takes the pointer without a test, so a window made later may own it by now;
    // it is cleared only when it still points here.
    if (CourbesForm == this)
        CourbesForm = nullptr;
    delete ui;
}

// ---- Settings

void TCourbesForm::LitReglages()
{
    // Limits and switches go into mesure.echelle, which is copied to the dialog when it opens;
    // names, units and meanings go straight into the dialog's widgets, where the table headings
    // and exports read them.
    const TfichierIni ini(fichierIni);
    TechelleCourbe& e = mesure.echelle;
    e.polaire = ini.ReadBool(section, QStringLiteral("Polaire"), false);
    e.orthonorme = ini.ReadBool(section, QStringLiteral("Ortho"), false);
    CouleurAxe = ini.ReadInteger(section, QStringLiteral("Couleur0"), clRed);
    Couleur = ini.ReadInteger(section, QStringLiteral("Couleur1"), clRed);
    auto& d = *dialogue_->ui;
    d.UniteX->setText(ini.ReadString(section, QStringLiteral("UniteX"), QStringLiteral("m")));
    d.UniteY->setText(ini.ReadString(section, QStringLiteral("UniteY"), QStringLiteral("m")));
    d.NomX->setText(ini.ReadString(section, QStringLiteral("NomX"), QStringLiteral("x")));
    d.NomY->setText(ini.ReadString(section, QStringLiteral("NomY"), QStringLiteral("y")));
    d.signifx->setText(ini.ReadString(section, QStringLiteral("SignifX"), QString()));
    d.signify->setText(ini.ReadString(section, QStringLiteral("SignifY"), QString()));
    e.MaxiX = LitReelIni(ini, section, QStringLiteral("MaxiX"), 1);
    e.maxiY = LitReelIni(ini, section, QStringLiteral("MaxiY"), 1);
    e.MiniX = LitReelIni(ini, section, QStringLiteral("MiniX"), 0);
    e.miniY = LitReelIni(ini, section, QStringLiteral("MiniY"), 0);
    e.echelleLogX = ini.ReadBool(section, QStringLiteral("LogX"), false);
    e.echelleLogY = ini.ReadBool(section, QStringLiteral("LogY"), false);
    modifierPointCourant = ini.ReadBool(section, QStringLiteral("ModifPoint"), true);
    d.modifPointCB->setChecked(modifierPointCourant);
    ui->CouleurAxeCB->setCouleur(CouleurAxe);
    ui->CouleurPointsCB->setCouleur(Couleur);
}

void TCourbesForm::EcritReglages()
{
    // The keys must match those of LitReglages one for one: a key renamed on one side only would
    // make the setting fall back to its default at the next start.
    TfichierIni ini(fichierIni);
    const TechelleCourbe& e = mesure.echelle;
    auto& d = *dialogue_->ui;
    ini.WriteInteger(section, QStringLiteral("Couleur0"), CouleurAxe);
    ini.WriteInteger(section, QStringLiteral("Couleur1"), Couleur);
    ini.WriteString(section, QStringLiteral("UniteX"), d.UniteX->text());
    ini.WriteString(section, QStringLiteral("UniteY"), d.UniteY->text());
    ini.WriteString(section, QStringLiteral("NomX"), d.NomX->text());
    ini.WriteString(section, QStringLiteral("NomY"), d.NomY->text());
    ini.WriteString(section, QStringLiteral("SignifX"), d.signifx->text());
    ini.WriteString(section, QStringLiteral("SignifY"), d.signify->text());
    ini.WriteString(section, QStringLiteral("MaxiX"), ReelVersTextePoint(e.MaxiX));
    ini.WriteString(section, QStringLiteral("MaxiY"), ReelVersTextePoint(e.maxiY));
    ini.WriteString(section, QStringLiteral("MiniX"), ReelVersTextePoint(e.MiniX));
    ini.WriteString(section, QStringLiteral("MiniY"), ReelVersTextePoint(e.miniY));
    ini.WriteBool(section, QStringLiteral("LogX"), e.echelleLogX);
    ini.WriteBool(section, QStringLiteral("LogY"), e.echelleLogY);
    ini.WriteBool(section, QStringLiteral("ModifPoint"), modifierPointCourant);
    ini.WriteBool(section, QStringLiteral("Polaire"), e.polaire);
    ini.WriteBool(section, QStringLiteral("Ortho"), e.orthonorme);
    // A settings file that cannot be written loses the settings of this run only.
    ini.UpdateFile();
    NoteDossierImages();
}

void TCourbesForm::closeEvent(QCloseEvent* evenement)
{
    // Sending the data ends with close(), so that path saves the settings too.
    EcritReglages();
    CacheLoupe();
    QWidget::closeEvent(evenement);
}

// ---- Picture

void TCourbesForm::OpenFileBtnClick()
{
    const QString nom = ChoisitImage(QStringLiteral("Images (*.bmp *.jpg *.jpeg *.gif *.png)"));
    if (!nom.isEmpty())
        ChargeImage(nom);
}

// The picture is read before anything is changed, which is what lets a failure keep the old state.
// On success the mode returns to bsNone, so a measure in progress does not carry over to the new
// picture.
bool TCourbesForm::ChargeImage(const QString& nom)
{
    const QImage image = LitImage(nom, aideCourbes);
    if (image.isNull())
        return false; // the window keeps its picture, points, handles and file name
    NomFichier = nom;
    Abitmap = image.convertToFormat(QImage::Format_RGB888);
    // The size goes in before CalculEchelle below, which returns at once while mesure has no
    // picture.
    mesure.NouvelleImage(Abitmap.width(), Abitmap.height());
    // Both colours are derived from the picture's mean colour so that the marks stand out; they
    // replace those read from the settings or chosen for the previous picture.
    Couleur = CouleurAxe = CouleurContrastee(CouleurMoyenneBitmap(Abitmap), true);
    ui->CouleurAxeCB->setCouleur(CouleurAxe);
    ui->CouleurPointsCB->setCouleur(Couleur);
    BorneSelect = TmodeCourbes::bsNone;
    ui->EchelleBtn->setEnabled(true);
    ui->MesureBtn->setEnabled(true);
    ui->UndoBtn->setEnabled(false);
    ui->SupprBtn->setEnabled(false);
    ui->TavinexoBtn->setEnabled(false);
    setWindowTitle(QStringLiteral("Reading curves [") + QFileInfo(nom).fileName() + u']');
    Status(QStringLiteral("Click on the points to mark"));
    CalculEchelle();
    ui->PaintBox->update();
    // The dialog opens straight after loading. When accepted it sets a status text of its own, so
    // the prompt that follows must come after the call to remain visible.
    EchelleBtnClick();
    Status(QStringLiteral("Click on the Scale button for the settings"));
    return true;
}

// ---- Scale

void TCourbesForm::EchelleBtnClick()
{
    // The dialog works on a copy of the scale. Cancel returns before the copy back, leaving
    // mesure.echelle and modifierPointCourant untouched.
    dialogue_->echelle = mesure.echelle;
    dialogue_->modifierPointCourant = modifierPointCourant;
    if (dialogue_->exec() != QDialog::Accepted)
        return;
    mesure.echelle = dialogue_->echelle;
    modifierPointCourant = dialogue_->modifierPointCourant;
    CalculEchelle();
    BorneSelect = TmodeCourbes::bsNone;
    ui->PaintBox->setCursor(plateforme::CurseurEcran(plateforme::crCible));
    Status(QStringLiteral("|Click to save the point"));
    ui->EchelleBtn->setEnabled(true);
    pointCourant = -1;
}

void TCourbesForm::CalculEchelle()
{
    if (!mesure.AvecImage())
        return;
    // The table is refilled as well as the picture because its values depend on the scale, not
    // just on the points.
    mesure.CalculEchelle();
    ui->PaintBox->update();
    RemplitGrille();
}

void TCourbesForm::RemplitGrille()
{
    auto& d = *dialogue_->ui;
    ui->Grid->setColumnCount(2);
    ui->Grid->setHorizontalHeaderLabels({d.NomX->text() + u'(' + d.UniteX->text() + u')',
                                         d.NomY->text() + u'(' + d.UniteY->text() + u')'});
    const int n = mesure.NbrePoints();
    // Rows are added in blocks and not removed. With 10 points and 10 rows, 10 < 12 gives 21 rows,
    // which last until the 20th point, when 21 < 22 gives 31.
    if (ui->Grid->rowCount() < n + 2)
        ui->Grid->setRowCount(n + 11);
    // Runs over the rows of the grid, not over the points, so that rows left behind by deleted
    // points are rewritten too. The table owns its items and deletes the ones replaced.
    for (int i = 0; i < ui->Grid->rowCount(); ++i) {
        ui->Grid->setItem(i, 0, new QTableWidgetItem(mesure.ValeurX(i)));
        ui->Grid->setItem(i, 1, new QTableWidgetItem(mesure.ValeurY(i)));
    }
}

// ---- Painting

void TCourbesForm::ImagePaint()
{
    if (Abitmap.isNull())
        return;
    QPainter p(ui->PaintBox);
    // The smaller ratio makes the whole picture fit. An 800 x 600 picture in a 400 x 400 box gives
    // min(0.667, 0.5) = 0.5 and is drawn 400 x 300; a click at (100, 100) is then pixel (200,
    // 200). The mouse handlers use the value of the last painting.
    pasZoom = std::min(double(ui->PaintBox->height()) / mesure.hauteur(), double(ui->PaintBox->width()) / mesure.largeur());
    mesure.BorneReperes();
    HauteurAff = ArrondiEntier(mesure.hauteur() * pasZoom);
    LargeurAff = ArrondiEntier(mesure.largeur() * pasZoom);
    p.drawImage(QRect(0, 0, LargeurAff, HauteurAff), Abitmap);
    const double taille = 3 * echelleEcran;
    const QColor points = plateforme::VersQColor(Couleur);
    p.setPen(QPen(points, echelleEcran));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < mesure.NbrePoints(); ++i) {
        // Rounded after scaling so that the thin crosses fall on whole screen pixels. The number
        // beside each point starts at 0 and matches the grid's row index.
        const QPointF c(std::nearbyint(mesure.points()[i].x * pasZoom), std::nearbyint(mesure.points()[i].y * pasZoom));
        p.drawLine(c - QPointF(taille, 0), c + QPointF(taille, 0));
        p.drawLine(c - QPointF(0, taille), c + QPointF(0, taille));
        p.drawText(QRectF(c + QPointF(taille, taille), QSizeF(200, 40)), Qt::AlignLeft | Qt::AlignTop, QString::number(i));
    }
    p.setPen(QPen(plateforme::VersQColor(CouleurAxe), echelleEcran));
    // Both arrows start at the origin handle and point to their scale handle, so moving the origin
    // changes the two of them.
    const QPointF o = mesure.repere(TrepereCourbe::origine) * pasZoom;
    Fleche(p, o, mesure.repere(TrepereCourbe::echelleY) * pasZoom, taille);
    Fleche(p, o, mesure.repere(TrepereCourbe::echelleX) * pasZoom, taille);
    p.drawLine(o - QPointF(taille, 0), o + QPointF(taille, 0));
    p.drawLine(o - QPointF(0, taille), o + QPointF(0, taille));
    mesure.CalculEtendue();
}

// ---- Points

void TCourbesForm::MajBoutons()
{
    // Undo and delete need one point, clearing needs two and sending needs four. The end of an
    // automatic trace does not come through here and sets the buttons itself.
    const int n = mesure.NbrePoints();
    ui->UndoBtn->setEnabled(n > 0);
    ui->SupprBtn->setEnabled(n > 0);
    ui->RazBtn->setEnabled(n > 1);
    ui->TavinexoBtn->setEnabled(n > 3);
}

void TCourbesForm::MesureBtnClick()
{
    // The button is checkable and has already toggled when clicked arrives, so isChecked gives the
    // new state: checked starts the measure, unchecked stops it.
    if (ui->MesureBtn->isChecked()) {
        ui->MesureBtn->setStatusTip(QStringLiteral("Stop measuring"));
        ui->MesureBtn->setText(QStringLiteral("Stop"));
        BorneSelect = TmodeCourbes::bsMesure;
        // A zoom above 1 means the lens follows the mouse, so the cursor is blanked there instead
        // of covering the spot aimed at.
        ui->PaintBox->setCursor(ui->zoomUD->value() == 1 ? plateforme::CurseurEcran(plateforme::crCible)
                                                         : QCursor(Qt::BlankCursor));
        Status(QStringLiteral("|Click to save the point"));
        ui->EchelleBtn->setEnabled(false);
        pointCourant = -1;
        ui->Grid->setCurrentCell(1, 0);
        ui->PaintBox->update();
    } else
        FinMesure();
}

void TCourbesForm::FinMesure()
{
    // The lens serves the measure: it goes with it.
    CacheLoupe();
    // Only the mode ends: the points stay in mesure, ready to be sent or exported.
    BorneSelect = TmodeCourbes::bsNone;
    ui->MesureBtn->setChecked(false);
    ui->UndoBtn->setEnabled(false);
    ui->EchelleBtn->setEnabled(true);
    ui->PaintBox->unsetCursor();
    Status(QStringLiteral("Send the data to Tavinexo"));
    ui->MesureBtn->setStatusTip(QStringLiteral("Start measuring"));
    ui->MesureBtn->setText(QStringLiteral("Measure"));
}

void TCourbesForm::PlacePoint(QPointF position)
{
    // pointCourant tells mesure which point the press picked up, or -1 for none. A refusal shows a
    // message only when the table is full; otherwise the click is dropped silently.
    if (!mesure.PlacePoint(position.x(), position.y(), pasZoom, pointCourant)) {
        if (mesure.Plein())
            AfficheMessage(QStringLiteral("%1 points at most").arg(TmesureCourbes::maxPoints));
        return;
    }
    // Back to -1 so that the next validation by key, which has no mouse press to choose a point,
    // does not move this one again.
    pointCourant = -1;
    MajBoutons();
    ui->PaintBox->update();
    // The whole table: a moved point shows its new values at once.
    RemplitGrille();
}

void TCourbesForm::SupprimePoint(QPointF position)
{
    if (mesure.SupprimePoint(position.x(), position.y(), pasZoom)) {
        ui->PaintBox->update();
        RemplitGrille();
        MajBoutons();
    }
    // Delete mode lasts for one click, even one that finds no point: the mode and status text
    // saved by SupprBtnClick return, so a measure under way goes on.
    BorneSelect = oldBorne;
    Status(oldStatus);
}

void TCourbesForm::UndoBtnClick()
{
    mesure.RetireDernier();
    MajBoutons();
    ui->PaintBox->update();
    RemplitGrille();
}

void TCourbesForm::SupprBtnClick()
{
    // Saved before the mode changes, since SupprimePoint puts both back.
    oldBorne = BorneSelect;
    oldStatus = ui->StatusBar->currentMessage();
    BorneSelect = TmodeCourbes::bsSuppr;
    ui->PaintBox->unsetCursor();
    Status(QStringLiteral("|Delete the point"));
}

void TCourbesForm::RazBtnClick()
{
    mesure.Raz();
    RemplitGrille();
    for (QToolButton* b : {ui->RazBtn, ui->UndoBtn, ui->SupprBtn, ui->TavinexoBtn})
        b->setEnabled(false);
    ui->MesureBtn->setVisible(true);
    ui->EchelleBtn->setEnabled(true);
    ui->PaintBox->update();
}

// ---- Automatic trace

void TCourbesForm::AutoBtnClick()
{
    if (Abitmap.isNull())
        return;
    ui->PaintBox->setCursor(plateforme::CurseurEcran(plateforme::crCible));
    // This only arms the trace; the release handled by ImageMouseUp picks the colour and runs it.
    // The points already placed are dropped now, not when the trace starts.
    BorneSelect = TmodeCourbes::bsChronoInit;
    mesure.Raz();
    // The measure button is shown pressed as "Stop": clicking it then unchecks it and runs
    // FinMesure, which gives up the colour pick.
    ui->MesureBtn->setChecked(true);
    ui->MesureBtn->setStatusTip(QStringLiteral("Stop measuring"));
    ui->MesureBtn->setText(QStringLiteral("Stop"));
    ui->Grid->setColumnCount(2);
    const QString texte = QStringLiteral("Click on the curve to pick its color");
    Status(texte);
    ui->CouleurCibleP->show();
    // Beside its button, clear of the picture where the colour is clicked next; the button where
    // it stands once the tool bar has taken the new caption of "Stop".
    ui->ToolBar1->layout()->activate();
    QToolButton* bouton = ui->AutoBtn;
    // The message goes below and to the left of the button: one of 60 x 30 at screen position
    // (300, 50) puts it at (240, 80).
    plateforme::MessageEn(texte, bouton->mapToGlobal(QPoint(-bouton->width(), bouton->height())));
}

// ---- Mouse

void TCourbesForm::ImageMouseDown(QPointF position, Qt::MouseButton)
{
    if (Abitmap.isNull())
        return;
    // Kept for ValideTouche, which acts at the last known mouse position.
    pointeur = position;
    if (BorneSelect == TmodeCourbes::bsMesure) {
        // The press only chooses the point; the release, through PlacePoint, supplies the new
        // position. Pressing on a point, dragging and releasing therefore moves it, while a press
        // away from the points leaves -1.
        pointCourant = mesure.PointVoisin(position.x(), position.y(), pasZoom);
        ui->PaintBox->setCursor(plateforme::CurseurEcran(pointCourant >= 0 ? plateforme::crCibleMove : plateforme::crCible));
        Status(pointCourant >= 0 ? QStringLiteral("|Move the point")
                                 : QStringLiteral("|Click to save the point"));
    } else if (BorneSelect == TmodeCourbes::bsNone) {
        TrepereCourbe r{};
        // Handles can be grabbed only when no mode is active; while measuring, a click near the
        // origin is treated as a point. The mode set here lasts until the release.
        if (mesure.RepereProche(position.x(), position.y(), pasZoom, tailleMarqueEcran, r)) {
            BorneSelect = r == TrepereCourbe::origine ? TmodeCourbes::bsOrigine
                          : r == TrepereCourbe::echelleX ? TmodeCourbes::bsEchelleX
                                                         : TmodeCourbes::bsEchelleY;
            ui->PaintBox->setCursor(plateforme::CurseurEcran(r == TrepereCourbe::origine ? plateforme::crOrigine
                                                                                         : plateforme::crCibleMove));
        }
    }
}

void TCourbesForm::ImageMouseMove(QPointF position, Qt::MouseButtons)
{
    if (Abitmap.isNull())
        return;
    pointeur = position;
    // Outside the drawn picture a dragged handle stops following and the lens goes; the release
    // still places the handle.
    if (position.x() <= 0 || position.y() <= 0 || position.x() >= LargeurAff || position.y() >= HauteurAff) {
        CacheLoupe();
        return;
    }
    if (EstRepere(BorneSelect)) {
        // Moves that come while the timer runs are skipped, not queued. Nothing is lost in the
        // end, because the release places the handle at its exact position.
        if (!TimerMove->isActive()) {
            mesure.DeplaceRepere(Repere(BorneSelect), position.x(), position.y(), pasZoom);
            ui->PaintBox->update();
            TimerMove->start();
        }
    } else if (BorneSelect == TmodeCourbes::bsNone) {
        TrepereCourbe r{};
        if (mesure.RepereProche(position.x(), position.y(), pasZoom, tailleMarqueEcran, r)) {
            auto& d = *dialogue_->ui;
            const QString aide =
                r == TrepereCourbe::origine ? QStringLiteral("Move origin")
                : r == TrepereCourbe::echelleX
                    ? QStringLiteral("End X|Click on the end of the horizontal scale of ") + d.NomX->text()
                    : QStringLiteral("End Y|Click on the end of the vertical scale of ") + d.NomY->text();
            ui->PaintBox->setCursor(plateforme::CurseurEcran(r == TrepereCourbe::origine ? plateforme::crOrigine
                                                                                         : plateforme::crCibleMove));
            // The text before the bar becomes the tooltip and the text after it the status: "End
            // X" and "Click on the end of the horizontal scale of x". The origin's text has no bar
            // and serves for both.
            ui->PaintBox->setToolTip(aide.section(u'|', 0, 0));
            Status(aide.contains(u'|') ? aide.section(u'|', 1) : aide);
        } else {
            ui->PaintBox->unsetCursor();
            ui->PaintBox->setToolTip(QString());
            Status(QStringLiteral("|Right-click for the context menu"));
        }
    } else if (BorneSelect == TmodeCourbes::bsMesure) {
        const bool surPoint = mesure.PointVoisin(position.x(), position.y(), pasZoom) >= 0;
        if (ui->zoomUD->value() > 1)
            ui->PaintBox->setCursor(Qt::BlankCursor);
        else
            ui->PaintBox->setCursor(plateforme::CurseurEcran(surPoint ? plateforme::crCibleMove : plateforme::crCible));
        Status(surPoint ? QStringLiteral("|Move the point") : QStringLiteral("|Click to save the point"));
    } else if (BorneSelect == TmodeCourbes::bsChronoInit) {
        const int c = ArrondiEntier(position.x() / pasZoom);
        const int r = ArrondiEntier(position.y() / pasZoom);
        // Rounding near an edge can step outside the image: with a width of 800 and pasZoom 0.5, x
        // = 399.8 gives 799.6, hence column 800, one past the last.
        if (c >= 0 && r >= 0 && c < Abitmap.width() && r < Abitmap.height()) {
            QPalette palette = ui->CouleurCibleP->palette();
            palette.setColor(QPalette::Window, Abitmap.pixelColor(c, r));
            ui->CouleurCibleP->setPalette(palette);
        }
    }
    if (BorneSelect != TmodeCourbes::bsNone && ui->zoomUD->value() > 1)
        AfficheLoupe(position);
    else
        CacheLoupe();
}

void TCourbesForm::ImageMouseUp(QPointF position, Qt::MouseButton bouton)
{
    // Only a left release acts, so a right click for the menu does not add a point.
    if (Abitmap.isNull() || bouton != Qt::LeftButton)
        return;
    pointeur = position;
    switch (BorneSelect) {
    case TmodeCourbes::bsNone:
        ui->PaintBox->unsetCursor();
        break;
    case TmodeCourbes::bsMesure:
        PlacePoint(position);
        break;
    case TmodeCourbes::bsChronoInit: {
        // The click is held inside the drawn picture like a handle, then read in image pixels.
        const double x = std::min(std::max(position.x(), 0.0), LargeurAff - 5.0);
        // A drag can end outside the picture: with HauteurAff 300, y = 340 is held to 295, which
        // is row 590 at pasZoom 0.5.
        const double y = std::min(std::max(position.y(), 0.0), HauteurAff - 5.0);
        const int c = ArrondiEntier(x / pasZoom);
        const int r = ArrondiEntier(y / pasZoom);
        if (c < 0 || r < 0 || c >= Abitmap.width() || r >= Abitmap.height())
            break;
        const QColor couleur = Abitmap.pixelColor(c, r);
        // Blue comes first, the order of the BGR copy that the trace searches.
        cible = {std::uint8_t(couleur.blue()), std::uint8_t(couleur.green()), std::uint8_t(couleur.red())};
        // The press and release handlers do nothing in this mode, so a mouse event handled during
        // the trace cannot place or delete a point.
        BorneSelect = TmodeCourbes::bsChrono;
        ui->PaintBox->setCursor(Qt::BlankCursor);
        ui->PaintBox->setToolTip(QStringLiteral("Please wait"));
        const TimageBGR bgr = VersBGR(Abitmap);
        bool complet = true;
        // The kind of scale chooses the tracer, and only the Cartesian one reports progress.
        // Either returns false when it stops at the point limit.
        if (mesure.echelle.polaire)
            complet = TracePolaire(mesure, bgr, cible);
        else {
            ui->ProgressBar1->setMaximum(Abitmap.width() + Abitmap.height());
            ui->ProgressBar1->show();
            complet = TraceCartesien(mesure, bgr, cible, [this](int p) { ui->ProgressBar1->setValue(p); });
            ui->ProgressBar1->hide();
        }
        ui->PaintBox->setToolTip(QString());
        ui->PaintBox->update();
        RemplitGrille();
        BorneSelect = TmodeCourbes::bsNone;
        ui->PaintBox->unsetCursor();
        ui->EchelleBtn->setEnabled(true);
        ui->MesureBtn->setChecked(false);
        ui->MesureBtn->setStatusTip(QStringLiteral("Start measuring"));
        ui->MesureBtn->setText(QStringLiteral("Measure"));
        ui->RazBtn->setEnabled(true);
        ui->TavinexoBtn->setEnabled(true);
        ui->UndoBtn->setEnabled(mesure.NbrePoints() > 0);
        ui->SupprBtn->setEnabled(mesure.NbrePoints() > 0);
        ui->CouleurCibleP->hide();
        // The prompt for the colour is answered: it leaves the status bar.
        Status(QString());
        // Shown last, once the table is filled and the buttons are back, so the points found are
        // there behind the message.
        if (!complet)
            AfficheMessage(QStringLiteral("%1 points at most: the trace stopped there").arg(TmesureCourbes::maxPoints));
        break;
    }
    case TmodeCourbes::bsSuppr:
        SupprimePoint(position);
        break;
    case TmodeCourbes::bsChrono:
        break;
    default:
        // The end of a handle drag: placed without the time limit.
        mesure.DeplaceRepere(Repere(BorneSelect), position.x(), position.y(), pasZoom);
        // Stopped so that the first move of another drag is not held back by what remains of the
        // delay.
        TimerMove->stop();
        BorneSelect = TmodeCourbes::bsNone;
        ui->PaintBox->unsetCursor();
        // During the drag only the picture was redrawn; the scale and the table are recalculated
        // once, here.
        CalculEchelle();
        break;
    }
}

// ---- Keys and menu

void TCourbesForm::ValideTouche()
{
    // A key works at the last mouse position, in the measuring and delete modes only.
    if (BorneSelect == TmodeCourbes::bsMesure)
        PlacePoint(pointeur);
    else if (BorneSelect == TmodeCourbes::bsSuppr)
        SupprimePoint(pointeur);
}

bool TCourbesForm::MenuPermis() const
{
    // The context menu is held back while a handle is being dragged.
    return !EstRepere(BorneSelect);
}

// ---- Results

void TCourbesForm::TavinexoBtnClick()
{
    if (!mesure.AvecImage())
        return;
    BorneSelect = TmodeCourbes::bsNone;
    ui->UndoBtn->setEnabled(false);
    ui->EchelleBtn->setEnabled(true);
    Status(QStringLiteral("Send the data to Tavinexo"));
    ui->MesureBtn->setChecked(false);
    ui->MesureBtn->setStatusTip(QStringLiteral("Start measuring"));
    ui->MesureBtn->setText(QStringLiteral("Measure"));
    auto& d = *dialogue_->ui;
    // Read once and given to both calls, so the text built and the way it is transferred agree on
    // whether a page already exists.
    const bool avecPage = pageCourante != 0;
    // A local object, so its destructor runs when the method returns, after close().
    const TremiseFenetre remise(this);
    TransfereImage(TexteCourbes(mesure, QCoreApplication::applicationFilePath(), avecPage, d.NomX->text(),
                                d.NomY->text(), d.UniteX->text(), d.UniteY->text(), d.signifx->text(),
                                d.signify->text(), NomFichier),
                   avecPage, acqCourbes);
    close();
}

bool TCourbesForm::ExportePython(const QString& nom)
{
    auto& d = *dialogue_->ui;
    // PythonBtnClick builds its script from the same arguments; a change to them belongs in both
    // places.
    return EcritScriptImage(nom, ScriptPythonCourbes(mesure, d.NomX->text(), d.NomY->text(), d.UniteX->text(), d.UniteY->text()),
                            aideCourbes);
}

void TCourbesForm::PythonBtnClick()
{
    auto& d = *dialogue_->ui;
    ExporteScript(ScriptPythonCourbes(mesure, d.NomX->text(), d.NomY->text(), d.UniteX->text(), d.UniteY->text()), aideCourbes);
}

void CableCourbes(TFTavinexoMain& cadre)
{
    // The window is made at the first request and reused afterwards. Its constructor stores it in
    // CourbesForm, so the result of new is not kept here; the frame, as parent, deletes it, and
    // the destructor then clears the pointer.
    EnregistreFabriqueFenetre(TfenetreCadre::courbes, [](TFTavinexoMain& c) -> QWidget* {
        if (CourbesForm == nullptr)
            new TCourbesForm(&c);
        return CourbesForm;
    });
    cadre.UpdateMenuItems();
}
