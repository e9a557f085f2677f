/*
 * Runs the dialog that defines a fit, either from a line typed on the manual page or from a button
 * of the catalogue pages. At each showing FormActivate sets up the buttons, rebuilds the list of
 * valid ordinate pairs and has MajEnTeteModele write the left side of the line. The line is
 * compiled into the slot after the last model, which ModeleDefini returns, so NbreModeles must be
 * raised after the compilation. AjouteBtnClick and NouveauBtnClick leave the outcome in shared
 * variables such as ModeleChoisi, EffaceModele and NbreModeles; when they return false the dialog
 * stays open.
 */
#include "fit/choixmodele.h"

#include "ui_choixmodele.h"

#include "fit/choixmodele_icones.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_modele.h"
#include "reglages/options_reglages.h"
#include "shell/tavmain.h"
#include "util/tavutil_messages.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

TChoixModeleDlg* ChoixModeleDlg = nullptr;

namespace {

constexpr int aideDialogue = 71;
constexpr int aideSyntaxe = 49;
constexpr int aideCatalogue = 42;

TgenreModeleGr Tag(const QAbstractButton* bouton)
{
    // The form stores the kind of model of each button in its "Tag" property. Icons, searches and
    // clicks all go through this value, so a new button needs one of its own.
    return static_cast<TgenreModeleGr>(bouton->property("Tag").toInt());
}

QString NomGrandeur(int index)
{
    const Tgrandeur* g = tabGrandeurs[index];
    return g != nullptr ? g->nom : QString();
}

// The quantity index of a name when it is a Variable, else the unknown code.
int CodeVariable(const QString& nom)
{
    const TcodeGrandeur index = IndexNom(nom);
    const Tgrandeur* g = tabGrandeurs[index];
    return g != nullptr && g->genreG == Variable ? index : grandeurInconnue;
}

} // namespace

TChoixModeleDlg* CreeChoixModeleDlg(QWidget* parent)
{
    // The dialog is made once and reused; the parent given in later calls has no effect while it
    // exists.
    if (ChoixModeleDlg == nullptr)
        ChoixModeleDlg = new TChoixModeleDlg(parent);
    return ChoixModeleDlg;
}

TChoixModeleDlg::TChoixModeleDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TChoixModeleDlg)
{
    ui->setupUi(this);
    // Must follow setupUi, because it reads the button groups that setupUi creates.
    FormCreate();
    connect(ui->NouveauBtn, &QPushButton::clicked, this, [this] {
        // A false result means that the line did not compile: the dialog stays open with the error
        // selected.
        if (NouveauBtnClick())
            accept();
    });
    connect(ui->AjouteBtn, &QPushButton::clicked, this, [this] {
        if (AjouteBtnClick())
            accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->AideBtn, &QPushButton::clicked, this, &TChoixModeleDlg::AideBtnClick);
    connect(ui->CalculetteBtn, &QPushButton::clicked, this, &TChoixModeleDlg::CalculetteBtnClick);
    connect(ui->PageControl, &QTabWidget::currentChanged, this, [this] {
        // FixePageActive raises this flag while the program itself changes page, so that only the
        // user's changes reach PageControlChange.
        if (!changementInterne_)
            PageControlChange();
    });
    for (QRadioButton* item : ui->GenreModeleRG->items())
        connect(item, &QRadioButton::clicked, this, &TChoixModeleDlg::GenreModeleRGClick);
    for (QWidget* page : {ui->ModQuibex, ui->ModFiltres, ui->ModSinus, ui->ModSpecial}) {
        QButtonGroup* groupe = Groupe(page);
        connect(groupe, &QButtonGroup::buttonClicked, this, &TChoixModeleDlg::ModeleBtnClick);
        // The filter catches double clicks on the catalogue buttons, which buttonClicked does not
        // distinguish from single ones.
        for (QAbstractButton* bouton : groupe->buttons())
            bouton->installEventFilter(this);
    }
}

TChoixModeleDlg::~TChoixModeleDlg()
{
    if (ChoixModeleDlg == this)
        ChoixModeleDlg = nullptr;
    delete ui;
}

void TChoixModeleDlg::FormCreate()
{
    const int tailleBouton = 2 * tailleIcone;
    for (QWidget* page : {ui->ModQuibex, ui->ModFiltres, ui->ModSinus, ui->ModSpecial})
        for (QAbstractButton* bouton : Groupe(page)->buttons()) {
            bouton->setIcon(IconeModeleGr(Tag(bouton), tailleBouton));
            bouton->setIconSize(QSize(tailleBouton, tailleBouton));
        }
    QTabWidget* pages = ui->PageControl;
    pages->setIconSize(QSize(tailleIcone, tailleIcone));
    pages->setTabIcon(pages->indexOf(ui->ModManuel), IconeModeleManuel(tailleIcone));
    pages->setTabIcon(pages->indexOf(ui->ModQuibex), IconeModeleGr(mgAffine, tailleIcone));
    pages->setTabIcon(pages->indexOf(ui->ModFiltres), IconeModeleGr(mgPasseBas2, tailleIcone));
    pages->setTabIcon(pages->indexOf(ui->ModSinus), IconeModeleGr(mgSinus, tailleIcone));
    pages->setTabIcon(pages->indexOf(ui->ModSpecial), IconeModeleGr(mgGauss, tailleIcone));
}

Tmodele& TChoixModeleDlg::ModeleDefini()
{
    // The model being defined sits just past the counted ones: with one model, it is
    // tabModeles[2]. When the table is full or the slot is empty, a spare owned by the dialog is
    // returned, so the callers have a model to write to in every case.
    if (NbreModeles >= 0 && NbreModeles < NbreMaxModeles && tabModeles[NbreModeles + 1])
        return *tabModeles[NbreModeles + 1];
    if (!modeleLibre_)
        modeleLibre_ = std::make_unique<Tmodele>();
    return *modeleLibre_;
}

const TCoordonnee& TChoixModeleDlg::CoordonneeChoisie() const
{
    const int item = ui->CoordRG->itemIndex();
    // The radio items count from 0 and coordonnee from 1, so item 2 reads entry 3. No selection,
    // or an index beyond the table, gives entry 1.
    return coordonnee[item >= 0 && item < maxOrdonnee ? item + 1 : 1];
}

void TChoixModeleDlg::PageDepart(bool catalogue)
{
    FixePageActive(catalogue ? ui->ModQuibex : ui->ModManuel);
}

void TChoixModeleDlg::FixePageActive(QWidget* page)
{
    changementInterne_ = true;
    ui->PageControl->setCurrentWidget(page);
    changementInterne_ = false;
}

bool TChoixModeleDlg::PageCatalogue() const
{
    return ui->PageControl->currentWidget() != ui->ModManuel;
}

QButtonGroup* TChoixModeleDlg::Groupe(QWidget* page) const
{
    if (page == ui->ModQuibex)
        return ui->groupeQuibex;
    if (page == ui->ModFiltres)
        return ui->groupeFiltres;
    if (page == ui->ModSinus)
        return ui->groupeSinus;
    if (page == ui->ModSpecial)
        return ui->groupeSpecial;
    // The manual page has no buttons and ends here; callers that may be on it must test the
    // result.
    return nullptr;
}

QAbstractButton* TChoixModeleDlg::Bouton(QWidget* page, TgenreModeleGr genre) const
{
    if (QButtonGroup* groupe = Groupe(page))
        for (QAbstractButton* bouton : groupe->buttons())
            if (Tag(bouton) == genre)
                return bouton;
    return nullptr;
}

void TChoixModeleDlg::AccordeBoutonEtModele()
{
    QButtonGroup* groupe = Groupe(ui->PageControl->currentWidget());
    if (groupe == nullptr)
        return;
    // If the page has a button for the chosen kind, that button is pressed; otherwise the kind is
    // taken from the button already pressed on the page. Without this second step, accepting after
    // a change of page would return a kind that is not on view.
    if (QAbstractButton* bouton = Bouton(ui->PageControl->currentWidget(), ModeleChoisi))
        bouton->setChecked(true);
    else if (groupe->checkedButton() != nullptr)
        ModeleChoisi = Tag(groupe->checkedButton());
}

void TChoixModeleDlg::showEvent(QShowEvent* evenement)
{
    FormActivate();
    QDialog::showEvent(evenement);
}

void TChoixModeleDlg::keyPressEvent(QKeyEvent* evenement)
{
    if (evenement->key() == Qt::Key_F1) {
        AfficheAide(aideDialogue);
        return;
    }
    QDialog::keyPressEvent(evenement);
}

bool TChoixModeleDlg::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::MouseButtonDblClick)
        if (auto* bouton = qobject_cast<QAbstractButton*>(objet)) {
            ModeleBtnDblClick(bouton);
            // The event is consumed here, as ModeleBtnDblClick has already made the choice and may
            // have closed the dialog.
            return true;
        }
    return QDialog::eventFilter(objet, evenement);
}

void TChoixModeleDlg::FormActivate()
{
    GroupeRadio* genres = ui->GenreModeleRG;
    // The kind of the first model preselects the radio item, which PageControlChange later
    // compares with that model to decide whether one may be added.
    if (NbreModeles > 0) {
        switch (tabModeles[1]->genreC) {
        case g_fonction:
            genres->setItemIndex(0);
            break;
        case g_diff1:
            genres->setItemIndex(1);
            break;
        case g_diff2:
            genres->setItemIndex(2);
            break;
        default:
            break;
        }
    }

    // A model is added only where a slot is free.
    if (NbreModeles > 0 && AppelQuibex) {
        // With models present, AppelQuibex offers both adding and replacing; without it, adding is
        // the sole choice and takes the label OK. With no model yet, the replace button plays the
        // part of OK.
        ui->AjouteBtn->setText(QStringLiteral("&Add fit"));
        ui->AjouteBtn->setVisible(NbreModeles < NbreMaxModeles);
        ui->NouveauBtn->setText(QStringLiteral("&Replace fit"));
        ui->NouveauBtn->setVisible(true);
    } else if (NbreModeles > 0) {
        ui->AjouteBtn->setText(QStringLiteral("&OK"));
        ui->AjouteBtn->setVisible(NbreModeles < NbreMaxModeles);
        ui->NouveauBtn->setVisible(false);
    } else {
        genres->setItemIndex(0);
        ui->AjouteBtn->setVisible(false);
        ui->NouveauBtn->setText(QStringLiteral("&OK"));
        ui->NouveauBtn->setVisible(true);
    }
    // isHidden reads the button's own setting, whether or not the dialog is on screen yet. When
    // both buttons are offered, Enter replaces.
    ui->NouveauBtn->setDefault(!ui->NouveauBtn->isHidden());
    ui->AjouteBtn->setDefault(ui->NouveauBtn->isHidden());

    ui->QualiteRG->setItemIndex(avecQualite ? 1 : 0);
    ui->cosinusCB->setChecked(avecCosinus);
    ui->DecibelCB->setChecked(avecDecibel);

    if (AppelQuibex) {
        // The page of the kind chosen last, with its button pressed.
        QWidget* pageModele = nullptr;
        for (QWidget* page : {ui->ModQuibex, ui->ModSinus, ui->ModFiltres, ui->ModSpecial})
            if (QAbstractButton* bouton = Bouton(page, ModeleChoisi)) {
                pageModele = page;
                bouton->setChecked(true);
                break;
            }
        if (pageModele != nullptr)
            FixePageActive(pageModele);
        else if (!PageCatalogue())
            FixePageActive(ui->ModQuibex);
        // Needed for the case where no page was found: ModeleChoisi then takes the kind of the
        // button pressed on the page shown.
        AccordeBoutonEtModele();
    }

    // The ordinates of the graph that are Variables, first; without any, the first two
    // Variables of the document.
    TListeY valides;
    int nbreValides = 0;
    for (int i = 1; i <= maxOrdonnee; ++i) {
        TCoordonnee& c = coordonnee[i];
        // The codes are worked out again from the names, since the quantities may have changed
        // since the last showing. Pairs whose two names are Variables are packed to the front: if
        // the second of three is invalid, the first and third become entries 1 and 2.
        c.codeY = CodeVariable(c.nomY);
        c.codeX = CodeVariable(c.nomX);
        if (c.codeY != grandeurInconnue && c.codeX != grandeurInconnue)
            valides[++nbreValides] = c;
    }
    for (int i = nbreValides + 1; i <= maxOrdonnee; ++i) {
        // The entries after the valid ones keep their other fields but lose names and codes, so a
        // moved pair does not also appear at its old place.
        valides[i] = coordonnee[i];
        valides[i].codeX = grandeurInconnue;
        valides[i].codeY = grandeurInconnue;
        valides[i].nomX.clear();
        valides[i].nomY.clear();
    }
    coordonnee = valides;
    if (nbreValides == 0) {
        TCoordonnee& c = coordonnee[1];
        c.codeX = indexVariab[0];
        c.codeY = indexVariab[1];
        c.nomX = NomGrandeur(c.codeX);
        c.nomY = NomGrandeur(c.codeY);
        // The model is defined on that pair, as the window will read it.
        Tmodele& m = ModeleDefini();
        m.indexX = static_cast<TcodeGrandeur>(c.codeX);
        m.indexY = static_cast<TcodeGrandeur>(c.codeY);
    }
    // The radio buttons of the previous showing are deleted before new ones are made for the
    // present pairs.
    for (QRadioButton* item : ui->CoordRG->items())
        delete item;
    // At least one button is made, even with no valid pair, because entry 1 was then filled with
    // the first two Variables.
    for (int i = 1; i <= std::max(nbreValides, 1); ++i) {
        auto* item = new QRadioButton(coordonnee[i].nomY + u'(' + coordonnee[i].nomX + u')', ui->CoordRG);
        // Four buttons to a row: the fifth pair goes to row 1, column 0.
        ui->grilleCoord->addWidget(item, (i - 1) / 4, (i - 1) % 4);
        connect(item, &QRadioButton::clicked, this, &TChoixModeleDlg::CoordRGClick);
    }
    ui->CoordRG->setItemIndex(0);
    ui->CoordRG->setVisible(nbreValides > 1);

    MajEnTeteModele();
}

void TChoixModeleDlg::MajEnTeteModele()
{
    const int genre = ui->GenreModeleRG->itemIndex();
    ui->DeriveeLabel->setVisible(genre == 2);
    Tmodele& m = ModeleDefini();
    // The left side is built from the pair stored in the model: y(x) for a function, y' for a
    // first-order equation and y'' for a second-order one. A caller that changes the pair must
    // therefore do so before this call.
    m.enTete = NomGrandeur(m.indexY);
    switch (genre) {
    case 0:
        m.enTete += u'(' + NomGrandeur(m.indexX) + u')';
        break;
    case 1:
        m.enTete += u'\'';
        break;
    case 2: {
        m.enTete += QStringLiteral("''");
        Tgrandeur* y = tabGrandeurs[m.indexY];
        Tgrandeur* x = tabGrandeurs[0];
        // A second-order equation also needs the index of the first derivative, taken with respect
        // to quantity 0. If either quantity is missing, indexYp keeps its former value.
        if (y != nullptr && x != nullptr)
            m.indexYp = IndexDerivee(y, x, false, true);
        ui->DeriveeLabel->setText(QStringLiteral("Derivative=") + NomGrandeur(m.indexYp));
        break;
    }
    default:
        break;
    }
    // The line is rebuilt from the expression held by the model, not from the text in the edit.
    ui->yEdit->setText(m.enTete + u'=' + m.expression);
    if (!PageCatalogue()) {
        ui->yEdit->setFocus();
        ui->yEdit->end(false);
    }
}

void TChoixModeleDlg::PageControlChange()
{
    bool accepte = false;
    // Adding needs a first model to join and a free slot. A function accepts any catalogue page or
    // a manual function; a differential equation accepts just a manual line of the same order.
    // With a first-order model, a catalogue page therefore hides the Add button.
    if (NbreModeles > 0 && NbreModeles < NbreMaxModeles) {
        const int genre = ui->GenreModeleRG->itemIndex();
        const bool manuel = !PageCatalogue();
        switch (tabModeles[1]->genreC) {
        case g_fonction:
            accepte = !manuel || genre == 0;
            break;
        case g_diff1:
            accepte = manuel && genre == 1;
            break;
        case g_diff2:
            accepte = manuel && genre == 2;
            break;
        default:
            break;
        }
    }
    ui->AjouteBtn->setVisible(accepte);
    AccordeBoutonEtModele();
}

void TChoixModeleDlg::GenreModeleRGClick()
{
    // The heading is refreshed first, then the Add button, whose visibility also depends on the
    // kind selected.
    MajEnTeteModele();
    PageControlChange();
}

void TChoixModeleDlg::CoordRGClick()
{
    const TCoordonnee& c = CoordonneeChoisie();
    Tmodele& m = ModeleDefini();
    // The chosen pair goes into the model before the heading is rebuilt, since MajEnTeteModele
    // reads it from there.
    m.indexY = static_cast<TcodeGrandeur>(c.codeY);
    m.indexX = static_cast<TcodeGrandeur>(c.codeX);
    MajEnTeteModele();
}

void TChoixModeleDlg::ModeleBtnClick(QAbstractButton* bouton)
{
    ModeleChoisi = Tag(bouton);
}

void TChoixModeleDlg::ModeleBtnDblClick(QAbstractButton* bouton)
{
    bouton->setChecked(true);
    // setChecked does not emit buttonClicked, so the kind is recorded here as well. A double click
    // then acts as the replace button, even when adding is also offered.
    ModeleChoisi = Tag(bouton);
    if (NouveauBtnClick())
        accept();
}

void TChoixModeleDlg::LitReglages()
{
    // The decibel option is not read here: the two catalogue branches store it themselves, so a
    // manual model leaves it unchanged.
    avecQualite = ui->QualiteRG->itemIndex() > 0;
    avecCosinus = ui->cosinusCB->isChecked();
}

bool CompileLigneEdit(QLineEdit& edit, Tmodele& modele)
{
    int posErreur = 0;
    int longErreur = 0;
    if (compileM(modele, edit.text(), posErreur, longErreur))
        return true;
    AfficheErreur(texteErreurCompile, 0);
    edit.setFocus();
    // The compiler counts positions from 1 and the edit from 0: an error at 5 with length 3
    // selects the characters from 4 to 6. A position of 0 stays at the start of the line.
    edit.setSelection(std::max(posErreur - 1, 0), longErreur);
    return false;
}

bool TChoixModeleDlg::CompileManuel(Tmodele& modele)
{
    return CompileLigneEdit(*ui->yEdit, modele);
}

bool TChoixModeleDlg::AjouteBtnClick()
{
    // Tells that the existing models are kept; NouveauBtnClick sets the opposite.
    EffaceModele = false;
    LitReglages();
    if (NbreModeles >= NbreMaxModeles)
        return false;
    if (!PageCatalogue()) {
        ModeleChoisi = mgManuel;
        texteErreurCompile.clear();
        // Compiled into the slot after the last model while the count is still the old one.
        // Raising the count first would make ModeleDefini return the following slot.
        if (!CompileManuel(ModeleDefini()))
            return false;
        ++NbreModeles;
        return true;
    }
    // A catalogue model compiles nothing here: the count grows, and ModeleChoisi says which kind
    // was chosen.
    ++NbreModeles;
    avecDecibel = ui->DecibelCB->isChecked();
    return true;
}

bool TChoixModeleDlg::NouveauBtnClick()
{
    EffaceModele = true;
    LitReglages();
    if (!PageCatalogue()) {
        ModeleChoisi = mgManuel;
        // The line is tried on the line being defined first: one that does not compile leaves
        // the first model as it was, for the dialog may yet be cancelled.
        Tmodele& defini = ModeleDefini();
        if (!CompileManuel(defini))
            return false;
        Tmodele& premier = *tabModeles[1];
        // With no model yet, the line being defined is already the first model, and one
        // compilation is enough. Otherwise the pair is copied before the same line is compiled
        // again into the first slot.
        if (&premier != &defini) {
            premier.indexY = defini.indexY;
            premier.indexX = defini.indexX;
            if (!CompileManuel(premier))
                return false;
        }
        // The count falls to 1 once the first model holds the new line, so a failed compilation
        // leaves the other models counted.
        NbreModeles = 1;
        return true;
    }
    NbreModeles = 1;
    avecDecibel = ui->DecibelCB->isChecked();
    return true;
}

void TChoixModeleDlg::AideBtnClick()
{
    AfficheAide(PageCatalogue() ? aideCatalogue : aideSyntaxe);
}

void TChoixModeleDlg::CalculetteBtnClick()
{
    AfficheAide(aideSyntaxe);
}
