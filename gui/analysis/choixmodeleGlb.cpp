/*
 * Lets the user define one global model, typed or picked among predefined kinds, and updates
 * NbreModelesGlb to match. Each showing runs FormActivate, which arranges the buttons from the
 * number of models and AppelQuibex and writes the start of the typed line. NouveauBtnClick and
 * AjouteBtnClick then do the work, and the dialog is accepted only when they return true. A typed
 * line is compiled before the count changes, so a failed compile leaves the count as it was.
 */
#include "analysis/choixmodeleGlb.h"

#include "ui_choixmodeleGlb.h"

#include "fit/choixmodele.h"
#include "fit/choixmodele_icones.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "shell/tavmain.h"
#include "util/tavutil_messages.h"

#include <QButtonGroup>
#include <QEvent>
#include <QToolButton>

TChoixModeleGlbDlg* ChoixModeleGlbDlg = nullptr;

namespace {

constexpr int aideSyntaxe = 49;
constexpr int aideModeles = 42;

// The kind travels as an integer in the button's dynamic property "Tag"; a button without one
// would read as 0.
TgenreModeleGr Tag(const QAbstractButton* bouton)
{
    return static_cast<TgenreModeleGr>(bouton->property("Tag").toInt());
}

// An unknown index is never used on the table; it gives an empty name, as does an empty entry.
QString NomGrandeur(TcodeGrandeur index)
{
    const Tgrandeur* g = index != grandeurInconnue ? tabGrandeurs[index] : nullptr;
    return g != nullptr ? g->nom : QString();
}

} // namespace

// The parent counts only for the call that creates the dialog; later calls return the existing one
// whatever they pass.
TChoixModeleGlbDlg& ChoixModeleGlbDlgCree(QWidget* parent)
{
    if (ChoixModeleGlbDlg == nullptr)
        ChoixModeleGlbDlg = new TChoixModeleGlbDlg(parent);
    return *ChoixModeleGlbDlg;
}

TChoixModeleGlbDlg::TChoixModeleGlbDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TChoixModeleGlbDlg)
{
    ui->setupUi(this);
    setProperty("aide", aideModeles);
    const int tailleBouton = 2 * tailleIcone;
    for (QAbstractButton* bouton : ui->groupeModeles->buttons()) {
        bouton->setIcon(IconeModeleGr(Tag(bouton), tailleBouton));
        static_cast<QToolButton*>(bouton)->setIconSize(QSize(tailleBouton, tailleBouton));
        // The group's buttonClicked does not tell a double click from a single one, hence the
        // filter on each button.
        bouton->installEventFilter(this);
    }
    QTabWidget* pages = ui->PageControl;
    pages->setIconSize(QSize(tailleIcone, tailleIcone));
    pages->setTabIcon(pages->indexOf(ui->ModManuel), IconeModeleManuel(tailleIcone));
    pages->setTabIcon(pages->indexOf(ui->ModQuibex), IconeModeleGr(mgAffine, tailleIcone));

    connect(ui->groupeModeles, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* bouton) { ModeleChoisi = Tag(bouton); });
    connect(ui->NouveauBtn, &QPushButton::clicked, this, [this] {
        if (NouveauBtnClick())
            accept();
    });
    connect(ui->AjouteBtn, &QPushButton::clicked, this, [this] {
        if (AjouteBtnClick())
            accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CalculetteBtn, &QPushButton::clicked, this, [] { AfficheAide(aideSyntaxe); });
    connect(ui->HelpManuelBtn, &QPushButton::clicked, this, [] { AfficheAide(aideModeles); });
    connect(ui->AideBtn, &QPushButton::clicked, this, [] { AfficheAide(aideModeles); });
    connect(ui->PageControl, &QTabWidget::currentChanged, this, &TChoixModeleGlbDlg::PageControlChange);
}

TChoixModeleGlbDlg::~TChoixModeleGlbDlg()
{
    if (ChoixModeleGlbDlg == this)
        ChoixModeleGlbDlg = nullptr;
    delete ui;
}

// The slot just after the last model: with one model defined, slot 2. The spare model is made at
// most once and reused, and being owned by the dialog it must not be referred to after the dialog
// is gone.
Tmodele& TChoixModeleGlbDlg::ModeleDefini()
{
    if (NbreModelesGlb >= 0 && NbreModelesGlb < NbreMaxModeles && tabModelesGlb[NbreModelesGlb + 1])
        return *tabModelesGlb[NbreModelesGlb + 1];
    if (!modeleLibre_)
        modeleLibre_ = std::make_unique<Tmodele>();
    return *modeleLibre_;
}

void TChoixModeleGlbDlg::PageDepart(bool predefini)
{
    // Without the blocker the page change would run PageControlChange and alter the Add button
    // before FormActivate decides on it.
    const QSignalBlocker silence(ui->PageControl);
    ui->PageControl->setCurrentWidget(predefini ? ui->ModQuibex : ui->ModManuel);
}

bool TChoixModeleGlbDlg::PagePredefinie() const
{
    return ui->PageControl->currentWidget() == ui->ModQuibex;
}

void TChoixModeleGlbDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

bool TChoixModeleGlbDlg::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::MouseButtonDblClick)
        if (auto* bouton = qobject_cast<QAbstractButton*>(objet)) {
            // ChoixPredefini reads the checked button, not ModeleChoisi, so the button has to be
            // checked before NouveauBtnClick. A double click therefore replaces the models, and it
            // is consumed here so that the button does not handle it too.
            bouton->setChecked(true);
            ModeleChoisi = Tag(bouton);
            if (NouveauBtnClick())
                accept();
            return true;
        }
    return QDialog::eventFilter(objet, evenement);
}

void TChoixModeleGlbDlg::FormActivate()
{
    // Which button plays "&OK" depends on the case: NouveauBtn when there is no model yet,
    // AjouteBtn when models exist and the dialog was not opened for graphical modelling. In the
    // remaining case both are offered, adding only while a slot is free.
    if (NbreModelesGlb < 1) {
        ui->AjouteBtn->setVisible(false);
        ui->NouveauBtn->setText(QStringLiteral("&OK"));
        ui->NouveauBtn->setVisible(true);
    } else if (AppelQuibex) {
        ui->AjouteBtn->setText(QStringLiteral("&Add fit"));
        ui->AjouteBtn->setVisible(NbreModelesGlb < NbreMaxModeles);
        ui->NouveauBtn->setText(QStringLiteral("&Replace fit"));
        ui->NouveauBtn->setVisible(true);
    } else {
        ui->AjouteBtn->setText(QStringLiteral("&OK"));
        ui->AjouteBtn->setVisible(true);
        ui->NouveauBtn->setVisible(false);
    }
    // isHidden reflects the button's own state, whereas isVisible would also depend on its parents
    // being shown.
    ui->NouveauBtn->setDefault(!ui->NouveauBtn->isHidden());
    ui->AjouteBtn->setDefault(ui->NouveauBtn->isHidden());
    ui->DecibelCB->setChecked(avecDecibel);
    for (QAbstractButton* bouton : ui->groupeModeles->buttons())
        if (Tag(bouton) == ModeleChoisi)
            bouton->setChecked(true);

    Tmodele& m = ModeleDefini();
    m.enTete = NomGrandeur(m.indexY) + u'(' + NomGrandeur(m.indexX) + u')';
    ui->yEdit->setText(m.enTete + u'=' + m.expression);
    if (!PagePredefinie()) {
        ui->yEdit->setFocus();
        ui->yEdit->end(false);
    }
}

void TChoixModeleGlbDlg::PageControlChange()
{
    // The test on the count comes before tabModelesGlb[1] is read, so the first model is looked at
    // only when one exists.
    ui->AjouteBtn->setVisible(PagePredefinie() && NbreModelesGlb >= 1 && NbreModelesGlb < NbreMaxModeles &&
                              tabModelesGlb[1]->genreC == g_fonction);
}

bool TChoixModeleGlbDlg::ChoixPredefini()
{
    // The kind is the button pressed on the page in use, whatever a manual model tried before.
    const QAbstractButton* bouton = ui->groupeModeles->checkedButton();
    if (bouton == nullptr)
        return false;
    ModeleChoisi = Tag(bouton);
    return true;
}

bool TChoixModeleGlbDlg::CompileManuel(Tmodele& modele)
{
    // Set before compiling, so that the model is already marked as using global parameters when
    // its line is read.
    modele.GenreParam = ParamGlb;
    return CompileLigneEdit(*ui->yEdit, modele);
}

bool TChoixModeleGlbDlg::NouveauBtnClick()
{
    EffaceModele = true;
    if (!PagePredefinie()) {
        ModeleChoisi = mgManuel;
        // A replacing model goes into slot 1, and the count drops to 1 only once it compiles: with
        // three models, a faulty line leaves the count at 3 and the dialog open.
        if (!CompileManuel(*tabModelesGlb[1]))
            return false;
        NbreModelesGlb = 1;
        return true;
    }
    if (!ChoixPredefini())
        return false;
    // For a predefined kind only the count and the settings change here; no slot is written.
    NbreModelesGlb = 1;
    avecDecibel = ui->DecibelCB->isChecked();
    return true;
}

bool TChoixModeleGlbDlg::AjouteBtnClick()
{
    EffaceModele = false;
    // Tested before the slot is indexed, since NbreModelesGlb + 1 would lie past the last usable
    // slot.
    if (NbreModelesGlb >= NbreMaxModeles)
        return false;
    if (!PagePredefinie()) {
        ModeleChoisi = mgManuel;
        // With two models the line is compiled into slot 3, which enters the count only on
        // success.
        if (!CompileManuel(*tabModelesGlb[NbreModelesGlb + 1]))
            return false;
        ++NbreModelesGlb;
        return true;
    }
    if (!ChoixPredefini())
        return false;
    ++NbreModelesGlb;
    return true;
}
