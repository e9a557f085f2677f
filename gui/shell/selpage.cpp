/*
 * Lets the user choose the active pages by ticks or by two shortcuts that act at once.
 * FormActivate builds the list from the Active flags at each showing. AllBtnClick and OneBtnClick
 * change ticks only, so Cancel still drops them, while the three validating buttons go through
 * Valide, which runs the choice, marks the document if it changed and closes. appelPrint and
 * choixRapport are set from outside and steer who is told of the choice.
 */
#include "shell/selpage.h"

#include "ui_selpage.h"

#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/tw3_empreinte.h"
#include "model/compile_document.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"
#include "shell/pages_commandes.h"
#include "shell/tavmain.h"

#include <QListWidgetItem>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <optional>
#include <vector>

TSelectPageDlg* SelectPageDlg = nullptr;

TSelectPageDlg::TSelectPageDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TSelectPageDlg)
{
    ui->setupUi(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] { Valide(&TSelectPageDlg::OKBtnClick); });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->AllBtn, &QPushButton::clicked, this, &TSelectPageDlg::AllBtnClick);
    connect(ui->OneBtn, &QPushButton::clicked, this, &TSelectPageDlg::OneBtnClick);
    connect(ui->AllOKBtn, &QPushButton::clicked, this, [this] { Valide(&TSelectPageDlg::AllOKBtnClick); });
    connect(ui->OneOKBtn, &QPushButton::clicked, this, [this] { Valide(&TSelectPageDlg::OneOKBtnClick); });
}

void TSelectPageDlg::Valide(void (TSelectPageDlg::*choix)())
{
    // The active pages and the superposition are written by a save: a choice that changes them is
    // asked about before the document goes, whichever window opened the dialog and however that
    // window ends. A report's choice is given back when the report closes.
    const std::optional<TempreinteDocument> avant =
        choixRapport ? std::optional<TempreinteDocument>{} : EmpreinteDocument();
    (this->*choix)();
    // The flag is only ever raised: an unchanged choice must not clear a mark left by an earlier
    // edit.
    if (!choixRapport && EmpreinteDocument() != avant)
        modifDonnees = true;
    accept();
}

TSelectPageDlg::~TSelectPageDlg()
{
    // Cleared only when it names this dialog; otherwise destroying a second one would lose the
    // pointer to a live one.
    if (SelectPageDlg == this)
        SelectPageDlg = nullptr;
    delete ui;
}

void TSelectPageDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TSelectPageDlg::FormActivate()
{
    ui->PageListBox->clear();
    for (int p = 1; p <= NbrePages; ++p) {
        auto* ligne = new QListWidgetItem(LignePageActive(p), ui->PageListBox);
        ligne->setFlags(ligne->flags() | Qt::ItemIsUserCheckable);
        ligne->setCheckState(tabPages[p]->Active ? Qt::Checked : Qt::Unchecked);
    }
    // Room for every row plus 60, but not under 500, or 550 with the status bar. If a row took 20,
    // 10 pages would give 260 and so 500, and 30 pages 660.
    int hauteur = NbrePages * hauteurLigneGrille + 60;
    if (ui->StatusBar->isVisibleTo(this))
        hauteur = std::max(hauteur + ui->StatusBar->sizeHint().height(), 550);
    else
        hauteur = std::max(hauteur, 500);
    resize(width(), hauteur);
}

void TSelectPageDlg::OKBtnClick()
{
    std::vector<bool> coches;
    // Row i stands for page i + 1, so the vector starts at page 1.
    for (int i = 0; i < ui->PageListBox->count(); ++i)
        coches.push_back(ui->PageListBox->item(i)->checkState() == Qt::Checked);
    const int actives = ValideChoixPages(coches);
    Notifie(actives);
}

void TSelectPageDlg::Notifie(int actives)
{
    if (!choixRapport)
        EnvoieMessageMaj(MajPagesActives, appelPrint ? 0 : actives);
}

void TSelectPageDlg::AllBtnClick()
{
    for (int i = 0; i < ui->PageListBox->count(); ++i)
        ui->PageListBox->item(i)->setCheckState(Qt::Checked);
}

void TSelectPageDlg::OneBtnClick()
{
    // With pageCourante at 3, only row 2 is ticked.
    for (int i = 0; i < ui->PageListBox->count(); ++i)
        ui->PageListBox->item(i)->setCheckState(i + 1 == pageCourante ? Qt::Checked : Qt::Unchecked);
}

void TSelectPageDlg::AllOKBtnClick()
{
    // The ticks are not read here: the flags are written straight to the pages.
    for (int p = 1; p <= NbrePages; ++p)
        tabPages[p]->Active = true;
    Notifie(NbrePages);
}

void TSelectPageDlg::OneOKBtnClick()
{
    // Chosen for an output or a fit, the one page is the current page; the graphs' superposition
    // is the user's view, not the output's.
    if (appelPrint) {
        for (int p = 1; p <= NbrePages; ++p)
            tabPages[p]->Active = p == pageCourante;
        Notifie(1);
        return;
    }
    // On screen, the choice of one page ends the superposition and leaves the Active flags alone.
    // Graphes is used from 1 to 3, and an empty slot is skipped.
    if (FgrapheVariab) {
        for (int k = 1; k <= 3; ++k) {
            if (FgrapheVariab->Graphes[static_cast<std::size_t>(k)])
                FgrapheVariab->Graphes[static_cast<std::size_t>(k)]->superposePage = false;
        }
    }
    EnvoieMessageMaj(MajPagesActives, 1);
}
