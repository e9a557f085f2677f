// The spectrum window's local menus and what they do: the mouse tools, the manual scale, saving
// the current frequency, the peaks and the spectra, the graphs as images and on the clipboard,
// the harmonics table's commands, the peak count and the peak labels under the space bar.
#include "analysis/graphfft.h"

#include "platform/dialogue_fichier.h"
#include "ui_graphfft.h"

#include "analysis/ZoomManuelFFT.h"
#include "analysis/saveHarm.h"
#include "analysis/spectre_csv.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graph/reglagesgraphe.h"
#include "graphwin/optioncouleur.h"
#include "io/formdde.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "platform/impression.h"
#include "reglages/tavmain_etat.h"
#include "shell/modif.h"
#include "util/erreurs.h"
#include "util/fft.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

#include <functional>

namespace {

// Pixels around a label's anchor within which the space bar takes it.
constexpr int toleranceRaieX = 16;
constexpr int toleranceRaieY = 32;

// Creates the action with the menu as its owner, so the returned pointer needs no delete and stays
// valid as long as the menu does. The object name lets the action be found by name whatever its
// displayed text.
QAction* Item(QMenu* menu, const char* nom, const QString& texte)
{
    QAction* a = menu->addAction(texte);
    a->setObjectName(QString::fromLatin1(nom));
    return a;
}

} // namespace

// Builds the five menus once, as children of the window, and keeps pointers to the items whose
// state changes later. It needs the form's widgets to exist already, since it hooks the toolbar,
// the grid and the splitter. The graphs are only reached when an item is triggered, not while the
// menus are built.
void TFGrapheFFT::CreeMenus()
{
    // ---- The mouse tools
    SourisMenu = new QMenu(this);
    SourisMenu->setObjectName(QStringLiteral("SourisMenu"));
    StandardItem = Item(SourisMenu, "StandardItem", QStringLiteral("Standard"));
    TexteItem = Item(SourisMenu, "TexteItem", QStringLiteral("Text"));
    LigneItem = Item(SourisMenu, "LigneItem", QStringLiteral("Line"));
    ReticuleItem = Item(SourisMenu, "ReticuleItem", QStringLiteral("Crosshairs"));
    StandardItem->setCheckable(true);
    StandardItem->setChecked(true);
    ReticuleItem->setCheckable(true);
    connect(StandardItem, &QAction::triggered, this, [this] {
        AffecteCurseurF(curSelectF);
        RepeintFrequence();
    });
    // Text and line share one entry point: true asks for the text tool, false for the line tool.
    connect(TexteItem, &QAction::triggered, this, [this] { OutilDessin(true); });
    connect(LigneItem, &QAction::triggered, this, [this] { OutilDessin(false); });
    connect(ReticuleItem, &QAction::triggered, this, [this] { ReticuleBtnClick(); });
    ui->SelectBtn->setMenu(SourisMenu);
    ui->SelectBtn->setToolTip(QStringLiteral("Choice of cursors, add text ..."));
    // The drop-down buttons open their menus at once.
    for (QAction* a : {ui->SelectBtn, ui->limitesBtn})
        if (auto* b = qobject_cast<QToolButton*>(ui->FFTToolBar->widgetForAction(a)))
            b->setPopupMode(QToolButton::InstantPopup);

    // ---- The spectrum graph's menu
    PopupMenuFFT = new QMenu(this);
    PopupMenuFFT->setObjectName(QStringLiteral("PopupMenuFFT"));
    ZoomManuelItem = Item(PopupMenuFFT, "ZoomManuelItem", QStringLiteral("&Manual scale"));
    ZoomManuelItem->setCheckable(true);
    connect(ZoomManuelItem, &QAction::triggered, this, [this] { ZoomManuelBtnClick(); });
    // The same handler serves two items; the flag is false for the general options and true when
    // the coordinates are asked for.
    connect(Item(PopupMenuFFT, "OptionsFourierItem", QStringLiteral("&Fourier options")), &QAction::triggered, this,
            [this] { OptionsFourierItemClick(false); });
    connect(Item(PopupMenuFFT, "CoordonneesItem", QStringLiteral("&Coordinates")), &QAction::triggered, this,
            [this] { OptionsFourierItemClick(true); });
    connect(Item(PopupMenuFFT, "CouleursItem", QStringLiteral("Graphical options")), &QAction::triggered,
            this, [this] { CouleursItemClick(); });
    PopupMenuFFT->addSeparator();
    connect(Item(PopupMenuFFT, "EnregistrerGrapheItem", QStringLiteral("Save graph")), &QAction::triggered, this,
            [this] { EnregistrerGrapheItemClick(); });
    // Ctrl+C is the frame's Edit/Copy, which copies the graph of the active window: the item
    // only shows the key, so that the two never compete for it.
    connect(Item(PopupMenuFFT, "CopierItem", QStringLiteral("Copy graph\tCtrl+C")), &QAction::triggered, this,
            [this] { CopierItemClick(); });
    connect(Item(PopupMenuFFT, "ImprimerItem", QStringLiteral("&Print")), &QAction::triggered, this,
            [this] { ImprimeBtnClick(); });
    PopupMenuFFT->addSeparator();
    // The key after the tab is display text only: no shortcut is set on the action here.
    SaveFreqItem = Item(PopupMenuFFT, "SaveFreqItem", QStringLiteral("Save frequency\tF10"));
    connect(SaveFreqItem, &QAction::triggered, this, [this] { SaveFreqItemClick(); });
    harmoniqueAffItem = Item(PopupMenuFFT, "harmoniqueAffItem", QStringLiteral("Display \"harmonics\""));
    harmoniqueAffItem->setCheckable(true);
    harmoniqueAffItem->setChecked(afficheHarmoniques);
    // Qt has already toggled the checkable item when triggered arrives, so coche is the new state.
    // The flag must be raised before the repaint, which is the last step of the change.
    connect(harmoniqueAffItem, &QAction::triggered, this, [this](bool coche) {
        afficheHarmoniques = coche;
        majRaiesAfaire = true;
        RepeintFrequence();
    });
    SaveHarmItem = Item(PopupMenuFFT, "SaveHarmItem", QStringLiteral("Save the lines"));
    connect(SaveHarmItem, &QAction::triggered, this, [this] { SaveHarmItemClick(); });
    connect(Item(PopupMenuFFT, "EnregistrerSpectreItem", QStringLiteral("Save spectrum")), &QAction::triggered,
            this, [this] { EnregistrerSpectreItemClick(); });
    // Visibility and check marks depend on the cursor, the peak count and the display state, which
    // change between two openings, so they are refreshed each time the menu is about to show.
    connect(PopupMenuFFT, &QMenu::aboutToShow, this, [this] { PopupMenuFFTPopup(); });

    // ---- The harmonics table's menu
    PopupMenuGrid = new QMenu(this);
    PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
    connect(Item(PopupMenuGrid, "copierTableauItem", QStringLiteral("Copy table")), &QAction::triggered, this,
            [this] { copierTableauItemClick(); });
    connect(Item(PopupMenuGrid, "CacherGrid", QStringLiteral("Hide")), &QAction::triggered, this,
            [this] { CacherGridClick(); });
    connect(Item(PopupMenuGrid, "ImprimeGridItem", QStringLiteral("Print")), &QAction::triggered, this,
            [this] { ImprimeBtnClick(); });
    SauverLigneItem = Item(PopupMenuGrid, "SauverLigneItem", QStringLiteral("Save line"));
    connect(SauverLigneItem, &QAction::triggered, this, [this] { SauverLigneItemClick(); });
    connect(PopupMenuGrid, &QMenu::aboutToShow, this, [this] { PopupMenuGridPopup(); });
    QTableWidget* grille = ui->ValeursGrid;
    grille->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scrolling view reports the point in its viewport's coordinates. Mapping it through the
    // table itself would shift the menu by the size of the headers.
    connect(grille, &QWidget::customContextMenuRequested, this,
            [this, grille](const QPoint& p) { PopupMenuGrid->popup(grille->viewport()->mapToGlobal(p)); });
    // Remembers the last cell pressed, with either mouse button. The signal gives the row first
    // and the column second.
    connect(grille, &QTableWidget::cellPressed, this, [this](int ligne, int colonne) {
        colClick = colonne;
        rowClick = ligne;
    });
    connect(grille, &QTableWidget::cellDoubleClicked, this,
            [this](int ligne, int colonne) { ValeursGridDblClick(ligne, colonne); });
    // Dragging the splitter can open the table without its button. Once the second pane is wider
    // than 16 pixels the button is checked to match: 17 checks it, 16 does not. The size test
    // keeps the index valid if the splitter holds fewer than two panes.
    connect(ui->SplitterGrid, &QSplitter::splitterMoved, this, [this] {
        const QList<int> tailles = ui->SplitterGrid->sizes();
        if (tailles.size() > 1 && tailles[1] > 16)
            ui->TableauBtn->setChecked(true);
    });

    // ---- The time graph's menu
    PopupMenuTemps = new QMenu(this);
    PopupMenuTemps->setObjectName(QStringLiteral("PopupMenuTemps"));
    connect(Item(PopupMenuTemps, "EnregistrerItem", QStringLiteral("Save")), &QAction::triggered, this,
            [this] { EnregistrerItemClick(); });
    connect(Item(PopupMenuTemps, "CopierTempsWMF", QStringLiteral("Copy")), &QAction::triggered, this,
            [this] { CopierTempsWMFClick(); });
    connect(Item(PopupMenuTemps, "CacherTemps", QStringLiteral("Close")), &QAction::triggered, this,
            [this] { CacherTempsClick(); });

    // ---- The annotations' menu
    MenuDessin = new QMenu(this);
    MenuDessin->setObjectName(QStringLiteral("MenuDessin"));
    QAction* supprime = Item(MenuDessin, "DessinSupprimerItem", QStringLiteral("&Delete"));
    QAction* proprietes = Item(MenuDessin, "ProprietesMenu", QStringLiteral("&Properties"));
    // Gives the annotation the menu acts on: the one already current, or else whatever the graph
    // selects at pointMenu. The result can still be null when nothing is there, so both commands
    // test it.
    auto courant = [this]() -> Tdessin* {
        TgrapheTav& G = *GrapheFrequence;
        if (G.DessinCourant == nullptr)
            G.SetDessinCourant(pointMenu.x(), pointMenu.y());
        return G.DessinCourant;
    };
    // The annotations are kept by Save: one deleted or changed is a change Exit asks about.
    connect(supprime, &QAction::triggered, this, [this, courant] {
        if (Tdessin* d = courant()) {
            // The current pointer is dropped before the annotation is deleted, as it would
            // otherwise point at a destroyed object during the repaint. The local d still
            // identifies what to delete.
            GrapheFrequence->DessinCourant = nullptr;
            GrapheFrequence->SupprimeDessin(d);
            modifDonnees = true;
            RepeintFrequence();
        }
    });
    connect(proprietes, &QAction::triggered, this, [this, courant] {
        if (Tdessin* d = courant()) {
            GrapheFrequence->DessinCourant = nullptr;
            // Only a true result marks the data as changed, but the repaint follows in both cases
            // because the current annotation has been released.
            if (d->LitOption(GrapheFrequence.get()))
                modifDonnees = true;
            RepeintFrequence();
        }
    });
}

// ---- Tools and dialogs

void TFGrapheFFT::ReticuleBtnClick()
{
    AffecteCurseurF(curReticuleF);
    RepeintFrequence();
    // Pages are numbered from 1 to NbrePages, so 0 or a number past the end must be refused before
    // the array is read, and a slot within the range may still be null.
    if (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante])
        AffecteConstParam(*tabPages[pageCourante], false);
}

void TFGrapheFFT::ZoomManuelBtnClick()
{
    // The dialog is built at the first use, owned by the window and then reused, so its graph has
    // to be set again before each run.
    if (ZoomManuelFFTdlg == nullptr)
        ZoomManuelFFTdlg = new TZoomManuelFFTdlg(this);
    ZoomManuelFFTdlg->graphe = GrapheFrequence.get();
    if (ZoomManuelFFTdlg->exec() == QDialog::Accepted)
        GrapheFrequence->modif = {gmEchelle};
    else
        GrapheFrequence->modif = {gmXY};
    // The time graph takes the same change set as the spectrum, whichever way the dialog was
    // closed, and the display is refreshed even after a cancel.
    GrapheTemps->modif = GrapheFrequence->modif;
    MajAffichage();
}

void TFGrapheFFT::CouleursItemClick()
{
    TOptionCouleurDlg dialogue(this);
    dialogue.DlgGraphique = GrapheFrequence.get();
    // Nothing is marked or redrawn when the dialog is cancelled. On acceptance both graphs are
    // marked, although only the spectrum was handed to the dialog.
    if (dialogue.exec() == QDialog::Accepted) {
        GrapheFrequence->modif = {gmXY};
        GrapheTemps->modif = {gmXY};
        MajAffichage();
    }
}

void TFGrapheFFT::PopupMenuFFTPopup()
{
    // The frequency to save is read from the crosshairs, so the item is only offered while they
    // are the active cursor.
    SaveFreqItem->setVisible(CurseurF == curReticuleF);
    ZoomManuelItem->setChecked(GrapheFrequence->useDefautX);
    // Saving the lines to a file is offered from seven peaks upwards: a count of 6 hides the item,
    // 7 shows it.
    SaveHarmItem->setVisible(nbreHarmAff > 6);
    harmoniqueAffItem->setChecked(afficheHarmoniques);
}

void TFGrapheFFT::PopupMenuGridPopup()
{
    // Below the names, the units and the DC row: the rows of the peaks.
    SauverLigneItem->setVisible(ui->ValeursGrid->currentRow() > 2);
}

// ---- Saving values

void TFGrapheFFT::SauveFrequence(double f, double a)
{
    // Common end of the two ways to save a value, from the crosshairs and from a table row. The
    // dialog is created once and refilled at each call. The height received is the one displayed,
    // and is converted back to an amplitude first; a frequency of exactly 0 is flagged as the DC
    // line unless the envelope spectrum is on.
    if (SaveHarmoniqueDlg == nullptr)
        SaveHarmoniqueDlg = new TSaveHarmoniqueDlg(this);
    TSaveHarmoniqueDlg& d = *SaveHarmoniqueDlg;
    // What is saved is the line's amplitude, in the quantity's unit, whatever the ordinate drawn.
    d.valeur = {f, AmplitudeLue(a, ordonneeFFTgr, ordonneeDB, AmaxPrincipal, f == 0 && !enveloppeSpectre)};
    // The amplitude belongs to the first ordinate in the list. With an empty list the dialog gets
    // a null pointer as its second quantity.
    Tgrandeur* y = ListeY.isEmpty() ? nullptr : tabGrandeurs[IndexNom(ListeY[0])];
    d.Agrandeur = {tabGrandeurs[cFrequence], y};
    if (d.exec() != QDialog::Accepted)
        return;
    // Reached only after acceptance: the document is marked as changed, then the rest of the
    // program is told that the quantities have changed.
    modifDonnees = true;
    EnvoieMessageMaj(MajGrandeur);
}

void TFGrapheFFT::SaveFreqItemClick()
{
    // The menu hides its item without the crosshairs, but the test is repeated here so that a call
    // from elsewhere cannot save a stale cursor value.
    if (CurseurF != curReticuleF)
        return;
    const TgrapheTav& G = *GrapheFrequence;
    const TcurseurOsc& c = G.CurseurOsc[1];
    SauveFrequence(G.valeurCurseur[coX], G.valeurCurseur[coY]);
    // The modal dialog has probably drawn the mouse away from the graph, so the pointer is put
    // back on the crosshairs. Their position is in the paint box's pixels and must be mapped to
    // the screen.
    QCursor::setPos(ui->PaintBoxFrequence->mapToGlobal(QPoint(c.xi, c.yi)));
}

// Reads the frequency and the height back from columns 0 and 1 of the current row, as displayed
// text, and hands them to SauveFrequence. Later column pairs are not read.
void TFGrapheFFT::SauverLigneItemClick()
{
    QTableWidget* grille = ui->ValeursGrid;
    const int ligne = grille->currentRow();
    // The table shows each column in the unit of its second row (kHz, mV...): the values are
    // brought back to the quantities' own units.
    auto valeur = [grille, ligne](int colonne, const Tgrandeur* g) {
        const QTableWidgetItem* item = grille->item(ligne, colonne);
        const double x = GetFloatExpression(item != nullptr ? item->text() : QString());
        // The displayed number is the value multiplied by the coefficient, so it is divided to go
        // back. With 1.5 shown in kHz and a coefficient of 0.001, the result is 1500 Hz. Without a
        // quantity, or with a zero coefficient, the number is taken as it stands.
        return g != nullptr && g->CoeffAff != 0 ? x / g->CoeffAff : x;
    };
    const QTableWidgetItem* nom = grille->item(0, 1);
    // The header of column 1 names the quantity. If the name is missing or unknown, the height is
    // read without any unit conversion.
    const TcodeGrandeur index = nom != nullptr ? IndexNom(nom->text()) : grandeurInconnue;
    double f = 0;
    double a = 0;
    // Parsing a cell can throw. The error is then shown and the method leaves before anything is
    // saved, so a half-read pair never reaches the dialog.
    try {
        f = valeur(0, tabGrandeurs[cFrequence]);
        // The heights are written in the unit of the ordinate drawn.
        a = valeur(1, index != grandeurInconnue ? &GrandeurOrdonnee(index) : nullptr);
    } catch (const EErreur& e) {
        AfficheErreur(e.message(), 0);
        return;
    }
    SauveFrequence(f, a);
}

// Asks for a file to write, an image or a CSV according to the flag, and returns its path. The
// result is empty on a cancel, which every caller tests before writing. The dialog opens in the
// data file's folder, or in repertoireData when no data file is named.
QString TFGrapheFFT::DemandeFichier(const QString& titre, bool image)
{
    const QString dossier = NomFichierData.isEmpty() ? QString() : QFileInfo(NomFichierData).absolutePath();
    QFileDialog dialogue(this, titre, plateforme::DossierDialogue(dossier.isEmpty() ? repertoireData : dossier));
    dialogue.setObjectName(image ? QStringLiteral("SaveDialog") : QStringLiteral("SaveDialogCSV"));
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    if (image) {
        dialogue.setOption(QFileDialog::DontConfirmOverwrite);
        dialogue.setNameFilters({QStringLiteral("JPEG (*.jpg)"), QStringLiteral("PNG (*.png)"),
                                 QStringLiteral("Bitmap (*.bmp)")});
        // PNG is preselected although JPEG comes first in the list, which agrees with the default
        // suffix set next.
        dialogue.selectNameFilter(QStringLiteral("PNG (*.png)"));
        dialogue.setDefaultSuffix(QStringLiteral("png"));
    } else {
        dialogue.setNameFilters({QStringLiteral("CSV (*.csv)")});
        // The suffix is given without its dot and is added to a name typed without one: "spectre"
        // becomes "spectre.csv".
        dialogue.setDefaultSuffix(QStringLiteral("csv"));
    }
    // value(0) gives an empty string for an empty list, where indexing would be invalid.
    return plateforme::ExecuteDialogueFichier(dialogue).value(0);
}

void TFGrapheFFT::SaveHarmItemClick()
{
    const QString nom = DemandeFichier(QStringLiteral("Save the lines (\"harmonics\")"), false);
    if (nom.isEmpty())
        return;
    // The peaks are held as the spectrum draws them: frequencies in the frequency quantity's
    // unit, heights in the ordinate's.
    Tgrandeur* f = tabGrandeurs[cFrequence];
    // The heights are labelled with the unit of the first ordinate. With no ordinate, or one that
    // is not found, the unit column is left empty; a missing frequency quantity falls back to Hz.
    const TcodeGrandeur q = ListeY.isEmpty() ? grandeurInconnue : IndexNom(ListeY[0]);
    const QString uniteF = f != nullptr ? f->NomAff(0) : QStringLiteral("Hz");
    const QString uniteH =
        q != grandeurInconnue && tabGrandeurs[q] != nullptr ? GrandeurOrdonnee(q).nomUnite() : QString();
    // Writes the same peak list that BasculeRaie uses to place its labels, so the file and the
    // labels on the graph agree.
    if (!listePic[1].ecritCSV(nom, uniteF, uniteH))
        AfficheErreur(QStringLiteral("The file %1 could not be written: check that its folder exists and can "
                                     "be written to, or choose another name.")
                          .arg(QDir::toNativeSeparators(nom)),
                      0);
}

void TFGrapheFFT::EnregistrerSpectreItemClick()
{
    const QString nom = DemandeFichier(QStringLiteral("Save the spectrum"), false);
    if (nom.isEmpty())
        return;
    const TgrapheTav& G = *GrapheFrequence;
    std::vector<TcourbeCSV> courbes;
    // Describes each curve of the graph, in drawing order, for the CSV writer. A curve without an
    // ordinate variable is still exported, with no name or unit.
    for (int k = 0; k < G.courbes.Count(); ++k) {
        const TCourbe& c = *G.courbes[k];
        TcourbeCSV e;
        if (c.varY != nullptr) {
            e.nomY = c.varY->nom;
            e.uniteY = c.varY->nomUnite();
        }
        // These are borrowed pointers to the curve's own arrays, not copies: the graph must keep
        // its curves until the file has been written. The bounds that follow say which part of the
        // arrays belongs to the curve.
        e.X = c.valX.get();
        e.Y = c.valY.get();
        e.debut = c.DebutC;
        e.fin = c.finC;
        courbes.push_back(e);
    }
    // The frequency's unit is the inverse of the sort variable's: its text is made, not typed.
    Tgrandeur* f = tabGrandeurs[cFrequence];
    // One call may produce several files, hence a list of those that failed rather than a single
    // result. An empty list means that nothing is reported.
    const QStringList echecs = EcritSpectresCSV(nom, f != nullptr ? f->nom : QString(),
                                                f != nullptr ? f->NomAff(0) : QString(), courbes, G.superposePage);
    if (!echecs.isEmpty())
        AfficheErreur(QStringLiteral("These files could not be written: %1. Check that their folder exists "
                                     "and can be written to, or choose another name.")
                          .arg(echecs.join(QStringLiteral(", "))),
                      0);
}

void TFGrapheFFT::EnregistrerGrapheItemClick()
{
    const QString nom = DemandeFichier(QStringLiteral("Save graph"), true);
    if (nom.isEmpty())
        return;
    // The flag is up only while the graph object draws to the file. It must be lowered before the
    // repaint, and any early return added between the two lines would leave it raised.
    grapheUtilise = true;
    GrapheFrequence->VersFichier(nom);
    grapheUtilise = false;
    RepeintFrequence();
}

void TFGrapheFFT::EnregistrerItemClick()
{
    const QString nom = DemandeFichier(QStringLiteral("Save graph"), true);
    if (nom.isEmpty())
        return;
    // The option is switched on for the exported image alone and off again before the window is
    // repainted, so the screen does not show it.
    GrapheTemps->withDebutFin = true;
    GrapheTemps->VersFichier(nom);
    GrapheTemps->withDebutFin = false;
    RepeintTemps();
}

// ---- Copying

void TFGrapheFFT::CopierItemClick()
{
    // Same sequence as saving to a file, with the clipboard as the target and the format taken
    // from formatCopieGraphe.
    grapheUtilise = true;
    GrapheFrequence->VersPressePapier(formatCopieGraphe);
    grapheUtilise = false;
    RepeintFrequence();
}

void TFGrapheFFT::CopierTempsWMFClick()
{
    // The copy is drawn with the same option as the saved image, and the option is put off again
    // before the screen is repainted.
    GrapheTemps->withDebutFin = true;
    GrapheTemps->VersPressePapier(formatCopieGraphe);
    GrapheTemps->withDebutFin = false;
    RepeintTemps();
}

void TFGrapheFFT::copierTableauItemClick()
{
    // The table goes through its model, so the whole grid is copied and not just the selected
    // cells.
    CopieBlocsRTF([this](TFormDDE& dde) { dde.AjouteGrid(TgrilleModele(*ui->ValeursGrid->model())); });
}

// ---- The harmonics table and the time graph hidden

void TFGrapheFFT::CacherGridClick()
{
    // The button is unchecked first, so that the handler finds the new state. The handler is then
    // called by hand because setChecked does not emit the signal of a user's click.
    ui->TableauBtn->setChecked(false);
    TableauItemClick();
}

void TFGrapheFFT::CacherTempsClick()
{
    // Same order as for the table: the button's state first, then the handler that a real click
    // would have run.
    ui->TempsBtn->setChecked(false);
    TempsItemClick();
}

// Opens the properties of the quantity a column shows, from a double click on its name or its unit
// (rows 0 and 1). Columns go in pairs, frequency then height: column 2 leads to the frequency,
// column 3 to the quantity named in row 0 of column 3.
void TFGrapheFFT::ValeursGridDblClick(int ligne, int colonne)
{
    if (ligne > 1 || colonne < 0)
        return;
    TcodeGrandeur index = cFrequence;
    if (colonne % 2 == 1) {
        const QTableWidgetItem* nom = ui->ValeursGrid->item(0, colonne);
        index = nom != nullptr ? IndexNom(nom->text()) : grandeurInconnue;
    }
    // The even columns after the first hold frequencies too.
    if (index == grandeurInconnue || tabGrandeurs[index] == nullptr)
        return;
    // A false result leaves the graphs alone. Otherwise both are redrawn, since a quantity's name
    // or unit can appear on either.
    if (!ModifieGrandeur(this, index, nullptr))
        return;
    GrapheFrequence->modif = {gmXY};
    GrapheTemps->modif = {gmXY};
    MajAffichage();
}

// ---- Peaks

void TFGrapheFFT::NbreHarmAffSpinDownClick()
{
    // A click is dropped while an earlier update of the lines is still pending, so fast clicks on
    // the spin button do not pile up.
    if (majRaiesAfaire)
        return;
    if (nbreHarmAff > 0)
        --nbreHarmAff;
    // Going from 1 to 0 also turns the display of the harmonics off. From 2 to 1 it stays on, and
    // is turned on if it was hidden.
    afficheHarmoniques = nbreHarmAff > 0;
    harmoniqueAffItem->setChecked(afficheHarmoniques);
    majRaiesAfaire = true;
    RepeintFrequence();
}

void TFGrapheFFT::NbreHarmAffSpinUpClick()
{
    // The count stops at 32: a click at 31 is accepted, a click at 32 does nothing.
    if (majRaiesAfaire || nbreHarmAff >= 32)
        return;
    ++nbreHarmAff;
    // Asking for one more peak shows the harmonics again, even if they had been hidden from the
    // menu.
    afficheHarmoniques = true;
    harmoniqueAffItem->setChecked(true);
    majRaiesAfaire = true;
    RepeintFrequence();
}

// Toggles a label at the pointer's pixel position: one already there is removed, otherwise one is
// added. On a sonagram any annotation can be taken and the new label carries a frequency; on a
// spectrum only peak labels count, and the new one is placed on a peak.
void TFGrapheFFT::BasculeRaie(int X, int Y)
{
    TgrapheTav& G = *GrapheFrequence;
    if (!G.grapheOK || G.courbes.Count() == 0 || !G.monde[mondeX].defini || !G.monde[mondeY].defini)
        return;
    // The label of the annotation anchored near the pointer, of the kind asked for.
    auto proche = [&G, X, Y](const std::function<bool(const Tdessin&)>& genre) -> Tdessin* {
        // Returns the first match in the list's order, not the closest one.
        for (int i = 0; i < G.Dessins.Count(); ++i) {
            Tdessin& d = *G.Dessins[i];
            if (!genre(d))
                continue;
            int xi = 0;
            int yi = 0;
            // The anchor is converted to pixels through the annotation's own axes, so the
            // tolerance does not vary with the zoom. For an anchor at (100, 200), a pointer at
            // (116, 232) still takes it and one at (117, 200) does not.
            G.WindowRT(d.x1, d.y1, d.iMonde, xi, yi);
            if (std::abs(xi - X) <= toleranceRaieX && std::abs(yi - Y) <= toleranceRaieY)
                return &d;
        }
        return nullptr;
    };
    double x = 0;
    double y = 0;
    G.MondeRT(X, Y, mondeY, x, y);
    // Labels sit slightly above their point, by 1/64 of the top of the vertical axis: 0.1 for an
    // axis that ends at 6.4.
    const double haut = G.monde[mondeY].maxi / 64;
    if (ui->SonagrammeBtn->isChecked()) {
        if (Tdessin* d = proche([](const Tdessin&) { return true; })) {
            // The current pointer is cleared only if it designates the annotation about to be
            // destroyed; another selection is kept.
            if (G.DessinCourant == d)
                G.DessinCourant = nullptr;
            G.SupprimeDessin(d);
        } else {
            int it = 0;
            int ifreq = 0;
            // Starts from the pointer's ordinate and is passed to the sonagram lookup; the label's
            // height and text use what it holds after that call.
            double freq = y;
            G.getIndexSonagramme(x, y, it, ifreq, freq);
            auto etiquette = EtiquetteRaie(x, freq + haut, clBlack);
            if (Tgrandeur* f = tabGrandeurs[cFrequence])
                etiquette->Texte = QStringList{f->formatValeurEtUnite(freq)};
            // Without the peak identification, this label is not taken for a peak's when the
            // spectrum branch searches for one.
            etiquette->Identification = identNone;
            etiquette->isOpaque = true;
            // The list takes ownership, so etiquette must not be used after this line.
            G.Dessins.Add(std::move(etiquette));
        }
        RepeintFrequence();
        return;
    }
    if (CurseurF != curSelectF && CurseurF != curReticuleF)
        return;
    // Cleared before the tests below, so that leaving early means no current peak rather than the
    // one from an earlier call.
    iCourant = -1;
    const TCourbe& c = *G.courbes[0];
    // Labels are only toggled when the first curve belongs to the current page and is drawn as
    // lines with mLosange or as points with mSpectre.
    const bool raies = c.Page == pageCourante && ((c.trace.contient(trLigne) && c.Motif == mLosange) ||
                                                  (c.trace.contient(trPoint) && c.Motif == mSpectre));
    if (!raies)
        return;
    const TlistePic& pics = listePic[1];
    // Looks for the peak near the pointer's abscissa, given the axis maximum. A negative index
    // means none, and then no label is removed either.
    iCourant = pics.proche(x, G.monde[mondeX].maxi);
    if (iCourant < 0)
        return;
    if (Tdessin* d = proche([](const Tdessin& d) { return d.Identification == identRaie; })) {
        if (G.DessinCourant == d)
            G.DessinCourant = nullptr;
        G.SupprimeDessin(d);
    } else {
        const auto i = static_cast<std::size_t>(iCourant);
        // The label is anchored on the peak's own frequency and height, not on the pointer, so it
        // lands on the line even if the aim was a little off.
        auto etiquette = EtiquetteRaie(pics.picsF[i], pics.picsH[i] + haut, clBlue);
        G.Dessins.Add(std::move(etiquette));
    }
    // The count and display commands raise this flag before repainting; a label toggled by hand
    // lowers it instead. That also leaves the spin buttons usable, as they ignore clicks while it
    // is up.
    majRaiesAfaire = false;
    RepeintFrequence();
}
