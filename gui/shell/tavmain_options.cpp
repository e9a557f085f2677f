#include "shell/tavmain_options.h"

#include "ui_optionsdlg.h"
#include "ui_tavmain.h"

#include "io/tw3_empreinte.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/optionsdlg.h"
#include "shell/tavmain.h"
#include "shell/valeurs.h"
#include "util/tavutil_nombres.h"

std::function<void()> FixeMajGridVariab;

namespace {

// WM_TAV_CALCUL posted to the quantities window: it is found again when the message is handled,
// since it may have gone meanwhile.
void PosteCalculGrandeurs(QObject& expediteur, int requete)
{
    QMetaObject::invokeMethod(
        &expediteur,
        [requete] {
            if (TrecepteurMaj* grandeurs = FenetreGrandeurs()) {
                TWMTavMessage message;
                message.Msg = WM_TAV_CALCUL;
                message.WParam = static_cast<std::uintptr_t>(requete);
                grandeurs->WMTavMaj(message);
            }
        },
        Qt::QueuedConnection);
}

// What an accepted dialog brings to the open document and its windows.
void AppliqueOptions(TFTavinexoMain& cadre, TOptionsDlg* dialogue, std::uint8_t dispositionAvant,
                     bool degreAvant, int precisionAvant)
{
    // The angle mode chosen here changes as the Angles buttons change it: the document is
    // recalculated and every window shows the mode in force.
    if (angleEnDegre != degreAvant && FValeurs != nullptr) {
        const bool degre = angleEnDegre;
        angleEnDegre = degreAvant;
        FValeurs->ChangeAngle(degre);
    }
    // A layout the user chooses takes the windows from where the document put them.
    if (dispositionFenetres != dispositionAvant)
        dispositionDocument = false;

    if (dialogue->modifPreferences)
        cadre.MajMenuRecents();
    if (FenetreGrandeurs() == nullptr)
        return;
    // The digits the document keeps for its quantities change when the user chose other digits
    // here, not at every OK: a document written with other settings keeps its own.
    if (precisionGlobale != precisionAvant)
        for (int i = 0; i < NbreGrandeurs; ++i)
            if (Tgrandeur* g = tabGrandeurs[i]; g != nullptr && g->FormatU == fDefaut)
                g->PrecisionU = precisionGlobale;
    if (FixeMajGridVariab)
        FixeMajGridVariab();
    if (dialogue->modifUniteSI) {
        PosteCalculGrandeurs(cadre, 1);
    } else if (dialogue->modifDerivee) {
        RecalculGeneral();
        EnvoieMaj(MajValeur);
    }
    if (dialogue->modifPolice)
        EnvoieMaj(MajPolice);
    if (dialogue->modifGraphe)
        EnvoieMajDirect(FenetreGrapheVariab(), MajOptionsGraphe);
    if (dialogue->modifDerivee)
        EnvoieMajDirect(FenetreGrapheVariab(), MajDerivee);
    if (dialogue->modifPreferences) {
        cadre.ui->StatistiqueBtn->setVisible(cadre.ui->GrapheBtn->isVisible());
        if (dispositionFenetres <= 4)
            cadre.ui->MenuFenetre->actions().at(dispositionFenetres)->setChecked(true);
        EnvoieMaj(MajPreferences);
    }
}

} // namespace

void OptionsItemClick(TFTavinexoMain& cadre, bool pageRepertoires)
{
    TOptionsDlg* dialogue = OptionsDlg;
    if (dialogue == nullptr)
        return;
    dialogue->ui->PageControl->setCurrentWidget(pageRepertoires ? dialogue->ui->directories
                                                                : dialogue->ui->calculation);
    const std::uint8_t dispositionAvant = dispositionFenetres;
    const bool degreAvant = angleEnDegre;
    const int precisionAvant = precisionGlobale;
    // The document keeps several of these settings (the fit with uncertainties, the unit
    // prefixes, the digits of its quantities, the order of its rows...), and some take effect
    // before OK: whatever changes what Save would write is asked about before the document goes.
    const std::optional<TempreinteDocument> avant =
        pageCourante > 0 ? EmpreinteDocument() : std::optional<TempreinteDocument>{};
    if (dialogue->exec() == QDialog::Accepted)
        AppliqueOptions(cadre, dialogue, dispositionAvant, degreAvant, precisionAvant);
    if (pageCourante > 0 && EmpreinteDocument() != avant)
        modifDonnees = true;
}

void CableOptions(TFTavinexoMain& cadre)
{
    cadre.OuvreOptions = [&cadre](bool pageRepertoires) { OptionsItemClick(cadre, pageRepertoires); };
    cadre.CableCommande(cadre.ui->OptionsItem, [&cadre] { OptionsItemClick(cadre, false); });
    // The frame checked its layout item before the settings files were read.
    if (dispositionFenetres <= 4)
        cadre.ui->MenuFenetre->actions().at(dispositionFenetres)->setChecked(true);
}
