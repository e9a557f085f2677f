// The quantities window's control of a simulation (the box of the control variable), the angle
// mode and the unit coefficients.
#include "shell/valeurs.h"

#include "ui_valeurs.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "reglages/tavmain_etat.h"
#include "shell/valeurs_simulation.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"
#include "util/uniteker.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace {

// Pages are numbered from 1, so the bounds are tested before the array is indexed. The result is
// null when no page is current or its slot is empty, and the callers below test for that.
Tpage* PageCouranteValeurs()
{
    return pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
}

// A button image made of a short text.
QIcon IconeTexte(const QString& texte, const QColor& couleur)
{
    QPixmap image(24, 24);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    QFont police = peintre.font();
    // One or two characters, such as "SI", are drawn at 16 pixels; a longer text such as "rad"
    // drops to 10 to fit the 24-pixel image.
    police.setPixelSize(texte.size() > 2 ? 10 : 16);
    police.setBold(true);
    peintre.setFont(police);
    peintre.setPen(couleur);
    peintre.drawText(image.rect(), Qt::AlignCenter, texte);
    return QIcon(image);
}

// Gives the step quantity a name that follows the filling: "Coeff" for an exponential one,
// otherwise a delta before the name of the first quantity, so "t" gives "Δt". It reads
// simulationLog, the mode last applied, not the check box, which may be ticked and still waiting.
void NommePas()
{
    Tgrandeur* pas = tabGrandeurs[cDeltaT];
    if (!pas || NbreGrandeurs == 0)
        return;
    pas->nom = simulationLog ? QStringLiteral("Coeff") : QStringLiteral("\u0394") + tabGrandeurs[0]->nom;
}

} // namespace

void TFValeurs::CableSimulation()
{
    for (QLineEdit* edit : {ui->NomEdit, ui->UniteEdit, ui->MiniEdit, ui->MaxiEdit, ui->NmesEdit, ui->DeltaEdit})
        edit->installEventFilter(this);
    // textEdited is emitted for typing but not for setText, so filling these fields from the
    // program marks nothing as changed. UniteEdit is left out: a new unit goes to the quantity in
    // UniteEditExit and is no change of the simulation's settings.
    for (QLineEdit* edit : {ui->NomEdit, ui->MiniEdit, ui->MaxiEdit, ui->NmesEdit, ui->DeltaEdit})
        connect(edit, &QLineEdit::textEdited, this, &TFValeurs::SimulationChange);
    // A narrow window must not squeeze a value to its last digits: each number field keeps room
    // for a signed value with a power of ten.
    const QString largeurNombre = QStringLiteral("-8.888\u00B710\u207B\u2078\u2078");
    for (QLineEdit* edit : {ui->MiniEdit, ui->MaxiEdit, ui->NmesEdit, ui->DeltaEdit})
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(largeurNombre) + 16);
    for (QCheckBox* boite : {ui->LogBox, ui->PagesIndependantesCB})
        connect(boite, &QCheckBox::toggled, this, &TFValeurs::SimulationChange);
    // The spin box serves only as a pair of arrows. Its value is put back to 0 after each click,
    // so the sign of the next value tells the direction again: a negative one means fewer points.
    // The signal is blocked for the reset, then released before the count is changed.
    connect(ui->NmesSpin, &QSpinBox::valueChanged, this, [this](int sens) {
        if (sens == 0)
            return;
        {
            const QSignalBlocker silence(ui->NmesSpin);
            ui->NmesSpin->setValue(0);
        }
        ChangeNmesSpin(sens < 0);
    });
}

// Prepares the box for the current page: the first quantity's name and unit, then the page's own
// settings through InitSimulationPage, which must come before AffSimulation shows them.
void TFValeurs::InitSimulation()
{
    Tpage* page = PageCouranteValeurs();
    if (!page)
        return;
    ui->SimulationBox->show();
    simulationMuette_ = true;
    if (NbreGrandeurs > 0) {
        ui->NomEdit->setText(tabGrandeurs[0]->nom);
        ui->UniteEdit->setText(tabGrandeurs[0]->nomUnite());
    }
    simulationMuette_ = false;
    InitSimulationPage(*page);
    AffSimulation();
}

// Fills the fields from the current page, never the other way round; outside simulation mode it
// does nothing. simulationMuette_ covers the whole filling, so that SimulationChange does not take
// it for the user's edit.
void TFValeurs::AffSimulation()
{
    Tpage* page = PageCouranteValeurs();
    if (modeAcquisition != acqSimulation || !page)
        return;
    simulationMuette_ = true;
    const double pas = LitDeltaSimulation(*page);
    ui->NmesEdit->setText(QString::number(page->nmes()));
    ui->DeltaEdit->setText(FormatReelGeneral(pas, 4, 1));
    NommePas();
    if (Tgrandeur* delta = tabGrandeurs[cDeltaT])
        ui->DeltaLabel->setText(delta->nom);
    // An exponential filling steps by a ratio: it has no sampling frequency to show.
    Tgrandeur* frequence = tabGrandeurs[cFrequence];
    // The frequence is the inverse of the step: a step of 0.01 shows 100, with the unit that the
    // quantity formats.
    if (simulationLog || !frequence)
        ui->FreqEchLabel->clear();
    else
        ui->FreqEchLabel->setText(QStringLiteral("Sampling: ") + frequence->formatNomEtUnite(1 / pas, false));
    // Both bounds share one precision, worked out from the maximum and the step.
    const int precision = PrecisionBornesSimulation(page->maxiSimulation, pas);
    ui->MiniEdit->setText(FormatReelGeneral(page->miniSimulation, precision, 1));
    ui->MaxiEdit->setText(FormatReelGeneral(page->maxiSimulation, precision, 1));
    ui->DeltaEdit->setEnabled(!ui->LogBox->isChecked());
    simulationMuette_ = false;
}

void TFValeurs::SimulationChange()
{
    // Done before the mute test, so the step field follows the check box even while the fields are
    // being filled.
    ui->DeltaEdit->setEnabled(!ui->LogBox->isChecked());
    if (simulationMuette_)
        return;
    // Only records that a change waits: nothing is computed here. The flag stays up until
    // CalculSimulation has read and applied the settings.
    MajSimulation = true;
    ui->MajBtn->setEnabled(true);
    DemarreRappel();
}

// Checks the fields against the current page, then shows the values again and marks the simulation
// as pending; the rows are computed later, by CalculSimulation. False means no page or a refused
// value, and the callers then do not go on to MajBtnClick.
bool TFValeurs::ValideSimulation(QObject* Sender)
{
    Tpage* page = PageCouranteValeurs();
    if (!page)
        return false;
    // The field just edited tells the check which value the user set. A sender other than the
    // three tested below counts as the number of points.
    TchampSimulation champ = TchampSimulation::nmes;
    if (Sender == ui->MiniEdit)
        champ = TchampSimulation::mini;
    else if (Sender == ui->MaxiEdit)
        champ = TchampSimulation::maxi;
    else if (Sender == ui->DeltaEdit)
        champ = TchampSimulation::delta;
    const TeditsSimulation edits{ui->MiniEdit->text(), ui->MaxiEdit->text(), ui->NmesEdit->text(),
                                 ui->DeltaEdit->text()};
    if (!ValideSimulationPage(*page, champ, edits, MajNmes))
        return false;
    if (champ == TchampSimulation::nmes || MajNmes)
        MajNmes = false;
    AffSimulation();
    SimulationChange();
    return true;
}

// Applies the settings in the fields and regenerates the rows. Settings that cannot be read are
// reported before anything is applied, and MajSimulation stays set.
void TFValeurs::CalculSimulation()
{
    Tpage* courante = PageCouranteValeurs();
    if (!courante)
        return;
    CompilationEnCours = true;
    ArreteRappel();
    const TeditsSimulation edits{ui->MiniEdit->text(), ui->MaxiEdit->text(), ui->NmesEdit->text(),
                                 ui->DeltaEdit->text()};
    TreglageSimulation reglage;
    QString erreur;
    if (!LitReglageSimulation(edits, *courante, reglage, erreur)) {
        CompilationEnCours = false;
        AfficheErreur(erreur, 0);
        return;
    }
    const bool independantes = ui->PagesIndependantesCB->isChecked();
    AppliqueReglageSimulation(reglage, independantes);
    simulationLog = ui->LogBox->isChecked();
    // Cleared before CompileMemo can run, since that restarts the reminder and leaves it going
    // while this flag is set.
    MajSimulation = false;
    // The settings and the rows they generate are saved with the pages.
    modifDonnees = true;
    // Pending lines of the memo need a full compilation, which sends its own notification of
    // changed quantities. Otherwise the formulas still hold and recalculating the pages is enough,
    // announced as a change of values only.
    if (Recompiler) {
        CompileMemo();
    } else {
        for (int p = 1; p <= NbrePages; ++p) {
            // With independent pages the settings concern the current page alone, so the others
            // keep their values.
            if (!tabPages[p] || (independantes && p != pageCourante))
                continue;
            RecalculP(*tabPages[p]);
            tabPages[p]->changeAdresse = false;
        }
        AffecteConstParam(*courante, false);
        courante->AffecteVariableP(false);
        EnvoieMessageMaj(MajValeur);
    }
    CompilationEnCours = false;
    MajNmes = false;
}

void TFValeurs::ChangeNmesSpin(bool moins)
{
    bool lu = false;
    const int affiche = ui->NmesEdit->text().trimmed().toInt(&lu);
    // A count that cannot be read is stepped from the minimum. setText does not emit textEdited,
    // hence the explicit SimulationChange below, which also keeps the change pending if the
    // validation refuses it.
    ui->NmesEdit->setText(QString::number(NmesSpin(lu ? affiche : nmesSimulationMin, moins)));
    MajNmes = true;
    SimulationChange();
    ValideSimulation(ui->NmesEdit);
}

// Returns true when the key is consumed and must not reach the field. Enter is consumed even if
// the value is refused, which leaves the text in place to be corrected.
bool TFValeurs::EditSimulationKeyPress(QObject* edit, QKeyEvent* touche)
{
    const int cle = touche->key();
    if (cle == Qt::Key_Enter || cle == Qt::Key_Return) {
        if (ValideSimulation(edit))
            MajBtnClick(edit);
        return true;
    }
    if (cle == Qt::Key_Tab || cle == Qt::Key_Backtab || touche->text().isEmpty())
        return false;
    QChar c = touche->text().at(0);
    // Control characters, backspace for one, are left to the field; only printable ones go through
    // the number filter, which sets a refused character to null.
    if (c < u' ')
        return false;
    FiltreToucheNombre(c);
    return c.isNull();
}

void TFValeurs::EditMinMaxExit(QObject* Sender)
{
    if (ValideSimulation(Sender))
        MajBtnClick(Sender);
    else if (auto* edit = qobject_cast<QWidget*>(Sender))
        QTimer::singleShot(0, edit, qOverload<>(&QWidget::setFocus));
}

// Remembers the count on entry for NmesEditExit to compare with; an unreadable one is kept as 0.
void TFValeurs::NmesEditEnter()
{
    bool lu = false;
    const int n = ui->NmesEdit->text().trimmed().toInt(&lu);
    oldNmes = lu ? n : 0;
}

void TFValeurs::NmesEditExit()
{
    bool lu = false;
    const int n = ui->NmesEdit->text().trimmed().toInt(&lu);
    // Leaving the field with the same count, or with text that is no integer, starts no
    // calculation.
    if (!lu || n == oldNmes)
        return;
    MajNmes = true;
    MajBtnClick(ui->NmesEdit);
}

bool TFValeurs::NomEditKeyPress(QKeyEvent* touche)
{
    const int cle = touche->key();
    if (cle == Qt::Key_Backspace || touche->text() == QLatin1String("."))
        return false;
    // Tab commits the name like Enter and is consumed, so it does not move the focus on.
    if (cle == Qt::Key_Tab || cle == Qt::Key_Enter || cle == Qt::Key_Return) {
        NomEditExit();
        return true;
    }
    if (cle == Qt::Key_Escape) {
        if (NbreGrandeurs > 0)
            ui->NomEdit->setText(tabGrandeurs[0]->nom);
        return true;
    }
    if (touche->text().isEmpty() || touche->text().at(0) < u' ')
        return false;
    return !IsCaractereNom(touche->text().at(0));
}

void TFValeurs::NomEditExit()
{
    if (NbreGrandeurs == 0)
        return;
    Tgrandeur& controle = *tabGrandeurs[0];
    const QString nom = ui->NomEdit->text();
    if (nom == controle.nom) {
        ui->NomEdit->setModified(false);
        return;
    }
    // The quantity keeps its former name when the new one is refused; the field keeps the typed
    // text and takes the focus back.
    if (!VerifNom(nom, 0)) {
        AfficheErreur(texteErreurCompile, 0);
        QTimer::singleShot(0, ui->NomEdit, qOverload<>(&QWidget::setFocus));
        return;
    }
    controle.nom = nom;
    modifDonnees = true;
    ui->NomEdit->setModified(false);
    // The step's name contains the control variable's: renaming "t" to "x" turns "Δt" into "Δx".
    // In an exponential filling it is "Coeff" whatever the variable, so nothing needs redrawing.
    if (!simulationLog) {
        NommePas();
        if (Tgrandeur* delta = tabGrandeurs[cDeltaT])
            ui->DeltaLabel->setText(delta->nom);
    }
    // A new name alone starts no calculation; it only applies changes for which the reminder is
    // already running.
    if (MajTimer->isActive())
        MajBtnClick(ui->NomEdit);
}

void TFValeurs::UniteEditExit()
{
    if (NbreGrandeurs == 0)
        return;
    Tgrandeur& controle = *tabGrandeurs[0];
    const QString texte = ui->UniteEdit->text();
    ui->UniteEdit->setModified(false);
    if (texte == controle.nomUnite())
        return;
    controle.AffecteNomUnite(texte);
    modifDonnees = true;
    // An angle in degrees, not a degree of temperature (°C).
    if (texte.contains(QStringLiteral("°")) && controle.sansDim == tuDegre)
        ChangeAngle(true);
    // Matches any unit containing "rad", so "rad/s" also switches the angle mode to radians.
    if (texte.contains(QLatin1String("rad")))
        ChangeAngle(false);
    // The unit is already assigned when the question is asked. Answering no brings the user back
    // to the field without restoring the previous unit.
    if (!controle.Correct && !ConfirmeOuiNon(QStringLiteral("Unit not recognized: keep it?"), 67))
        QTimer::singleShot(0, ui->UniteEdit, qOverload<>(&QWidget::setFocus));
}

bool TFValeurs::LogBoxCochee() const
{
    return ui->LogBox->isChecked();
}

void TFValeurs::FixeLogBoxCochee(bool coche)
{
    // toggled is wired to SimulationChange, which would mark a change pending when the program
    // sets the box. With the signal blocked, the step field has to be enabled or disabled here by
    // hand.
    const QSignalBlocker silence(ui->LogBox);
    ui->LogBox->setChecked(coche);
    ui->DeltaEdit->setEnabled(!coche);
}

bool TFValeurs::PagesIndependantesCochees() const
{
    return ui->PagesIndependantesCB->isChecked();
}

void TFValeurs::FixePagesIndependantesCochees(bool coche)
{
    const QSignalBlocker silence(ui->PagesIndependantesCB);
    ui->PagesIndependantesCB->setChecked(coche);
}

// ---- Angles

void TFValeurs::ChangeAngle(bool isDegre)
{
    // Setting the mode already in force must not mark the document modified nor recalculate it.
    if (angleEnDegre == isDegre)
        return;
    angleEnDegre = isDegre;
    // The mode is saved with the document, and its values in radians or degrees change with it.
    modifDonnees = true;
    NoteChoixAngle();
    AffAngle();
    RecalculGeneral();
    MajGridVariab = true;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur* g = tabGrandeurs[i];
        // Experimental and text quantities are left out of this angle update.
        if (g->fonct->genreC != g_experimentale && g->fonct->genreC != g_texte)
            g->setRadianDegre();
    }
    TraceGrid();
    EnvoieMessageMaj(MajValeur, 805);
}

void TFValeurs::TrigoBtnClick()
{
    if (ConfirmeOuiNonTexte(LibelleAngle(!angleEnDegre)))
        ChangeAngle(!angleEnDegre);
}

// Does nothing when already in radians. With force it switches without asking, and the message is
// shown only if prevenirPi is still set. Without force it asks once: whatever the answer,
// prevenirPi is cleared and the question does not return, though a later forced call still
// switches, silently.
void TFValeurs::PassageEnRadian(bool force)
{
    if (!angleEnDegre)
        return;
    if (force) {
        if (prevenirPi)
            AfficheErreur(QStringLiteral("Angles switch to radians"), 0);
        ChangeAngle(false);
        prevenirPi = false;
        return;
    }
    if (!prevenirPi)
        return;
    if (ConfirmeOuiNon(QStringLiteral("Angles are in degrees. Switch to radians?"), 0))
        ChangeAngle(false);
    prevenirPi = false;
}

void TFValeurs::AffAngle()
{
    const QIcon image = IconeTexte(angleEnDegre ? QStringLiteral("°") : QStringLiteral("rad"), Qt::darkBlue);
    const QString bascule = LibelleBasculeAngle(angleEnDegre);
    for (QToolButton* bouton : {ui->TrigoBtn, ui->TrigoBtnBis}) {
        bouton->setIcon(image);
        bouton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bouton->setToolTip(bascule);
    }
    TrigoItem->setIcon(image);
}

// ---- Unit coefficients

void TFValeurs::UniteSIBtnClick()
{
    const QString question =
        uniteSIActive ? QStringLiteral("Exclude unit coefficients") : QStringLiteral("Include unit coefficients");
    if (!ConfirmeOuiNonTexte(question))
        return;
    uniteSIActive = !uniteSIActive;
    // The option is saved with the document and changes its values.
    modifDonnees = true;
    // The compilation may itself turn the coefficients off again, when a quantity is in a unit
    // like km/h. The buttons are therefore drawn after it, from the final state.
    WMTavCalcul(1);
    AffUniteSI();
}

void TFValeurs::AffUniteSI()
{
    const QIcon image = IconeTexte(uniteSIActive ? QStringLiteral("SI") : QStringLiteral("k·"),
                                   uniteSIActive ? Qt::darkGreen : Qt::darkGray);
    const QString hint = uniteSIActive ? QStringLiteral("Calculation WITH the unit coefficients")
                                       : QStringLiteral("Calculation WITHOUT the unit coefficients");
    for (QToolButton* bouton : {ui->UniteSIBtn, ui->UniteSIBtnBis}) {
        bouton->setIcon(image);
        bouton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bouton->setToolTip(hint);
    }
    bool coefficients = false;
    for (int i = 0; i < NbreGrandeurs && !coefficients; ++i)
        coefficients = tabGrandeurs[i]->coeffSI != 1;
    // The label shows only when the choice matters: coefficients excluded while at least one
    // quantity has a factor other than 1.
    ui->UniteSILabelVariab->setVisible(!uniteSIActive && coefficients);
}
