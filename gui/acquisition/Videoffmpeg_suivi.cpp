// The video window's automatic tracking of coloured targets, and the chronophotograph it builds.
#include "acquisition/Videoffmpeg_suivi.h"
#include "acquisition/ChronoU.h"
#include "acquisition/RollingShutterCalc.h"
#include "acquisition/Videoffmpeg.h"
#include "platform/dialogue_fichier.h"
#include "platform/images.h"
#include "ui_Videoffmpeg.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cmath>

using namespace grapheu;

void TffmpegForm::MontreCible(const QString& texte)
{
    // The size is adjusted to the new text first; raise then brings the label above the picture it
    // is placed on.
    ui->CibleLabel->setText(texte);
    ui->CibleLabel->adjustSize();
    ui->CibleLabel->move(ui->imgPreview->pos() + QPoint(LargeurAff / 4, HauteurAff / 3));
    ui->CibleLabel->show();
    ui->CibleLabel->raise();
}

// Prepares a tracking series and waits for the targets to be clicked; the timer starts only in
// ChoisitCible, after the last one. The mode is set first so that these clicks are taken as
// targets.
void TffmpegForm::DebutChrono()
{
    if (!ouvert_ || !CorrectionRS)
        return;
    ChangeBorne(bsChronoInit);
    MajEchelle();
    if (ui->NbreSE->value() > 2) {
        AfficheMessage(QStringLiteral("One or two moving objects"));
        // Must come before ReglagesMesure, which copies this number into CorrectionRS.
        ui->NbreSE->setValue(2);
    }
    ReglagesMesure();
    origineMesures_ = ui->origineMobileCB->isChecked();
    TrackBarChange();
    if (selectionDebut > 0)
        ui->TrackBar->setValue(selectionDebut);
    Nmes = 0;
    nonRemises_ = false;
    // No frame has been followed yet.
    indexSuivi_ = -1;
    if (ui->origineMobileCB->isChecked()) {
        PointCourant = 0;
        MontreCible(QStringLiteral(" Click on origin to follow"));
    } else {
        PointCourant = 1;
        MontreCible(QStringLiteral(" Click on target to follow"));
    }
    // Both pictures start as the frame shown: bitmapInit serves as reference for the targets, and
    // bitmapFin is the one FinChrono writes.
    bitmapInit = VersBGR(imageSource);
    bitmapFin = bitmapInit;
    EnTetesGrille(2 * ui->NbreSE->value() + 1);
    VideLignes(1);
    MajBoutons();
}

// Takes one click as a target. With a moving origin and two objects, three clicks are needed, k
// going from 0 to 2, and tracking starts after the third.
void TffmpegForm::ChoisitCible()
{
    if (!CorrectionRS)
        return;
    const int k = PointCourant;
    const QPointF clic = Source(PointRepere[bsChronoInit]);
    // The first target is clicked on the frame shown then: tracking starts from that frame.
    if (k == (ui->origineMobileCB->isChecked() ? 0 : 1)) {
        bitmapInit = VersBGR(imageSource);
        bitmapFin = bitmapInit;
    }
    CorrectionRS->EcritTemps(0, ui->TrackBar->value() * DureeImage);
    CorrectionRS->EcritPosition(k, 0, clic);
    QTableWidget* g = ui->Grid;
    // Row 1 receives the first measure and has to exist before setItem.
    if (g->rowCount() < 2)
        g->setRowCount(5);
    g->setItem(1, 0, new QTableWidgetItem(CorrectionRS->StrT(0)));
    if (k > 0) {
        g->setItem(1, 2 * k - 1, new QTableWidgetItem(CorrectionRS->StrX(k, 0)));
        g->setItem(1, 2 * k, new QTableWidgetItem(CorrectionRS->StrY(k, 0)));
    }
    // The colour is read at the clicked point, in source pixels like the picture; entry 0 is the
    // moving origin.
    couleursCibles[static_cast<std::size_t>(k)] = CouleurCible(bitmapInit, clic);
    ui->CibleLabel->hide();
    MajBoutons();
    // The number of targets is the one tracking started with.
    if (k >= CorrectionRS->NPoints()) {
        ChangeBorne(bsChrono);
        for (QWidget* w : {ui->PanelVideo, static_cast<QWidget*>(ui->imgPreview)})
            w->setToolTip(QStringLiteral("Please wait"));
        // The clicked positions are the first measure, so SuitCible writes from index 1.
        Nmes = 1;
        nonRemises_ = true;
        // The clicked frame counts as done, otherwise it would be measured a second time.
        indexSuivi_ = ui->TrackBar->value();
        MajEchelle();
        TimerChrono->start();
        ui->StopBtn->setEnabled(true);
    } else {
        PointCourant = k + 1;
        MontreCible(PointCourant == 1 ? QStringLiteral(" Click on target to follow")
                                      : QStringLiteral(" Click on second target to follow"));
    }
}

// Measures the targets on the frame shown. The timer is stopped on entry so that no tick arrives
// during the search; afterwards it is either started again for the next frame or the series ends
// in FinChrono.
void TffmpegForm::SuitCible()
{
    TimerChrono->stop();
    if (!CorrectionRS)
        return;
    const int p = ui->TrackBar->value();
    // A frame shown again (a resize, a colour change) is not a new measure.
    if (p == indexSuivi_) {
        TimerChrono->start();
        return;
    }
    indexSuivi_ = p;
    if (Nmes >= TCorrectionRS::NbreMaxImages) {
        FinChrono();
        return;
    }
    // Read from CorrectionRS and not from the spin box, which may have been changed since tracking
    // started.
    const int n = CorrectionRS->NPoints();
    const int premier = ui->origineMobileCB->isChecked() ? 0 : 1;
    const TimageBGR image = VersBGR(imageSource);
    const int trouves =
        SuitCibles(image, bitmapInit, bitmapFin, couleursCibles, CorrectionRS->XY, premier, n, Nmes);
    // One target found is enough to keep the frame: with two objects, the one missing gets empty
    // cells. When none is found, Nmes does not grow and nothing of this frame is counted.
    if (trouves > 0) {
        CorrectionRS->EcritTemps(Nmes, p * DureeImage);
        QTableWidget* g = ui->Grid;
        if (g->rowCount() < Nmes + 2)
            g->setRowCount(Nmes + 5);
        g->setItem(Nmes + 1, 0, new QTableWidgetItem(CorrectionRS->StrT(Nmes)));
        for (int k = 1; k <= n; ++k) {
            const bool trouve = std::isfinite(CorrectionRS->XY[k][Nmes].x());
            g->setItem(Nmes + 1, 2 * k - 1,
                       new QTableWidgetItem(trouve ? CorrectionRS->StrX(k, Nmes) : QString()));
            g->setItem(Nmes + 1, 2 * k,
                       new QTableWidgetItem(trouve ? CorrectionRS->StrY(k, Nmes) : QString()));
        }
        // Raised last, since the lines above all use Nmes as the index of the frame being written.
        ++Nmes;
        nonRemises_ = true;
    }
    // Tracking ends at the first frame where no target is found, at the end of the selection, or
    // when the storage is full.
    if (trouves > 0 && p < selectionFin && Nmes < TCorrectionRS::NbreMaxImages)
        TimerChrono->start();
    else
        FinChrono();
}

// Ends tracking, writes the picture and, if the chronophotograph button started it, shows the
// result. The measures stay available.
void TffmpegForm::FinChrono()
{
    TimerChrono->stop();
    ChangeBorne(bsNone);
    BoutonMesure(false);
    // A width of 0 means there is no picture to write.
    if (bitmapFin.largeur > 0) {
        if (!DepuisBGR(bitmapFin).save(nomFichierChrono, "BMP"))
            AfficheErreur(QStringLiteral("The picture %1 could not be written: check that its folder exists "
                                         "and can be written to.")
                              .arg(QDir::toNativeSeparators(nomFichierChrono)),
                          0);
    }
    // Released only after the save; the empty picture also keeps a later call from writing the
    // file again.
    bitmapFin = {};
    bitmapInit = {};
    AfficheImage();
    if (ui->ChronoPhotoBtn->isChecked()) {
        // setChecked does not emit clicked, so ChronoPhotoBtnClick does not run again.
        ui->ChronoPhotoBtn->setChecked(false);
        // The pointer returned is not kept here: the next statement relies on the constructor
        // having set VideoChronoForm.
        if (!VideoChronoForm)
            new TVideoChronoForm(window());
        // The positions on the picture are NchronoSE frames apart.
        VideoChronoForm->Montre(nomFichierChrono, QStringLiteral("δt=") +
                                                      FormatReel3(DureeImage * ui->NchronoSE->value()) +
                                                      QStringLiteral("s"));
    }
    MajBoutons();
    TimerChrono->stop();
}

// As with the measure button, the new state is read here: checked starts a series, unchecked ends
// it. A refusal or a cancelled choice unchecks the button and leaves the earlier measures in
// place.
void TffmpegForm::ChronoPhotoBtnClick()
{
    if (!ouvert_) {
        ui->ChronoPhotoBtn->setChecked(false);
        return;
    }
    if (ui->ChronoPhotoBtn->isChecked()) {
        // Tracking starts a new series of measures.
        if (!AccepteNouvellesMesures()) {
            ui->ChronoPhotoBtn->setChecked(false);
            MajBoutons();
            return;
        }
        // When ChoisitFichierChrono is set, it supplies the name in place of the dialog.
        const QString nom =
            ChoisitFichierChrono
                ? ChoisitFichierChrono()
                : plateforme::FichierAEcrire(this, QStringLiteral("Save the chronophotograph"),
                                             repertoireImages, QStringLiteral("Bitmap (*.bmp)"));
        if (nom.isEmpty()) {
            ui->ChronoPhotoBtn->setChecked(false);
            MajBoutons();
            return;
        }
        // "chute" becomes "chute.BMP", while a name that already has a suffix is kept.
        nomFichierChrono = QFileInfo(nom).suffix().isEmpty() ? nom + QStringLiteral(".BMP") : nom;
        DebutChrono();
        return;
    }
    // The picture is delivered only if tracking has gone more than 10 frames past the start of the
    // selection: from frame 20, it must have reached frame 31.
    if (BorneSelect == bsChrono && ui->TrackBar->value() > selectionDebut + 10) {
        FinChrono();
        return;
    }
    // Too short to make a chronophotograph: nothing is delivered, and tracking stops.
    TimerChrono->stop();
    bitmapInit = {};
    bitmapFin = {};
    ui->CibleLabel->hide();
    ChangeBorne(bsNone);
    MajBoutons();
}
