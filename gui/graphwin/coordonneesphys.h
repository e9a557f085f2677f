#pragma once
// The modal dialog "Coordinates of graph": what a graph plots (up to six curves, each an
// ordinate against an abscissa, with their axis worlds and scale kinds), how each curve is drawn
// and the graph-wide options. It edits a settings carrier, never the graph's curves.
//
// The caller, the variables graph window or the parameter graph window:
// 1. sets Agraphe, ListeConst (true for the parameter graph), modeleEnCours, modelePermis and
//    configParPage (the graph follows the page; the parameter graph leaves it alone);
// 2. fills the carrier: Transfert->AssignEntree(graph);
// 3. exec();
// 4. on Accepted copies the carrier back (AssignSortie), takes configParPage, adds gmXY to the
//    graph's modif and repaints; modeleEnCours cleared although it was set means the user left
//    the fit ("Without fit") and the caller drops its model. On any other result it applies
//    nothing; what the dialog changed in the settings of the program stays (the default colour
//    and marker of an ordinate, the per-page tables, the indicator, its options, the quantities
//    made for vectors).
#include "graph/typesgraphe.h"
#include "util/tavutil_texte.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QTimer;
class QWidget;
class Tgrandeur;
class TgrapheTav;
class TtransfertGraphe;
enum class TongletOptions;

namespace Ui {
class TFcoordonneesPhys;
}

// The dialogs the axes dialog opens that belong to other parts of the program. A hook left
// empty behaves as that dialog cancelled.
struct TcrochetsCoordonnees {
    // "Colors, sizes ...": the default colours dialog, for no graph.
    std::function<void(QWidget* parent)> couleursDefaut;
    // The vectors options of positions x and y; true when it ends with OK.
    std::function<bool(QWidget* parent, Tgrandeur* x, Tgrandeur* y)> optionsVitesse;
    // "Graph units..." for quantities x and y.
    std::function<void(QWidget* parent, Tgrandeur* x, Tgrandeur* y)> uniteImposee;
};

class TFcoordonneesPhys : public QDialog {
    Q_OBJECT
public:
    explicit TFcoordonneesPhys(QWidget* parent = nullptr);
    ~TFcoordonneesPhys() override;

    Ui::TFcoordonneesPhys* ui;

    // Set by the caller.
    TgrapheTav* Agraphe = nullptr; // used directly only by the indicator
    bool ListeConst = false;
    bool modeleEnCours = false; // cleared by "Without fit"
    bool modelePermis = false;
    bool configParPage = false; // "graph linked to the page"; read back on OK
    // The settings edited; the dialog writes most changes into it at once.
    std::unique_ptr<TtransfertGraphe> Transfert;
    TcrochetsCoordonnees crochets;

    // The names offered for X and Y, rebuilt at each activation.
    TstrListe ListeVar;
    // The curve whose tab is selected, 1..6.
    int CourbeCourante = 1;
    // The controls are being filled: AfficheCourbe waits.
    bool activation = false;
    bool VitesseCalculee = false;
    bool AccelerationCalculee = false;
    // The page the pages box shows.
    int pageActive = 1;
    // The option tab shown again once the activation is over.
    QWidget* PageOption = nullptr;
    QTimer* Timer = nullptr;

    // Fills every control from the carrier and the document; each showing does it.
    void FormActivate();
    // The settings of the controls into the carrier and the program; the dialog then closes
    // with Accepted.
    void OKBtnClick();
    // The current curve into the controls.
    void AfficheCourbe();
    // The options box and tabs of the current curve.
    void AfficheOptionsCourbe();
    // Tab captions: nomY=f(nomX).
    void MajOnglets();
    void MajDisposition();
    void AffichePage();
    // Makes the missing vector quantities of the current curve in the document.
    void AjouteVitesse(bool acceleration);
    void AppliqueIndicateur();
    // The indicators of the indicator dialog into their list; the carrier's one selected when
    // selection is asked.
    void RemplitIndicateurs(bool selection);

    // Handlers, by control.
    void VariableLBClick();
    void ListeXChange(int index);
    void ListeYChange(int index);
    void GraduationXChange(int index);
    void GraduationYChange(int index);
    void MondeCBChange(int index);
    void ZeroXCBClick();
    void ZeroYCBClick();
    void MinidBEditChange(int valeur);
    void MemeXCBClick();
    void MemeEchelleCBClick();
    void AnalyseurCBClick();
    void PolaireCBClick(bool parClic);
    void OrthonormeCBClick();
    void ZoomAutoBtnClick();
    void AddBtnClick();
    void DeleteBtnClick();
    void FinModeleBtnClick();
    void UniteImposeeBtnClick();
    void HelpBtnClick();
    void LigneCBClick();
    void PointCBClick();
    void LigneRGChange(int index);
    void CouleurComboChange(TColor couleur);
    void PointComboChange(int index);
    void LigneComboChange(int index);
    void IntensiteCBClick();
    void CouleursSpectreCBClick();
    void CouleurPointEditExit();
    void CouleurSigneCBClick();
    void PageBioMecaChange(int index);
    void TimerTimer();
    void DetailBtnClick();
    void OptionsBtnClick();
    void VitesseCBClick();
    void AccelerationCBClick();
    void OptionsVitesseBtnClick();
    void IndicateurBtnClick();
    void OptionsIndicateurLBClick();
    void SuperPagesCBClick();
    void PagePrecBtnClick();
    void PageSuivBtnClick();
    void PagesBtnClick();
    void axeXinverseCBClick();
    void axeYinverseCBClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void FormCreate();
    void Cable();
    // The world whose settings the Y controls show and edit: the curve's own.
    int MondeCourant() const;
    // Rows of the current page; 0 without a page.
    static int LignesPageCourante();
    // Shows option tab `onglet` and presses "More options".
    void MontreOnglet(QWidget* onglet);
    // The active option tab changes without counting as the user's choice.
    void ActiveOnglet(QWidget* onglet);
    // Checks a box; its handler runs when the state changes, as for a click.
    static void Coche(QAbstractButton* boite, bool coche);
    bool ParPage(int genre) const;
    void AfficheTeinte();
    void AfficheLigne(Tligne ligne);
    void AfficheMinidB();
    // A vector box clicked: its mode follows it, the vector quantities made when missing.
    void CocheVecteur(bool acceleration);
    void RemplitListe(class QComboBox* liste, const QString& nom);
    bool ongletProgramme_ = false;
    bool remplissage_ = false;
};

// Gives each item of a line-style list (item i is pen style i) the image of its style, at the
// program's icon size.
void IconesStyles(class QComboBox& liste);

// The one axes dialog, null until a graph first asks for it.
extern TFcoordonneesPhys* FcoordonneesPhys;
// The dialog, created with its hooks when it is missing; it opens over the window of `fenetre`
// when one is given.
TFcoordonneesPhys& FcoordonneesPhysCree(QWidget* fenetre = nullptr);
