#pragma once
// The variables graph window "Graph": the main graph window of the document, a child of the main
// frame. It owns three graphs: the main one, a second one beside it, and a third one under the
// main one for the residuals of a fit or a second graph above. It builds their curves from the
// document and lays its panels out; the modelling panel on its left opens and folds with the
// grip splitter beside it.
#include "fit/modelisation.h"
#include "graph/typesgraphe.h"
#include "graphwin/graphvar_outils.h"
#include "model/notification.h"
#include "shell/tavmain.h"
#include "util/maths_vecteur.h"

#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAbstractButton;
class QAction;
class QImage;
class QActionGroup;
class QMenu;
class QTimer;
class Tdessin;
class TgrapheTav;
class TgrapheModeleGr;
class TgrilleCurseur;
class Tgrandeur;
class TGripSplitter;
class TtransfertGraphe;
struct TcontexteCourbes;
struct TbilanVerif;
struct TreglagesGrapheTexte;

namespace Ui {
class TFgrapheVariab;
}

class QLineEdit;
class QXmlStreamReader;
class QXmlStreamWriter;

enum TnbreGraphe : std::uint8_t { UnGr, DeuxGrVert, DeuxGrHoriz };
// What a pan gesture on a graph does, chosen when it starts.
enum TpanEffect : std::uint8_t { panZoom, panBornes, panEfface, panDragBorne, panDeplace };

// A touch gesture of a paint box as the window handles it: a pinch (the distance between the
// fingers, in pixels) or a pan, at its start, in between or at its end; Location in screen
// coordinates.
struct TinfoGeste {
    enum Tgenre : std::uint8_t { zoom, pan, autre };
    Tgenre genre = autre;
    bool debut = false;
    bool fin = false;
    QPoint Location;
    int Distance = 0;
};
enum TgenreModeleGr : std::uint8_t;

class TFgrapheVariab : public QWidget,
                       public Tmodelisation,
                       public TrecepteurMaj,
                       public TfenetreGraphe,
                       public TfenetreTaillee {
    Q_OBJECT
public:
    explicit TFgrapheVariab(QWidget* parent = nullptr);
    ~TFgrapheVariab() override;

    Ui::TFgrapheVariab* ui;

    // The three graphs, 1..3; owned.
    std::array<std::unique_ptr<TgrapheTav>, 4> Graphes;
    TgrapheTav* GrapheCourant = nullptr;
    int indexGrCourant = 1;
    TgrapheTav* GrapheResidu = nullptr; // always graph 3

    Tcurseur Curseur = curSelect;
    TnbreGraphe nbreGraphe = UnGr;
    // A document is being replaced: nothing is painted or rebuilt until its settings are applied.
    bool majFichierEnCours = true;
    bool configCharge = false;
    // The first graph's settings that a text or an imported table can carry: copied out to the
    // document view before a hand-over text's sections change some of them, and put back on
    // the graph after. A plot mode left unchosen (neither points nor line) keeps the graph's.
    void CopieReglagesTexte(TreglagesGrapheTexte& reglages) const;
    void AppliqueReglagesTexte(const TreglagesGrapheTexte& reglages);
    std::array<bool, NbreMaxPages + 1> ModeleCalc{};
    // The fitted flag the document gave each page, kept for the pages no fit or change of their
    // model has reached since.
    std::array<bool, NbreMaxPages + 1> ModeleCalcLu{};
    // The page's fitted flag as the document writes it.
    bool PageAjusteeEcrite(int p) const;
    // The pages the document gave as fitted whose values their fit reached without converging:
    // shown, they say so, as they did before the document was saved.
    std::array<bool, NbreMaxPages + 1> ModeleInacheveLu{};
    // The page each slot of those flags belongs to: a page deleted, put back or sorted moves
    // the others, and their flags follow them.
    std::array<const Tpage*, NbreMaxPages + 1> pagesDesDrapeaux{};
    void SuitDrapeauxPages();
    // What the graphs hold for one page: its markers, its annotations, its own settings. They
    // follow the page when pages are deleted, sorted or grouped; those of a deleted page wait,
    // while Undo can bring the page back, to come back with it.
    struct TpagePartie;
    std::map<const Tpage*, std::shared_ptr<TpagePartie>> pagesParties;
    void SuitDonneesPages(std::array<bool, NbreMaxPages + 1>& lus, std::array<bool, NbreMaxPages + 1>& inacheves);
    // The page's fit ended before it converged, though its parameters hold uncertainties: the
    // document says so beside its fitted flag.
    bool PageInachevee(int p) const;
    bool InitManuelleAfaire = true;
    // Changes of the model text are handled (false while the program itself fills it).
    bool MajModelePermis = true;
    bool prevenirTri = true;
    bool IsModeleQuibex = false;
    bool EntreeValidee = false;
    // Animation state.
    bool ClearGrapheAnim = true;
    bool ActiverTimerAnim = false;
    bool Avance = true;
    bool ModifMonde = false;
    double tempsCourant = 0;
    int nbrePasAnim = 100;
    int ParamAnimCourant = 0;
    double debutTemps = 0;
    double finTemps = 0;
    double pasTemps = 0;
    // The quantity of the animated time constant "t"; 0 when the time runs along the rows.
    int codeTemps = 0;
    // The constants an animation moved, each with the value its page had before: they get it
    // back when the animation ends.
    struct TconstanteAnimee {
        const Tpage* page;
        QString nom;
        double valeur;
    };
    std::vector<TconstanteAnimee> constantesAnimees;
    // The animation the document read is being shown: its parameters stay as read.
    bool animationLue = false;

    // ---- Animation (graphvar_animation.cpp)

    // The animation is allowed while the modelling panel is closed and one graph shown; else it
    // ends. Also sets the animation button's state and hint.
    void VerifAnimationPermise(bool permis);
    void AnimationMenuPopup();
    void AnimationNoneClick();
    void AnimationTempsClick();
    void AnimationParamClick();
    // The animation mode the document read, shown as when the user chooses it, leaving the
    // document as read.
    void OuvreAnimationLue();
    void FermeAnimation();
    void InitAnimationTemps();
    void InitAnimationParam();
    // The current frame of the time animation (tempsCourant) or of the parameter animation.
    // The parameters' values go into the page shown only when they come from the sliders (a
    // move, a play, the options): a frame drawn again, on another page or on opening, shows the
    // page as it stands.
    void CalculeAnimationTemps();
    void CalculeAnimationParam(bool depuisCurseurs = true);
    // Graph 1 set up afresh for the animation: settings checked, plot modes given to those
    // without, curves of its own made (AjouteCourbesAnimation) and its abscissa scaled anew at
    // the next frame.
    void PrepareGrapheAnimation();
    void AjouteCourbesAnimation();
    // One frame of graph 1 drawn onto its off-screen picture, which its paint box then shows.
    void TraceAnimationTemps();
    void TraceAnimationParam();
    // An animation is chosen and its panel shown.
    bool AnimationEnCours() const;
    // The slider of parameter k moved; the group box of parameter k clicked.
    void AnimSliderChange(int k);
    void GroupBoxAnimClick(int k);
    // The animation parameters dialog (a double click on a group box, "Options").
    void GroupBoxAnimDblClick();
    void TitreAnimCBClick();
    // One tick of the animation timer: one step, then the timer runs again while playing.
    void TimerAnimTimer();
    // Milliseconds between frames at the present speed.
    int IntervalleAnimation() const;
    void AvanceAnimation();
    void RetourAnimation();
    void PasAnimation(bool avance);
    void DebutBtnClick();
    void FinBtnClick();
    void AvanceBtnClick();
    void RetourBtnClick();
    void StopBtnClick();
    void AvanceRapideBtnClick();
    void RetourRapideBtnClick();
    // Starts playing forward (sens 0) or backward.
    void WMTavAnimation(int sens);
    void VideoTrackBarChange();
    // The graphical-model tool's timer: applies the dragged handle when the pointer moved.
    void TimerModeleTimer();
    QPoint oldCursorPos;
    // The parameter panels of the modelling panel and their edit boxes, 1..10.
    std::array<QWidget*, NbreMaxParam + 1> panelParam{};
    std::array<QLineEdit*, NbreMaxParam + 1> editValeur{};
    // Explanations of lines of the results text, and the lines they explain.
    QStringList hintMemoResultat;
    std::vector<int> LigneMemoResultat;
    TVecteur dXresidu, dYresidu;
    // Settings of graph 1 kept per page while they follow the page: page p uses slot
    // (p - 1) mod 13 + 1; slot 0 is never used.
    std::array<std::unique_ptr<TtransfertGraphe>, 14> transfertPages;
    bool configParPage = false;
    // Differential models integrated over the visible abscissa range.
    TVecteur ValeurXDiff;
    TvecteurExtrapole ValeurYDiff, ValeurYpDiff;
    // The window is the one the user works in; by default, the frame's active child.
    std::function<bool()> estActive;
    int iPropCourbe = 1;
    int indexPointCourant = -1;
    int courbePointCourant = -1;
    Tborne BorneSelect;

    // ---- Mouse tools: the active tool and what a press leaves for the drag and the release.
    // The eraser stays the tool after a use.
    bool Effaces = false;
    // Rubber rectangle or dragged outline, in pixels of the current paint box; the reference point
    // of a pan.
    QRect zoneZoom;
    // Pixel column of the origin line of the origin tool.
    int XorigineInt = 0;
    // Part of the movable tangent marker under the press.
    TselectEquivalence selectEqCourant = seNone;
    // Offset from the pointer to the grabbed point of the dragged annotation or marker.
    int DeltaXcadre = 0;
    int DeltaYcadre = 0;
    // Last pointer column or row of an axis drag.
    int xCurseur = 0;
    int yCurseur = 0;
    // A zoom-in was applied: a press on the plot pans.
    bool CurMovePermis = false;
    // A graphical model handle is being dragged.
    bool mouseMoving = false;
    // How the rubber shapes of the active tool are drawn.
    TreglageTrace reglageTrace;
    // Dialogs and commands of the tools that live elsewhere.
    TcrochetsOutils crochets;
    // The annotation the text or line tool is making, until it is placed on the graph.
    std::unique_ptr<Tdessin> dessinEnCours;
    // The local menu the last right click opened; none yet.
    QMenu* menuLocal = nullptr;
    // The model interval (1..4) the bounds tool defines.
    TCodeIntervalle BorneActive = 1;
    // The graphical model (1..4) and its handle (1..3) being dragged; 0 when none.
    int IndexModeleGr = 0;
    int IndexPointModeleGr = 0;
    // State of a pan or pinch gesture.
    TpanEffect panEffect = panZoom;
    bool panEnCours = false;
    QPoint debutZoom;
    int FLastDistance = 0;
    // The origin clicked with the origin tool, in physical units of the abscissa.
    double xOrigine = 0;
    // The quantities of the curve under the pointer at the last move.
    Tgrandeur* varXPos = nullptr;
    Tgrandeur* varYPos = nullptr;
    // Gaps between crosshairs were shown during the last move.
    bool mesureDelta = false;

    // Makes a the active tool: its preconditions, pointer, read-out controls and start set-up.
    void AffecteCurseur(Tcurseur a);
    // The tool items of CurseurMenu: the item's Tag is the tool.
    void ChoixCurseurClick(QObject* Sender);
    void CurseurMenuPopup();
    // The "Zoom in" button, and the end of a crosshair tool.
    void ZoomAvantItemClick();
    void FinReticuleItemClick();
    // The origin tool, from its item of the tools menu.
    void OrigineBtnClick();
    // Row index of curve courbe of graph 1 becomes the current data point.
    void SetPointCourant(int index, int courbe);
    // Draws again, with the inverting pen, the trace of the active tool on graph i.
    void RetraceCurseur(int i);
    // Empties the panels of the status bar.
    void EffaceStatut();
    // The mouse on the paint boxes and on the panels that hold them; the graph is the Tag of
    // Sender. Double: the press is the second of a double click.
    void PaintBoxMouseDown(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, bool Double,
                           int X, int Y);
    // The hints of a tool that ends leave the graphs and the status lines with it.
    void EffaceHintOutil();
    void PaintBoxMouseMove(QWidget* Sender, Qt::MouseButtons Boutons, Qt::KeyboardModifiers Shift, int X,
                           int Y);
    void PaintBoxMouseUp(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Ends the drag of a fit bound: the model interval of the page takes the curve's rows.
    void FinDeplaceBorne();
    // One step of a pan towards (x, y).
    void DeplaceGraphe(int x, int y);
    // The end of an eraser drag and of a bounds drag at (x, y).
    void EffaceZone(int x, int y);
    void DefinitBornes(int x, int y);
    // Touch gestures of paint boxes 1 and 2: pinch zoom, and a pan that zooms, draws the bounds,
    // drags a fit bound or moves the view.
    void PaintBox1Gesture(QWidget* Sender, const TinfoGeste& EventInfo, bool& Handled);
    // Pointer moves over the floating labels, read as moves over paint box 1.
    void LabelYMouseMove(QWidget* Sender, Qt::MouseButtons Boutons, Qt::KeyboardModifiers Shift, int X,
                         int Y);
    // The bounds menu: the model intervals the bounds tool can define.
    void BornesMenuPopup();
    void BornesClick(QObject* Sender);
    // The change of origin, once the click of the origin tool has been handled.
    void WMTavOrigine();

    // ---- Marker table, cursor dialogs, save position (graphvar_marqueurs.cpp) and labels
    // (graphvar_identification.cpp)

    // The cursor dialogs into the hooks of the tools, and the commands that open them.
    void CreeDialoguesMarqueurs();
    // The marker table in the mode "values", on the constants and parameters of the page.
    void AfficheCurseurModele();
    // The other coordinate of the row the user typed in the marker table, and its marker.
    void CalculCurseurModele();
    // The save position dialog on what the active tool reads.
    void SavePosItemClick();
    // "Ident curves": page labels of superposed pages, or one label per curve.
    void identifierPages();
    void IdentifiePagesSuperposees();
    void IdentifieCourbes(int indexGr);
    // The page identification dialog, made when missing, reads the document again.
    void InitIdentPages();

    // Menus and timers of the window, by their names.
    QMenu* NgraphesMenu = nullptr;
    QMenu* PopupMenuModele = nullptr;
    QMenu* AnimationMenu = nullptr;
    QMenu* MenuAxes = nullptr;
    QMenu* CurseurMenu = nullptr;
    QMenu* BornesMenu = nullptr;
    QMenu* MenuDessin = nullptr;
    QMenu* MenuIndicateur = nullptr;
    QMenu* VecteursMenu = nullptr;
    QMenu* MenuReticule = nullptr;
    QMenu* CopyMenu = nullptr;
    QMenu* ModeleMenu = nullptr;
    QTimer* TimerAnim = nullptr;
    QTimer* RepeatTimer = nullptr;
    QTimer* TimerModele = nullptr;

    // The modelling panel is open: the splitter is not folded.
    bool PanelModeleOuvert() const;
    TGripSplitter* SplitterModele() const;
    // The paint box of graph index (1..3).
    QWidget* PaintBox(int index) const;

    // The memo font size and the width of the modelling panel.
    void AppliquePolice();
    // Layout rules on resize and on the window's paint.
    void FormResize();
    void FormPaint();
    QSize TailleMinimale() const override;
    // The least width of the graphs' side of the window.
    int LargeurGraphesMinimale() const;
    // A click on a paint box: with two graphs shown, it becomes the current graph.
    void PaintBoxClick(QWidget* Sender);
    // The graphs button's items: one graph, a second one beside or above (the radio item is
    // already checked), then the residual graph, which both its items show or hide together.
    void DeuxGraphesVertClick();
    void ResidusItemClick(bool coche);
    // The residual graph drawn again with the normalised residuals or the plain ones.
    void ResidusNormalisesCBClick();
    // Asks for graph index to be painted again; nothing during a document read or while its paint
    // box is hidden.
    void RepaintGraphe(int index);
    // The automatic scale of the current graph, and the manual scale dialog for it.
    void ZoomAutoItemClick();
    // Zooms the current graph out by two about the centre of each range.
    void ZoomArriereItemClick();
    // The document saves the scale of graph 1 that a zoom or a shift gives it: Exit asks.
    void MarqueEchelleSauvee(const TgrapheTav& G) const;
    void ZoomManuelItemClick();
    // The axes and curves dialog for the current graph ("Coord.", Alt+C, a double click on an
    // ordinate title).
    void CoordonneesItemClick();
    // ---- Output of the graphs (graphvar_sorties.cpp)

    // Prints every graph whose paint box is shown, in order, on the print job in progress (the
    // document's print dialog opens and closes the job); bas is the position on the page and
    // follows each graph.
    void ImprimerGraphe(int& bas);
    // Copies the current graph to the clipboard in the format of the options (Edit/Copy too).
    void CopierItemClick() override;
    // Appends the LaTeX picture of every shown, valid graph to the LaTeX export NomFichier.
    void VersLatex(const QString& NomFichier);
    // "Save graph": asks for an image file and writes the shown graphs to it, the other graphs
    // under the name with "2", "3" or "R" inserted.
    void EnregistrerGrapheItemClick();
    // "Print graph" and Alt+I: the shown graphs on a print job of their own.
    void ImprimeGrItemClick();
    // How one graph goes on the page of the print job (the graph's own VersImprimante).
    std::function<bool(TgrapheTav& G, double HauteurGr, int& bas)> VersImprimanteGraphe;

    // ---- Local menus and view commands (graphvar_menus.cpp)

    void FormActivate();
    void MenuAxesPopup();
    void MenuReticulePopup();
    // The marker table of graph 1, shown without waiting.
    void TableauXYItemClick();
    // The tangent markers, or the value markers, of every page of every shown graph.
    void ViderTangenteItemClick();
    void ViderXYItemClick();
    // "Plotting of intersections"; coche is the state of the clicked item before the click.
    void IntersectionItemClick(bool etaitCoche);
    void RazBornesClick();
    // The annotation menu, on the annotation current or under the point the menu opened at.
    void DessinDeleteItemClick();
    void DessinOptionsItemClick();
    void MenuIndicateurPopup();
    void IndicateurItemClick(int index);
    void VecteursMenuPopup();
    void VecteursItemClick(QAction* item);
    void FildeferItemClick();
    // The vectors options of curve setting k (1 or 2) of the current graph.
    void OptionsItemClick(int k);
    // The quick ordinate buttons: the button's Tag is a quantity; droit: released with the
    // right button (the new ordinate goes on the right axis).
    void ToolButton1Click(QAbstractButton* bouton);
    void ToolButton1MouseUp(QAbstractButton* bouton, Qt::MouseButton Button);
    void AbscisseCBClick();
    bool grandeurBoutonDroit = false;
    // Where the last local menu was opened, in its paint box.
    QPoint pointMenuLocal;

    // ---- Keyboard (graphvar_clavier.cpp)

    // The keys the window takes before its controls; true when the key was used.
    bool FormShortCut(int Key, Qt::KeyboardModifiers Shift);
    // The window's own keys typed in a window of its own (the marker table): F2 and F3 of the
    // fit panel, then those above. True when the key acted.
    bool ToucheGraphe(int Key, Qt::KeyboardModifiers Shift);
    // The keys typed now reach the window: the focus is in it or in its marker table, or nowhere
    // (or on the frame itself) while it is the frame's active window.
    bool ClavierIci() const;
    // The other keys; Key becomes 0 when it was used.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // Space: a marker where the pointer or the active tool is, or the markers there removed.
    void LaisseTrace();
    // The pointer as the keys see it: the last position of the mouse over the window, moved by
    // the keys, in screen coordinates.
    QPoint positionPointeur;
    // The pointer in the current paint box, and whether it is inside it.
    QPoint PointeurGraphe() const;
    bool PointeurDansGraphe() const;

    // ---- Modelling panel (graphvar_modele.cpp)

    // Opens (true) or folds the modelling panel; it stays folded while the splitter is disabled
    // or the main graph is not valid. MajPanelModele brings the window in line with the panel.
    void AffichePanelModele(bool visible);
    void MajPanelModele();
    // Shares the panel's height between the model text and the parameter list.
    void RedimensionnePanelModele();
    // The "Fit" tool button toggles the panel; the "Fit" menu item (F9) asks for `coche`.
    void ModeleBtnClick();
    void ModeleItemClick(bool coche);
    void MemoModeleClick();
    // Posts the update request (WM_TAV_CALCUL 1).
    void MajBtnClick();
    // "Auto. plotting": the model follows parameter and data changes by itself.
    void TraceAutoBtnClick();
    // Offers the other angle unit.
    void TrigoBtnClick();
    // The angle unit shown by the "Angles" button and the label under the fit buttons.
    void AffAngle();
    // The explanation of the results line under the pointer (position in the results text).
    void memoResultatMouseMove(QPoint position);
    // Prints the main graph, the model text and the results.
    void ImprModeleBtnClick();

    // ---- Fit orchestration (graphvar_modele_ajuste.cpp)

    // Runs the modelling of the current page: a fit (ajuste) or the model values of the present
    // parameters. Refused while this window fits.
    void EffectueAjustement(bool ajuste);
    // The model text compiled and set up on the data when it is not yet; false when it cannot be
    // (the model text then has the focus).
    bool ModelePret();
    // The fits a document read as stored on its pages (WM_TAV_CALCUL 5): each page read as
    // fitted gets its model values from its stored parameters, which stay as read with their
    // uncertainties; nothing is fitted and the document stays unmodified.
    void MontreAjustementsLus();
    void MontreAjustementLu(int p);
    // The model of its own a page visited holds without a fit (WM_TAV_CALCUL 6): compiled and
    // shown with the page's parameters, nothing fitted, the document as it was.
    void MontreModelePage();
    // The results of a fit shown without being asked for (a page visited, a document read) keep
    // the warning that the model is far from the data for the next fit the user asks for.
    class TsansAvertissement {
    public:
        explicit TsansAvertissement(bool& avertir) : avertir_(avertir), avant_(avertir) { avertir_ = false; }
        ~TsansAvertissement() { avertir_ = avant_; }
        TsansAvertissement(const TsansAvertissement&) = delete;
        TsansAvertissement& operator=(const TsansAvertissement&) = delete;

    private:
        bool& avertir_;
        bool avant_;
    };
    // The end shared by both: the focus, the notification of the fit, the requests held meanwhile.
    void FinModelisation();
    // Compiles and checks the model text; the outcome is in etatModele.
    void CompileModeles();
    // "Adjust" and F3: a value being typed is taken first.
    void AjusteBtnClick();
    // Any edit of the model text.
    void MemoModeleChange();
    // The update (WM_TAV_CALCUL 1): compile, then refit linear models or announce the change.
    void MajModele();
    // The handlers of the messages the window posts itself. WM_TAV_CALCUL: 1 update, 3 fit,
    // 4 recompute from the present parameters, 5 the fit of a document just read (its stored
    // results stay as read and it stays unmodified), 6 the model of a page visited that holds
    // no fit, other codes ignored.
    void WMTavCalcul(int code);
    void WMTavProgres(int iteration);
    // Starting values of catalogue models, then a fit.
    void WMTavInitModele();
    // Offers to sort the page by the abscissa of a model whose interval is not in order.
    void VerifTriAbscisse();
    // The results of the current page into the results text (nothing during Monte-Carlo).
    using Tmodelisation::AfficheResultatModele;
    void AfficheResultatModele();
    // Empties the results memo and its hints.
    void VideMemoResultat();
    // A fit of this window is running (its iterations let events run).
    bool AjustementFenetreEnCours() const { return ajustementsEnCours > 0; }

    // ---- Fit commands (graphvar_ajuste.cpp)

    // The quick models of the "Fits" menu: model 1 over the whole page, in place of the text.
    void ModeleRapide(TgenreModeleGr genre);
    // "Others": a model of the catalogue added (the fourth replaced when there are four).
    void ModelGrClick();
    // Puts predefined model NbreModeles of the kind chosen in the catalogue on ordinate
    // indiceCoord of the main graph, estimated from the data, then fits it.
    void AjouteModeleGr(int indiceCoord, bool razBornes);
    // The parameters of predefined model m into the current page, then the model values.
    void AppliqueModeleGr(int m);
    // States of the items of the fit menu.
    void PopupMenuModelePopup();
    // "Reset": parameters back to their magnitudes, then the model text deleted, each on a Yes.
    void RaZModeleClick();
    // "Display fit": the fit caption on the main graph, or its removal.
    void addModeleItemClick();
    // The fit options dialog.
    void OptionsModeleBtnClick();
    // The user switches models per page on: every page fitted with the document's model keeps that
    // model, and its fit, as its own.
    void GardeModelesPages();
    // The uncertainty switches: drawn uncertainties, and fits weighed by them.
    void IncertBtnClick();
    void AffIncertClick(bool coche);
    void IncertChi2ItemClick();
    // The dialogs that save the fit and the parameters.
    void SauverModeleItemClick();
    void SaveParamItemClick();
    // The initial values of differential models from the data.
    void InitEquaDiffBtnClick();
    // New draws of the random functions of the document.
    void RandomBtnClick();
    // The Monte-Carlo uncertainties of the fitted parameters of the current page.
    void MonteCarloItemClick();
    // The seed of the next Monte-Carlo run; when unset, a new one each time.
    std::function<std::uint32_t()> graineMonteCarlo;
    // The graph of the predefined models: the main graph.
    std::shared_ptr<TgrapheModeleGr> vueModeleGr;

    // ---- Parameter panels (graphvar_param.cpp)

    // The parameter panels of the current page.
    void AfficheParametres();
    // Takes the typed value of parameter paramCourant; with maj, asks for a recompute.
    void ValideParam(int paramCourant, bool maj);
    // Multiplies parameter paramCourant of the current page by coeff.
    void ModifParam(int paramCourant, double coeff);
    void MoinsRapideBtnClick(QObject* Sender);
    void MoinsBtnClick(QObject* Sender);
    void PlusBtnClick(QObject* Sender);
    void PlusRapideBtnClick(QObject* Sender);
    void SigneBtnClick(QObject* Sender);
    void RepeatTimerTimer();
    // The repeat of a held step button ends: its timer stops.
    void FinRepetition();
    // The focus to the parameter last worked on.
    void FocusParamCourant();
    // The current page's parameter values, each missing one replaced by its starting value.
    TtableauBorne<double, 1, NbreMaxParam> ValeursDepart() const;
    // Every missing parameter value of the current page gets a starting value.
    void CompleteValeursParam();
    // The units of the fitted parameters (adds UniteParamDefinie).
    void DefinitUnitesParam() override;
    // An edit was typed into since its value was last taken.
    bool ValeursParamChange = false;
    int ParamEditCourant = 1;
    QAbstractButton* TimerButton = nullptr;
    // Watches the program's windows while a step button is held (see FinRepetition).
    QObject* gardeRepetition = nullptr;
    // Checks the settings of graph indexGr, and builds its curves from the document.
    void VerifCoordonnee(int indexGr);
    void SetCoordonnee(int indexGr);
    // Colours the line of fitted model k in the model text.
    void ColoreModeleMemo(int k, TColor couleur);

    // The notifications that reach the window. They never draw: they mark what each graph must
    // rebuild and ask for repaints.
    void WMTavMaj(TWMTavMessage& message) override;
    // The residual graph of the fit (graph 3).
    void MajGrapheResidus();
    // The values of the model curves of graph indexGr: from the fit results, extrapolated over
    // the visible range, and the models defined by ":=".
    void MajCourbesModele(int indexGr);
    void ExtrapoleModeles(int indexGr);
    void MajCourbesSimulation(int indexGr);
    // Drops every fit result of the document's pages.
    void EffaceResultats();
    // What the fit of a page read when it ended (graphvar_resultats.cpp): the names of the
    // quantities its models read, and a fingerprint of all it read with their values on the page.
    struct TlectureAjustement {
        const Tpage* page = nullptr;
        QStringList noms;
        std::uint64_t empreinte = 0;
    };
    std::vector<TlectureAjustement> lecturesAjustees;
    std::uint64_t LectureAjustement(const Tpage& page, const QStringList& noms) const;
    // Notes what the page's fit read, once it has ended; a page without fitted values has
    // nothing noted.
    void NoteLectureAjustement(const Tpage& page);
    // The change of the document after which GardeResultats sorts the fits out.
    enum class TchangementLu : std::uint8_t {
        grandeurs,     // the quantities made anew: the models are compiled again over them
        parametresGlb, // a global fit moved the global parameters
        valeurs,       // values, uncertainties or rows of the pages changed
    };
    // After a change of the document: the pages whose fit reads what it read keep their results,
    // the others lose them. False, and nothing changed, when no page's fit stands. After a
    // change of values, a page read as fitted and not shown yet keeps what it was read with
    // unless it is the page changed, as when every fit is dropped.
    bool GardeResultats(TchangementLu changement);
    // The models stand built and no fit runs: what their fits read can be told.
    bool ResultatsTriables() const;
    // The fit results are kept when the data change (the document's model is frozen).
    bool modeleConserve = false;
    // Messages the window posted to itself, in order: (message, WParam).
    std::vector<std::pair<std::uint32_t, int>> messagesPostes;
    // The slot of transfertPages that page p uses.
    static int SlotPage(int p);

    // ---- The window's block of the native document (graphvar_config.cpp) and its element of the
    // XML document (graphvar_configxml.cpp). Both only store what they read: the end-of-read
    // notification applies it.

    // Appends the block's sections to the document file being written; its head is written.
    void EcritConfig();
    // Reads the block's sections, the first head being ligneCourante; returns with the first line
    // after the block current. A line that must hold a number and does not, or a value outside
    // its enumeration, raises EInOutError.
    void LitConfig();
    // Fills the element "Graphe" that is open in the writer.
    void EcritConfigXML(QXmlStreamWriter& ANode);
    // Reads the element "Graphe" on whose start the reader stands, up to its end.
    void LitConfigXML(QXmlStreamReader& ANode);
    // The state WindowState of the placement read with the document (0 normal, 1 minimised,
    // 2 maximised); -1 when the document stored none.
    int etatFenetreLu = -1;
    // The document holds the data cursors: their tool is taken again once it is read.
    bool curseursDonneesLus = false;

protected:
    bool event(QEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

    // What the fit engine asks of the window.
    QStringList LignesModele() const override;
    TgrapheModele GrapheModele(int i) const override;
    void ChangeCourbes(int i, const std::vector<TcourbeModele>& courbes) override;
    void ModeleModifie() override;
    TcodeGrandeur AbscisseGraphe() const override;
    bool ExtrapoleModele() const override;
    void PassageEnRadian(bool force) override;
    void DecocheChi2() override;
    void ProgresAjustement(int iteration) override;

private:
    void FormCreate();
    void CreeMenus();
    void CreeAnimation();
    // The frame of the time animation onto graph 1 during its paint.
    void PrepareTraceAnimationTemps(TgrapheTav& G);
    // Recalculates the page of an animation frame and brings graph 1's curves up to date.
    void RecalculeAnimation(Tpage& page);
    // Constant `code` of the page is about to take an animation value: its own is noted once.
    void NoteConstanteAnimee(const Tpage& page, int code);
    // Every constant the animation moved gets its value back, and its page is recalculated.
    void RestaureConstantesAnimees();
    // Draws graph 1's frame onto its picture and shows it.
    void TraceImageAnimation();
    // A frame is being drawn: the repaint requests it causes only invalidate.
    bool frameEnCours = false;
    // The captions of the parameter group boxes.
    void LegendesParamAnimation();
    // Group box and slider of the animation parameters.
    std::array<QWidget*, 13> groupesAnim{};
    TcontexteCourbes Contexte() const;
    void AppliqueVerif(const TbilanVerif& bilan);
    // The main panel's children: the first paint box fills it, the bottom ones under it.
    void DisposePanelPrinc();
    // Paints graph index onto its paint box: rebuilds what its modif asks, draws it into its
    // cached picture and shows that.
    void PaintBoxPaint(int index);
    // Brings graph index's curves and cached picture up to date as a paint would, so that a
    // window never painted since its document changed (behind another, just read) prints,
    // exports and copies what the screen would show.
    void PrepareGraphe(int index);
    // The graphs wait: no document, or one being read or changed by a long work.
    bool GrapheEnAttente() const;
    // Draws graph index into its cached picture; false when there is nothing to show.
    void DessineGraphe(int index, QImage& image);
    // The abscissa chooser where graph 1's last drawing put it, for the box's present size:
    // kept from the box's bottom right corner and always whole inside the box.
    void PlaceAbscisse();
    // Where the last drawing of graph 1 put the chooser's top left corner, from the bottom right
    // corner of the picture.
    QPoint ecartAbscisse_;
    bool abscisseDessinee_ = false;
    bool placementAbscisseDemande_ = false;
    // The normalised residuals check box at the bottom of the residual graph's box.
    void PlaceResidusNormalises();
    void Reconstruit(int index);
    // The page and the quantities on the axes each graph was last built with: its markers are
    // emptied only when these change.
    std::array<QString, 4> axesMarqueurs_;
    void MajBandes(int index);
    void MajIntersections(TgrapheTav& G);
    void CourbeResidus(TgrapheTav& R, int k, TcodeGrandeur X, TcodeGrandeur Y);
    void AvertitEchelle(TgrapheTav& G);
    // Steps of the notifications.
    void RazFenetre();
    void AppliqueConfig();
    void ConfigDefaut();
    void MajBoutonsGrandeurs();
    void EtapePage(int code, TsetModifGraphe enAttente);
    bool EstActive() const;
    // Posts a message to the window itself; TraiteMessage handles it once the sender is done.
    void PosteMessage(std::uint32_t message, int parametre);
    void TraiteMessage(std::uint32_t message, int parametre);
    void MajListeAbscisse();
    // Mouse tools.
    void CreeMenuOutils();
    void CreeMenusLocaux();
    bool FiltreBoutonsGrandeurs(QObject* objet, QEvent* evenement);
    // The keys as the window previews them, before its controls.
    bool FiltreClavier(QEvent* evenement);
    bool SourisFiltre(QObject* objet, QEvent* evenement);
    void InvalideGraphe(int index);
    bool DemarreTangente();
    void PlaceTangentesMobiles();
    void AppuiSelect(QWidget* Sender, TgrapheTav& G, int X, int Y);
    // The annotation grab of a press and its placing at the release; false when there is none.
    bool SaisitDessin(TgrapheTav& G, int X, int Y);
    bool PlaceDessin(TgrapheTav& G, Qt::KeyboardModifiers Shift, int X, int Y);
    QString SurvolSelect(QWidget* Sender, TgrapheTav& G, int X, int Y);
    void GlisseSelect(QWidget* Sender, TgrapheTav& G, Qt::KeyboardModifiers Shift, int X, int Y);
    void RelacheSelect(QWidget* Sender, TgrapheTav& G, Qt::KeyboardModifiers Shift, int X, int Y);
    void ContourDessin(const TgrapheTav& G);
    void OuvreMenuLocal(QWidget* Sender, TgrapheTav& G, int X, int Y);
    // "Characteristics": the curve properties form for ordinate iPropCourbe of the current graph.
    void ProprieteCourbeClick();
    // The "Characteristics" items name the ordinate nearest (X, Y) of G, which iPropCourbe takes.
    void NommeProprieteCourbe(const TgrapheTav& G, int X, int Y);
    // The curve properties form, when visible, follows G after a paint.
    void MajPropCourbe(const TgrapheTav& G);
    // The handlers of the tools other than the standard one.
    void AppuiOutil(QWidget* Sender, TgrapheTav& G, Qt::KeyboardModifiers Shift, bool Double, int X, int Y);
    // False when the move must end at once (a graphical model handle is dragged).
    bool DeplaceOutil(QWidget* Sender, TgrapheTav& G, Qt::MouseButtons Boutons, Qt::KeyboardModifiers Shift,
                      int X, int Y, QString& hint);
    void RelacheOutil(QWidget* Sender, TgrapheTav& G, Qt::KeyboardModifiers Shift, int X, int Y);
    void RelacheOrigine(TgrapheTav& G, int X, int Y);
    // The rubber rectangle zoneZoom with the pen and brush of the active tool; drawn twice it
    // goes away.
    void TraceRectangle(TgrapheTav& G);
    // The corner of the rubber rectangle that follows the pointer; true when it is not empty.
    bool FinRectangle(TgrapheTav& G, int x, int y);
    void TraceSegmentDessin(TgrapheTav& G);
    // The read-outs under the pointer (graphvar_lectures.cpp).
    void LecturesSouris(QWidget* Sender, TgrapheTav& G, int X, int Y);
    void LectureValeurs(QWidget* Sender, TgrapheTav& G, int X, int Y);
    void LectureEcarts(QWidget* Sender, TgrapheTav& G);
    void CacheEcarts();
    void LectureResidu(TgrapheTav& G, int X, int Y);
    void LectureGrapheResidus(TgrapheTav& R, int X, int Y);
    // The read-out grid shows what the graph filled in; the marker values the graph read last.
    void MontreGrille(const TgrilleCurseur& contenu);
    void MontreGrilleTangente(const TgrapheTav& G);
    // The read-out grid, when shown, on row r of the current tangent marker.
    void MontreValeurEquivalence(TgrapheTav& G, int r);
    void PlaceGrille(QWidget& grille);
    // The items of the bounds menu, one per model interval.
    void CreeMenuBornes();
    // Gestures reach the window as events of the paint boxes.
    bool FiltreGeste(QObject* objet, QEvent* evenement);
    // The kernel's tangent routines may add the derivative quantity to the expressions: the fit
    // results must survive the recompilation that follows.
    void AvecDeriveeConservee(const std::function<void()>& action);
    Tcurseur outilAvantAppui = curSelect;
    // The rubber rectangle of a pan gesture is on the picture.
    bool rectangleGeste = false;
    bool equivalenceDeplacee = false;
    // Wiring of the modelling panel and of the parameter panels, at creation.
    void CreePanelModele();
    void CreeCommandesAjustement();
    void CreePanelsParametres();
    // Events of the model text, the results text and the parameter edits and buttons.
    bool FiltreModele(QObject* objet, QEvent* evenement);
    bool FiltreParametre(QObject* objet, QEvent* evenement);
    void EditValeurKeyDown(int k, int touche);
    // Requests posted while this window fits wait for the end of the fit.
    int ajustementsEnCours = 0;
    // The parameter whose edit was typed into last.
    int ParamSaisi = 0;
    std::vector<std::pair<std::uint32_t, int>> messagesDifferes;
};

// The one variables graph window; null until the first document is opened or made.
extern TFgrapheVariab* FgrapheVariab;

// A hint "short|long" given to a command of the window: the short part is its tooltip, the long
// one its status text, which the window's status bar shows.
void AffecteHintAction(QAction* action, const QString& hint);

// The image file name NomFichier with suffixe inserted in front of its extension (the last "."
// of its last part), the folders left as they are ("c:\my.data\run.1.png" with "2":
// "c:\my.data\run.12.png"); at its end when the last part has no ".".
QString NomFichierSuffixe(const QString& NomFichier, const QString& suffixe);
