/*
 * Fills a grid with the fitted models at each showing, then lets one of three buttons write the
 * fit into the document. The model tables count from 1 and the grid rows from 0, so model k sits
 * on row k - 1, and the names are read back from the grid only on a click. The two parameter saves
 * share LignesModeles: they add text lines first and recompile last. A save that goes through sets
 * modifDonnees and closes the dialog.
 */
#include "fit/sauvemodele.h"

#include "ui_sauvemodele.h"

#include "fit/sauveajustement.h"
#include "model/compile_document.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"
#include "shell/liensvaleurs.h"
#include "shell/modif_grandeur.h"
#include "util/aides.h"
#include "util/tavutil_messages.h"

#include <QHeaderView>

#include <cstdlib>

TSaveModeleDlg* SaveModeleDlg = nullptr;

namespace {

constexpr int colonneModele = 0;
constexpr int colonneNom = 1;

} // namespace

TSaveModeleDlg::TSaveModeleDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TSaveModeleDlg)
{
    ui->setupUi(this);
    const int largeurNom = 6 * std::abs(fontMetrics().height());
    ui->ModeleGrid->setColumnWidth(colonneNom, largeurNom);
    ui->ModeleGrid->horizontalHeader()->setSectionResizeMode(colonneModele, QHeaderView::Stretch);
    connect(ui->SauveValeurBtn, &QPushButton::clicked, this, &TSaveModeleDlg::SauveValeurBtnClick);
    connect(ui->SauveParamBtn, &QPushButton::clicked, this, &TSaveModeleDlg::SauveParamBtnClick);
    connect(ui->SauveParamGlbBtn, &QPushButton::clicked, this, &TSaveModeleDlg::SauveParamGlbBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideSauvegarde); });
}

TSaveModeleDlg::~TSaveModeleDlg()
{
    delete ui;
}

void TSaveModeleDlg::showEvent(QShowEvent* evenement)
{
    // The grid is refilled before the base handler runs, so its rows and the adjusted size match
    // the models of the moment.
    FormActivate();
    QDialog::showEvent(evenement);
}

void TSaveModeleDlg::FormActivate()
{
    QTableWidget& grille = *ui->ModeleGrid;
    grille.setRowCount(NbreModeles);
    for (int k = 1; k <= NbreModeles; ++k) {
        const Tmodele& m = *tabModeles[k];
        auto* modele = new QTableWidgetItem(m.enTete + QStringLiteral(" = ") + m.expression);
        modele->setFlags(modele->flags() & ~Qt::ItemIsEditable);
        // The grid owns its items: setItem deletes the one an earlier showing left in this cell.
        grille.setItem(k - 1, colonneModele, modele);
        const Tgrandeur* y = tabGrandeurs[m.indexY];
        grille.setItem(k - 1, colonneNom,
                       new QTableWidgetItem((y != nullptr ? y->nom : QString()) + QStringLiteral("th")));
    }
    // Room for the header, one default row per model and 8 pixels more: a 25-pixel header and two
    // 30-pixel rows give 25 + 60 + 8 = 93.
    const int hauteur = grille.horizontalHeader()->sizeHint().height() +
                        grille.verticalHeader()->defaultSectionSize() * NbreModeles + 8;
    grille.setFixedHeight(hauteur);
    const bool avecModele = NbreModeles > 0;
    ui->SauveValeurBtn->setEnabled(avecModele);
    ui->SauveParamBtn->setEnabled(avecModele);
    ui->SauveParamGlbBtn->setEnabled(avecModele);
    adjustSize();
}

QString TSaveModeleDlg::NomModele(int a) const
{
    const QTableWidgetItem* item = ui->ModeleGrid->item(a - 1, colonneNom);
    return item != nullptr ? item->text().trimmed() : QString();
}

QStringList TSaveModeleDlg::LignesModeles() const
{
    QStringList lignes;
    for (int a = 1; a <= NbreModeles; ++a) {
        QString ligne = LigneModeleSauvee(*tabModeles[a], NomModele(a));
        // A model that yields no line is left out, so the list can be shorter than NbreModeles.
        if (ligne.isEmpty())
            continue;
        // The lines read the constants that keep the parameters, under their own names.
        for (int i = 1; i <= NbreParametres[ParamNormal]; ++i)
            if (const Tgrandeur* parametre = tabParametres[ParamNormal][i])
                ligne = RenommeTexte(ligne, parametre->nom, NomConstanteSauvee(parametre->nom));
        lignes << ligne;
    }
    return lignes;
}

void TSaveModeleDlg::SauveValeurBtnClick()
{
    if (NbreModeles < 1)
        return;
    // A name being typed counts.
    ui->ModeleGrid->setCurrentItem(nullptr);
    // Tells, by model number, which models are already saved: each call receives it, and the loop
    // below passes over those marked by an earlier call.
    TmodelesSauves faits{};
    // Model 1 decides alone: when it is refused, its name cell gets the focus and the method
    // returns before modifDonnees is set.
    if (!SauveValeurModele(1, NomModele(1), faits)) {
        ui->ModeleGrid->setCurrentCell(0, colonneNom);
        ui->ModeleGrid->setFocus();
        return;
    }
    for (int k = 2; k <= NbreModeles; ++k)
        if (!faits[k])
            SauveValeurModele(k, NomModele(k), faits);
    // What the fit gave is the document's from now on, in each of the three ways: a save writes it.
    modifDonnees = true;
    accept();
    EnvoieMessageMaj(MajGrandeur);
}

void TSaveModeleDlg::SauveParamBtnClick()
{
    ui->ModeleGrid->setCurrentItem(nullptr);
    AjouteLignesMemoValeurs(LignesModeles());
    modifDonnees = true;
    // A failure only brings up a message: the lines added above stay, and the dialog closes and
    // recompiles as after a success.
    if (!SauveParametresPages())
        AfficheErreur(QStringLiteral("Too many quantities"), 0);
    accept();
    // The lines are compiled as the user's own, once the constants they read exist: the curve
    // asked for is there at once, as it will be when the document is read again.
    RecompileValeurs();
}

void TSaveModeleDlg::SauveParamGlbBtnClick()
{
    // Ends the editing of a cell before LignesModeles reads the names.
    ui->ModeleGrid->setCurrentItem(nullptr);
    QStringList lignes;
    for (int i = 1; i <= NbreParametres[ParamNormal]; ++i)
        lignes << LigneParametreGlobal(i);
    // The parameter lines go before the model lines that read them.
    AjouteLignesMemoValeurs(lignes + LignesModeles());
    modifDonnees = true;
    accept();
    RecompileValeurs();
}
