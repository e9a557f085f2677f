/*
 * Keeps a table of acid/base indicators and lets the user edit one at a time against a painted
 * colour band. The table owns the objects, while the combo box holds their addresses, so the
 * choice made there leads straight to the indicator to edit. Changes go into that object at once
 * and the band is repainted from it; the file is written only by Save and by Reset. Code that
 * refills the combo box blocks its signals, then displays the selected indicator itself. A null
 * current indicator is allowed throughout: fields then write nowhere and the band draws nothing.
 */
#include "shell/indicateurU.h"

#include "ui_indicateurU.h"

#include "model/compile_document.h"
#include "model/compile_page.h"
#include "platform/boitecouleur.h"
#include "platform/couleurs.h"
#include "reglages/options.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>

#include <vector>

TindicateurDlg* indicateurDlg = nullptr;

namespace {

const QString fichierIndicateurs = QStringLiteral("indicateur.ini");

// One decimal, in the user's locale. This is for display only: a pKa of 4.76 shows as 4.8 while
// the indicator keeps 4.76.
QString TexteFixe(double x)
{
    return localeUtilisateur().toString(x, 'f', 1);
}

} // namespace

TindicateurDlg::TindicateurDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TindicateurDlg)
{
    ui->setupUi(this);
    indicateurDlg = this;
    ui->PaintBox1->installEventFilter(this);
    connect(ui->IndicateurCB, &QComboBox::currentIndexChanged, this, &TindicateurDlg::IndicateurCBChange);
    connect(ui->AddBtn, &QPushButton::clicked, this, &TindicateurDlg::AddBtnClick);
    connect(ui->SaveBtn, &QPushButton::clicked, this, &TindicateurDlg::SaveBtnClick);
    connect(ui->ResetBtn, &QPushButton::clicked, this, &TindicateurDlg::ResetBtnClick);
    // Closing neither saves nor undoes anything: the edits are already in the indicators, and the
    // file changes only through SaveBtnClick.
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->nomEdit, &QLineEdit::editingFinished, this, [this] {
        if (indicateur != nullptr)
            indicateur->nom = ui->nomEdit->text();
    });
    CableReel(ui->pkaEdit, &Tindicateur::pKa);
    CableReel(ui->dpkaEdit, &Tindicateur::dpka);
    connect(ui->acideCB, &BoiteCouleur::couleurChoisie, this, [this](TColor c) {
        if (indicateur != nullptr)
            indicateur->setCouleurAcide(c);
        PeintBande();
    });
    connect(ui->baseCB, &BoiteCouleur::couleurChoisie, this, [this](TColor c) {
        if (indicateur != nullptr)
            indicateur->setCouleurBase(c);
        PeintBande();
    });
    // Comes after the connections and setupUi, since it fills the widgets and selects the first
    // indicator.
    FormCreate();
}

TindicateurDlg::~TindicateurDlg()
{
    if (indicateurDlg == this)
        indicateurDlg = nullptr;
    delete ui;
}

// Both files are read into the same table, program folder first. The built-in indicators come in
// only when the two together gave nothing. The folder strings are joined to the file name as they
// are, so each must already end with its separator.
void TindicateurDlg::FormCreate()
{
    nomIni = emplacementsOptions.repertoireProgramme + fichierIndicateurs;
    nomIniBis = repertoireDocuments + fichierIndicateurs;
    indicateurs.clear();
    LitFichierIndic(nomIni, indicateurs);
    LitFichierIndic(nomIniBis, indicateurs);
    if (indicateurs.empty())
        AjouteIndicateursDefaut(indicateurs);
    for (const auto& ind : indicateurs)
        AjouteAuChoix(ind.get());
    ui->IndicateurCB->setCurrentIndex(0);
    // Called directly because setCurrentIndex sends no signal when the index is already 0, as it
    // is once the first item has gone into an empty combo box.
    IndicateurCBChange();
}

// The item carries the object's address as an integer. That address stays good when the table
// grows, because the table holds pointers and the objects themselves do not move; an indicator
// must not be freed while its item is listed.
void TindicateurDlg::AjouteAuChoix(Tindicateur* ind)
{
    ui->IndicateurCB->addItem(ind->nom, QVariant::fromValue(reinterpret_cast<quintptr>(ind)));
}

void TindicateurDlg::CableReel(QLineEdit* champ, double Tindicateur::*valeur)
{
    // textEdited fires for typing only, not for setText. Displaying an indicator therefore never
    // writes the rounded text back over its exact value. An unreadable text in mid-typing leaves
    // the last readable value in force.
    connect(champ, &QLineEdit::textEdited, this, [this, valeur](const QString& texte) {
        const double x = TexteVersReel(texte);
        if (indicateur == nullptr || !std::isfinite(x))
            return;
        indicateur->*valeur = x;
        PeintBande();
    });
    connect(champ, &QLineEdit::editingFinished, this, [this, champ, valeur] {
        if (indicateur != nullptr && !std::isfinite(TexteVersReel(champ->text())))
            champ->setText(TexteFixe(indicateur->*valeur));
    });
}

void TindicateurDlg::IndicateurCBChange()
{
    const int index = ui->IndicateurCB->currentIndex();
    // The index is -1 when the combo box is empty; the current indicator is then null.
    indicateur = index < 0
                     ? nullptr
                     : reinterpret_cast<Tindicateur*>(ui->IndicateurCB->itemData(index).value<quintptr>());
    AfficheIndicateur();
}

void TindicateurDlg::AfficheIndicateur()
{
    if (indicateur != nullptr) {
        ui->pkaEdit->setText(TexteFixe(indicateur->pKa));
        ui->dpkaEdit->setText(TexteFixe(indicateur->dpka));
        ui->acideCB->setCouleur(indicateur->couleurAcide());
        ui->baseCB->setCouleur(indicateur->couleurBase());
        ui->nomEdit->setText(indicateur->nom);
    }
    PeintBande();
}

void TindicateurDlg::AddBtnClick()
{
    indicateurs.push_back(std::make_unique<Tindicateur>());
    indicateur = indicateurs.back().get();
    // Without the blocker, selecting the new item would run IndicateurCBChange as well; the
    // indicator is already set here and shown once below.
    const QSignalBlocker bloque(ui->IndicateurCB);
    AjouteAuChoix(indicateur);
    ui->IndicateurCB->setCurrentIndex(ui->IndicateurCB->count() - 1);
    AfficheIndicateur();
}

bool TindicateurDlg::ecritFichierIndic(const QString& fichier) const
{
    return ::ecritFichierIndic(fichier, indicateurs);
}

// The user folder is tried only when the program folder's file could not be written, for instance
// where that folder is read-only.
void TindicateurDlg::SaveBtnClick()
{
    if (!ecritFichierIndic(nomIni))
        ecritFichierIndic(nomIniBis);
}

void TindicateurDlg::ResetBtnClick()
{
    // An indicator of the built-in table keeps its object, with the built-in values: the pages
    // and graphs colouring with it keep it. The others leave the table; a page loses them, and
    // they stay alive for the graphs that still hold them.
    // A document names the indicators of its pages and graphs by their place in the table: one
    // that leaves it or moves changes what Save writes, a change Exit asks about.
    const std::vector<const Tindicateur*> avant = [this] {
        std::vector<const Tindicateur*> liste;
        for (const auto& ind : indicateurs)
            liste.push_back(ind.get());
        return liste;
    }();
    TlisteIndicateurs integres;
    AjouteIndicateursDefaut(integres);
    // Each built-in entry takes over the first old object of the same name, letter case aside, so
    // the new table has the built-in order with the old addresses. The move leaves a null in the
    // old table, which marks that object as taken: of two old entries with one name, the second
    // finds no place and is retired below.
    for (auto& integre : integres)
        for (auto& ancien : indicateurs)
            if (ancien && ancien->nom.compare(integre->nom, Qt::CaseInsensitive) == 0) {
                *ancien = *integre;
                integre = std::move(ancien);
                break;
            }
    for (auto& ancien : indicateurs) {
        if (!ancien)
            continue;
        // Pages are numbered from 1.
        for (int p = 1; p <= NbrePages; ++p) {
            Tpage* page = tabPages[p].get();
            if (page != nullptr && page->indicateurP == ancien.get())
                page->indicateurP = nullptr;
        }
        indicateursRetires.push_back(std::move(ancien));
    }
    // It may point to an indicator just retired; IndicateurCBChange sets it again from the rebuilt
    // list.
    indicateur = nullptr;
    {
        // clear and addItem both change the current index. Blocked, they cannot run the change
        // handler on a half-built list; the single call after this block does it.
        const QSignalBlocker bloque(ui->IndicateurCB);
        ui->IndicateurCB->clear();
        indicateurs = std::move(integres);
        for (const auto& ind : indicateurs)
            AjouteAuChoix(ind.get());
        ui->IndicateurCB->setCurrentIndex(0);
    }
    // Compares place by place. Going from A, B, C to A, C differs at the second place and marks
    // the document changed; entries merely added after the old ones do not.
    for (std::size_t i = 0; i < avant.size(); ++i)
        if (i >= indicateurs.size() || indicateurs[i].get() != avant[i]) {
            if (pageCourante > 0)
                modifDonnees = true;
            break;
        }
    IndicateurCBChange();
    SaveBtnClick();
}

void TindicateurDlg::PeintBande()
{
    ui->PaintBox1->update();
}

// Paints the band in place of the widget's own painting, which returning true suppresses. Other
// events follow their normal course.
bool TindicateurDlg::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui->PaintBox1 && evenement->type() == QEvent::Paint) {
        if (indicateur == nullptr)
            return true;
        QPainter peintre(ui->PaintBox1);
        const int largeur = ui->PaintBox1->width();
        const int hauteur = ui->PaintBox1->height();
        // Spreads the values 0 to 14 over the width: at 280 pixels, column 70 shows the colour for
        // 3.5. The 14.0 keeps the division fractional, so neighbouring columns can differ.
        for (int x = 0; x <= largeur; ++x) {
            peintre.setPen(plateforme::VersQColor(indicateur->couleurph(x * 14.0 / largeur)));
            peintre.drawLine(x, 0, x, hauteur);
        }
        return true;
    }
    return QDialog::eventFilter(objet, evenement);
}
