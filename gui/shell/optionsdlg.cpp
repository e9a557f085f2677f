/*
 * Edits the program's global settings. Connecte wires the controls once, FormActivate copies the
 * globals into them each time the dialog is shown, and OKBtnClick copies controls back, then calls
 * ValideOptions and closes. Some choices, such as the number of derivative points, the graph font
 * or a folder, reach their global as soon as they are made; others wait for OK. The modif flags
 * record what kind of thing changed; FormActivate clears them, and chargement_ keeps the loading
 * itself from raising those set through `marque`.
 */
#include "shell/optionsdlg.h"

#include "platform/dialogue_fichier.h"
#include "ui_optionsdlg.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_modele.h"
#include "reglages/options.h"
#include "reglages/tavmain_etat.h"
#include "shell/constante.h"
#include "shell/options_dialogue.h"
#include "util/aides.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/uniteker.h"

#include <QFontDialog>
#include <QShowEvent>

// Designates the dialog from its construction to its destruction.
TOptionsDlg* OptionsDlg = nullptr;

namespace {

constexpr int aideOptions = 52;

// Returns 0 when no button is checked, so OKBtnClick always has a usable item to convert or store.
int ItemChoisi(const std::vector<QRadioButton*>& boutons)
{
    for (std::size_t i = 0; i < boutons.size(); ++i)
        if (boutons[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}

// An item outside the group changes nothing: the button already checked, if there is one, stays
// so, and that is what ItemChoisi will then report on OK.
void ChoisitItem(const std::vector<QRadioButton*>& boutons, int item)
{
    if (item >= 0 && item < static_cast<int>(boutons.size()))
        boutons[static_cast<std::size_t>(item)]->setChecked(true);
}

} // namespace

TOptionsDlg::TOptionsDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TOptionsDlg)
{
    ui->setupUi(this);
    OptionsDlg = this;
    // In these groups the position of a button is its item number, and several settings store that
    // number directly. In disposition_, verticalMosaic stands at 2 and horizontalMosaic at 3, the
    // values PlacesMosaique expects; inserting or moving a button would change the meaning of
    // stored settings.
    policeMemo_ = {ui->fontSizeForCalculationAreas10, ui->fontSizeForCalculationAreas12,
                   ui->fontSizeForCalculationAreas14};
    methodeDerivee_ = {ui->affine, ui->parabolic, ui->cubic};
    xiIncorrect_ = {ui->nanDerivative, ui->zeroFilter};
    policeImpression_ = {ui->fontSize10, ui->fontSize12};
    traceDefaut_ = {ui->segmentsBetweenPoints, ui->onlyPoints, ui->pointsAndSmoothing};
    formatCopie_ = {ui->jpeg, ui->bitmap, ui->png};
    modeIncertitude_ = {ui->ellipse, ui->errorBar, ui->rectangle};
    tailleEllipse_ = {ui->sizeU, ui->size2U, ui->size3U};
    disposition_ = {ui->maximized, ui->cascade, ui->verticalMosaic, ui->horizontalMosaic, ui->manual};
    // Comes after the groups are filled, because Connecte goes through them to connect their
    // buttons; on empty groups it would connect nothing.
    Connecte();
    FormCreate();
}

TOptionsDlg::~TOptionsDlg()
{
    if (OptionsDlg == this)
        OptionsDlg = nullptr;
    delete ui;
}

void TOptionsDlg::FormCreate()
{
    // The configuration is loaded before the labels read configGeneraleChargee, and before the
    // first showing copies the settings into the controls.
    ChargeConfig();
    ui->administrateurLabel1->setVisible(configGeneraleChargee);
    ui->administrateurLabel2->setVisible(configGeneraleChargee);
    // The range must be in place before FormActivate sets the value. A spin box brings a value
    // back inside its range, so a precision of 2 would show as 3, and OK would then store 3.
    ui->defaultNumberOfSignificantDigits->setRange(3, 15);
}

void TOptionsDlg::Connecte()
{
    // Flags and actions follow the user's clicks, never the loading of the controls.
    auto marque = [this](bool& drapeau) {
        // The returned slot keeps a reference to the flag, not its value, so the flag passed to
        // `marque` must live as long as the connections; a local variable would not do.
        // chargement_ is read when the signal comes, which matters for the spin boxes: their
        // valueChanged also follows the setValue calls of FormActivate.
        return [this, &drapeau] {
            if (!chargement_)
                drapeau = true;
        };
    };
    // The button is both sender and context, so each connection ends with its button. A click on a
    // radio button that is already checked emits clicked too, and the action then runs although
    // the choice is the same.
    auto aClic = [](const std::vector<QRadioButton*>& boutons, const std::function<void()>& action) {
        for (QRadioButton* b : boutons)
            QObject::connect(b, &QRadioButton::clicked, b, [action] { action(); });
    };

    // The two uncertainty boxes follow each other: a click on either gives the other the same
    // state. setChecked emits no clicked, so they do not call each other in a loop. Here the
    // graphs are marked only if the drawing box really changes: with the calculation on and the
    // drawing off, unticking the calculation leaves modifGraphe alone.
    connect(ui->useUncertainties, &QCheckBox::clicked, this, [this](bool coche) {
        if (ui->plottingUncertainties->isChecked() != coche) {
            ui->plottingUncertainties->setChecked(coche);
            modifGraphe = true;
        }
    });
    connect(ui->plottingUncertainties, &QCheckBox::clicked, this, [this](bool coche) {
        modifGraphe = true;
        ui->useUncertainties->setChecked(coche);
    });
    connect(ui->calculateWhileAccountingForUnitPrefixes, &QCheckBox::clicked, this, marque(modifUniteSI));
    // The angle mode compiles nothing again: the values that read an angle are recalculated
    // when it changes, and the rest of the document, its fits among it, stays.
    aClic(policeMemo_, marque(modifPolice));

    // The number of points changes at the click, not on OK, and OKBtnClick reads neither it nor
    // the degree. MajPointsDerivee comes last, to display the number as the call has left it.
    connect(ui->derivativePointsDown, &QToolButton::clicked, this, [this] {
        DiminuePointsDerivee();
        modifDerivee = true;
        MajPointsDerivee();
    });
    connect(ui->derivativePointsUp, &QToolButton::clicked, this, [this] {
        AugmentePointsDerivee();
        modifDerivee = true;
        MajPointsDerivee();
    });
    aClic(methodeDerivee_, [this] { DeriveeMethodeClick(); });
    // Shares the action of the method buttons: the degree is chosen again unchanged and the
    // derivatives are marked for a new calculation. The choice itself, valeurNonDefNulle, is read
    // only on OK.
    aClic(xiIncorrect_, [this] { DeriveeMethodeClick(); });
    connect(ui->manageUniversalConstants, &QPushButton::clicked, this, [] {
        // The dialog of constants is not owned here and may not exist; the button then does
        // nothing.
        if (ConstanteUnivDlg != nullptr)
            ConstanteUnivDlg->exec();
    });

    connect(ui->choiceOfGraphPolice, &QPushButton::clicked, this, [this] {
        bool accepte = false;
        // Only the family of the chosen font is kept. The size picked in the font dialog is
        // dropped, since the text size of graphs has its own control, sizeOfText.
        const QFont fonte = QFontDialog::getFont(&accepte, QFont(nomFonte), this);
        if (!accepte)
            return;
        nomFonte = fonte.family();
        ui->fontSample->setFont(QFont(nomFonte));
    });
    connect(ui->sizeOfText, &QSpinBox::valueChanged, this, marque(modifGraphe));
    connect(ui->maximumNumberDisplayed, &QSpinBox::valueChanged, this, marque(modifGraphe));
    connect(ui->mathPlayer, &QCheckBox::clicked, this, marque(modifPreferences));

    connect(ui->temporaryDirectoryBtn, &QToolButton::clicked, this, [this] {
        // The choice is made on a copy, so giving up leaves repertoireTemp as it was. The field
        // then shows repertoireTemp itself, the folder really in force after FixeRepertoireTemp,
        // rather than the one picked.
        QString dossier = repertoireTemp;
        if (ChoisitRepertoire(dossier)) {
            AjouteBackslash(dossier);
            FixeRepertoireTemp(dossier);
        }
        ui->temporaryDirectory->setText(repertoireTemp);
    });
    // The data folder is kept without a final separator, the three below with one; the last
    // argument makes the difference.
    connect(ui->dataDirectoryBtn, &QToolButton::clicked, this,
            [this] { ChoisitDossier(ui->dataDirectory, repertoireData, true); });
    connect(ui->videosDirectoryBtn, &QToolButton::clicked, this,
            [this] { ChoisitDossier(ui->videosDirectory, repertoireVideo, false); });
    connect(ui->soudDirectoryBtn, &QToolButton::clicked, this,
            [this] { ChoisitDossier(ui->soudDirectory, repertoireSon, false); });
    connect(ui->imagesDirectoryBtn, &QToolButton::clicked, this,
            [this] { ChoisitDossier(ui->imagesDirectory, repertoireImages, false); });
    connect(ui->temporaryDirectoryReset, &QToolButton::clicked, this, [this] {
        repertoireTemp = repertoireTempDefaut;
        ui->temporaryDirectory->setText(repertoireTemp);
    });
    connect(ui->dataDirectoryReset, &QToolButton::clicked, this, [this] {
        // The separator is removed from repertoireData after the copy, which gives it the same
        // form as ChoisitDossier does and leaves repertoireDocuments untouched.
        repertoireData = repertoireDocuments;
        SupprimeBackslash(repertoireData);
        ui->dataDirectory->setText(repertoireData);
    });
    connect(ui->videosDirectoryReset, &QToolButton::clicked, this, [this] {
        repertoireVideo = DossierSpecial(dossierVideos);
        ui->videosDirectory->setText(repertoireVideo);
    });
    connect(ui->soudDirectoryReset, &QToolButton::clicked, this, [this] {
        repertoireSon = DossierSpecial(dossierMusique);
        ui->soudDirectory->setText(repertoireSon);
    });
    connect(ui->imagesDirectoryReset, &QToolButton::clicked, this, [this] {
        repertoireImages = DossierSpecial(dossierImages);
        ui->imagesDirectory->setText(repertoireImages);
    });

    connect(ui->addAcquisition, &QPushButton::clicked, this, [this] {
#ifdef Q_OS_WIN
        const QString filtre = QStringLiteral("Acquisition program (*.exe)");
#else
        const QString filtre = QStringLiteral("Acquisition program (*)");
#endif
        const QString chemin = plateforme::FichierAOuvrir(this, QStringLiteral("Acquisition program"),
                                                          repertoireProgrammes, filtre);
        // An empty path means that no program was chosen, and the list stays as it is.
        if (!chemin.isEmpty())
            AjouteAcquisition(chemin);
    });
    connect(ui->deleteAcquisition, &QPushButton::clicked, this, [this] {
        SupprimeAcquisition(ui->acquisitionList->currentRow());
        MajListeAcquisition();
    });

    aClic(traceDefaut_, marque(modifGraphe));
    connect(ui->defaultGridLayout, &QCheckBox::clicked, this, marque(modifGraphe));
    connect(ui->axesPassingThroughZero, &QCheckBox::clicked, this, marque(modifGraphe));
    connect(ui->orderOfCurveSmoothing, &QSpinBox::valueChanged, this, marque(modifGraphe));
    connect(ui->defaultPointsSize, &QSpinBox::valueChanged, this, marque(modifGraphe));
    connect(ui->radianConvertedInPiN, &QCheckBox::clicked, this, marque(modifGraphe));
    aClic(modeIncertitude_, marque(modifGraphe));
    // Taken on OK only: Cancel leaves the graphs as they were drawn.
    aClic(tailleEllipse_, marque(modifGraphe));
    connect(ui->colorsPatternsOfCurves, &QPushButton::clicked, this, [this] {
        // OptionCouleurDlg is a function installed from elsewhere and may be empty. FormActivate
        // disables the button in that case; the test here also covers a click that comes without
        // it.
        if (!OptionCouleurDlg)
            return;
        OptionCouleurDlg();
        modifGraphe = true;
    });
    connect(ui->uncertaintiesHelp, &QToolButton::clicked, this, [] { AfficheAide(aideIncertitudes); });

    // OK goes to OKBtnClick rather than straight to accept, so that the settings are written
    // before the dialog closes.
    connect(ui->OKBtn, &QPushButton::clicked, this, &TOptionsDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideOptions); });
}

// Works on a copy, so a cancelled choice leaves `dossier` alone. An accepted one is first given or
// stripped of its final separator according to `sansSeparateur`, then stored at once; the field is
// refreshed in both cases and so matches the stored folder.
void TOptionsDlg::ChoisitDossier(QLineEdit* champ, QString& dossier, bool sansSeparateur)
{
    QString choix = dossier;
    if (ChoisitRepertoire(choix)) {
        if (sansSeparateur)
            SupprimeBackslash(choix);
        else
            AjouteBackslash(choix);
        dossier = choix;
    }
    champ->setText(dossier);
}

void TOptionsDlg::MajPointsDerivee()
{
    ui->derivativePoints->setText(QString::number(nbrePointsDerivee));
}

void TOptionsDlg::DeriveeMethodeClick()
{
    // The button's position is what ChoisitDegreDerivee receives, counted from 0, whereas
    // degreDerivee counts from 1. The number of points is displayed again afterwards in case the
    // new degree has changed it.
    ChoisitDegreDerivee(ItemChoisi(methodeDerivee_));
    modifDerivee = true;
    MajPointsDerivee();
}

void TOptionsDlg::AjouteAcquisition(const QString& chemin)
{
    AjouteAcquisitionChoisie(chemin);
    MajListeAcquisition();
}

// Row i shows entry i of listeAcquisition, and the delete button relies on it when it passes the
// current row as an index; sorting or filtering the displayed list would break that. Adding stops
// at maxAcquisition entries, and deleting needs at least one.
void TOptionsDlg::MajListeAcquisition()
{
    ui->acquisitionList->clear();
    for (int i = 0; i < listeAcquisition.Count(); ++i)
        ui->acquisitionList->addItem(NomBaseAcquisition(listeAcquisition[i]));
    ui->addAcquisition->setEnabled(listeAcquisition.Count() < maxAcquisition);
    ui->deleteAcquisition->setEnabled(listeAcquisition.Count() >= 1);
}

// A spontaneous event comes from the window system, for instance when a minimised window is
// restored. Loading again at that moment would wipe out the choices the user has not yet
// confirmed.
void TOptionsDlg::showEvent(QShowEvent* evenement)
{
    // Each showing, not each return of the focus from a dialog opened from this one.
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TOptionsDlg::FormActivate()
{
    // Stays true until the last line, so the signals raised by the setValue calls below are not
    // taken for the user's changes.
    chargement_ = true;
    ui->AjustageAutoGrCB->setChecked(ajusteAutoGr);
    ui->AjustageAutoLinCB->setChecked(ajusteAutoLin);
    ui->levenbergMarquardtAlgorithm->setChecked(avecLevenberg);
    ui->useUncertainties->setChecked(avecChi2);
    ui->calculateWhileAccountingForUnitPrefixes->setChecked(uniteSIActive);
    ui->angleInDegree->setChecked(angleEnDegre);
    ui->defaultSmoothingOrder->setValue(ordreLissage);
    ChoisitItem(policeMemo_, ItemTailleFonteMemo(tailleFonteMemo));
    MajPointsDerivee();
    ui->derivativeCalculationAtExtremePoints->setChecked(deriveeAuxBords);
    // Degrees 1, 2 and 3 become items 0, 1 and 2: affine, parabolic, cubic. A degree of 0 gives
    // -1, which ChoisitItem ignores.
    ChoisitItem(methodeDerivee_, degreDerivee - 1);
    ChoisitItem(xiIncorrect_, valeurNonDefNulle ? 1 : 0);

    ui->defaultNumberOfSignificantDigits->setValue(precisionGlobale);
    ui->nonExpVelue->setCouleur(couleurNonExp);
    ui->expVelue->setCouleur(couleurExp);
    ui->fontSample->setFont(QFont(nomFonte));
    ui->sizeOfText->setValue(tailleFonteGraphe);
    ui->maximumNumberDisplayed->setValue(nbreTexteGraphe);
    ui->mathPlayer->setChecked(avecMathPlayer);
    ui->enterDataViaKeyboardWithGraph->setChecked(avecClavierGraphe);

    ui->temporaryDirectory->setText(repertoireTemp);
    ui->dataDirectory->setText(repertoireData);
    ui->videosDirectory->setText(repertoireVideo);
    ui->soudDirectory->setText(repertoireSon);
    ui->imagesDirectory->setText(repertoireImages);

    ChoisitItem(policeImpression_, ItemTailleFonteImpression(tailleFonteImpression));
    ui->swapColumnsAndRowsInTables->setChecked(permuteTableau);
    ui->numberMaxiOfCopies->setValue(nbreCopies);
    ui->printingTableGrids->setChecked(grilleImpression);
    ui->forceMonochromePrinting->setChecked(impressionMonochrome);

    MajListeAcquisition();
    ui->permissionToModifyData->setChecked(avecDataModif);
    ui->saveTheAcquisitionConfiguration->setChecked(sauveConfigAcquisition);
    ui->dontSortData->setChecked(triDonnees);

    ChoisitItem(traceDefaut_, traceDefaut);
    // Only two members of the option set have a box here; OKBtnClick puts back those two one by
    // one and so preserves the others.
    ui->defaultGridLayout->setChecked(optionGrapheDefaut.contient(OgQuadrillage));
    ui->axesPassingThroughZero->setChecked(optionGrapheDefaut.contient(OgZeroGradue));
    ui->orderOfCurveSmoothing->setValue(ordreSpline);
    ui->defaultPointsSize->setValue(taillePointDefaut);
    ui->radianConvertedInPiN->setChecked(avecGraduationPi);
    ChoisitItem(formatCopie_, formatCopieGraphe);
    ui->unitWithParentheses->setChecked(avecUnitePar);
    ui->plottingUncertainties->setChecked(avecEllipse);
    ChoisitItem(modeIncertitude_, avecIncertRect);
    ChoisitItem(tailleEllipse_, ItemCoeffElargissement(coeffElargissement));
    ui->colorsPatternsOfCurves->setEnabled(bool(OptionCouleurDlg));

    ChoisitItem(disposition_, dispositionFenetres);

    // Kept for OKBtnClick, which compares the unit mode at opening with the one finally chosen.
    oldUniteSIglb = uniteSIActive;
    // The flags start afresh at each showing, so they speak only of the changes made since then.
    modifDerivee = false;
    modifPolice = false;
    modifUniteSI = false;
    modifPreferences = false;
    modifGraphe = false;
    chargement_ = false;
}

void TOptionsDlg::OKBtnClick()
{
    ajusteAutoGr = ui->AjustageAutoGrCB->isChecked();
    ajusteAutoLin = ui->AjustageAutoLinCB->isChecked();
    avecLevenberg = ui->levenbergMarquardtAlgorithm->isChecked();
    avecChi2 = ui->useUncertainties->isChecked();
    uniteSIActive = ui->calculateWhileAccountingForUnitPrefixes->isChecked();
    // The comparison comes before the assignment, so NoteChoixAngle runs only for a real change.
    // Without a current page (pageCourante at 0) there is no document to mark as modified.
    if (angleEnDegre != ui->angleInDegree->isChecked()) {
        angleEnDegre = ui->angleInDegree->isChecked();
        NoteChoixAngle();
        // The angle mode is the document's: a save writes it.
        if (pageCourante > 0)
            modifDonnees = true;
    }
    ordreLissage = ui->defaultSmoothingOrder->value();
    // The font size goes through a pair of conversions, ItemTailleFonteMemo on loading and
    // TailleFonteMemoItem here, which must remain the inverse of each other, or opening the dialog
    // and pressing OK would change the size. The printing font and the ellipse size work the same
    // way.
    tailleFonteMemo = TailleFonteMemoItem(ItemChoisi(policeMemo_));
    // Must precede the assignment below, after which the old and new values could no longer be
    // told apart.
    if (ui->derivativeCalculationAtExtremePoints->isChecked() != deriveeAuxBords)
        modifDerivee = true;
    deriveeAuxBords = ui->derivativeCalculationAtExtremePoints->isChecked();
    valeurNonDefNulle = ItemChoisi(xiIncorrect_) == 1;

    precisionGlobale = ui->defaultNumberOfSignificantDigits->value();
    couleurNonExp = ui->nonExpVelue->couleur();
    couleurExp = ui->expVelue->couleur();
    tailleFonteGraphe = ui->sizeOfText->value();
    nbreTexteGraphe = ui->maximumNumberDisplayed->value();
    avecMathPlayer = ui->mathPlayer->isChecked();
    avecClavierGraphe = ui->enterDataViaKeyboardWithGraph->isChecked();

    tailleFonteImpression = TailleFonteImpressionItem(ItemChoisi(policeImpression_));
    permuteTableau = ui->swapColumnsAndRowsInTables->isChecked();
    nbreCopies = ui->numberMaxiOfCopies->value();
    grilleImpression = ui->printingTableGrids->isChecked();
    impressionMonochrome = ui->forceMonochromePrinting->isChecked();

    avecDataModif = ui->permissionToModifyData->isChecked();
    sauveConfigAcquisition = ui->saveTheAcquisitionConfiguration->isChecked();
    triDonnees = ui->dontSortData->isChecked();

    traceDefaut = static_cast<std::uint8_t>(ItemChoisi(traceDefaut_));
    optionGrapheDefaut.fixe(OgQuadrillage, ui->defaultGridLayout->isChecked());
    optionGrapheDefaut.fixe(OgZeroGradue, ui->axesPassingThroughZero->isChecked());
    ordreSpline = ui->orderOfCurveSmoothing->value();
    taillePointDefaut = ui->defaultPointsSize->value();
    avecGraduationPi = ui->radianConvertedInPiN->isChecked();
    formatCopieGraphe = static_cast<TgrapheClipBoard>(ItemChoisi(formatCopie_));
    avecUnitePar = ui->unitWithParentheses->isChecked();
    avecEllipse = ui->plottingUncertainties->isChecked();
    avecIncertRect = static_cast<std::uint8_t>(ItemChoisi(modeIncertitude_));

    dispositionFenetres = static_cast<std::uint8_t>(ItemChoisi(disposition_));

    // Judges the result and not the clicks: ticking the box and then unticking it raises
    // modifUniteSI, but the mode ends as it began and the parameter units are not reset.
    if (uniteSIActive != oldUniteSIglb)
        RazUnitesParam();
    repertoireTemp = ui->temporaryDirectory->text();
    repertoireData = ui->dataDirectory->text();
    repertoireSon = ui->soudDirectory->text();
    repertoireVideo = ui->videosDirectory->text();
    coeffElargissement = CoeffElargissementItem(ItemChoisi(tailleEllipse_));
    // Called once the settings above are written, so that it works on the new values; accept comes
    // last because it ends the modal loop and returns control to the caller.
    ValideOptions();
    accept();
}
