/*
 * Saves a frequency and an amplitude reading as constants of the document. Agrandeur and valeur
 * must be filled before the dialog is shown, because FormActivate reads them to display the values
 * and propose names. It also looks for constants already tied to each reading, and OKBtnClick then
 * finds or creates the named constants and stores the values in the current page. One number, 0 or
 * 1, links the list row, the edit fields, the reading and the optionCurseur value, so their order
 * must stay the same.
 */
#include "analysis/saveHarm.h"

#include "ui_saveHarm.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "util/tavutil_messages.h"

#include <QListWidget>
#include <QShowEvent>

TSaveHarmoniqueDlg* SaveHarmoniqueDlg = nullptr;

TSaveHarmoniqueDlg::TSaveHarmoniqueDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TSaveHarmoniqueDlg)
{
    ui->setupUi(this);
    edit = {ui->Edit1, ui->Edit2};
    signif = {ui->Edit5, ui->Edit6};
    valeurText = {ui->Edit3, ui->Edit4};
    for (const char* texte : {"Frequency", "Amplitude"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(texte), ui->ParamListBox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so this is needed even for
        // Unchecked.
        item->setCheckState(Qt::Unchecked);
    }
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        // A refused name keeps the dialog open, with the focus in the field to correct.
        if (OKBtnClick())
            accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TSaveHarmoniqueDlg::~TSaveHarmoniqueDlg()
{
    // The global pointer is cleared only if it designates this object, so destroying another
    // instance leaves it alone.
    if (SaveHarmoniqueDlg == this)
        SaveHarmoniqueDlg = nullptr;
    delete ui;
}

void TSaveHarmoniqueDlg::showEvent(QShowEvent* evenement)
{
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TSaveHarmoniqueDlg::FormActivate()
{
    bool trouve = false;
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        edit[k]->clear();
        signif[k]->clear();
        QListWidgetItem* item = ui->ParamListBox->item(i);
        item->setCheckState(Qt::Unchecked);
        valeurText[k]->setText(Agrandeur[k] != nullptr ? Agrandeur[k]->formatNombre(valeur[k]) : QString());
        for (int c = 0; c < NbreConst; ++c) {
            const TcodeGrandeur index = indexConst[static_cast<std::size_t>(c)];
            // Guards the table access below: an unknown or out-of-range code must not index
            // tabGrandeurs.
            if (index == grandeurInconnue || index >= NbreMaxGrandeurs)
                continue;
            const Tgrandeur* g = tabGrandeurs[index];
            if (g != nullptr && g->isCurseur && g->optionCurseur == static_cast<ToptionCurseur>(i)) {
                edit[k]->setText(g->nom);
                signif[k]->setText(g->fonct != nullptr ? g->fonct->expression : QString());
                item->setCheckState(Qt::Checked);
                trouve = true;
                break;
            }
        }
        // No linked constant gave a name, so one is built from the quantity's own: "f" proposes
        // "f0".
        if (edit[k]->text().isEmpty() && Agrandeur[k] != nullptr)
            edit[k]->setText(Agrandeur[k]->nom + u'0');
    }
    // The flag covers both rows: Frequency is ticked by default only when neither reading has a
    // constant yet.
    if (!trouve)
        ui->ParamListBox->item(0)->setCheckState(Qt::Checked);
}

// Handles each ticked row separately: an error moves on to the next row instead of stopping, so a
// valid row is stored even if the other is refused. Returns true only if no ticked row failed.
bool TSaveHarmoniqueDlg::OKBtnClick()
{
    bool complet = true;
    // Pages count from 1; with no valid current page the constants are still handled, but no value
    // is stored.
    Tpage* page = pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (ui->ParamListBox->item(i)->checkState() != Qt::Checked)
            continue;
        const QString nom = edit[k]->text().trimmed();
        TcodeGrandeur index = nom.isEmpty() ? grandeurInconnue : IndexNom(nom);
        if (index != grandeurInconnue && index >= NbreMaxGrandeurs)
            index = grandeurInconnue; // a parameter or a built-in name holds no reading
        if (index == grandeurInconnue) {
            // A rejected name and a failed creation both leave the index unknown, and so end in
            // the same message below.
            if (!nom.isEmpty() && VerifNom(nom, grandeurInconnue))
                index = AjouteGrandeurExpPlacee(nom, Constante);
            if (index == grandeurInconnue) {
                AfficheErreur(QStringLiteral("Empty name"), 0);
                edit[k]->setFocus();
                complet = false;
                continue;
            }
            MajListesGrandeurs();
            Tgrandeur& cree = *tabGrandeurs[index];
            // FormActivate needs this flag, along with optionCurseur, to find the constant at the
            // next show.
            cree.isCurseur = true;
            if (cree.fonct != nullptr)
                cree.fonct->expression = signif[k]->text();
            if (Agrandeur[k] != nullptr)
                cree.AffecteNomUnite(Agrandeur[k]->NomAff(0));
        }
        Tgrandeur& cible = *tabGrandeurs[index];
        if (cible.genreG != Constante) {
            // A variable or a calculated quantity of that name cannot hold the reading.
            AfficheErreur(QStringLiteral("Empty name"), 0);
            edit[k]->setFocus();
            complet = false;
            continue;
        }
        // The full reading is stored, not the formatted text on display, so no digits are lost.
        if (page != nullptr)
            page->ValeurConst[static_cast<std::size_t>(index)] = valeur[k];
        cible.optionCurseur = static_cast<ToptionCurseur>(i);
    }
    return complet;
}
