#pragma once
// The quantities window: the expressions memo and its compilation, the table of values and the
// parameter tables of the pages, the control variable of a simulation, the angle and unit
// coefficient modes, and the panels that insert names, functions and constants into the memo.
// It hears every change notification first after the main frame.
#include "io/tw3_empreinte.h"
#include "model/notification.h"

#include <QIcon>
#include <QStringList>
#include <QWidget>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QTimer;
class QToolButton;
class TFTavinexoMain;
class TmodeleParam;
class TmodeleParamGlb;
class TmodeleVariab;
enum class TchampSimulation;

namespace Ui {
class TFValeurs;
}

class TFValeurs : public QWidget, public TrecepteurMaj {
    Q_OBJECT
public:
    // The tabs of Feuillets, in their order.
    enum : int { ongletParam = 0, ongletVariab = 1, ongletExp = 2, ongletMath = 3 };

    explicit TFValeurs(QWidget* parent = nullptr);
    ~TFValeurs() override;

    Ui::TFValeurs* ui;

    // The pop-up menus of the memo and of the grids, and their items.
    QMenu* PopupMenuExpr = nullptr;
    QAction* CompileItem = nullptr;
    QAction* CreerGrandeurItem = nullptr;
    QAction* CopierItem = nullptr;
    QAction* CollerItem = nullptr;
    QAction* ImporterTraitements = nullptr;
    QAction* RazItem = nullptr;
    QAction* Phase = nullptr;
    QMenu* PopupMenuGrid = nullptr;
    QAction* TrierItem = nullptr;
    QAction* CreerGrandeurGrid = nullptr;
    QAction* DelGrandeurItem = nullptr;
    QAction* DelSelectItem = nullptr;
    QAction* DeltaItem = nullptr;
    QAction* PrintGridItem = nullptr;
    QAction* CopierTableauItem = nullptr;
    QAction* PhaseItem = nullptr;
    QAction* TrigoItem = nullptr;
    QAction* RandomItemBis = nullptr;
    // Makes MajBtn blink while edits wait to be applied.
    QTimer* MajTimer = nullptr;

    // ---- State of the window
    bool triTexte = false;
    std::array<std::bitset<256>, 2> ColPermise{}; // editable columns of GridParam and gridVariab
    int DerniereColVariab = 0;
    int MesureCourante = 0;
    bool CompilationEnCours = false;
    bool Recompiler = false;
    bool MajSimulation = false;
    bool MajNmes = false;
    int colClick = 0;
    int rowClick = 0;
    int oldNmes = 0;
    bool ErreurCompile = false;
    QStringList SauveLigne;
    bool SauveLigneCourante = false;
    std::uint16_t oldSelStart = 0;
    bool isCaracDecimal = false;
    bool MajGridVariab = false;
    bool MajWidthsVariab = false;
    bool prevenirPi = true;
    // The image MajBtn shows: 0 edits pending, -1 the blink's dark phase, 16 at rest.
    int imageMajBtn = 16;

    // ---- Notifications
    void WMTavMaj(TWMTavMessage& message) override;
    // WM_TAV_CALCUL: 1 compiles the memo, 2 runs the simulation.
    void WMTavCalcul(int requete);

    // "Update": compile (Sender RazItem, MajBtn or none), else the pending simulation or memo
    // change, else a new random draw. Other windows call it after appending lines to the memo.
    void MajBtnClick(QObject* Sender = nullptr);
    void DemarreRappel();
    void ArreteRappel();

    // ---- Grids. The table of values and the parameter tables are drawn by the routines that
    // the table windows install; until then they are plain.
    void TraceGrid();
    void TraceGridVariab();
    void TraceGridParam();
    std::function<void(TFValeurs&)> traceGridVariab;
    std::function<void(TFValeurs&)> traceGridParam;
    // The "Recalculate" command of the table (F4) and the print command (Alt+I).
    std::function<void(QObject* Sender)> RandomBtnClick;
    std::function<void()> ImprimeBtnClick;

    // The models of gridVariab, GridParam and GridParamGlb (valeurs_grille.h).
    TmodeleVariab* modeleVariab = nullptr;
    TmodeleParam* modeleParam = nullptr;
    TmodeleParamGlb* modeleParamGlb = nullptr;
    // DeltaBtn down: each quantity has a second column, its uncertainty.
    bool AvecIncertitudes() const;
    // Makes quantity `index` the sort key of the rows and sorts every page.
    void TrierVariables(int index);
    // Pastes the clipboard's text into the table from the current cell.
    void PasteRange();
    void DelSelectItemClick();
    void RazBtnClick();
    // Shows or hides the uncertainty columns; Sender is the button clicked (none: the menu's
    // item, which toggles).
    void DeltaBtnClick(QObject* Sender);
    void CopyGridBtnClick();
    void CopyParamBtnClick();
    // Commits the text being typed in a cell of the active grid.
    void ValideCelluleCourante();
    // The typing of a row of the table is over (the row left, the window left, the document
    // saved): the current page, flagged for sorting by the values typed, takes its order now, not
    // at the graph's next drawing, so that a look at the document changes nothing in it.
    // `annonce`: the rows moved are told as new values.
    void TrieLignesTapees(bool annonce = true);
    // The quantity of the current column of the active grid, proposed by the choosers.
    QString NomGrandeurColonne() const;
    // The width of column `colonne` of the table of values, 1 for the first variable's.
    int LargeurColonneTable(int colonne) const;
    // Sends the rows of the grids to the printer: the memo, the parameter grid and the table.
    void ImprimeGrilles();

    // ---- The memo
    QStringList LignesMemo() const;
    // The lines as a save writes them: a save compiles lines typed since the last compilation
    // first, which tidies their blank lines.
    QStringList LignesMemoEcrites() const;
    void FixeLignesMemo(const QStringList& lignes);
    void CompileMemo();
    bool CompileLigne(int i, int& posErreur, int& longErreur);
    void AfficheValeurLigne(int i);
    bool VerifParametresExp();
    bool VerifGrandeursPredefinies();
    void MemoChange();

    // ---- Simulation, angles, unit coefficients
    void InitSimulation();
    void AffSimulation();
    bool ValideSimulation(QObject* Sender);
    void CalculSimulation();
    void ChangeNmesSpin(bool moins);
    void SimulationChange();
    void NomEditExit();
    void UniteEditExit();
    void EditMinMaxExit(QObject* Sender);
    void NmesEditEnter();
    void NmesEditExit();
    // The check boxes "Exponential filling" and "Independent pages", as the document keeps them.
    bool LogBoxCochee() const;
    void FixeLogBoxCochee(bool coche);
    bool PagesIndependantesCochees() const;
    void FixePagesIndependantesCochees(bool coche);
    void ChangeAngle(bool isDegre);
    void PassageEnRadian(bool force);
    void TrigoBtnClick();
    void AffAngle();
    void UniteSIBtnClick();
    void AffUniteSI();

    // ---- Insertion panels
    void RemplitListeGrandeurs();
    // Puts the text on the clipboard and pastes it into the memo at the caret.
    void InsereTexte(const QString& texte);
    void FonctionBtnClick(QToolButton* bouton);
    void ListeGrandeurClick();
    void ConstanteTabSheetShow();
    void ListConstanteUnivClick();
    // The status text of the quantity list's item `index` (-1: none under the mouse).
    QString TexteListeGrandeur(int index) const;
    // The status text of the constant list's item `index`.
    QString TexteListeConstante(int index) const;

    // ---- The formula view ("MathPlayer" tab)
    // Writes the page of the formulas and shows it in the web browser; the tab tells where it is.
    void AfficheMathML();
    // The page that says how the formulas are shown.
    void BitBtn1Click();
    // Back to the expressions, the tab hidden until the window is activated again.
    void Button1Click();

    // ---- The window's block of the native document
    void EcritConfig();
    void LitConfig();

    // ---- Life
    void FormActivate();
    void FormDeactivate();
    // Typed and not applied yet, and a change of the document: expressions other than those
    // compiled, a change of the simulation, a row typed out of order that waits for its place.
    bool SaisieEnAttente() const;
    // Its part that leaving the expressions applies: the lines typed, a change of the simulation.
    // A row typed out of order waits on for the grid's own typing to end.
    bool ExpressionsEnAttente() const;
    // Applies what waits to be (the cell being typed, the expressions, the simulation).
    void AppliqueSaisie();
    // The window is the frame's active child (or, alone, the active window).
    bool EstActive() const;
    // The shown tab's control takes the keys: its grid, at its current cell, or the memo.
    void DonneClavier();
    // Every switch of sheets the program makes comes here: that sheet shows, the strip of tabs
    // with it, and in the active window its control takes the keys. `commeClic`: as a click on
    // its tab (the memo left applies its edits, the grid is drawn); otherwise nothing else runs.
    void MontreFeuillet(int index, bool commeClic = false);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    bool event(QEvent* evenement) override;
    void focusInEvent(QFocusEvent* evenement) override;

private:
    void FormCreate();
    void CreeMenus();
    void CreePanneaux();
    void CableSimulation();
    void AfficheImageMajBtn();
    // The icons of MajBtn, asked of the style once: a standard icon is made from its files anew at
    // each request and decoded again when shown, and the button changes its icon at every open
    // and compile.
    QIcon iconeRecharge_;
    QIcon iconeApplique_;
    bool MemoKeyPress(QKeyEvent* touche);
    bool EditSimulationKeyPress(QObject* edit, QKeyEvent* touche);
    bool NomEditKeyPress(QKeyEvent* touche);
    void FeuilletsChange(int index);
    QWidget* ControleSaisie() const;
    void MajPointCourant(int ligne);
    // The lines typed store, saved, what those last compiled store: only the editor's empty line
    // for the next expression may differ, which a save leaves out.
    bool MemoCommeCompile(const QStringList& lignes) const;
    bool memoMuet_ = false;         // MemoChange ignores the memo's changes meanwhile
    bool memoCommeLu_ = false;      // the compilation after a read leaves the memo's lines as read
    QStringList memoCompile_;       // the lines as last compiled, or as read
    // The error of the last compilation that failed, as the user was told it (its message and the
    // line it lies in); empty after one that succeeded.
    QString erreurDite_;
    // The typing is applied on the way elsewhere: an error told already is not told again.
    bool applicationTacite_ = false;
    bool ellipseParDelta_ = false;  // the graph's uncertainties were turned on by DeltaBtn
    // The document and its modified flag as they were when DeltaBtn turned them on.
    std::optional<TempreinteDocument> empreinteAvantDelta_;
    bool modifAvantDelta_ = false;
    bool simulationMuette_ = false; // the edits are being filled, not typed in
    int ongletCourant_ = 2;
    bool feuilletMuet_ = false; // the sheet switched is shown without FeuilletsChange's work
};

// The one quantities window; null until created.
extern TFValeurs* FValeurs;

// Creates the quantities window as a child of the frame when missing, and shows it.
TFValeurs* GrandeursOpen(TFTavinexoMain& cadre);
// Registers the window as the frame's quantities window: its "Physical quantities" command and
// button, and every document opened or made, make it through GrandeursOpen.
void CableGrandeurs(TFTavinexoMain& cadre);
