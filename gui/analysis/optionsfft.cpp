/*
 * Carries the spectrum settings between the program's shared variables and the dialog's controls.
 * Each show that the program itself asks for reloads the controls through FormActivate, and OK
 * runs BtnOKClick, which writes them back before the dialog closes. The dB minimum takes another
 * path: its arrows change MiniDecibel at once, without waiting for OK. MajListe and Selection work
 * as a pair, one filling the list of quantities and the other reading back the chosen names.
 */
#include "analysis/optionsfft.h"

#include "ui_optionsfft.h"

#include "analysis/graphfft.h"
#include "ui_graphfft.h"

#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graphwin/optioncouleur.h"
#include "model/compile_document.h"
#include "model/compile_fourier.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "shell/modif.h"
#include "shell/selpage.h"
#include "shell/tavmain.h"
#include "shell/tavmain_pages.h"
#include "util/fft.h"
#include "util/tavutil_messages.h"

#include <QListWidget>
#include <QShowEvent>

#include <cmath>

TOptionsFFTDlg::TOptionsFFTDlg(TFGrapheFFT* fenetre, QWidget* parent)
    : QDialog(parent), ui(new Ui::TOptionsFFTDlg), fenetre_(fenetre)
{
    ui->setupUi(this);
    // The settings are written before accept(), so they are already in place when exec() returns
    // to the caller.
    connect(ui->BtnOK, &QPushButton::clicked, this, [this] {
        BtnOKClick();
        accept();
    });
    connect(ui->BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnHelp, &QPushButton::clicked, this, [] { AfficheAide(53); });
    // The arrows of the dB minimum step by ten; the spin box itself stays at 0.
    connect(ui->SpinMindB, &QSpinBox::valueChanged, this, [this](int v) {
        // Only the sign of v counts, as a direction; the size of the change is ignored.
        if (v > 0)
            SpinMindBUpClick();
        else if (v < 0)
            SpinMindBDownClick();
        // Going back to 0 keeps the next click readable: if the box stayed at 1, a down click
        // would arrive as 0 and step nothing. The blocker stops this reset from calling the lambda
        // again.
        const QSignalBlocker garde(ui->SpinMindB);
        ui->SpinMindB->setValue(0);
    });
    connect(ui->DecibelCB, &QCheckBox::toggled, this, [this] { dBCheckBoxClick(); });
    connect(ui->SuperPagesCB, &QCheckBox::toggled, this, [this] { SuperPagesCBClick(); });
    connect(ui->PagesBtn, &QPushButton::clicked, this, [this] { PagesBtnClick(); });
    connect(ui->OptionsBtn, &QPushButton::clicked, this, [this] { OptionsBtnClick(); });
    connect(ui->GrandeurBtn, &QPushButton::clicked, this, [this] { GrandeurFreqBtn(); });
    connect(ui->NbreRaiesUD, &QSpinBox::valueChanged, this,
            [this](int v) { ui->NbreRaiesEdit->setText(QString::number(v)); });
    // valueChanged fires only on a change, so the starting text has to be set by hand.
    ui->NbreRaiesEdit->setText(QString::number(ui->NbreRaiesUD->value()));
}

TOptionsFFTDlg::~TOptionsFFTDlg()
{
    delete ui;
}

void TOptionsFFTDlg::showEvent(QShowEvent* evenement)
{
    // Spontaneous shows come from the window system, for example on restoring a minimised window;
    // reloading then would wipe choices not yet confirmed.
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TOptionsFFTDlg::FormActivate()
{
    ui->FenetreRadioG->setItemIndex(typeFenetreFFT);
    // The ratio is shown in thousandths: 0.01 gives 10, while 0.0004 rounds to 0.
    const double milliemes = std::nearbyint(precisionFFT * 1000);
    // Below the spin box's range the precision shows as 0, as it is.
    ui->HarmMinSE->setMinimum(0);
    // The finite test comes before the cast, since converting a NaN or an infinity to int is
    // undefined; such a value shows as 10.
    ui->HarmMinSE->setValue(std::isfinite(milliemes) ? static_cast<int>(std::clamp(milliemes, 0.0, 100.0)) : 10);
    // Once a real value is shown, the user can't go down to 0, which BtnOKClick takes to mean
    // "keep the stored precision".
    ui->HarmMinSE->setMinimum(ui->HarmMinSE->value() == 0 ? 0 : 1);
    ui->DecalageSE->setValue(decalageFFT);
    ui->OptimiseNbreHarmCB->setChecked(optimiseFFT);
    // A change here also refreshes NbreRaiesEdit, through the connection made in the constructor.
    ui->NbreRaiesUD->setValue(nbreHarmAff);
    ui->HarmoniqueAffCB->setChecked(afficheHarmoniques);
    // With the default 1e-3 this gives -60. A ratio of zero gives minus infinity, and the text
    // then falls back to -60 while MiniDecibel keeps its value.
    const double dB = 20 * std::log10(MiniDecibel);
    ui->EditMindB->setText(QString::number(std::isfinite(dB) ? static_cast<int>(std::nearbyint(dB)) : -60));
    if (NbreGrandeurs > 0 && tabGrandeurs[indexTri] != nullptr)
        ui->LabelNomTemps->setText(QStringLiteral("Inverse of ") + tabGrandeurs[indexTri]->nom + u':');
    if (tabGrandeurs[cFrequence] != nullptr)
        ui->GrandeurBtn->setText(tabGrandeurs[cFrequence]->nom);
    if (fenetre_ != nullptr)
        ui->EnveloppeCB->setChecked(fenetre_->enveloppeSpectre);
    ui->OrdonneeRG->setItemIndex(static_cast<int>(OrdonneeFFT));
    // Called directly because the toggled signal stays silent when the box has not changed, and
    // the dB controls must still match it.
    dBCheckBoxClick();
    ui->WidthEcranSE->setValue(epaisseurEcran);
    ui->DureeFixeeCB->setChecked(dureeAnalyseFixee);
    if (fenetre_ != nullptr)
        ui->AnalyseurCB->setChecked(fenetre_->GrapheFrequence->OptionGraphe.contient(OgAnalyseurLogique));
    ui->AjusteRectangleRG->setItemIndex(avecZeroPadding ? 1 : 0);
    ui->periodiqueCB->setChecked(fftPeriodique);
    SuperPagesCBClick();
    // Without a window, Selection() is evaluated before MajListe clears the list, so the current
    // choice survives the rebuild.
    MajListe(fenetre_ != nullptr ? fenetre_->ListeY : Selection());
}

void TOptionsFFTDlg::BtnOKClick()
{
    nbreHarmAff = ui->NbreRaiesUD->value();
    afficheHarmoniques = ui->HarmoniqueAffCB->isChecked();
    optimiseFFT = ui->OptimiseNbreHarmCB->isChecked();
    // A displayed 0 stands for a precision too small to show; skipping it keeps a stored 0.0004
    // intact.
    if (ui->HarmMinSE->value() > 0)
        precisionFFT = ui->HarmMinSE->value() / 1000.0;
    {
        // Both values change under one lock, so code holding the same lock never sees one new and
        // the other old.
        const std::lock_guard verrou(VerrouFourier());
        // With no button chosen the index may be -1, which the cast would turn into 255; max
        // brings it to 0.
        typeFenetreFFT = static_cast<std::uint8_t>(std::max(0, ui->FenetreRadioG->itemIndex()));
        avecZeroPadding = ui->AjusteRectangleRG->itemIndex() == 1;
    }
    if (fenetre_ != nullptr)
        fenetre_->enveloppeSpectre = ui->EnveloppeCB->isChecked();
    OrdonneeFFT = static_cast<TordonneeFFT>(std::max(0, ui->OrdonneeRG->itemIndex()));
    decalageFFT = ui->DecalageSE->value();
    epaisseurEcran = ui->WidthEcranSE->value();
    dureeAnalyseFixee = ui->DureeFixeeCB->isChecked();
    fftPeriodique = ui->periodiqueCB->isChecked();
    if (fenetre_ != nullptr) {
        // These two controls belong to the spectrum window, not to this dialog, which has its own
        // DecibelCB. A decadeDB of 0 means the window's dB box is unchecked.
        decadeDB = fenetre_->ui->DecibelCB->isChecked() ? fenetre_->ui->DecadeSE->value() : 0;
        const bool separe = ui->AnalyseurCB->isChecked();
        fenetre_->GrapheFrequence->OptionGraphe.fixe(OgAnalyseurLogique, separe);
        fenetre_->GrapheTemps->OptionGraphe.fixe(OgAnalyseurLogique, separe);
    }
}

// Steps from the displayed text, which holds whole decibels, then derives the ratio from it: -60
// becomes -50, so MiniDecibel becomes 10^-2.5, about 0.00316. Text that is not a number counts as
// 0.
void TOptionsFFTDlg::SpinMindBUpClick()
{
    int v = ui->EditMindB->text().toInt();
    if (v < 200)
        v += 10;
    ui->EditMindB->setText(QString::number(v));
    MiniDecibel = std::pow(10.0, v / 20.0);
}

// Mirror of the up step, stopping at -200: -60 becomes -70, a ratio of about 0.000316.
void TOptionsFFTDlg::SpinMindBDownClick()
{
    int v = ui->EditMindB->text().toInt();
    if (v > -200)
        v -= 10;
    ui->EditMindB->setText(QString::number(v));
    MiniDecibel = std::pow(10.0, v / 20.0);
}

void TOptionsFFTDlg::dBCheckBoxClick()
{
    const bool dB = ui->DecibelCB->isChecked();
    ui->LabeldB->setVisible(dB);
    ui->EditMindB->setVisible(dB);
    ui->SpinMindB->setVisible(dB);
}

void TOptionsFFTDlg::SuperPagesCBClick()
{
    ui->PagesBtn->setVisible(ui->SuperPagesCB->isChecked());
}

void TOptionsFFTDlg::PagesBtnClick()
{
    if (FTavinexoMain == nullptr || FTavinexoMain->PanneauPages == nullptr)
        return;
    // The dialog is borrowed from the pages panel and not deleted here, so its mode and title are
    // set before each run.
    TSelectPageDlg* dialogue = FTavinexoMain->PanneauPages->DialogueSelection();
    dialogue->appelPrint = false;
    dialogue->setWindowTitle(QStringLiteral("Pages shown on the graph"));
    dialogue->exec();
}

void TOptionsFFTDlg::OptionsBtnClick()
{
    TOptionCouleurDlg dialogue(this);
    dialogue.DlgGraphique = nullptr;
    dialogue.exec();
}

void TOptionsFFTDlg::GrandeurFreqBtn()
{
    TModifDlg dialogue(this);
    dialogue.index = cFrequence;
    dialogue.exec();
    // The name may have been edited in the dialog, so the button is refreshed whatever way it was
    // closed.
    if (tabGrandeurs[cFrequence] != nullptr)
        ui->GrandeurBtn->setText(tabGrandeurs[cFrequence]->nom);
}

void TOptionsFFTDlg::MajListe(const QStringList& selection)
{
    QListWidget& l = *ui->ListeVariableBox;
    l.clear();
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g == nullptr || g->genreG != Variable || i == indexTri)
            continue;
        // Giving the list to the constructor inserts the item at once; setSelected has no effect
        // on an item outside a list.
        auto* item = new QListWidgetItem(g->nom, &l);
        item->setSelected(selection.contains(g->nom));
    }
}

QStringList TOptionsFFTDlg::Selection() const
{
    QStringList noms;
    const QListWidget& l = *ui->ListeVariableBox;
    // Stops as soon as maxSpectres names are gathered; selected rows further down are left out.
    for (int i = 0; i < l.count() && noms.size() < maxSpectres; ++i)
        if (l.item(i)->isSelected())
            noms.append(l.item(i)->text());
    return noms;
}
