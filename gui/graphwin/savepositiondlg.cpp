/*
 * Turns the values a cursor reads on a graph into constants of the current page. The caller fills
 * in the cursor kind, the graph, the two quantities and the slope's unit before showing the
 * dialog, because the show event runs FormActivate, which builds the rows from them. A row number
 * serves at once as the index of the list item, of its two edits, of the ToptionCurseur value and
 * of the reading in valeurCurseur, so rows that do not apply are disabled rather than left out.
 * OKBtnClick checks the ticked names first, then creates or updates the constants, and the dialog
 * closes only if it returns true.
 */
#include "graphwin/savepositiondlg.h"

#include "ui_savepositiondlg.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "util/tavutil_messages.h"

#include <QShowEvent>

#include <algorithm>

TSavePositionDlg* SavePositionDlg = nullptr;

namespace {

constexpr int aideSavePosition = 62;
const char* const libelles[TSavePositionDlg::nbreLignes] = {"Value ", "Value ", "Slope", "Deviation ",
                                                           "Deviation "};

} // namespace

TSavePositionDlg& SavePositionDlgCree(QWidget* proprietaire)
{
    // The parent is taken from the call that creates the dialog; later calls return the same
    // object and ignore their argument.
    if (SavePositionDlg == nullptr)
        SavePositionDlg = new TSavePositionDlg(proprietaire);
    return *SavePositionDlg;
}

TSavePositionDlg::TSavePositionDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TSavePositionDlg)
{
    ui->setupUi(this);
    // The order here ties the edits to the rows: Edit9 and Edit10 belong to the fifth row,
    // although their numbers do not follow on from the others.
    edit = {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit9};
    signif = {ui->Edit5, ui->Edit6, ui->Edit7, ui->Edit8, ui->Edit10};
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        if (OKBtnClick())
            accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideSavePosition); });
}

TSavePositionDlg::~TSavePositionDlg()
{
    // If the parent deletes the dialog, the global goes back to null and the next
    // SavePositionDlgCree makes a new one instead of returning a dangling pointer.
    if (SavePositionDlg == this)
        SavePositionDlg = nullptr;
    delete ui;
}

void TSavePositionDlg::showEvent(QShowEvent* evenement)
{
    // Only a show asked for by the program refills the rows; one sent by the window system would
    // otherwise erase names already typed.
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TSavePositionDlg::FormActivate()
{
    const QString nomX = varXPos != nullptr ? varXPos->nom : QString();
    const QString nomY = varYPos != nullptr ? varYPos->nom : QString();
    nomVariable = {nomX, nomY, QString(), nomX, nomY};
    ui->ParamListBox->clear();
    const TsetOptionCurseur options = graphe != nullptr ? graphe->optionCurseur : TsetOptionCurseur{};
    // m is the last row listed. An equivalence has the slope as well (2), a reticle measuring gaps
    // goes up to 4, and data cursors go up to their highest active option, with at least rows 0
    // and 1. With coX, coY and coDeltaX active, m is 3: the slope row is listed but disabled, and
    // row 4 stays hidden.
    int m = 1;
    if (curseur == curEquivalence)
        m = 2;
    else if (curseur == curReticule && mesureDelta)
        m = 4;
    else if (curseur == curReticuleData)
        for (int r = 0; r < nbreLignes; ++r)
            if (options.contient(static_cast<ToptionCurseur>(r)))
                m = std::max(m, r);
    for (int r = 0; r < nbreLignes; ++r) {
        edit[r]->hide();
        signif[r]->hide();
    }
    const QString suffixe = curseur == curEquivalence ? QStringLiteral("eq") : QStringLiteral("0");
    bool coche = false;
    for (int r = 0; r <= m; ++r) {
        const auto option = static_cast<ToptionCurseur>(r);
        const bool actif = curseur == curReticuleData ? options.contient(option)
                           : curseur == curReticule   ? option != coPente
                                                      : true;
        auto* item = new QListWidgetItem(actif ? QString::fromLatin1(libelles[r]) + nomVariable[r]
                                               : QString::fromLatin1(libelles[r]),
                                         ui->ParamListBox);
        item->setFlags(actif ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        edit[r]->setVisible(actif);
        signif[r]->setVisible(actif);
        const Tgrandeur* proposee = nullptr;
        // Looks for the constant that already holds this reading, recognised by isCurseur and the
        // same option, so that saving again proposes the same name and meaning. The first match in
        // the order of indexConst wins.
        for (int i = 0; i < NbreConst && proposee == nullptr; ++i) {
            const TcodeGrandeur index = indexConst[static_cast<std::size_t>(i)];
            if (index == grandeurInconnue || index >= NbreMaxGrandeurs)
                continue;
            const Tgrandeur* g = tabGrandeurs[index];
            if (g != nullptr && g->isCurseur && g->optionCurseur == option)
                proposee = g;
        }
        if (proposee != nullptr) {
            edit[r]->setText(proposee->nom);
            signif[r]->setText(proposee->fonct != nullptr ? proposee->fonct->expression : QString());
            if (actif) {
                item->setCheckState(Qt::Checked);
                coche = true;
            }
        } else {
            // No constant holds this reading yet, so a name is built. For an abscissa named V, an
            // equivalence proposes Veq and the other cursors V0.
            signif[r]->clear();
            switch (option) {
            case coX:
                edit[r]->setText(nomX + suffixe);
                break;
            case coY:
                edit[r]->setText(nomY + suffixe);
                break;
            case coPente:
                edit[r]->setText(QStringLiteral("Slope"));
                break;
            // The gaps are named as the graph's read-out shows them, unless that name is taken
            // (a simulation's step is Δt): then with the suffix of the readings.
            case coDeltaX:
            case coDeltaY: {
                const QString nom = QStringLiteral("\u0394") + (option == coDeltaX ? nomX : nomY);
                edit[r]->setText(VerifNom(nom, grandeurInconnue) ? nom : nom + suffixe);
                break;
            }
            }
        }
    }
    // When no active row was recognised from an earlier save, the first two rows, abscissa and
    // ordinate, are ticked by default.
    if (!coche)
        for (int r = 0; r <= 1 && r < ui->ParamListBox->count(); ++r)
            ui->ParamListBox->item(r)->setCheckState(Qt::Checked);
    // Return answers OK, whichever button was pressed the last time the dialog showed.
    ui->OKBtn->setFocus();
    constantesFaites = false;
}

bool TSavePositionDlg::OKBtnClick()
{
    Tpage* page = pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    const auto coche = [this](int r) { return ui->ParamListBox->item(r)->checkState() == Qt::Checked; };
    const int lignes = std::min<int>(ui->ParamListBox->count(), nbreLignes);
    // Every name ticked is checked before anything is made: a name refused leaves the document as
    // it was, so that Cancel then drops nothing the user was not asked about.
    std::array<TcodeGrandeur, nbreLignes> index{};
    // An entry still unknown after this pass means the name has to be created in the second pass;
    // a known one is the quantity to reuse.
    index.fill(grandeurInconnue);
    for (int r = 0; r < lignes; ++r) {
        if (!coche(r))
            continue;
        const QString nom = edit[r]->text().trimmed();
        TcodeGrandeur i = nom.isEmpty() ? grandeurInconnue : IndexNom(nom);
        if (i != grandeurInconnue && i >= NbreMaxGrandeurs)
            i = grandeurInconnue; // a parameter or a reserved name is no place for a reading
        index[static_cast<std::size_t>(r)] = i;
        if (i != grandeurInconnue)
            continue;
        // A name given to two rows is made once, for the first.
        bool dejaNomme = false;
        for (int s = 0; s < r; ++s)
            dejaNomme = dejaNomme || (coche(s) && edit[s]->text().trimmed() == nom);
        if (dejaNomme)
            continue;
        if (!VerifNom(nom, grandeurInconnue)) {
            AfficheErreur(nom.isEmpty() ? QStringLiteral("Empty name") : nom + QStringLiteral(": ") + texteErreurCompile,
                          0);
            edit[r]->setFocus();
            return false;
        }
    }
    bool complet = true;
    for (int r = 0; r < lignes; ++r) {
        if (!coche(r))
            continue;
        const auto option = static_cast<ToptionCurseur>(r);
        const QString nom = edit[r]->text().trimmed();
        TcodeGrandeur i = index[static_cast<std::size_t>(r)];
        // Looked up again because an earlier row of this same loop may just have created the name.
        // The second row then reuses that constant, and its option and value replace those of the
        // first.
        if (i == grandeurInconnue)
            i = IndexNom(nom);
        if (i == grandeurInconnue || i >= NbreMaxGrandeurs) {
            i = AjouteGrandeurExpPlacee(nom, Constante);
            // The rows already stored stay stored and the loop goes on with the others. The false
            // result keeps the dialog open on the name that failed.
            if (i == grandeurInconnue) {
                AfficheErreur(nom + QStringLiteral(": ") + texteErreurCompile, 0);
                edit[r]->setFocus();
                complet = false;
                continue;
            }
            MajListesGrandeurs();
            Tgrandeur& cree = *tabGrandeurs[i];
            cree.fonct->expression = signif[r]->text();
            // The unit follows the kind of reading: the slope has its own, an abscissa or a gap in
            // abscissa takes that of X, and the two others take that of Y. With no X or Y
            // quantity, no unit is copied.
            const Tunite* unite = option == coPente                      ? &unitePente
                                  : (option == coX || option == coDeltaX) ? varXPos
                                                                         : varYPos;
            if (unite != nullptr)
                cree.RecopieUnite(*unite);
        }
        // Raised as soon as one row is stored, so the caller can tell that the document changed
        // even if the dialog ends with Cancel.
        constantesFaites = true;
        Tgrandeur& cible = *tabGrandeurs[i];
        cible.isCurseur = true;
        cible.optionCurseur = option;
        // A value per page exists here for constants only: a reused name of another kind gets the
        // cursor mark but keeps its values. Nothing is written either when there is no valid
        // current page or no graph.
        if (page != nullptr && graphe != nullptr && cible.genreG == Constante)
            page->ValeurConst[static_cast<std::size_t>(i)] = graphe->valeurCurseur[r];
    }
    return complet;
}
