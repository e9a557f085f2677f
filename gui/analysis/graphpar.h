#pragma once
// The parameter graph window "Parameter graph": a child window of the main frame that plots one
// point per page, its abscissa and ordinates being values each page carries as a whole (page
// constants, fitted parameters of the page models, global constants, global parameters), and
// fits global models across the pages. Notifications only mark what must be rebuilt; the rebuild
// runs at the next paint.
#include "fit/graphpar_ajustement.h"
#include "graph/typesgraphe.h"
#include "model/notification.h"
#include "shell/tavmain.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QToolButton;
class TCourbe;
class QImage;
class QLineEdit;
class QTimer;
class QXmlStreamReader;
class QXmlStreamWriter;
class QMouseEvent;
class QKeyEvent;
class Tdessin;
class TgrapheTav;
class TgrapheModeleGr;
class TGripSplitter;

namespace Ui {
class TfgrapheParam;
}

// A global fit as the documents keep it: the uncertainties of the global parameters as the fit
// left them (standard, at 95 %, and rounded as each parameter shows it). Declared outside the
// window's class: Clang judges a nested class with member initialisers not yet default
// constructible while the enclosing class is incomplete, so an optional of it declared there
// could never be emplaced.
struct TajustementGlbDocument {
    int n = 0;
    std::array<double, NbreMaxParam + 1> incert{}, incert95{}, arrondie{};
};

class TfgrapheParam : public QWidget,
                      public TmodelisationGlb,
                      public TrecepteurMaj,
                      public TfenetreGraphe,
                      public TfenetreRapport,
                      public TfenetreGlobale,
                      public TfenetreTaillee {
    Q_OBJECT
public:
    // fgrapheParam names this window no more.
    void QuitteGlobales() override;
    static constexpr int nbreBoutonsGrandeurs = 10;

    explicit TfgrapheParam(QWidget* parent = nullptr);
    ~TfgrapheParam() override;

    Ui::TfgrapheParam* ui;

    Tcurseur Curseur = curSelect;
    bool reelClick = false;
    QRect zoneZoom;
    std::unique_ptr<TgrapheTav> GrapheP;
    // The graph as the graphical models see it.
    std::unique_ptr<TgrapheModeleGr> vueModeleGr;
    int IndexModeleGr = 0;
    int IndexPointModeleGr = 0; // the handle point of the first graphical model being dragged
    TCodeParam ParamCourant = 1;
    bool EntreeValidee = false;
    bool valeursParamChange = false;
    bool IsModeleQuibex = false;
    int ParamMaxAffiche = 0;
    bool configCharge = false;
    bool majFichierEnCours = true;
    bool MajModelePermis = true;

    // ---- Published operations

    void WMTavMaj(TWMTavMessage& message) override;
    // The graph printed with 0.32 of the page's height from the running position bas.
    void ImprimerGraphe(int& bas) override;
    // The graph built when it must be and scaled, in a picture of its own when its box cannot
    // hold it.
    void PrepareRapport() override;
    void VersLatex(const QString& NomFichier) override;
    // In the reports: the model panel is open; the lines of the model text and of the results.
    bool ModeleRapportVisible() const override;
    QStringList LignesModeleRapport() const override;
    QStringList LignesResultatRapport() const override;
    void CopierItemClick() override;
    // Page i + 1 made current through the page-change protocol.
    void setPointCourant(int i);

    // The lines of the model text (none when it is empty), and the text set by the program
    // with its change handler quiet.
    QStringList LignesModele() const;
    void FixeLignesModele(const QStringList& lignes);

    // The window's settings in the documents: the block "GRAPHE CONST" of the native document,
    // read with ligneCourante on its first section line, and the element "GrapheP" of the XML one.
    void EcritConfig();
    void LitConfig();
    void EcritConfigXML(QXmlStreamWriter& ANode);
    void LitConfigXML(QXmlStreamReader& ANode);

    // ---- Internal operations

    // One button per per-page constant and per fitted page parameter.
    void MajBoutonsGrandeurs();
    // A quantity button clicked: its quantity joins the ordinates or leaves them.
    void ToolButton1Click(QToolButton* bouton);
    // The ordinates packed and their codes recomputed from the names, with the defaults.
    void VerifCoordonnees();
    void ConstruitGraphe();
    // The page whose point is nearest the pixel (within 64 pixels); -1 when none.
    int PagePointProche(int x, int y) const;
    // The data curve whose point (index point) is nearest the pixel, within distanceMax pixels
    // (city-block); none when no point is that near.
    const TCourbe* PointDonneesProche(int x, int y, int distanceMax, int& point) const;
    void AffecteCurseur(Tcurseur c);
    // The model text compiled again and the models brought up to date: fitted when linear and
    // the option asks for it, else only evaluated.
    void MajModeles();
    // The model text or its selection changed by the user: the models wait for an update.
    void MemoModeleChange();
    // Work posted to the window itself: codeMajModeles runs MajModeles, codeEvalueModeles
    // evaluates the models with the parameters as they stand.
    static constexpr int codeMajModeles = 1;
    static constexpr int codeEvalueModeles = 4;
    void PosteCalcul(int code);
    // Graphical modelling: "Definition of a model" opened on the predefined kinds; a kind
    // chosen is estimated from the pages (ModeleGraphique) and its handle points drive the
    // global parameters (LitModeleGraphique).
    void ModeLinBtnClick();
    void ModeleGraphique();
    void LitModeleGraphique(int n);
    // Every page made active.
    void ActivePages();
    // The model text as a framed title on the graph; the fit caption chosen in "Display of fit".
    void TitreModeleBtnClick();
    void TitreModeleItemClick();
    // The commands of the pop-up menus and the tool bars.
    void MajItemClick();
    void AjusteBtnClick();
    void PagesBtnClick();
    void EnregistreGrapheItemClick();
    void ImprimeGrItemClick();
    // Space with the crosshair tool at pixel (x, y): the pinned crosshair points near it go, or
    // one is pinned there when none was near.
    void BasculeReticule(int x, int y);
    // The window shows the model panel (true) or folds it away.
    void AffichePanelModele(bool visible);
    bool PanelModeleOuvert() const;
    void FinChargement();
    // What activation does: tools reset, the frame's button pressed, the track bar sized, the
    // ordinate buttons refreshed.
    void FormActivate();
    // The rebuild asked for by most notifications.
    void Reconstruit(bool garderModele);
    void LacheAjustement(const QString& cause);
    using TajustementGlbEcrit = TajustementGlbDocument;
    // The global fit a document stored, until the models are evaluated again with the parameters
    // read: they are then shown as that fit, not as values set by hand.
    std::optional<TajustementGlbEcrit> ajustementGlbLu;
    // The global fit the documents write: the one shown now, or the one read and not shown yet;
    // none when the models shown were not fitted.
    std::optional<TajustementGlbEcrit> AjustementGlbEcrit() const;
    // The fit read given back to the models once they are evaluated, while nothing it read has
    // changed.
    void RetablitAjustementGlbLu();
    // What the page fits give the pages the global models read (the page parameters with their
    // uncertainties, the constants, the pages taken into account), as it was when the models were
    // last evaluated: a page fit that leaves it as it was (fit results shown again, a page model
    // text updated without a fit) leaves the global models their values.
    struct TresultatsPages {
        int pages = 0;
        QStringList noms;
        std::vector<std::uint64_t> valeurs;
        bool operator==(const TresultatsPages&) const = default;
    };
    // constantesRetenues: the constants of these names only, when given.
    static TresultatsPages ResultatsPages(const QStringList* constantesRetenues = nullptr);
    TresultatsPages resultatsPagesEvalues;
    // What moved under the fit since it was evaluated, said as the user sees it, for a notice
    // that tells only that the expressions were compiled (after a merge, say).
    QString CauseChangementPages() const;
    // What a save writes of the models across pages (their text, the global parameters and their
    // fit, the pages taken into account), numbers as the file holds them.
    QByteArray EtatEcrit() const;
    // Marks the document after a command of this window, when what a save writes of it differs
    // from what the document held when it was read. A command that brings it back as it was read
    // takes away the mark this window set, while nothing else changed the document since.
    void MarqueSiChange();
    QByteArray etatLu_;
    bool marqueParModeles_ = false;
    std::uint64_t revisionMarquee_ = 0;
    // Inverts the activity of a page, refitting a built linear model at once.
    void InversePage(int page);
    // The axes dialog and the manual scale.
    void CordonneesClick();
    void ZoomManuelClick();
    // The parameter panels and the results text brought up to date after a fit.
    void MajPanneauxParam();
    void AfficheResultat();
    // The parameters' units worked out again from the models and the quantities' units as they
    // are now, and the results shown with them.
    void ReprendUnites();
    // The units of the global parameters from the model text, while the models are not built.
    void UnitesSansModeles();
    // The first data curve of the graph with these quantities, or none.
    const TCourbe* CourbeDonnees(TcodeGrandeur x, TcodeGrandeur y) const;
    // The parameter k multiplied by facteur from its step button.
    void MultiplieParam(int k, double facteur);
    // The edit of parameter k read into the parameter when it was typed in; false, with the focus
    // back in the edit, when it holds no number. With maj the models are evaluated again.
    bool ValideParam(int k, bool maj);
    QLineEdit* EditParam(int k) const;
    // Holding a step button repeats it.
    QTimer* RepeatTimer = nullptr;
    void AppliquePolices();
    // The heights of the model text and of the fit panel from the room the window has; the fit
    // panel's width gives way to the graph.
    void FormResize();
    QSize TailleMinimale() const override;

protected:
    // ---- TmodelisationGlb
    void CompileModeles() override;
    bool EvaluationAutomatique() const override;
    TaxesGlb PremiereOrdonnee() const override;
    void ChangeGraphe(const TaxesGlb& axes) override;
    void PageInactivee(int p, const QString& texte) override;
    void MasqueErreur() override;
    void FinAjustement() override;

    bool event(QEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    // The model panel opens on a document just read: its pages keep the activity it was saved
    // with.
    bool pagesCommeLues_ = false;
    void PaintBoxPaint();
    // Draws the graph into the paint box's picture.
    void Dessine(QImage& image);
    void CourbesOrdonnee(int k);
    void ColoreLigneModele(int ligne, TColor couleur);
    void MouseDown(QMouseEvent* e);
    void MouseMove(QMouseEvent* e);
    void MouseUp(QMouseEvent* e);
    void MontreReticule(int x, int y);
    void Redessine();
    void ConnectePanneauxParam();
    void CreeMenus();
    // The keys that act on the graph under the pointer; false when the key is not one of them.
    bool ToucheGraphe(const QKeyEvent& touche);
    bool FiltreEditParam(QObject* objet, QEvent* evenement);
    // The models evaluated again with the parameters, or only the panels when plotting is manual.
    void EvalueParametres();

    static constexpr int nbrePanneauxParam = 8;
    QToolButton* boutonRepete = nullptr;

    std::array<QToolButton*, nbreBoutonsGrandeurs> boutonsGrandeurs{};
    bool glisse = false;
    bool panelOuvert = false; // the model panel as the window last showed it
    // The annotation being placed by the text or line tool; the graph takes it once placed.
    std::unique_ptr<Tdessin> dessinEnCours;
    // The labels of the points from a text ordinate; empty when none is plotted.
    QStringList textesConst;
    // The smoothed curves with the data curve each goes through. A curve of a variable's points
    // is smoothed when it is painted, once the points are read at the track bar's row.
    struct Tlissage {
        const TCourbe* donnees = nullptr;
        TCourbe* lissee = nullptr;
        bool aPeindre = false;
    };
    std::vector<Tlissage> lissages;
    bool EstLissee(const TCourbe* c) const;
    // The smoothed line through the defined points (x, y); empty with fewer than two.
    static void Lisse(const TVecteur& x, const TVecteur& y, TVecteur& xs, TVecteur& ys);
};

// The one parameter graph window; null until created, and again once closed.
extern TfgrapheParam* fgrapheParam;

// Tells the window, when it exists, that a constant of the current page moved (the parameter
// animation of the variables graph calls it after each frame).
void MajPageGrapheParam();

// Registers the window with the main frame: its "Parameter graph" commands make it.
void EnregistreFenetreGrapheParam();
// Records the window's block of the native document and its element of the XML document; reading
// either opens the window when it is not.
void EnregistreBlocsGrapheParam();
