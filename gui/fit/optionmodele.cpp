/*
 * Carries the fit settings between the program's global variables and the dialog's controls. Each
 * showing runs FormActivate, which loads the controls and remembers the two unit options; OK runs
 * OKBtnClick, which writes everything back and compares those two with what was remembered. The
 * scale and extrapolation options go to the graph in DlgGraphique instead, so the caller must set
 * it before showing the dialog. Colours follow a separate path, straight from each box into
 * couleurModele.
 */
#include "fit/optionmodele.h"

#include "ui_optionmodele.h"

#include "graph/graphetav.h"
#include "model/compile_modele.h"
#include "platform/boitecouleur.h"
#include "reglages/options.h"
#include "reglages/options_reglages.h"
#include "shell/optionsdlg.h"
#include "util/tavutil_messages.h"
#include "util/uniteker.h"
#include "util/aides.h"

TOptionModeleDlg* OptionModeleDlg = nullptr;

namespace {

constexpr int aideOptionsModele = 55;

} // namespace

TOptionModeleDlg::TOptionModeleDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TOptionModeleDlg)
{
    ui->setupUi(this);
    // No close box: the dialog ends by its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Fitted models 1..4 and the models defined by ":=" 1..4 (negative entries).
    boitesCouleur_ = {{{ui->ColorBox1, 1},
                       {ui->ColorBox8, 2},
                       {ui->ColorBox7, 3},
                       {ui->ColorBox6, 4},
                       {ui->ColorBox2, -4},
                       {ui->ColorBox3, -3},
                       {ui->ColorBox4, -2},
                       {ui->ColorBox5, -1}}};
    for (const auto& [boite, entree] : boitesCouleur_) {
        // The lambda runs long after this loop, so it captures its own copy of the entry:
        // ColorBox2, for instance, keeps writing couleurModele[-4].
        const int k = entree;
        boite->AjouteDefaut(CouleurModeleParDefaut(k));
        connect(boite, &BoiteCouleur::couleurChoisie, this, [k](TColor c) { couleurModele[k] = c; });
    }
    for (QCheckBox* c :
         {ui->AfficheCorrel, ui->BandeConfianceCB, ui->BandePredictionCB, ui->ModelePourCentCB})
        connect(c, &QCheckBox::clicked, this, &TOptionModeleDlg::AfficheCorrelClick);
    // The settings are written before accept(), so a caller returning from exec() already sees the
    // new values.
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideOptionsModele); });
    connect(ui->IncertitudeHelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideIncertitudes); });
    connect(ui->OptionCouleursBtn, &QPushButton::clicked, this, [] {
        // Tested again at the click, because both the options dialog and its colour callback may
        // be absent.
        if (OptionsDlg != nullptr && OptionsDlg->OptionCouleurDlg)
            OptionsDlg->OptionCouleurDlg();
    });
}

TOptionModeleDlg::~TOptionModeleDlg()
{
    // Frees just the structure of pointers; the controls belong to the dialog as child widgets and
    // are destroyed with it.
    delete ui;
}

void TOptionModeleDlg::showEvent(QShowEvent* evenement)
{
    // Loading comes before the base handler and happens at each showing, so edits abandoned by
    // Cancel do not reappear in the controls loaded here.
    FormActivate();
    QDialog::showEvent(evenement);
}

void TOptionModeleDlg::FormActivate()
{
    // Without a graph these two boxes keep their previous state, and OK leaves them unapplied.
    if (DlgGraphique != nullptr) {
        ui->EchelleModeleCB->setChecked(DlgGraphique->OptionModele.contient(OmEchelle));
        ui->ExtrapoleModeleCB->setChecked(DlgGraphique->OptionModele.contient(OmExtrapole));
    }
    ui->LevenbergCB->setChecked(avecLevenberg);
    ui->RecuitCB->setChecked(avecRecuit);
    ui->UnitParamCB->setChecked(uniteParamAuto);
    ui->AjusteOrigineCB->setChecked(avecOrigineEquaDiff);
    ui->ModeleManuelCB->setChecked(avecModeleManuel);
    ui->NbreMCSE->setValue(nbreMonteCarlo);
    ui->UniteSICB->setChecked(uniteSIActive);
    ui->AfficheCorrel->setChecked(afficheCoeffCorrel);
    ui->ChiffreCorrelSE->setValue(chiffresCoeffCorrel);
    ui->IncertitudeCB->setChecked(avecEllipse);
    ui->VisuAjusteCB->setChecked(visuAjustement);
    ui->BandeConfianceCB->setChecked(avecBandeConfiance);
    ui->BandePredictionCB->setChecked(avecBandePrediction);
    ui->AffichePvaleur->setChecked(afficheProbaP);
    ui->ModelePourCentCB->setChecked(modelePourCent);
    ui->IncertParamRG->setItemIndex(modeAffIncertParam);
    ui->ChiffreSignifRG->setItemIndex(modeChiffreSignif);
    // These copies are the reference for the comparison made on OK, so they must be taken from the
    // same values the boxes have just received.
    oldChercheUnite = uniteParamAuto;
    oldUniteSIglb = uniteSIActive;
    ui->Chi2CB->setVisible(true);
    ui->Chi2CB->setChecked(avecChi2);
    for (const auto& [boite, entree] : boitesCouleur_)
        boite->setCouleur(couleurModele[entree]);
    ui->CoeffEllipseRG->setItemIndex(ItemCoeffElargissement(coeffElargissement));
    ui->OptionCouleursBtn->setEnabled(OptionsDlg != nullptr && bool(OptionsDlg->OptionCouleurDlg));
    // setChecked() does not emit clicked, so the visibility of the digits field has to be brought
    // up to date by hand.
    AfficheCorrelClick();
}

void TOptionModeleDlg::AfficheCorrelClick()
{
    const bool visible = ui->AfficheCorrel->isChecked();
    ui->ChiffreCorrelSE->setVisible(visible);
    ui->LabelCorrel->setVisible(visible);
}

void TOptionModeleDlg::OKBtnClick()
{
    if (DlgGraphique != nullptr) {
        DlgGraphique->OptionModele.fixe(OmEchelle, ui->EchelleModeleCB->isChecked());
        DlgGraphique->OptionModele.fixe(OmExtrapole, ui->ExtrapoleModeleCB->isChecked());
    }
    // This value is provisional: with IncertitudeCB cleared but Chi2CB ticked, avecEllipse still
    // ends up true. The override must therefore stay after this assignment.
    avecEllipse = ui->IncertitudeCB->isChecked();
    visuAjustement = ui->VisuAjusteCB->isChecked();
    afficheCoeffCorrel = ui->AfficheCorrel->isChecked();
    afficheProbaP = ui->AffichePvaleur->isChecked();
    avecBandeConfiance = ui->BandeConfianceCB->isChecked();
    avecBandePrediction = ui->BandePredictionCB->isChecked();
    chiffresCoeffCorrel = ui->ChiffreCorrelSE->value();
    avecChi2 = ui->Chi2CB->isChecked();
    // A fit weighed by the uncertainties always draws them.
    if (avecChi2)
        avecEllipse = true;
    avecLevenberg = ui->LevenbergCB->isChecked();
    avecRecuit = ui->RecuitCB->isChecked();
    uniteParamAuto = ui->UnitParamCB->isChecked();
    modelePourCent = ui->ModelePourCentCB->isChecked();
    avecOrigineEquaDiff = ui->AjusteOrigineCB->isChecked();
    avecModeleManuel = ui->ModeleManuelCB->isChecked();
    // An index of -1 means no item is selected; the cast would turn it into 255, so the old mode
    // is kept instead.
    if (ui->IncertParamRG->itemIndex() >= 0)
        modeAffIncertParam = static_cast<std::uint8_t>(ui->IncertParamRG->itemIndex());
    if (ui->ChiffreSignifRG->itemIndex() >= 0)
        modeChiffreSignif = static_cast<std::uint8_t>(ui->ChiffreSignifRG->itemIndex());
    nbreMonteCarlo = ui->NbreMCSE->value();
    // Both unit options must be stored before the comparison below. Ticking a box and clearing it
    // again before OK counts as no change, and the parameter units are then left alone.
    uniteSIActive = ui->UniteSICB->isChecked();
    // The parameter units are derived again by the next fit.
    if (uniteSIActive != oldUniteSIglb || uniteParamAuto != oldChercheUnite)
        RazUnitesParam();
    // The item is translated to a coefficient, the reverse of the conversion made in FormActivate;
    // with no selection the coefficient stays as it was.
    const int item = ui->CoeffEllipseRG->itemIndex();
    if (item >= 0)
        coeffElargissement = CoeffElargissementItem(item);
}

bool TOptionModeleDlg::PagesIndependantes() const
{
    // The check box itself holds this choice: neither FormActivate nor OKBtnClick touches it, so
    // the caller sets it before the dialog is shown and reads it afterwards.
    return ui->ModelePagesIndependantesCB->isChecked();
}

void TOptionModeleDlg::FixePagesIndependantes(bool independantes)
{
    ui->ModelePagesIndependantesCB->setChecked(independantes);
}
