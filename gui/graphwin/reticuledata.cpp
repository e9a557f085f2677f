/*
 * Edits how the two data cursors of one graph, held in CurseurOsc[4] and CurseurOsc[5], follow its
 * ordinates. ReticuleDataDialogue sets Agraphe before exec, because the show event runs
 * FormActivate, which reads the graph and the shared display settings into the controls. The graph
 * is written back only in OKBtnClick, whose result becomes the dialog's answer: a graph left with
 * no cursor gives Rejected. Cancel closes the dialog without writing to the graph.
 */
#include "graphwin/reticuledata.h"

#include "ui_reticuledata.h"

#include "graph/graphetav.h"
#include "graphwin/coordonneesphys.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_messages.h"

#include <QShowEvent>

namespace {

constexpr int aideReticuleData = 59;

// IndexNom can return a code beyond the quantity table, so both the unknown code and the bound are
// checked before indexing. The result is null for such names, and for an empty slot of the table.
Tgrandeur* GrandeurNommee(const QString& nom)
{
    const TcodeGrandeur index = IndexNom(nom);
    return index != grandeurInconnue && index < NbreMaxGrandeurs ? tabGrandeurs[index] : nullptr;
}

} // namespace

TReticuleDataDlg::TReticuleDataDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TReticuleDataDlg)
{
    ui->setupUi(this);
    IconesStyles(*ui->LigneCombo);
    connect(ui->DeuxCurseursCB, &QCheckBox::toggled, this, &TReticuleDataDlg::DeuxCurseursCBClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] { done(OKBtnClick() ? Accepted : Rejected); });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideReticuleData); });
}

TReticuleDataDlg::~TReticuleDataDlg()
{
    delete ui;
}

void TReticuleDataDlg::showEvent(QShowEvent* evenement)
{
    // A spontaneous show event comes from the window system, for instance when the window is
    // restored; reloading then would wipe out the choices being made.
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TReticuleDataDlg::FormActivate()
{
    ui->ReticuleCB->setChecked(avecReticule);
    ui->TangenteColor->setCouleur(couleurReticule);
    ui->LigneCombo->setCurrentIndex(styleReticule);
    ui->GridCB->setChecked(avecTableauValeurs);
    if (Agraphe == nullptr)
        return;
    TgrapheTav& G = *Agraphe;
    ListeVar.clear();
    for (int i = 1; i <= maxOrdonnee; ++i)
        if (!G.coordonnee[i].nomY.isEmpty())
            ListeVar.append(G.coordonnee[i].nomY);
    const Tgrandeur* g4 = G.CurseurOsc[4].grandeur;
    const Tgrandeur* g5 = G.CurseurOsc[5].grandeur;
    // Either index is -1 when its cursor follows nothing or follows a quantity that is not among
    // the ordinates. For the second cursor, -1 means "Two cursors" is off; the first falls back to
    // the ordinate of coordonnee[1], or to entry 0.
    int a = g4 != nullptr ? static_cast<int>(ListeVar.indexOf(g4->nom)) : -1;
    const int b = g5 != nullptr ? static_cast<int>(ListeVar.indexOf(g5->nom)) : -1;
    if (a < 0)
        a = std::max(0, static_cast<int>(ListeVar.indexOf(G.coordonnee[1].nomY)));
    {
        // The toggled signal is blocked here and would not fire for an unchanged state anyway, so
        // the visibility is set by the direct call to DeuxCurseursCBClick further down.
        const QSignalBlocker blocage(ui->DeuxCurseursCB);
        ui->DeuxCurseursCB->setChecked(b >= 0);
    }
    ui->XCB->setChecked(G.optionCurseur.contient(coX));
    ui->YCB->setChecked(G.optionCurseur.contient(coY));
    ui->PenteCB->setChecked(G.optionCurseur.contient(coPente));
    ui->DeltaXCB->setChecked(G.optionCurseur.contient(coDeltaX));
    ui->deltaYCB->setChecked(G.optionCurseur.contient(coDeltaY));
    DeuxCurseursCBClick();
    for (QComboBox* liste : {ui->Curseur1GB, ui->Curseur2GB}) {
        liste->clear();
        liste->addItems(ListeVar);
    }
    ui->Curseur1GB->setCurrentIndex(a);
    ui->Curseur2GB->setCurrentIndex(b >= 0 ? b : a);
}

void TReticuleDataDlg::DeuxCurseursCBClick()
{
    const bool deux = ui->DeuxCurseursCB->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui->Label2), static_cast<QWidget*>(ui->Curseur2GB),
                       static_cast<QWidget*>(ui->PenteCB), static_cast<QWidget*>(ui->DeltaXCB),
                       static_cast<QWidget*>(ui->deltaYCB)})
        w->setVisible(deux);
}

bool TReticuleDataDlg::OKBtnClick()
{
    avecTableauValeurs = ui->GridCB->isChecked();
    styleReticule = static_cast<TPenStyle>(std::max(0, ui->LigneCombo->currentIndex()));
    if (Agraphe == nullptr)
        return false;
    TgrapheTav& G = *Agraphe;
    TcurseurOsc& c4 = G.CurseurOsc[4];
    TcurseurOsc& c5 = G.CurseurOsc[5];
    c4.grandeur = GrandeurNommee(ui->Curseur1GB->currentText());
    if (c4.grandeur == nullptr)
        c4.monde = 0;
    c5.grandeur = ui->DeuxCurseursCB->isChecked() ? GrandeurNommee(ui->Curseur2GB->currentText()) : nullptr;
    if (c5.grandeur == nullptr)
        c5.monde = 0;
    // All read-outs are cleared first, so one that no longer applies cannot survive from an
    // earlier setting. With one cursor in volts and the other in amperes, DeltaX follows its box,
    // while the slope and DeltaY stay off even if ticked.
    G.optionCurseur = {};
    couleurReticule = ui->TangenteColor->couleur();
    G.optionCurseur.fixe(coX, ui->XCB->isChecked());
    G.optionCurseur.fixe(coY, ui->YCB->isChecked());
    if (c4.grandeur != nullptr && c5.grandeur != nullptr) {
        G.optionCurseur.fixe(coDeltaX, ui->DeltaXCB->isChecked());
        // A slope or a gap between quantities of different units means nothing.
        if (c4.grandeur->nomUnite() == c5.grandeur->nomUnite()) {
            G.optionCurseur.fixe(coPente, ui->PenteCB->isChecked());
            G.optionCurseur.fixe(coDeltaY, ui->deltaYCB->isChecked());
        }
    }
    avecReticule = ui->ReticuleCB->isChecked();
    // A lone cursor is kept in slot 4. The read-outs between two cursors are already off at this
    // point, since they were set only with both quantities present.
    if (c4.grandeur == nullptr && c5.grandeur != nullptr) {
        c4.grandeur = c5.grandeur;
        c5.grandeur = nullptr;
        c5.monde = 0;
    }
    return c4.grandeur != nullptr;
}

bool ReticuleDataDialogue(QWidget* proprietaire, TgrapheTav& G)
{
    TReticuleDataDlg dialogue(proprietaire);
    dialogue.Agraphe = &G;
    return dialogue.exec() == QDialog::Accepted;
}
