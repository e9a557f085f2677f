/*
 * The dialog is a thin layer over global drawing settings: FormActivate copies them into the
 * controls at each showing, and the handlers copy the user's choices back. The page and ordinate
 * groups share one pattern: a spin box selects an entry, its handler shows that entry, and the
 * pickers beside it write straight into the global table. Everything else waits in the controls
 * until OKBtnClick reads it. That method then hands the ordinate defaults to the three graphs of
 * FgrapheVariab and repaints the visible ones. Both the live writes and the OK pass use the combo
 * box positions as enum values.
 */
#include "graphwin/optioncouleur.h"

#include "ui_optioncouleur.h"

#include "graph/couleursgraphe.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graphwin/graphvar.h"
#include "platform/boitecouleur.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "model/compile_document.h"
#include "util/tavutil_messages.h"

#include <QLineEdit>
#include <QShowEvent>

#include <algorithm>
#include <memory>
#include <utility>

TOptionCouleurDlg* OptionCouleurDlg = nullptr;

namespace {

constexpr int aideOptionCouleur = 54;
// The markers the lists offer, in their order (the later ones are special plot modes).
constexpr int dernierMotif = mCarrePlein;
// Last pen style offered. A list position is cast directly to TPenStyle, so the items must stay in
// the order of the enum.
constexpr int dernierStyle = psDashDotDot;

// Shows a stored style or marker without emitting signals. A value past the last offered item is
// shown as that last item: with dernier = 4, a stored 6 selects item 4. The stored global itself
// is not touched here.
void ChoisitItem(QComboBox* liste, int index, int dernier)
{
    const QSignalBlocker bloque(liste);
    liste->setCurrentIndex(std::clamp(index, 0, dernier));
}

// Sets a spin box silently. The callers that need the dependent controls refreshed call the
// handler themselves, since a blocked or unchanged value emits no valueChanged.
void Choisit(QSpinBox* boite, int valeur)
{
    const QSignalBlocker bloque(boite);
    boite->setValue(valeur);
}

} // namespace

int ExecuteOptionCouleur(QWidget* proprietaire, TgrapheTav* graphique)
{
    // The unique_ptr frees the dialog on return although it also has a parent; its destructor
    // takes it off the parent's child list, so it is not deleted twice.
    auto dialogue = std::make_unique<TOptionCouleurDlg>(proprietaire);
    // Set before exec, because the ordinate handlers test this pointer while the dialog runs.
    dialogue->DlgGraphique = graphique;
    return dialogue->exec();
}

TOptionCouleurDlg::TOptionCouleurDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TOptionCouleurDlg)
{
    ui->setupUi(this);
    OptionCouleurDlg = this;
    boitesModele_ = {ui->ColorBox1, ui->ColorBox2, ui->ColorBox3, ui->ColorBox4,
                     ui->ColorBox5, ui->ColorBox6, ui->ColorBox7, ui->ColorBox8};
    // The spin edits move by their arrows only.
    for (QSpinBox* boite : {ui->PageSE, ui->CourbeSE, ui->WidthEcranSE, ui->penWidthAxeSE, ui->TailleTickSE})
        boite->findChild<QLineEdit*>()->setReadOnly(true);

    // The spin boxes use valueChanged, which setValue also emits, hence the blockers when they are
    // filled. The combo boxes use activated, which comes only from a choice by the user, so
    // showing an entry never writes it back.
    connect(ui->PageSE, &QSpinBox::valueChanged, this, &TOptionCouleurDlg::PageSEChange);
    connect(ui->CouleurComboPage, &BoiteCouleur::couleurChoisie, this, &TOptionCouleurDlg::CouleurComboPageClick);
    connect(ui->LigneComboPage, &QComboBox::activated, this, &TOptionCouleurDlg::LigneComboPageClick);
    connect(ui->PointComboPage, &QComboBox::activated, this, &TOptionCouleurDlg::PointComboPageClick);
    connect(ui->ResetBtn, &QPushButton::clicked, this, &TOptionCouleurDlg::ResetBtnClick);
    // One handler serves the eight boxes: each connection passes its own box, whose Tag property
    // gives the entry of couleurModele.
    for (const BoiteCouleur* boite : boitesModele_)
        connect(boite, &BoiteCouleur::couleurChoisie, this, [this, boite] { ColorModeleCBClick(boite); });
    connect(ui->CourbeSE, &QSpinBox::valueChanged, this, &TOptionCouleurDlg::CourbeSEClick);
    connect(ui->CouleurComboCourbe, &BoiteCouleur::couleurChoisie, this,
            &TOptionCouleurDlg::CouleurComboCourbeClick);
    connect(ui->PointComboCourbe, &QComboBox::activated, this, &TOptionCouleurDlg::PointComboCourbeClick);
    // One background colour serves the crosshair values and the labels: its two boxes show it
    // alike.
    connect(ui->FondReticuleColor, &BoiteCouleur::couleurChoisie, ui->FondColor, &BoiteCouleur::setCouleur);
    connect(ui->FondColor, &BoiteCouleur::couleurChoisie, ui->FondReticuleColor, &BoiteCouleur::setCouleur);
    // The settings are stored before accept() ends exec(), so the caller already finds the new
    // values when it gets the result.
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideOptionCouleur); });
}

TOptionCouleurDlg::~TOptionCouleurDlg()
{
    // Cleared only if it still designates this dialog; a later instance would have put its own
    // address there.
    if (OptionCouleurDlg == this)
        OptionCouleurDlg = nullptr;
    delete ui;
}

void TOptionCouleurDlg::showEvent(QShowEvent* evenement)
{
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Refilling then would throw away the edits that are still waiting for OK.
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TOptionCouleurDlg::FormActivate()
{
    ui->PageSE->setMaximum(nbreCouleursCourbe - 1);
    // The handlers are called explicitly: the box may already hold 1, and its signal is blocked
    // anyway.
    Choisit(ui->PageSE, 1);
    PageSEChange();
    Choisit(ui->CourbeSE, 1);
    CourbeSEClick();

    ui->TangenteColor->setCouleur(couleurTangente);
    ChoisitItem(ui->TangenteCB, styleTangente, dernierStyle);
    ui->MethodeTangenteColor->setCouleur(couleurMethodeTangente);
    ui->ReticuleColor->setCouleur(couleurReticule);
    ChoisitItem(ui->ReticuleCB, styleReticule, dernierStyle);
    ui->FondReticuleColor->setCouleur(couleurFondReticule);
    ui->FondColor->setCouleur(couleurFondReticule);
    Choisit(ui->WidthEcranSE, penWidthEcran);
    Choisit(ui->penWidthAxeSE, epaisseurAxe);
    Choisit(ui->TailleTickSE, tailleTick);
    ui->AxeColorCombo->setCouleur(couleurAxe);
    ui->ReperePageRG->setItemIndex(reperePage);
    // Only the two ordinate pickers set this flag again; page and model choices leave it false.
    Modification = false;

    for (BoiteCouleur* boite : boitesModele_)
        boite->setCouleur(couleurModele[boite->property("Tag").toInt()]);
}

std::size_t TOptionCouleurDlg::EntreePage() const
{
    // Both the display and the writes go through this one mapping from page number to table entry,
    // so a picker changes the entry being shown.
    return static_cast<std::size_t>(IndexCouleurPage(ui->PageSE->value()));
}

void TOptionCouleurDlg::PageSEChange()
{
    const std::size_t p = EntreePage();
    ui->CouleurComboPage->setCouleur(couleurCourbe[p]);
    ChoisitItem(ui->LigneComboPage, styleCourbe[p], dernierStyle);
    ChoisitItem(ui->PointComboPage, motifCourbe[p], dernierMotif);
}

void TOptionCouleurDlg::CouleurComboPageClick()
{
    couleurCourbe[EntreePage()] = ui->CouleurComboPage->couleur();
}

void TOptionCouleurDlg::LigneComboPageClick()
{
    styleCourbe[EntreePage()] = static_cast<TPenStyle>(ui->LigneComboPage->currentIndex());
}

void TOptionCouleurDlg::PointComboPageClick()
{
    motifCourbe[EntreePage()] = static_cast<Tmotif>(ui->PointComboPage->currentIndex());
}

void TOptionCouleurDlg::ResetBtnClick()
{
    // Pages take the first four ordinates' defaults in turn; the pen styles stay.
    for (std::size_t i = 0; i < couleurCourbe.size(); ++i) {
        // Ordinates are numbered from 1, hence the + 1: entries 0 to 3 take ordinates 1 to 4,
        // entry 4 takes 1 again and entry 5 takes 2.
        couleurCourbe[i] = couleurOrdonnee[i % 4 + 1];
        motifCourbe[i] = motifOrdonnee[i % 4 + 1];
    }
}

void TOptionCouleurDlg::ColorModeleCBClick(const BoiteCouleur* boite)
{
    couleurModele[boite->property("Tag").toInt()] = boite->couleur();
}

void TOptionCouleurDlg::CourbeSEClick()
{
    // The spin box value is the ordinate number itself, used without an offset, as the ordinate
    // tables are read from index 1.
    const auto i = static_cast<std::size_t>(ui->CourbeSE->value());
    ui->CouleurComboCourbe->setCouleur(couleurOrdonnee[i]);
    ChoisitItem(ui->PointComboCourbe, motifOrdonnee[i], dernierMotif);
}

void TOptionCouleurDlg::CouleurComboCourbeClick()
{
    const int i = ui->CourbeSE->value();
    couleurOrdonnee[static_cast<std::size_t>(i)] = ui->CouleurComboCourbe->couleur();
    // The default is stored first and then copied to the caller's graph, if one was given. Nothing
    // is repainted here.
    if (DlgGraphique != nullptr)
        DlgGraphique->coordonnee[i].couleur = couleurOrdonnee[static_cast<std::size_t>(i)];
    Modification = true;
}

void TOptionCouleurDlg::PointComboCourbeClick()
{
    const int i = ui->CourbeSE->value();
    motifOrdonnee[static_cast<std::size_t>(i)] = static_cast<Tmotif>(ui->PointComboCourbe->currentIndex());
    if (DlgGraphique != nullptr)
        DlgGraphique->coordonnee[i].Motif = motifOrdonnee[static_cast<std::size_t>(i)];
    Modification = true;
}

void TOptionCouleurDlg::OKBtnClick()
{
    couleurAxe = ui->AxeColorCombo->couleur();
    couleurTangente = ui->TangenteColor->couleur();
    couleurMethodeTangente = ui->MethodeTangenteColor->couleur();
    styleTangente = static_cast<TPenStyle>(ui->TangenteCB->currentIndex());
    couleurReticule = ui->ReticuleColor->couleur();
    // The two background boxes mirror each other, so reading one of them is enough.
    couleurFondReticule = ui->FondColor->couleur();
    styleReticule = static_cast<TPenStyle>(ui->ReticuleCB->currentIndex());
    // The curves' pen width and the marking of pages are kept by the document too.
    const auto documentes = std::pair{penWidthEcran, reperePage};
    // The pair above holds copies of the old values and must be taken before these assignments;
    // otherwise the comparison below would find no difference.
    penWidthEcran = ui->WidthEcranSE->value();
    epaisseurAxe = ui->penWidthAxeSE->value();
    tailleTick = ui->TailleTickSE->value();
    // With no item chosen, a negative index would wrap in the unsigned byte (-1 becomes 255); it
    // is raised to 0 instead.
    reperePage = static_cast<std::uint8_t>(std::max(0, ui->ReperePageRG->itemIndex()));
    // Going from pen width 1 to 2 marks the document as modified, but only while a page is
    // current. A change of axis width or tick size alone does not.
    if (std::pair{penWidthEcran, reperePage} != documentes && pageCourante > 0)
        modifDonnees = true;

    // Without the variables graph window there is nothing to update, and the global settings are
    // already stored.
    if (FgrapheVariab == nullptr)
        return;
    for (int g = 1; g <= 3; ++g) {
        TgrapheTav& G = *FgrapheVariab->Graphes[static_cast<std::size_t>(g)];
        for (int i = 1; i <= maxOrdonnee; ++i) {
            TCoordonnee& c = G.coordonnee[i];
            const auto k = static_cast<std::size_t>(i);
            // The graph's curves are the document's: new colours or markers are a change Save writes.
            if ((c.couleur != couleurOrdonnee[k] || c.Motif != motifOrdonnee[k]) && pageCourante > 0)
                modifDonnees = true;
            // Copied after the comparison above, which needs the graph's old values.
            c.couleur = couleurOrdonnee[k];
            c.Motif = motifOrdonnee[k];
        }
        // A graph that is not visible has received its colours and markers too; only the refresh
        // of its coordinates and the repaint are skipped.
        QWidget* boite = FgrapheVariab->PaintBox(g);
        if (boite != nullptr && boite->isVisible()) {
            FgrapheVariab->SetCoordonnee(g);
            boite->update();
        }
    }
}
