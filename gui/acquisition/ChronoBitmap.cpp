/*
 * Lets the user read successive positions off a photograph and send them to the main program as
 * text or as a Python script. Loading a picture opens the scale dialog, which then allows
 * measuring; clicks place, move or delete points, and handles set the origin and the two ends of
 * the scale. Points and handles are held by mesure in picture pixels, and pasZoom, computed when
 * painting, links them to window positions. BorneSelect is the current mode, which the buttons set
 * and the mouse and key handlers obey. Names and units live in the fields of the scale dialog,
 * from which the grid, the painting and the exports read them.
 */
#include "acquisition/ChronoBitmap.h"

#include "acquisition/ChronoEch.h"
#include "acquisition/fenetre_image.h"
#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "platform/couleurs.h"
#include "platform/curseurs.h"
#include "platform/images.h"
#include "shell/tavmain.h"
#include "ui_ChronoBitmap.h"
#include "ui_ChronoEch.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

#include <cmath>
#include <numbers>

using namespace grapheu;

// The one window of this kind: set by the constructor, cleared by the destructor, and tested by
// the factory in CableChrono.
TChronoForm* ChronoForm = nullptr;

namespace {

constexpr int aideChrono = 47;
const QString sectionChrono = QStringLiteral("Chronophoto");
const QString filtreImages = QStringLiteral("Images (*.bmp *.jpg *.jpeg *.gif *.png)");
// A dragged handle follows the mouse at most this often.
constexpr int delaiDeplacementChrono = 165;

// True while a handle is being dragged, as ImageMouseDown stores the handle itself as the mode.
bool EstRepere(TstyleDrag mode)
{
    return mode == bsOrigine || mode == bsEchelle1 || mode == bsEchelle2;
}

// Any mode that is not an end of the scale gives the origin, so callers must first know that they
// hold a handle.
TrepereChrono Repere(TstyleDrag mode)
{
    return mode == bsEchelle1 ? TrepereChrono::echelle1
           : mode == bsEchelle2 ? TrepereChrono::echelle2
                                : TrepereChrono::origine;
}

// An arrow from o along the unit vector u to e: a head of two strokes 2·T back and 2·T/3 aside, and
// a stroke of the same half-width across the axis at the origin.
void FlecheAxe(QPainter& p, QPointF o, QPointF e, QPointF u)
{
    // For an axis to the right, u = (1, 0) gives n = (0, 1); with t = 6 the head strokes end 12
    // back from the tip and 4 to each side.
    const double t = tailleMarqueEcran;
    const QPointF n(-u.y(), u.x());
    p.drawLine(o, e);
    p.drawLine(e, e - 2 * t * u + 2 * t / 3 * n);
    p.drawLine(e, e - 2 * t * u - 2 * t / 3 * n);
    p.drawLine(o - 2 * t / 3 * n, o + 2 * t / 3 * n);
}

void Croix(QPainter& p, QPointF c, double d)
{
    p.drawLine(c - QPointF(d, 0), c + QPointF(d, 0));
    p.drawLine(c - QPointF(0, d), c + QPointF(0, d));
}

} // namespace

// Uses the shared scale dialog when one exists, so its fields may be common to several windows,
// and otherwise creates one as a child. LitReglages must come before RemplitGrille, which needs
// the unit and the point colour for its titles and cells.
TChronoForm::TChronoForm(QWidget* parent)
    : TfenetreImage(parent), ui(new Ui::TChronoForm), TimerMove(new QTimer(this)),
      dialogue_(EchelleMecaBmpDlg ? EchelleMecaBmpDlg : new TEchelleMecaBmpDlg(this)), statut2_(new QLabel(this))
{
    ui->setupUi(this);
    ChronoForm = this;
    statut2_->setObjectName(QStringLiteral("StatusPanel2"));
    ui->StatusBar->addPermanentWidget(statut2_);
    TimerMove->setInterval(delaiDeplacementChrono);
    // Nothing is connected to this timer: it is only a gate, and ImageMouseMove asks whether it is
    // still running before moving a handle again.
    TimerMove->setSingleShot(true);
    Relie(ui->PaintBox, ui->ToolBar1, ui->Splitter, ui->StatusBar, ui->zoomUD);
    ui->Grid->verticalHeader()->hide();
    ui->Grid->verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);
    ui->Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    LitReglages();
    RemplitGrille();

    connect(ui->FileBtn, &QToolButton::clicked, this, [this] { FileBtnClick(); });
    connect(ui->EchelleBtn, &QToolButton::clicked, this, [this] { EchelleBtnClick(); });
    connect(ui->MesureBtn, &QToolButton::clicked, this, [this] { MesureBtnClick(); });
    connect(ui->RazBtn, &QToolButton::clicked, this, [this] { RazBtnClick(); });
    connect(ui->UndoBtn, &QToolButton::clicked, this, [this] { UndoBtnClick(); });
    connect(ui->SupprBtn, &QToolButton::clicked, this, [this] { SupprBtnClick(); });
    connect(ui->TavinexoBtn, &QToolButton::clicked, this, [this] { TavinexoBtnClick(); });
    connect(ui->PythonBtn, &QToolButton::clicked, this, [this] { PythonBtnClick(); });
    connect(ui->HelpBtn, &QToolButton::clicked, this, [] { AfficheAide(aideChrono); });
    connect(ui->ExiBtn, &QToolButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, [] { AfficheAide(aideChrono); });
    // Couleur[0] paints the scale and the axes, Couleur[1] the points. Without a picture a choice
    // is ignored, and loading one picks new colours anyway.
    connect(ui->CouleurAxeCB, &BoiteCouleur::couleurChoisie, this, [this](TColor c) {
        if (Abitmap.isNull())
            return;
        Couleur[0] = c;
        ui->PaintBox->update();
    });
    connect(ui->CouleurPointsCB, &BoiteCouleur::couleurChoisie, this, [this](TColor c) {
        if (Abitmap.isNull())
            return;
        Couleur[1] = c;
        // The position columns of the grid are written in the colour of the points, so the cells
        // must be made again.
        RemplitGrille();
        ui->PaintBox->update();
    });
}

TChronoForm::~TChronoForm()
{
    // Leaves the pointer alone if it has come to designate another window.
    if (ChronoForm == this)
        ChronoForm = nullptr;
    delete ui;
}

// ---- Settings

void TChronoForm::LitReglages()
{
    // Missing keys give red, metres and an unchecked y direction. The unit and the direction go
    // straight into the dialog's fields, where the rest of the window reads them.
    const TfichierIni ini(fichierIni);
    filtre = ini.ReadInteger(sectionChrono, QStringLiteral("Filtre"), 0);
    Couleur[0] = ini.ReadInteger(sectionChrono, QStringLiteral("Couleur0"), clRed);
    Couleur[1] = ini.ReadInteger(sectionChrono, QStringLiteral("Couleur1"), clRed);
    dialogue_->ui->UniteEdit->setText(ini.ReadString(sectionChrono, QStringLiteral("UniteX"), QStringLiteral("m")));
    dialogue_->ui->signeYCB->setChecked(ini.ReadBool(sectionChrono, QStringLiteral("SigneY"), false));
    ui->CouleurAxeCB->setCouleur(Couleur[0]);
    ui->CouleurPointsCB->setCouleur(Couleur[1]);
}

void TChronoForm::EcritReglages()
{
    TfichierIni ini(fichierIni);
    ini.WriteInteger(sectionChrono, QStringLiteral("Filtre"), filtre);
    ini.WriteInteger(sectionChrono, QStringLiteral("Couleur1"), Couleur[1]);
    ini.WriteString(sectionChrono, QStringLiteral("UniteX"), dialogue_->ui->UniteEdit->text());
    ini.WriteBool(sectionChrono, QStringLiteral("SigneY"), dialogue_->ui->signeYCB->isChecked());
    // A settings file that cannot be written loses the settings of this run only.
    ini.UpdateFile();
    NoteDossierImages();
}

void TChronoForm::closeEvent(QCloseEvent* evenement)
{
    // Runs at each closing, including the one that ends TavinexoBtnClick.
    EcritReglages();
    CacheLoupe();
    QWidget::closeEvent(evenement);
}

// ---- Picture

void TChronoForm::FileBtnClick()
{
    const QString nom = ChoisitImage(filtreImages);
    if (!nom.isEmpty())
        ChargeImage(nom);
}

// Swaps the picture only once the new one has been read, then resets the mode and buttons and ends
// with the scale dialog, so it returns after the user has closed that dialog.
bool TChronoForm::ChargeImage(const QString& nom)
{
    const QImage image = LitImage(nom, aideChrono);
    if (image.isNull())
        return false; // the window keeps its picture, points, handles and file name
    NomFichier = nom;
    Abitmap = image.convertToFormat(QImage::Format_RGB888);
    mesure.NouvelleImage(Abitmap.width(), Abitmap.height());
    // Both colours are chosen to stand out from the picture's mean colour, replacing the ones read
    // from the settings.
    Couleur[0] = Couleur[1] = CouleurContrastee(CouleurMoyenneBitmap(Abitmap), true);
    ui->CouleurAxeCB->setCouleur(Couleur[0]);
    ui->CouleurPointsCB->setCouleur(Couleur[1]);
    BorneSelect = bsNone;
    ui->MesureBtn->setChecked(false);
    // Measuring stays off until EchelleBtnClick turns it on again.
    ui->MesureBtn->setEnabled(false);
    ui->UndoBtn->setEnabled(false);
    ui->TavinexoBtn->setEnabled(false);
    ui->SupprBtn->setEnabled(false);
    ui->RazBtn->setEnabled(false);
    ui->EchelleBtn->setEnabled(true);
    RemplitGrille();
    setWindowTitle(QStringLiteral("Reading a chronophotograph [") + QFileInfo(nom).fileName() + u']');
    Status(QStringLiteral("Click on the points to mark"));
    ui->PaintBox->update();
    // Returns when the dialog is closed, accepted or not. It writes its own status text, hence the
    // message set after it.
    EchelleBtnClick();
    Status(QStringLiteral("Click on the Scale button for the settings"));
    return true;
}

// ---- Scale

void TChronoForm::EchelleBtnClick()
{
    // mesure lends its three values to the dialog and takes them back only on acceptance. What
    // follows the dialog runs on cancel too: the mode is reset, measuring is allowed and the scale
    // is computed again.
    if (Abitmap.isNull())
        return;
    dialogue_->AvecT = mesure.AvecT;
    dialogue_->Longueur = mesure.Longueur;
    dialogue_->deltaT = mesure.deltaT;
    if (dialogue_->exec() == QDialog::Accepted) {
        mesure.AvecT = dialogue_->AvecT;
        mesure.Longueur = dialogue_->Longueur;
        mesure.deltaT = dialogue_->deltaT;
        // 1 means that y grows downwards, like picture rows, and -1 upwards; ImagePaint draws the
        // vertical arrow accordingly.
        mesure.signeY = dialogue_->ui->signeYCB->isChecked() ? 1 : -1;
    }
    ui->PaintBox->update();
    BorneSelect = bsNone;
    Status(QStringLiteral("|Click to save the point"));
    statut2_->clear();
    ui->MesureBtn->setEnabled(true);
    ui->EchelleBtn->setEnabled(true);
    // -1 means that no existing point is picked up, so the next click adds one.
    pointCourant = -1;
    CalculEchelle();
}

// The grid is refilled even when no scale could be computed, so it always shows the present state
// of mesure. The result lets ImageMouseUp undo a bad drag.
bool TChronoForm::CalculEchelle()
{
    const bool calcule = mesure.CalculEchelle();
    RemplitGrille();
    return calcule;
}

// Rebuilds the titles and the cells from the dialog and mesure. Nothing refreshes the grid by
// itself, so it must be called after a change to the points, the scale, the units or the point
// colour.
void TChronoForm::RemplitGrille()
{
    auto& d = *dialogue_->ui;
    QTableWidget* g = ui->Grid;
    QStringList titres{d.nomT->text() + u'(' + d.UniteT->text() + u')', d.NomX->text() + u'(' + d.UniteEdit->text() + u')',
                       d.NomY->text() + u'(' + d.UniteEdit->text() + u')'};
    // Columns beyond the third get empty titles, otherwise Qt would show their numbers.
    while (titres.size() < g->columnCount())
        titres << QString();
    g->setHorizontalHeaderLabels(titres);
    // With 5 points in 5 rows the grid grows to 9 rows. It never shrinks, so rows left by removed
    // points are written again below.
    const int n = mesure.NbrePoints();
    // Row i holds point i; a few empty rows follow for the next points.
    if (g->rowCount() < n + 1)
        g->setRowCount(n + 4);
    const QColor temps = plateforme::VersQColor(clBlack);
    const QColor positions = plateforme::VersQColor(CouleurTexteGrille(Couleur[1]));
    for (int i = 0; i < g->rowCount(); ++i) {
        const QString textes[3] = {TempsGrille(i, mesure.deltaT), mesure.ValeurX(i), mesure.ValeurY(i)};
        for (int c = 0; c < std::min(3, g->columnCount()); ++c) {
            auto* item = new QTableWidgetItem(textes[c]);
            item->setForeground(c == 0 ? temps : positions);
            // The table takes ownership of the item and deletes the one it replaces.
            g->setItem(i, c, item);
        }
    }
    // Puts the current cell on the row of the next point.
    if (n < g->rowCount())
        g->setCurrentCell(n, 0);
}

// ---- Painting

void TChronoForm::ImagePaint()
{
    if (Abitmap.isNull())
        return;
    // Qt allows painting on a widget only during its paint event, which is why the other methods
    // call update() rather than this one.
    QPainter p(ui->PaintBox);
    const int l = mesure.largeur();
    const int h = mesure.hauteur();
    // The whole picture must fit: 1000 × 500 in a box of 500 × 400 gives min(0.8, 0.5) = 0.5,
    // shown as 500 × 250. The mouse handlers reuse this value, so they do nothing until it is
    // positive.
    pasZoom = std::min(double(ui->PaintBox->height()) / h, double(ui->PaintBox->width()) / l);
    // The handles stay inside the picture.
    for (TrepereChrono r : {TrepereChrono::origine, TrepereChrono::echelle1, TrepereChrono::echelle2}) {
        // std::clamp needs its upper bound not below the lower one. In a picture 8 wide, l - 5 is
        // 3, and std::max raises it to 5.
        const QPointF q = mesure.repere(r);
        mesure.FixeRepere(r, QPointF(std::clamp(q.x(), 5.0, std::max(5.0, l - 5.0)), std::clamp(q.y(), 5.0, std::max(5.0, h - 5.0))));
    }
    // Rounds to whole pixels as RepereProche does, so a handle is caught where it is drawn.
    const auto ecran = [this](QPointF q) { return QPointF(std::nearbyint(q.x() * pasZoom), std::nearbyint(q.y() * pasZoom)); };
    LargeurAff = ArrondiEntier(l * pasZoom);
    HauteurAff = ArrondiEntier(h * pasZoom);
    p.drawImage(QRect(0, 0, LargeurAff, HauteurAff), Abitmap);
    const double d = 3 * echelleEcran;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(plateforme::VersQColor(Couleur[1]), echelleEcran));
    for (int i = 0; i < mesure.NbrePoints(); ++i) {
        const QPointF c = ecran(QPointF(mesure.points()[i].x, mesure.points()[i].y));
        Croix(p, c, d);
        p.drawText(QRectF(c + QPointF(d, d), QSizeF(200, 40)), Qt::AlignLeft | Qt::AlignTop, QString::number(i));
    }

    p.setPen(QPen(plateforme::VersQColor(Couleur[0]), echelleEcran));
    const QPointF a = ecran(mesure.repere(TrepereChrono::echelle1));
    const QPointF b = ecran(mesure.repere(TrepereChrono::echelle2));
    p.drawLine(a, b);
    Croix(p, a, d);
    Croix(p, b, d);
    // The length of the scale along the vector, never upside down.
    double angle = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / std::numbers::pi;
    // A scale drawn from right to left at 170° is written at -10°, along the same line but
    // readable.
    if (angle > 90)
        angle -= 180;
    else if (angle < -90)
        angle += 180;
    const auto& dlg = *dialogue_->ui;
    const QString longueur = dlg.EchelleEdit->text() + u' ' + dlg.UniteEdit->text();
    QFont police = p.font();
    police.setPointSize(12);
    // The font, the shift to the middle of the scale and the rotation apply to this text only;
    // without the restore the axes would be drawn turned. The text is centred on the origin of the
    // shifted axes, with its baseline just above the line.
    p.save();
    p.setFont(police);
    p.translate((a + b) / 2);
    p.rotate(angle);
    const double largeurTexte = p.fontMetrics().horizontalAdvance(longueur);
    p.drawText(QPointF(-largeurTexte / 2, -p.fontMetrics().descent() - 2), longueur);
    p.restore();

    const QPointF o = ecran(mesure.repere(TrepereChrono::origine));
    p.drawRect(QRectF(o - QPointF(d, d), o + QPointF(d, d)));
    // The arrow covers two thirds of the picture but stops 5 pixels short of its edge: in a width
    // of 600, an origin at 50 gives 450, and one at 300 gives 595 instead of 700. The vertical
    // arrow follows the same rule, up or down with signeY.
    const double finX = std::min(o.x() + 2.0 * LargeurAff / 3, LargeurAff - 5.0);
    FlecheAxe(p, o, QPointF(finX, o.y()), QPointF(1, 0));
    const double finY = mesure.signeY > 0 ? std::min(o.y() + 2.0 * HauteurAff / 3, HauteurAff - 5.0)
                                          : std::max(o.y() - 2.0 * HauteurAff / 3, 5.0);
    FlecheAxe(p, o, QPointF(o.x(), finY), QPointF(0, mesure.signeY > 0 ? 1 : -1));
    // Each repaint gives the keyboard focus to EditBidon, taking it from whatever control had it.
    ui->EditBidon->setFocus();
}

// ---- Points

void TChronoForm::MajBoutons()
{
    const int n = mesure.NbrePoints();
    ui->UndoBtn->setEnabled(n > 0);
    ui->SupprBtn->setEnabled(n > 0);
    ui->RazBtn->setEnabled(n > 0);
    // Sending asks for at least three points, the other buttons for one.
    ui->TavinexoBtn->setEnabled(n > 2);
}

void TChronoForm::MesureBtnClick()
{
    if (Abitmap.isNull()) {
        ui->MesureBtn->setChecked(false);
        return;
    }
    // Qt has already toggled a checkable button when clicked arrives, so unchecked here means that
    // the user wants to stop.
    if (!ui->MesureBtn->isChecked()) {
        StopBtnClick();
        return;
    }
    BorneSelect = bsMesure;
    // At zoom 1 there is no lens and a target cursor is shown; above 1 ImageMouseMove shows the
    // lens and the cursor is hidden.
    ui->PaintBox->setCursor(ui->zoomUD->value() == 1 ? plateforme::CurseurEcran(plateforme::crCible)
                                                     : QCursor(Qt::BlankCursor));
    Status(QStringLiteral("|Click to save the point"));
    // Keeps the scale dialog out of reach until StopBtnClick.
    ui->EchelleBtn->setEnabled(false);
    pointCourant = -1;
    // One column for the time and two for each of the NbreSE: 2 gives 5 columns. Set before
    // RemplitGrille, which pads its titles to this count.
    ui->Grid->setColumnCount(2 * dialogue_->ui->NbreSE->value() + 1);
    RemplitGrille();
    ui->Grid->setCurrentCell(0, 0);
    ui->MesureBtn->setText(QStringLiteral("Stop"));
    ui->MesureBtn->setToolTip(QStringLiteral("Stop measuring"));
}

void TChronoForm::StopBtnClick()
{
    // The lens serves the measure: it goes with it.
    CacheLoupe();
    BorneSelect = bsNone;
    // Needed when the stop comes from TavinexoBtnClick. setChecked does not emit clicked, so
    // MesureBtnClick is not called again.
    ui->MesureBtn->setChecked(false);
    ui->UndoBtn->setEnabled(false);
    ui->EchelleBtn->setEnabled(true);
    ui->PaintBox->unsetCursor();
    Status(QStringLiteral("Send the data to Tavinexo"));
    ui->MesureBtn->setText(QStringLiteral("Measure"));
    ui->MesureBtn->setToolTip(QStringLiteral("Start measuring"));
}

// Adds a point, or moves the one whose index ImageMouseDown left in pointCourant. The position is
// in window pixels and pasZoom goes with it. On refusal nothing is redrawn, and a message appears
// only when the list is full.
void TChronoForm::PlacePoint(QPointF position)
{
    if (!mesure.PlacePoint(position.x(), position.y(), pasZoom, pointCourant)) {
        if (mesure.Plein())
            AfficheMessage(QStringLiteral("%1 points at most").arg(TmesureChrono::maxPoints));
        return;
    }
    // Forgets the moved point, otherwise the next placement without a press, by a key, would move
    // it again.
    pointCourant = -1;
    MajBoutons();
    RemplitGrille();
    ui->PaintBox->update();
}

// Deletion serves for one click: the mode and status saved by SupprBtnClick come back even when no
// point was under the pointer.
void TChronoForm::SupprimePoint(QPointF position)
{
    if (mesure.SupprimePoint(position.x(), position.y(), pasZoom)) {
        MajBoutons();
        RemplitGrille();
        ui->PaintBox->update();
    }
    BorneSelect = oldBorne;
    Status(oldStatus);
}

void TChronoForm::UndoBtnClick()
{
    mesure.RetireDernier();
    MajBoutons();
    RemplitGrille();
    ui->PaintBox->update();
}

void TChronoForm::SupprBtnClick()
{
    if (Abitmap.isNull())
        return;
    // Saved for SupprimePoint, so that deleting a point in the middle of a measure goes back to
    // measuring.
    oldBorne = BorneSelect;
    oldStatus = ui->StatusBar->currentMessage();
    BorneSelect = bsSuppr;
    ui->PaintBox->unsetCursor();
    Status(QStringLiteral("|Delete the point"));
    statut2_->clear();
}

void TChronoForm::RazBtnClick()
{
    mesure.Raz();
    // RemplitGrille writes three columns at most; this also empties the ones beyond. The titles
    // are kept.
    ui->Grid->clearContents();
    RemplitGrille();
    for (QToolButton* b : {ui->RazBtn, ui->UndoBtn, ui->SupprBtn, ui->TavinexoBtn})
        b->setEnabled(false);
    ui->MesureBtn->setEnabled(!Abitmap.isNull());
    ui->EchelleBtn->setEnabled(!Abitmap.isNull());
    ui->PaintBox->update();
}

// ---- Handles

TstyleDrag TChronoForm::RepereProche(QPointF position) const
{
    // Compares the sum of the two distances with the mark size, so 3 across and 4 down count as 7.
    // The origin is tested first and wins where handles overlap.
    for (TstyleDrag r : {bsOrigine, bsEchelle1, bsEchelle2}) {
        const QPointF q = mesure.repere(Repere(r));
        const double dx = std::nearbyint(q.x() * pasZoom) - position.x();
        const double dy = std::nearbyint(q.y() * pasZoom) - position.y();
        if (std::fabs(dx) + std::fabs(dy) < tailleMarqueEcran)
            return r;
    }
    return bsNone;
}

// Clamps in window pixels to stay 5 inside the shown picture, then stores whole picture pixels:
// 101 at a zoom of 0.5 becomes 202. The scale is not computed here but once, on release.
void TChronoForm::DeplaceRepere(TstyleDrag repere, QPointF position)
{
    const double x = std::clamp(position.x(), 5.0, std::max(5.0, LargeurAff - 5.0));
    const double y = std::clamp(position.y(), 5.0, std::max(5.0, HauteurAff - 5.0));
    mesure.FixeRepere(Repere(repere), QPointF(ArrondiEntier(x / pasZoom), ArrondiEntier(y / pasZoom)));
    ui->PaintBox->update();
}

// ---- Mouse

void TChronoForm::ImageMouseDown(QPointF position, Qt::MouseButton bouton)
{
    // Written as a negation so that a zoom that is not a number is refused along with zero.
    if (Abitmap.isNull() || !(pasZoom > 0))
        return;
    // Kept for ValideTouche, which has no position of its own.
    pointeur = position;
    if (BorneSelect == bsMesure) {
        // Only picks the point up: the move or the addition happens on release, in PlacePoint.
        pointCourant = mesure.PointVoisin(position.x(), position.y(), pasZoom);
        Status(pointCourant >= 0 ? QStringLiteral("|Move the point")
                                 : QStringLiteral("|Click to save the point"));
    } else if (BorneSelect == bsNone && bouton == Qt::LeftButton) {
        const TstyleDrag r = RepereProche(position);
        if (r != bsNone) {
            BorneSelect = r;
            // The place to return to if the drag ends with a scale that cannot be computed.
            repereAvant_ = mesure.repere(Repere(r));
        }
    }
}

void TChronoForm::ImageMouseMove(QPointF position, Qt::MouseButtons)
{
    if (Abitmap.isNull() || !(pasZoom > 0))
        return;
    pointeur = position;
    // Outside the picture the lens is hidden and a dragged handle stops following until the
    // pointer comes back or the button is released.
    if (position.x() <= 0 || position.y() <= 0 || position.x() >= LargeurAff || position.y() >= HauteurAff) {
        CacheLoupe();
        return;
    }
    if (BorneSelect == bsMesure) {
        const bool surPoint = mesure.PointVoisin(position.x(), position.y(), pasZoom) >= 0;
        if (ui->zoomUD->value() > 1)
            ui->PaintBox->setCursor(Qt::BlankCursor);
        else
            ui->PaintBox->setCursor(plateforme::CurseurEcran(surPoint ? plateforme::crCibleMove : plateforme::crCible));
        Status(surPoint ? QStringLiteral("|Move the point") : QStringLiteral("|Click to save the point"));
    } else if (EstRepere(BorneSelect)) {
        // Moves received while the timer runs are skipped; the last position is not lost, since
        // ImageMouseUp places the handle once more.
        if (!TimerMove->isActive()) {
            DeplaceRepere(BorneSelect, position);
            TimerMove->start();
        }
    } else if (BorneSelect == bsNone) {
        const TstyleDrag r = RepereProche(position);
        const QString aide = r == bsOrigine    ? QStringLiteral("Move origin")
                             : r == bsEchelle1 ? QStringLiteral("Move the start of the scale")
                             : r == bsEchelle2 ? QStringLiteral("Move the end of the scale")
                                               : QStringLiteral("|Right-click for the context menu");
        if (r == bsOrigine)
            ui->PaintBox->setCursor(plateforme::CurseurEcran(plateforme::crOrigine));
        else if (r != bsNone)
            ui->PaintBox->setCursor(plateforme::CurseurEcran(plateforme::crCibleMove));
        else
            ui->PaintBox->unsetCursor();
        ui->PaintBox->setToolTip(r == bsNone ? QString() : aide);
        Status(aide);
    }
    // The lens also serves handle drags and deletion, in any mode but the idle one.
    if (BorneSelect != bsNone && ui->zoomUD->value() > 1)
        AfficheLoupe(position);
    else
        CacheLoupe();
}

void TChronoForm::ImageMouseUp(QPointF position, Qt::MouseButton bouton)
{
    if (Abitmap.isNull() || !(pasZoom > 0) || bouton != Qt::LeftButton)
        return;
    pointeur = position;
    if (BorneSelect == bsMesure)
        PlacePoint(position);
    else if (BorneSelect == bsSuppr)
        SupprimePoint(position);
    else if (EstRepere(BorneSelect)) {
        // The end of a handle drag: placed without the time limit.
        const TstyleDrag repere = BorneSelect;
        DeplaceRepere(repere, position);
        TimerMove->stop();
        // The mode is cleared before the scale is tested, which is why repere holds its own copy
        // for putting the handle back.
        BorneSelect = bsNone;
        ui->PaintBox->unsetCursor();
        if (!CalculEchelle()) {
            // Both ends of the scale on one pixel give no length: the handle goes back.
            mesure.FixeRepere(Repere(repere), repereAvant_);
            // Computes again from the restored handle, so that mesure and the grid do not stay on
            // the failed scale.
            CalculEchelle();
            ui->PaintBox->update();
            AfficheMessage(QStringLiteral("The two ends of the scale must be apart"));
        }
    }
}

// ---- Keys and menu

void TChronoForm::ValideTouche()
{
    // Does from the keyboard what releasing the left button does, at the last pointer position.
    // With no preceding press, pointCourant is normally -1 and a point is added.
    if (BorneSelect == bsMesure)
        PlacePoint(pointeur);
    else if (BorneSelect == bsSuppr)
        SupprimePoint(pointeur);
}

// No context menu during a handle drag.
bool TChronoForm::MenuPermis() const
{
    return !EstRepere(BorneSelect);
}

// ---- Results

void TChronoForm::TavinexoBtnClick()
{
    if (Abitmap.isNull())
        return;
    // Leaves the measuring mode and hides the lens before anything is sent, as the window may stay
    // open if no text comes out.
    StopBtnClick();
    ui->MesureBtn->setEnabled(true);
    ui->RazBtn->setEnabled(mesure.NbrePoints() > 0);
    // The text must be made with the scale of the present handles and dialog values.
    CalculEchelle();
    auto& d = *dialogue_->ui;
    const bool avecPage = pageCourante != 0;
    const QStringList texte = TexteChrono(mesure, avecPage, d.nomT->text(), d.NomX->text(), d.NomY->text(),
                                          d.UniteT->text(), d.UniteEdit->text(), NomFichier);
    // An empty list means that nothing can be sent: the user is told and the window keeps its
    // points.
    if (texte.isEmpty()) {
        AfficheMessage(messageZoneEtroite);
        return;
    }
    const TremiseFenetre remise(this);
    TransfereImage(texte, avecPage, acqChronophoto);
    close();
}

// Writes the same script as PythonBtnClick, but to the file name given, and returns whether
// EcritScriptImage succeeded.
bool TChronoForm::ExportePython(const QString& nom)
{
    auto& d = *dialogue_->ui;
    return EcritScriptImage(nom, ScriptPythonChrono(mesure, d.NomX->text(), d.NomY->text()), aideChrono);
}

void TChronoForm::PythonBtnClick()
{
    auto& d = *dialogue_->ui;
    ExporteScript(ScriptPythonChrono(mesure, d.NomX->text(), d.NomY->text()), aideChrono);
}

// Registers how to make the window rather than making it: it is created on first request, with the
// main frame as parent and owner.
void CableChrono(TFTavinexoMain& cadre)
{
    EnregistreFabriqueFenetre(TfenetreCadre::chrono, [](TFTavinexoMain& c) -> QWidget* {
        // The result of new is not kept because the constructor stores itself in ChronoForm. Once
        // the window is destroyed the pointer is null again, and the next request builds a new
        // one.
        if (ChronoForm == nullptr)
            new TChronoForm(&c);
        return ChronoForm;
    });
    // After the registration, so that the menu is updated with the factory in place.
    cadre.UpdateMenuItems();
}
