// The video window's pointing: the frame of reference (origin, axes, scale) moved with the mouse,
// the points clicked frame after frame, the table, undo and reset, and the hand-over.
#include "acquisition/RollingShutterCalc.h"
#include "acquisition/Videoffmpeg.h"
#include "acquisition/Videoffmpeg_repere.h"
#include "platform/curseurs.h"
#include "ui_Videoffmpeg.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>

#include <cmath>
#include <numbers>

using namespace grapheu;

namespace {

// The leading bar leaves the pop-up part of the hint empty, so the picture is not covered while
// the user aims at the origin; the frame number is appended by the caller.
const QString texteOrigine = QStringLiteral("|Click at the origin of point No. ");

// True for the five marks that are dragged. The measuring and tracking modes are left out, so the
// mouse handlers treat their moves and releases differently.
bool EstPoignee(TstyleDrag mode)
{
    return mode == bsOrigine || mode == bsEchelle1 || mode == bsEchelle2 || mode == bsAxeX || mode == bsAxeY;
}

// Hint for the mark under the pointer or being dragged. These texts have no bar, so FixeHint shows
// each one whole both as tooltip and in the status bar.
QString TexteMode(TstyleDrag mode)
{
    switch (mode) {
    case bsOrigine:
        return QStringLiteral("Move origin");
    case bsEchelle1:
        return QStringLiteral("Move the start of the scale");
    case bsEchelle2:
        return QStringLiteral("Move the end of the scale");
    case bsAxeX:
        return QStringLiteral("Click and drag to change the orientation of the “horizontal” axis");
    case bsAxeY:
        return QStringLiteral("Click and drag to change the orientation of the “vertical” axis");
    default:
        return QStringLiteral("Right-click to choose a cursor");
    }
}

} // namespace

// Converts a point of the displayed picture to pixels of the source frame by dividing by zoomBmp:
// with a zoom of 2, (200, 100) gives (100, 50). A zoom of zero or less returns the point
// unchanged, which avoids a division by zero.
QPointF TffmpegForm::Source(QPointF affiche) const
{
    return zoomBmp > 0 ? affiche / static_cast<double>(zoomBmp) : affiche;
}

// Inverse of Source as long as zoomBmp is positive.
QPointF TffmpegForm::Affiche(QPointF source) const
{
    return source * static_cast<double>(zoomBmp);
}

// Builds the axes menu and connects the controls. It needs ui, TimerMove and TimerChrono to exist
// already, and must run once per window: a second call would connect every slot twice, so one
// click would act twice.
void TffmpegForm::RelieMesures()
{
    EchelleMenu = new QMenu(this);
    EchelleMenu->setObjectName(QStringLiteral("EchelleMenu"));
    auto* groupe = new QActionGroup(EchelleMenu);
    const QString textes[] = {QStringLiteral("Axis pointing up and to the right"),
                              QStringLiteral("Axis pointing down and to the right"),
                              QStringLiteral("Axis pointing up and to the left"),
                              QStringLiteral("Axis pointing down and to the left")};
    // The index i is what AxesClick decodes, so the order of the texts and the tests made there
    // must change together.
    for (int i = 0; i < 4; ++i) {
        QAction* action = EchelleMenu->addAction(textes[i]);
        action->setCheckable(true);
        action->setChecked(i == 0);
        groupe->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { AxesClick(i); });
    }
    // Without mouse tracking, Qt sends move events only while a button is held: neither the cursor
    // shown over a handle nor the magnifier would follow a free pointer.
    ui->imgPreview->setMouseTracking(true);
    ui->LoupePB->setMouseTracking(true);
    ui->imgPreview->installEventFilter(this);
    ui->LoupePB->installEventFilter(this);
    ui->EchelleEdit->installEventFilter(this);
    ui->PanelVideo->setFocusPolicy(Qt::StrongFocus);
    ui->LoupePB->setCursor(Qt::BlankCursor);
    connect(ui->MesureBtn, &QToolButton::clicked, this, &TffmpegForm::MesureBtnClick);
    connect(ui->UndoBtn, &QToolButton::clicked, this, &TffmpegForm::UndoBtnClick);
    connect(ui->RazBtn, &QToolButton::clicked, this, &TffmpegForm::RazBtnClick);
    connect(ui->RazAxes, &QToolButton::clicked, this, &TffmpegForm::RazAxesClick);
    connect(ui->TavinexoBtn, &QToolButton::clicked, this, &TffmpegForm::TavinexoBtnClick);
    connect(ui->ChronoPhotoBtn, &QToolButton::clicked, this, &TffmpegForm::ChronoPhotoBtnClick);
    // The clicked signal is not emitted by setChecked. AxesClick can therefore tick this box
    // itself without altitudeCBClick running and turning the Y axis over a second time.
    connect(ui->altitudeCB, &QCheckBox::clicked, this, &TffmpegForm::altitudeCBClick);
    connect(ui->origineMobileCB, &QCheckBox::clicked, this, &TffmpegForm::OrigineItemClick);
    connect(ui->CouleurPointsCB, &BoiteCouleur::couleurChoisie, this, &TffmpegForm::CouleurPointsCBChange);
    for (QCheckBox* boite : {ui->TraceEchCB, ui->TracePointsCB, ui->EtiquetteCB, ui->MesureAutoCB})
        connect(boite, &QCheckBox::clicked, this, &TffmpegForm::CouleurAxeCBChange);
    connect(ui->zoomUD, &QSpinBox::valueChanged, this, &TffmpegForm::zoomUDChange);
    // The timer stops at its first timeout, so it acts as a single delay: while it is active,
    // PaintBoxMouseMove skips drag moves, which limits how often the picture is redrawn.
    connect(TimerMove, &QTimer::timeout, TimerMove, &QTimer::stop);
    connect(TimerChrono, &QTimer::timeout, this, [this] {
        // A frame that could not be shown yet (still being written) is tried again before moving on.
        if (indexCourant != ui->TrackBar->value())
            AfficheImage();
        else
            SuivantBtnClick();
    });
}

// Splits the hint at its first bar: "a|b" gives the tooltip "a" and the status message "b", while
// a hint without a bar is used whole in both. With legende true the long part also becomes the
// window title; the hover and drag hints pass false so that the title does not change with each
// move.
void TffmpegForm::FixeHint(const QString& hint, bool legende)
{
    Hint = hint;
    // The short part of a hint pops up over the picture; the long part goes to the status bar.
    for (QWidget* w : {static_cast<QWidget*>(this), ui->PanelVideo, static_cast<QWidget*>(ui->imgPreview)})
        w->setToolTip(hint.section(u'|', 0, 0));
    ui->Status->showMessage(hint.contains(u'|') ? hint.section(u'|', 1) : hint);
    if (legende)
        FormShowHint(hint);
}

// Same split as FixeHint, for a single control: the long part becomes its status tip, shown by Qt
// when the pointer is over it, instead of an immediate message.
void TffmpegForm::FixeBulle(QWidget* controle, const QString& hint)
{
    controle->setToolTip(hint.section(u'|', 0, 0));
    controle->setStatusTip(hint.contains(u'|') ? hint.section(u'|', 1) : hint);
}

// Puts the long part of the hint in the window title. An empty hint, or one ending with its bar,
// brings back the normal title with the file name, which is why the methods that end a measure
// pass an empty QString.
void TffmpegForm::FormShowHint(const QString& hint)
{
    const qsizetype barre = hint.indexOf(u'|');
    const QString long_ = barre >= 0 ? hint.mid(barre + 1) : hint;
    if (!long_.isEmpty()) {
        setWindowTitle(long_);
        return;
    }
    QString titre = QStringLiteral("Playing a video file with ffmpeg");
    const QString nom = nomFichier.isEmpty() ? nomOriginal : nomFichier;
    if (!nom.isEmpty())
        titre += QStringLiteral(" [") + QFileInfo(nom).fileName() + u']';
    setWindowTitle(titre);
}

// ---- Handles

TstyleDrag TffmpegForm::ChercheBorne(double x, double y, bool prendre)
{
    // The coordinates are those of the displayed picture, like PointRepere, so the catching
    // distance stays the same on screen whatever the zoom.
    const QPointF p(x, y);
    TstyleDrag resultat = bsNone;
    // The first mark close enough wins, so the order sets the priority: where the origin and an
    // end of the scale overlap, the origin is taken.
    for (const TstyleDrag b : {bsOrigine, bsEchelle1, bsEchelle2, bsAxeX, bsAxeY}) {
        const QPointF d = PointRepere[b] - p;
        if (std::hypot(d.x(), d.y()) < tailleMarqueEcran) {
            resultat = b;
            break;
        }
    }
    // No mark is near: the pointer may still be on one of the axis lines, away from its handle.
    if (resultat == bsNone) {
        const int axe = AxeSousPoint(PointRepere[bsOrigine], p, angleX, signeY);
        if (axe != 0) {
            resultat = axe == 1 ? bsAxeX : bsAxeY;
            // On a press, the axis handle jumps to the point caught on the line, so the drag
            // starts under the pointer. A mere hover passes false and must leave the axes as they
            // are.
            if (prendre)
                PointRepere[resultat] = p;
        }
    }
    if (resultat == bsOrigine)
        ui->imgPreview->setCursor(plateforme::CurseurEcran(plateforme::crOrigine));
    else if (resultat != bsNone)
        ui->imgPreview->setCursor(Qt::SizeAllCursor);
    else
        ui->imgPreview->setCursor(Qt::ArrowCursor);
    return resultat;
}

// Restores the link between the two axes after a mark has moved. BorneSelect says which mark
// leads, so this must run before ChangeBorne clears the selection. With a scale end or a measured
// point selected, neither axis handle moves.
void TffmpegForm::ContraintAxes()
{
    const QPointF o = PointRepere[bsOrigine];
    switch (BorneSelect) {
    case bsAxeX:
        PointRepere[bsAxeY] = AxeYSuitX(o, PointRepere[bsAxeX], PointRepere[bsAxeY], signeY);
        break;
    case bsAxeY:
        PointRepere[bsAxeX] = AxeXSuitY(o, PointRepere[bsAxeX], PointRepere[bsAxeY], signeY);
        break;
    case bsOrigine:
        // angleX is recomputed only further down, so it still holds the orientation from before
        // the move: shifting the origin carries the axes along without turning them.
        AxesSuiventOrigine(o, angleX, signeY, PointRepere[bsAxeX], PointRepere[bsAxeY]);
        break;
    default:
        break;
    }
    // An X handle lying exactly on the origin has no direction, so the previous angle is kept.
    if (PointRepere[bsAxeX] != o)
        angleX = AngleVu(o, PointRepere[bsAxeX]);
    ui->RazAxes->setEnabled(true);
}

// The menu opens just under the button. popup returns at once; the choice arrives later through
// AxesClick.
void TffmpegForm::RazAxesClick()
{
    EchelleMenu->popup(ui->RazAxes->mapToGlobal(QPoint(0, ui->RazAxes->height())));
}

// Sets the axes to one of the four menu layouts around the present origin, which does not move.
void TffmpegForm::AxesClick(int item)
{
    const QList<QAction*> actions = EchelleMenu->actions();
    if (item < 0 || item >= actions.size())
        return;
    actions[item]->setChecked(true);
    // Items 2 and 3 point left, items 1 and 3 point down, as in the texts of RelieMesures.
    const bool gauche = item >= 2;
    const bool bas = item == 1 || item == 3;
    // The box is ticked when the Y axis is a quarter turn anticlockwise from the X axis on screen,
    // which holds for up-right and for down-left. Item 3 thus gives signeY = -1 and angleX = pi,
    // with the handles at o + (-d, 0) and o + (0, d).
    ui->altitudeCB->setChecked(item == 0 || item == 3);
    signeY = ui->altitudeCB->isChecked() ? -1 : 1;
    angleX = gauche ? std::numbers::pi : 0;
    const QPointF o = PointRepere[bsOrigine];
    const double d = LargeurAff / 4;
    PointRepere[bsAxeX] = o + QPointF(gauche ? -d : d, 0);
    // Screen ordinates grow downwards, so an axis pointing up has a negative offset.
    PointRepere[bsAxeY] = o + QPointF(0, bas ? d : -d);
    MajBoutons();
    AfficheImage();
}

// Reverses the Y axis alone; angleX is kept. RemplitGrille passes the new sign on through
// MajEchelle and rewrites the measures already in the table.
void TffmpegForm::altitudeCBClick()
{
    signeY = ui->altitudeCB->isChecked() ? -1 : 1;
    RemplitGrille();
    // Point reflection through the origin: with the origin at (100, 100), a handle at (100, 40)
    // goes to (100, 160).
    PointRepere[bsAxeY] = 2 * PointRepere[bsOrigine] - PointRepere[bsAxeY];
    AfficheImage();
}

// CorrectionRS may still be null here, in which case the setting is read from the box later, by
// MajEchelle.
void TffmpegForm::OrigineItemClick()
{
    if (CorrectionRS)
        CorrectionRS->setwithOrigine(ui->origineMobileCB->isChecked());
    MajBoutons();
    AfficheImage();
}

void TffmpegForm::CouleurPointsCBChange()
{
    // Entry 0 is the colour of the axes. The lower bound of 1 protects it when PointCourant is 0,
    // that is while the moving origin is being clicked.
    Couleur[std::clamp(PointCourant, 1, 5)] = ui->CouleurPointsCB->couleur();
    AfficheImage();
}

// Also connected to the four display check boxes: for them, reading the colour again changes
// nothing and the redraw is what counts.
void TffmpegForm::CouleurAxeCBChange()
{
    Couleur[0] = ui->CouleurAxeCB->couleur();
    AfficheImage();
}

void TffmpegForm::zoomUDChange()
{
    // A factor of 1 means no magnifier; PaintBoxMouseMove draws it only from 2 upwards, so one
    // still on screen must be hidden here.
    if (ui->zoomUD->value() == 1)
        CacheLoupe();
}

// ---- Scale

bool TffmpegForm::MajEchelle()
{
    // Passes the frame of reference drawn on the picture to CorrectionRS. The result is false only
    // when the text of the scale could not be read; with no video open nothing is done and the
    // result is true.
    if (!ouvert_ || !CorrectionRS)
        return true;
    // The marks are kept in display coordinates but CorrectionRS receives source pixels, so the
    // measures do not depend on the size of the window.
    CorrectionRS->OrigineFixe = Source(PointRepere[bsOrigine]);
    bool lu = true;
    const double valeur = TexteVersReel(ui->EchelleEdit->text());
    // Unreadable text is replaced by the last valid length, and the rest of the settings are still
    // applied with that length.
    if (!std::isfinite(valeur)) {
        lu = false;
        ui->EchelleEdit->setText(FormatReelPrecision(LongueurEchelle));
        AfficheMessage(QStringLiteral("Incorrect scale"));
    } else {
        LongueurEchelle = valeur;
    }
    // A segment of no length gives no scale: the last one stays.
    const QPointF d = Source(PointRepere[bsEchelle1]) - Source(PointRepere[bsEchelle2]);
    const double pixels = std::hypot(d.x(), d.y());
    // The scale is a length per source pixel: a segment of 400 source pixels declared as 2 m gives
    // 0.005 m per pixel.
    if (pixels > 0)
        CorrectionRS->setechelle(LongueurEchelle / pixels);
    signeY = ui->altitudeCB->isChecked() ? -1 : 1;
    CorrectionRS->setsigneY(static_cast<float>(signeY));
    CorrectionRS->setangleX(angleX);
    CorrectionRS->setwithOrigine(ui->origineMobileCB->isChecked());
    return lu;
}

// MajEchelle runs first on its own, then again inside RemplitGrille. After a wrong entry the first
// call has already put the valid length back in the field, so the second one reads that.
void TffmpegForm::EchelleEditExit()
{
    MajEchelle();
    RemplitGrille();
    AfficheImage();
}

// ---- Table

void TffmpegForm::EnTetesGrille(int colonnes)
{
    // Row 0 holds the headings. Column 0 is the time and point k takes columns 2k - 1 and 2k, so
    // two points need five columns. A count of 0 keeps the columns as they are and only rewrites
    // the headings.
    QTableWidget* g = ui->Grid;
    if (colonnes > 0)
        g->setColumnCount(colonnes);
    const int n = ui->NbreSE->value();
    const auto fixe = [g](int c, const QString& texte) {
        // NbreSE may have been raised since the columns were set; headings without a column are
        // skipped.
        if (c < g->columnCount())
            g->setItem(0, c, new QTableWidgetItem(texte));
    };
    fixe(0, QStringLiteral("t(s)"));
    for (int k = 1; k <= n; ++k) {
        // With a single point the number is dropped: "x(m)" rather than "x1(m)".
        const QString numero = n == 1 ? QString() : QString::number(k);
        fixe(2 * k - 1, QStringLiteral("x") + numero + QStringLiteral("(m)"));
        fixe(2 * k, QStringLiteral("y") + numero + QStringLiteral("(m)"));
    }
}

// Empties the rows from the given one down without removing them; passing 1 keeps the headings.
// takeItem hands the item over to the caller, hence the delete, which does nothing for a cell that
// was already empty.
void TffmpegForm::VideLignes(int premiere)
{
    for (int r = premiere; r < ui->Grid->rowCount(); ++r)
        for (int c = 0; c < ui->Grid->columnCount(); ++c)
            delete ui->Grid->takeItem(r, c);
}

namespace {

// Takes the column before the row, the reverse of setItem. A column that does not exist is
// ignored, whereas a missing row makes the table grow with some to spare: writing row 10 of a
// table of 10 rows brings it to 15.
void Cellule(QTableWidget* g, int c, int r, const QString& texte)
{
    if (c >= g->columnCount())
        return;
    if (r >= g->rowCount())
        g->setRowCount(r + 5);
    g->setItem(r, c, new QTableWidgetItem(texte));
}

// A position the tracker did not find shows as an empty cell.
QString TexteCoordonnee(double valeur, const QString& texte)
{
    // The tracker marks a missing position with a value that is not finite.
    return std::isfinite(valeur) ? texte : QString();
}

} // namespace

// Rewrites the whole table from the positions held by CorrectionRS, so it is the call to make when
// the scale or the sign of an axis changes. Measure i goes to row i + 1, below the headings.
void TffmpegForm::RemplitGrille()
{
    if (!ouvert_ || !CorrectionRS)
        return;
    // Must come before the cells are written, so that CorrectionRS has the current origin, scale
    // and axes when it gives the values.
    MajEchelle();
    QTableWidget* g = ui->Grid;
    if (g->rowCount() < Nmes + 2)
        g->setRowCount(Nmes + 5);
    EnTetesGrille(0);
    const int n = ui->NbreSE->value();
    for (int i = 0; i < Nmes; ++i) {
        Cellule(g, 0, i + 1, CorrectionRS->StrT(i));
        for (int k = 1; k <= n; ++k) {
            Cellule(g, 2 * k - 1, i + 1,
                    TexteCoordonnee(CorrectionRS->valeurX(k, i), CorrectionRS->StrX(k, i)));
            Cellule(g, 2 * k, i + 1, TexteCoordonnee(CorrectionRS->valeurY(k, i), CorrectionRS->StrY(k, i)));
        }
    }
    // Clears what lies below the last complete frame, including the points already clicked on a
    // frame in progress, which Nmes does not count yet.
    VideLignes(Nmes + 1);
}

// ---- Measuring

void TffmpegForm::ReglagesMesure()
{
    // Uses CorrectionRS without testing it: the callers check the pointer first.
    CorrectionRS->setRSvalue(ui->RollingShutterSE->value());
    CorrectionRS->setNPoints(ui->NbreSE->value());
    CorrectionRS->sethauteur(Hauteur);
    CorrectionRS->setlargeur(Largeur);
    CorrectionRS->setangleX(angleX);
    CorrectionRS->setsigneY(static_cast<float>(signeY));
    CorrectionRS->setincertXY(ui->IncertitudeSE->value());
}

// Sets the state as well as the text: PointCourant becomes 0 when the origin has to be clicked on
// each frame, 1 otherwise. The number shown counts from 1, so callers pass Nmes + 1.
void TffmpegForm::PromptPremierPoint(int image)
{
    if (ui->origineMobileCB->isChecked()) {
        PointCourant = 0;
        FixeHint(texteOrigine + QString::number(image));
    } else {
        PointCourant = 1;
        FixeHint(ui->NbreSE->value() > 1
                     ? QStringLiteral("|Click on the first point of image No. %1").arg(image)
                     : QStringLiteral("|Click on the point to mark (image No. %1)").arg(image));
    }
}

// setChecked does not emit clicked, so this can be called from anywhere without running
// MesureBtnClick again.
void TffmpegForm::BoutonMesure(bool enCours)
{
    ui->MesureBtn->setChecked(enCours);
    ui->MesureBtn->setText(enCours ? QStringLiteral("Stop") : QStringLiteral("Measure"));
    FixeBulle(ui->MesureBtn,
              enCours ? QStringLiteral("|Stop measuring") : QStringLiteral("|Start measuring"));
}

// The button has already toggled when this runs: checked means start, unchecked means stop. Each
// refusal to start must therefore uncheck it again.
void TffmpegForm::MesureBtnClick()
{
    if (!ouvert_ || !CorrectionRS) {
        ui->MesureBtn->setChecked(false);
        return;
    }
    if (ui->MesureBtn->isChecked()) {
        // Frames measured and not processed yet: measuring by hand the same points goes on after
        // them, from the frame after the last one measured; tracking, or other points, would
        // drop them, which the user agrees to first.
        const bool enAttente = nonRemises_ && Nmes > 0 && Nmes <= TCorrectionRS::NbreMaxImages;
        // The frame number is recovered from the time stored: with 0.04 s per frame, a last
        // measure at 0.4 s and a step of 2, it is 10 + 2 = 12. lround is needed because the
        // quotient may fall just under the whole number.
        const int suivante =
            enAttente ? static_cast<int>(std::lround(CorrectionRS->Temps[static_cast<std::size_t>(Nmes - 1)] /
                                                     DureeImage)) +
                            ui->NimagesSE->value()
                      : 0;
        // Continuing requires the same number of points and the same choice of moving origin,
        // otherwise one series would mix frames holding different sets of positions. There must
        // also be room for one more measure, and a frame left to show.
        const bool suite =
            enAttente && !ui->MesureAutoCB->isChecked() && Nmes < TCorrectionRS::NbreMaxImages &&
            CorrectionRS->NPoints() == ui->NbreSE->value() &&
            origineMesures_ == ui->origineMobileCB->isChecked() && suivante <= ui->TrackBar->maximum();
        if (!suite && !AccepteNouvellesMesures()) {
            ui->MesureBtn->setChecked(false);
            return;
        }
        MajEchelle();
        ReglagesMesure();
        origineMesures_ = ui->origineMobileCB->isChecked();
        EnTetesGrille(2 * ui->NbreSE->value() + 1);
        if (suite) {
            ChangeBorne(bsMesure);
            // Only moves forward: if the user has already gone past that frame, measuring resumes
            // at the one chosen.
            if (ui->TrackBar->value() < suivante)
                ui->TrackBar->setValue(suivante);
            PromptPremierPoint(Nmes + 1);
            BoutonMesure(true);
            ui->PanelVideo->setFocus();
        } else {
            VideLignes(1);
            Nmes = 0;
            nonRemises_ = false;
            if (ui->MesureAutoCB->isChecked()) {
                // Tracking ends in FinChrono, which writes a picture to this name, so it has to be
                // set before DebutChrono. Here the picture goes to the temporary folder.
                nomFichierChrono = QDir(repertoireTemp).filePath(QStringLiteral("tavinexo.bmp"));
                DebutChrono();
            } else {
                ChangeBorne(bsMesure);
                if (ui->origineMobileCB->isChecked()) {
                    PointCourant = 0;
                    FixeHint(QStringLiteral("Origin of point No. 1"));
                } else {
                    PromptPremierPoint(1);
                }
                BoutonMesure(true);
                ui->PanelVideo->setFocus();
            }
        }
    } else {
        // Stopping a tracking under way goes through FinChrono, which writes the picture and keeps
        // the measures. In the other cases the timer is stopped and the working pictures are
        // released without being written.
        if (BorneSelect == bsChrono && ui->MesureAutoCB->isChecked()) {
            FinChrono();
        } else {
            TimerChrono->stop();
            bitmapInit = {};
            bitmapFin = {};
            ui->CibleLabel->hide();
        }
        ChangeBorne(bsNone);
        FormShowHint(QString());
        BoutonMesure(false);
    }
    MajBoutons();
    // Drawn again, on the same frame too: the crosses are those of the frames measured now.
    if (BorneSelect != bsNone)
        AfficheImage();
}

// True when nothing would be lost or when the user agrees. It only asks: the caller clears Nmes
// and nonRemises_.
bool TffmpegForm::AccepteNouvellesMesures()
{
    if (!nonRemises_ || Nmes <= 0)
        return true;
    // The text of one frame has no count to fill in (an .arg on it would warn).
    return ConfirmeOuiNonNonParDefaut(
        Nmes == 1 ? QStringLiteral("Measuring again drops the frame measured in the video, which has not been "
                                   "processed. Drop it?")
                  : QStringLiteral("Measuring again drops the %1 frames measured in the video, which have not "
                                   "been processed. Drop them?")
                        .arg(Nmes));
}

// Records one click and moves on to the next point or frame. Nmes grows only once the last point
// is in: with a moving origin and two points, the clicks for k = 0, 1 and 2 all go to the same
// index i, and the third one completes the frame.
void TffmpegForm::EnregistrePoint()
{
    if (!CorrectionRS)
        return;
    const int i = Nmes;
    const int k = PointCourant;
    const int n = ui->NbreSE->value();
    if (i >= TCorrectionRS::NbreMaxImages) {
        FinMesure();
        return;
    }
    // The position is written before the cells below, which ask CorrectionRS for the text of this
    // same point.
    CorrectionRS->EcritPosition(k, i, Source(PointRepere[bsMesure]));
    // The time comes from the frame number, not from the count of measures, so skipped frames
    // leave the right gap: frame 12 at 0.04 s per frame gives 0.48 s.
    CorrectionRS->EcritTemps(i, ui->TrackBar->value() * DureeImage);
    QTableWidget* g = ui->Grid;
    Cellule(g, 0, i + 1, CorrectionRS->StrT(i));
    // Point 0 is the moving origin: it is stored, but has no columns in the table.
    if (k > 0) {
        Cellule(g, 2 * k - 1, i + 1, CorrectionRS->StrX(k, i));
        Cellule(g, 2 * k, i + 1, CorrectionRS->StrY(k, i));
    }
    PointCourant = k + 1;
    if (ui->origineMobileCB->isChecked() && PointCourant == 1)
        FixeHint(n > 1 ? QStringLiteral("|Click on the first point of image No. %1").arg(i + 1)
                       : QStringLiteral("|Click on the point to mark (image No. %1)").arg(i + 1));
    else if (PointCourant <= n && (PointCourant >= 2 || n > 1))
        FixeHint(QStringLiteral("|Click on point %1 of image No. %2").arg(PointCourant).arg(i + 1));
    ui->UndoBtn->setEnabled(true);
    // Points are still missing on this frame, so the video does not advance.
    if (PointCourant <= n) {
        AfficheImage();
        return;
    }
    // The frame is complete.
    Nmes = i + 1;
    nonRemises_ = true;
    PromptPremierPoint(Nmes + 1);
    // At least four complete frames are needed, the same limit as in TavinexoBtnClick.
    ui->TavinexoBtn->setEnabled(Nmes > 3);
    if (ui->TrackBar->value() < ui->TrackBar->maximum() && Nmes < TCorrectionRS::NbreMaxImages) {
        const int avant = ui->TrackBar->value();
        SuivantBtnClick();
        // At the selection's end the video stays: the same frame is measured again.
        if (ui->TrackBar->value() == avant)
            AfficheImage();
    } else {
        FinMesure();
    }
}

// Ends a manual series when the video or the storage is exhausted. Nmes and nonRemises_ are left
// alone, so the measures can still be handed over or continued.
void TffmpegForm::FinMesure()
{
    ChangeBorne(bsNone);
    FormShowHint(QString());
    BoutonMesure(false);
    MajBoutons();
    AfficheImage();
}

void TffmpegForm::UndoBtnClick()
{
    // Lowering the count is enough: the positions stay in CorrectionRS, and the next clicks at
    // this index write over them.
    if (Nmes > 0)
        --Nmes;
    ui->UndoBtn->setEnabled(Nmes > 0);
    PromptPremierPoint(Nmes + 1);
    // Nmes is already lowered, so this is the row of the frame dropped: from 5 frames to 4, row 5
    // is emptied.
    for (int c = 0; c < ui->Grid->columnCount(); ++c)
        delete ui->Grid->takeItem(Nmes + 1, c);
    PrecedentBtnClick();
    AfficheImage();
}

// Drops all the measures after confirmation, keeping the headings, the axes and the scale.
void TffmpegForm::RazBtnClick()
{
    if (!ConfirmeOuiNon(QStringLiteral("Deletion of data"), 0))
        return;
    VideLignes(1);
    Nmes = 0;
    nonRemises_ = false;
    MajBoutons();
    AfficheImage();
}

// Gives the question to ask before the measures are lost, or an empty text when there is nothing
// to lose. It changes nothing: nonRemises_ is cleared by the hand-over, a reset or a new series.
QString TffmpegForm::MesuresEnAttente() const
{
    if (!nonRemises_ || Nmes <= 0)
        return {};
    return Nmes == 1
               ? QStringLiteral("The frame measured in the video has not been processed. Drop it?")
               : QStringLiteral("The %1 frames measured in the video have not been processed. Drop them?")
                     .arg(Nmes);
}

// ---- Hand-over

void TffmpegForm::TavinexoBtnClick()
{
    // Repeats the limit set on the button, so a direct call with too few frames does nothing.
    if (Nmes <= 3)
        return;
    ChangeBorne(bsNone);
    // Measuring is over: the caption stops asking for the next point.
    FormShowHint(QString());
    BoutonMesure(false);
    MajBoutons();
    SauveResultats();
}

void TffmpegForm::SauveResultats()
{
    if (!CorrectionRS)
        return;
    // A named object lives to the end of the method, so it still exists while close() runs; an
    // unnamed one would be destroyed on this very line.
    const TremiseFenetre remise(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MajEchelle();
    CorrectionRS->setwithOrigine(ui->origineMobileCB->isChecked());
    ReglagesMesure();
    // The count and the settings must all be in place before SauveData.
    CorrectionRS->setNbre(Nmes);
    CorrectionRS->setnomFichierVideo(nomFichier.isEmpty() ? nomOriginal : nomFichier);
    CorrectionRS->SauveData();
    // Cleared before close(), so that MesuresEnAttente no longer reports these measures while the
    // window is closing.
    nonRemises_ = false;
    QApplication::restoreOverrideCursor();
    MajBoutons();
    // The window steps aside for the document's windows, kept with its measures: a new document
    // laid its windows out meanwhile, and may have brought this one back among them.
    close();
}

// ---- Mouse and keys

void TffmpegForm::PaintBoxMouseDown(QPointF position, Qt::MouseButton bouton)
{
    // A press matters only when no mode is active. While measuring, it is the release that records
    // the point, which lets the user adjust the position with the button held.
    if (bouton != Qt::LeftButton || !ouvert_ || BorneSelect != bsNone)
        return;
    const TstyleDrag prise = ChercheBorne(position.x(), position.y(), true);
    // Kept so that PaintBoxMouseUp can undo a drag that would bring the two ends of the scale
    // together.
    repereAvant_ = PointRepere[prise];
    ChangeBorne(prise);
    MajBoutons();
    FixeHint(TexteMode(prise), false);
    if (prise != bsNone && indexCourant != ui->TrackBar->value())
        AfficheImage();
}

// Depending on the mode, a move shows which mark is under the pointer, moves the magnifier or
// drags a mark. During tracking it does nothing.
void TffmpegForm::PaintBoxMouseMove(QPointF position, Qt::MouseButtons)
{
    if (!ouvert_ || BorneSelect == bsChrono)
        return;
    const double x = position.x();
    const double y = position.y();
    // Outside the picture the magnifier disappears and a dragged mark stays at its last position.
    if (!(x > 0 && x < LargeurAff && y > 0 && y < HauteurAff)) {
        CacheLoupe();
        return;
    }
    const bool loupe = ui->zoomUD->value() >= 2;
    if (BorneSelect == bsNone) {
        FixeHint(TexteMode(ChercheBorne(x, y, false)), false);
    } else if (BorneSelect == bsMesure || BorneSelect == bsChronoInit) {
        if (loupe)
            DessineLoupe(x, y);
        else
            CacheLoupe();
    } else if (EstPoignee(BorneSelect) && !TimerMove->isActive()) {
        PointRepere[BorneSelect] = position;
        ContraintAxes();
        AfficheImage();
        if (loupe)
            DessineLoupe(x, y);
        else
            CacheLoupe();
        // Moves received before the timeout are dropped. The last position is not lost, since the
        // release writes it again.
        TimerMove->start();
    }
}

void TffmpegForm::PaintBoxMouseUp(QPointF position, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || !ouvert_)
        return;
    // Only clicks that record a point or choose a target are refused outside the picture.
    const bool dedans =
        position.x() >= 0 && position.x() < LargeurAff && position.y() >= 0 && position.y() < HauteurAff;
    if ((BorneSelect == bsMesure || BorneSelect == bsChronoInit) && !dedans)
        return;
    PointRepere[BorneSelect] = position;
    // A scale segment of no length would give no scale: its end goes back.
    if ((BorneSelect == bsEchelle1 || BorneSelect == bsEchelle2) &&
        std::hypot(PointRepere[bsEchelle1].x() - PointRepere[bsEchelle2].x(),
                   PointRepere[bsEchelle1].y() - PointRepere[bsEchelle2].y()) < 1)
        PointRepere[BorneSelect] = repereAvant_;
    // BorneSelect must still name the mark released, hence the call before ChangeBorne(bsNone).
    ContraintAxes();
    if (BorneSelect == bsMesure) {
        EnregistrePoint();
    } else if (EstPoignee(BorneSelect)) {
        // A drag may leave an axis handle at any distance from the origin; both are set again from
        // the origin and the angle, with a quarter of the displayed height as length.
        PlaceAxes(PointRepere[bsOrigine], angleX, signeY, HauteurAff / 4.0, PointRepere[bsAxeX],
                  PointRepere[bsAxeY]);
        // Otherwise the first moves of a new drag begun at once would be skipped.
        TimerMove->stop();
        ChangeBorne(bsNone);
        // The magnifier followed the drag; left at the release point it would hide the handle.
        CacheLoupe();
        AfficheImage();
    } else if (BorneSelect == bsChronoInit) {
        ChoisitCible();
    }
}

// Moves the pointer and clicks from the keyboard; the result is true when the key was used. Arrows
// move by 1 pixel, or 8 with Shift. Page Up and Page Down move by 8 vertically, or horizontally
// with Shift.
bool TffmpegForm::FormKeyDown(QKeyEvent* touche)
{
    const bool maj = touche->modifiers().testFlag(Qt::ShiftModifier);
    const int pas = maj ? 8 : 1;
    QPoint d;
    switch (touche->key()) {
    case Qt::Key_Left:
        d = QPoint(-pas, 0);
        break;
    case Qt::Key_Right:
        d = QPoint(pas, 0);
        break;
    case Qt::Key_Up:
        d = QPoint(0, -pas);
        break;
    case Qt::Key_Down:
        d = QPoint(0, pas);
        break;
    case Qt::Key_PageUp:
        d = maj ? QPoint(-8, 0) : QPoint(0, -8);
        break;
    case Qt::Key_PageDown:
        d = maj ? QPoint(8, 0) : QPoint(0, 8);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Acts like a click at the pointer, with the same limits as PaintBoxMouseUp. The key is
        // consumed even when no measure is under way.
        if (BorneSelect == bsMesure) {
            PointRepere[bsMesure] = ui->imgPreview->mapFromGlobal(QCursor::pos());
            if (PointRepere[bsMesure].x() >= 0 && PointRepere[bsMesure].x() < LargeurAff &&
                PointRepere[bsMesure].y() >= 0 && PointRepere[bsMesure].y() < HauteurAff)
                EnregistrePoint();
        }
        return true;
    default:
        return false;
    }
    QCursor::setPos(QCursor::pos() + d);
    // Called directly so that the hint or the magnifier follows at once; the handler ignores the
    // button argument.
    PaintBoxMouseMove(ui->imgPreview->mapFromGlobal(QCursor::pos()), Qt::NoButton);
    return true;
}

// Sorts the events of the watched widgets; returning true stops the event there, false lets the
// widget handle it as usual.
bool TffmpegForm::FiltreMesures(QObject* objet, QEvent* evenement)
{
    if (objet == ui->imgPreview || objet == ui->LoupePB) {
        const QEvent::Type type = evenement->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
            type != QEvent::MouseButtonRelease)
            return false;
        // The cast is valid because only the three mouse event types get past the test above.
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        QPointF position = souris->position();
        // The magnifier's events, in the picture's coordinates.
        if (objet == ui->LoupePB)
            position += ui->LoupePB->pos() - ui->imgPreview->pos();
        if (type == QEvent::MouseButtonPress) {
            // The keys that move the pointer and click go to the picture from now on.
            ui->PanelVideo->setFocus();
            PaintBoxMouseDown(position, souris->button());
        } else if (type == QEvent::MouseMove)
            PaintBoxMouseMove(position, souris->buttons());
        else
            PaintBoxMouseUp(position, souris->button());
        return true;
    }
    if (objet == ui->EchelleEdit) {
        if (evenement->type() == QEvent::FocusOut) {
            // The scale is applied when the field loses the focus, and the event still goes on so
            // that the field can finish its own handling.
            EchelleEditExit();
            return false;
        }
        if (evenement->type() != QEvent::KeyPress)
            return false;
        auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            EchelleEditExit();
            return true;
        }
        const QString texte = touche->text();
        // Keys that produce no text, such as the arrows, as well as Backspace and Tab, are left to
        // the field.
        if (texte.isEmpty() || touche->key() == Qt::Key_Backspace || touche->key() == Qt::Key_Tab)
            return false;
        const QChar c = texte.at(0);
        // Filters single characters only; whether the whole text is a number is decided by
        // MajEchelle.
        const bool permis = c.isDigit() || QStringLiteral("+,-.Ee%'").contains(c);
        return !permis;
    }
    // Keys typed in the scale field never get here, so the arrows there move the text cursor and
    // not the mouse pointer.
    if (evenement->type() == QEvent::KeyPress && (objet == ui->PanelVideo || objet == this))
        return FormKeyDown(static_cast<QKeyEvent*>(evenement));
    return false;
}
