#pragma once
// The main frame: the multiple-document window whose menus and toolbar start every command,
// whose child windows are the document windows, and which is the hub of the change
// notifications.
#include "io/tw3_ecriture.h"
#include "model/notification.h"
#include "shell/tavmain_cadre.h"

#include <QDeadlineTimer>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QAction;
class QFileDialog;
class QMdiArea;
class QMdiSubWindow;
class QTableView;
class QTimer;
class TFTavinexoMain;
enum TmodeAcquisition : std::uint8_t;

// ---- The windows the frame makes on demand

// Each kind is made by the factory that its own code registers (EnregistreFabriqueFenetre); the
// frame keeps the one window of each kind, shows it as a child and forgets it when it is
// destroyed. The commands that open a kind nobody registered yet stay disabled.
enum class TfenetreCadre : std::uint8_t {
    grandeurs,    // quantities window (a receiver of the bus)
    grapheVariab, // variables graph window (a receiver of the bus)
    fourier,      // spectrum
    statistique,  // statistics
    grapheParam,  // parameter graph
    video,        // video pointing (a TfenetreAcquisition)
    son,          // sound (a TfenetreAcquisition)
    optique,      // light intensity (a TfenetreAcquisition)
    courbes,      // curves
    chrono,       // chronophotography
    nombre
};
// Makes the window; the frame takes it as its child, unless the factory placed it among the
// children itself or made it a window of its own owned by the frame (a widget with the frame as
// parent and the Qt::Window flag), which the frame leaves outside. nullptr: it could not be made.
using TfabriqueFenetre = std::function<QWidget*(TFTavinexoMain& cadre)>;
// Registers the factory of a kind (an empty one takes it out), for every frame.
void EnregistreFabriqueFenetre(TfenetreCadre fenetre, TfabriqueFenetre fabrique);
bool FabriqueFenetreDisponible(TfenetreCadre fenetre);

// An acquisition window that opens a file the user chose (a video, a sound, an image).
class TfenetreAcquisition {
public:
    virtual ~TfenetreAcquisition() = default;
    // False when the window refused the file, having told the user why; True when it took it,
    // whether it built the document or waits for the user (an excerpt to choose, a video to point).
    virtual bool OuvreFichier(const QString& nom) = 0;
    // The question to ask before what the window measured and never handed over to the document
    // is dropped with it; empty when nothing waits.
    virtual QString MesuresEnAttente() const { return {}; }
};
// A window that globals of its own name (FGrapheFFT, WaveForm...). The frame calls
// QuitteGlobales the moment it lets the window go; the window is freed later, from the event
// loop, and meanwhile no reader or factory may find it through those globals.
class TfenetreGlobale {
public:
    virtual ~TfenetreGlobale() = default;
    virtual void QuitteGlobales() = 0;
};
// A child window with graphs: the least size of its content at which each graph it shows keeps
// tailleTraceMinimale once its panels have given way. A tiled layout gives it that much whenever
// its area allows; a window without graphs needs tailleTraceMinimale.
class TfenetreTaillee {
public:
    virtual ~TfenetreTaillee() = default;
    virtual QSize TailleMinimale() const = 0;
};
// A window of the frame that its own close frees (later, from the event loop) leaves the frame's
// places, the bus and its globals at once.
void QuitteCadre(QWidget* fenetre);
// Held by a window's command while it hands what it read over to the document. The new document
// the hand-over may make leaves that window where it is: the command runs on once the document
// is made, and the window closes itself when it is done.
class TremiseFenetre {
public:
    explicit TremiseFenetre(QWidget* fenetre);
    ~TremiseFenetre();
    TremiseFenetre(const TremiseFenetre&) = delete;
    TremiseFenetre& operator=(const TremiseFenetre&) = delete;
    // The window whose hand-over is running; nullptr when none is.
    static QWidget* EnCours();

private:
    QPointer<QWidget> precedente_;
};
class TpanneauPages;

namespace Ui {
class TFTavinexoMain;
}

// A child window that copies its graph to the clipboard (Edit/Copy when no edit field or grid
// has the focus).
class TfenetreGraphe {
public:
    virtual ~TfenetreGraphe() = default;
    virtual void CopierItemClick() = 0;
};

// A window whose graphs and tables go into the printed and LaTeX reports beside the variables
// graph window: the spectrum, statistics and parameter graph windows implement it, and the
// reports leave out the window of a kind that is not made or does not implement it.
class TfenetreRapport {
public:
    virtual ~TfenetreRapport() = default;
    // Prints the window's graphs at the printing position y, which moves below them.
    virtual void ImprimerGraphe(int& y) = 0;
    // Brings the window's graphs and tables up to date for a report, with the texts the screen
    // shows: a window kept behind another since the document was read has built nothing yet,
    // and a box too small to hold a graph still gives it its scales.
    virtual void PrepareRapport() {}
    // Appends the window's graphs, as PrepareRapport left them, to the LaTeX output list;
    // NomFichier names the report.
    virtual void VersLatex(const QString& NomFichier) = 0;
    // The tables of the report in order: the spectrum's ValeursGrid; the statistics' StatGrid
    // then DistGrid.
    virtual std::vector<const QAbstractItemModel*> TableauxRapport() const { return {}; }
    // The parameter graph: its model panel is shown; the lines of its model and of its results.
    virtual bool ModeleRapportVisible() const { return false; }
    virtual QStringList LignesModeleRapport() const { return {}; }
    virtual QStringList LignesResultatRapport() const { return {}; }
};

// What the frame asks of the document files, exchange and reports. Each service stays empty
// until that part of the program provides it, and the commands that need it stay disabled.
struct TservicesEchange {
    // Writes the whole document as a native file: the user's save, or a copy that leaves the
    // document as it is (the autosave). False, the user told, when it could not be written.
    std::function<bool(const QString& nom, TmodeEcritureTw3 mode)> EcritFichierTw3;
    // Starts the outside acquisition program, or brings it forward, and links to it.
    std::function<void(const QString& programme)> FocusAcquisition;
    // The clipboard text as a new page of the document.
    std::function<void()> AjoutePressePapier;
    // The clipboard text as a new document: asks the save question itself; false when nothing
    // was made.
    std::function<bool()> ImportePressePapier;
    // The keyboard-entry dialog, modal: true on OK with at least one variable made; the first
    // line of its text, which becomes page 1's comment, in `commentaire`, and whether the graph
    // keeps its default scales in `grapheMinMax`.
    std::function<bool(QString& commentaire, bool& grapheMinMax)> DialogueClavier;
    // The print dialog, its printer set-up, and the LaTeX export dialog, each modal.
    std::function<void()> Imprime;
    std::function<void()> ReglageImprimante;
    std::function<void()> ExporteLatex;
};

class TFTavinexoMain : public QMainWindow, public TcadreDocument {
    Q_OBJECT
public:
    // Creates the frame the way the program starts: `arguments` are the command line's, without
    // the program itself.
    explicit TFTavinexoMain(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TFTavinexoMain() override;

    Ui::TFTavinexoMain* ui;
    TservicesEchange services;

    QStringList MruList;      // the recent files, six entries, index 0 the most recent
    QStringList ExemplesList; // the example files, one per Examples item
    QWidget* EditCtl = nullptr;
    QTableView* ActiveGrid = nullptr;
    bool GrecActif = false;
    bool verifRepTempAFaire = true;
    // The acquisition settings are to be saved with the document that an outside program sent.
    bool ModifConfigAcq = false;
    bool KeypadReturn = false;
    int indexFiltre = 1; // the filter last chosen in the open dialog

    QMdiArea* ZoneClient() const;
    // Takes a window as a child of the frame, at a size where its content shows; a window that
    // hears notifications is placed after the other children on the bus until it closes.
    QMdiSubWindow* AjouteFenetre(QWidget* fenetre);
    // Shows a new child window in the layout: maximised, or taken into a tiled layout.
    void PlaceNouvelleFenetre(QMdiSubWindow* fenetre);
    // Connects a command to what it does: until then it stays disabled.
    void CableCommande(QAction* commande, std::function<void()> action);
    static bool EstCablee(const QAction* commande);

    // The hub's own steps.
    void MajPanelPage() override;
    void UpdateMenuItems() override;
    // Notifies as the frame (argument 0); MajPage loads the new current page first.
    void EnvoieMaj(int code);

    // The Edit menu brought up to date as it opens.
    void MajMenuEdition();
    // Edit/"Cancel": the focused edit field undoes its last edit.
    void AnnulerItemClick();
    void AjouteFichierRecent(const QString& nom) override;
    void RetireFichierRecent(const QString& nom) override;
    void MajMenuRecents();
    void MajMenuAcquisition();
    // Opens recent file `index` when it still exists; otherwise says so and forgets it.
    void OuvreRecent(int index);
    // The check of the temporary folder, at every activation until the user once said Yes.
    void VerifRepertoireTemporaire();
    void FormActivate();
    // The caption: the hint when there is one, else the program and the document's file name.
    void FormShowHint(const QString& hint);
    void RestaureFenetre(QMdiSubWindow* fenetre);
    void RestaureFenetresEnfants();
    // Applies a window layout: `disposition` 0 maximized, 1 cascade, 2 side by side, 3 one under
    // the other, 4 as they are. From a layout item, the layout becomes the chosen one.
    void WindowClick(int disposition, bool depuisMenu);
    // The windows side by side (2) or one under the other (3) over the whole area, in columns or
    // rows of several windows when each would otherwise be too small for its content.
    void Mosaique(int disposition, const QList<QMdiSubWindow*>& fenetres);
    // The windows in view are tiled again when they sit where the tiled layout put them: its area
    // has changed under them, or one of them has left the view.
    void RetuileSiEnPlace();
    // Opens a document or a web address with the desktop's viewer.
    void OuvreDocument(const QString& chemin);

    // ---- The windows of the document

    // The window of a kind when it exists.
    QWidget* Fenetre(TfenetreCadre fenetre) const;
    // The window is no longer the frame's window of its kind (it is closed, freed later).
    void OublieFenetre(const QWidget* fenetre);
    // Makes the window of a kind when missing (nullptr when nobody makes it).
    QWidget* OuvreFenetre(TfenetreCadre fenetre);
    // The quantities window: until its code registers it, a stand-in hears the bus in its place.
    void GrandeursOpen();
    void GrapheOpen();
    // The spectrum, statistics and parameter graph windows; the autosave comes first when the
    // window is to be made.
    void FourierOpen();
    void StatistiqueOpen();
    void GrapheConstOpen();
    void Graphe3DOpen() {}
    void GrapheEulerOpen() {}
    // The acquisition window made when missing, maximised, shown and focused, and handed the
    // file; True when the document then has a current page.
    bool OuvreVideo(const QString& nom);
    bool OuvreSon(const QString& nom);
    bool OuvreImage(const QString& nom);
    // The acquisition window a document of that origin comes from (TmodeAcquisition), made when
    // missing (the video window only when it exists), maximised and focused: a new page comes
    // from it.
    void OuvreFenetreAcquisition(std::uint8_t mode);
    // The variables graph window brought forward: maximised when it was minimised, shown, active
    // and focused.
    void MontreGrapheVariab();

    // ---- Commands of the document

    // File/Open with its dialog, which shows first the filter chosen last.
    void FileOpenClick();
    void FusionClick();
    void ImportCalculsClick();
    void CSVhorizontalClick();
    void NouveauClavier();
    void NouveauSimulation();
    void NouveauPressePapier();
    void NouveauVideo();
    // Sound, light intensity, curves and chronophotography: the window, and where the document
    // will come from.
    void NouvelleAcquisition(TfenetreCadre fenetre, TmodeAcquisition mode);
    // After the save question of a new document that a window builds later: the document has no
    // name, and the windows and menus show it empty.
    void MontreDocumentVide();
    void RecupItemClick();
    // The examples menu from "Exemples.ini" of the examples folder.
    void LitExemples();
    void ExemplesClick(int tag);

    // ---- What the document's roads ask of the windows

    TreponseSauve QuestionSauve(const QString& texte) override;
    bool EnregistreSous() override;
    // File/Export Python: the current page as a script, under a name chosen in the save dialog.
    void ExporterPythonClick();
    void OuvreFenetresDocument() override;
    void FermeFenetresDependantes() override;
    bool AccepteAbandonMesures() override;
    bool SaisiesEnAttente() const override;
    void AppliqueSaisiesEnAttente() override;
    // The autosave asked for at the next pause: once no key, click or wheel came for a moment,
    // and at the latest half a minute after it was asked for.
    void ProgrammeSauvegarde() override;
    void Attente(bool active) override;
    void FixeTitre(const QString& titre) override;
    QString Titre() const override;
    bool GrandeursDevant() const override;
    void MinimiseFenetres() override;
    void MontreFenetreDocument(bool grandeurs) override;
    bool EcritCopie(const QString& nom) override;

    // The frame's own command line, handed to itself once the start-up windows exist.
    void TransmetLigneCommande(const QStringList& arguments);
    // Opens the handed-over file unless it is the current document.
    void WMTavOuvreFichier(const QString& texte);
    // A later start of the program handed its command line over: the frame comes forward and
    // opens the file it names.
    void RecoitLigneCommande(const QString& texte);

    // What the options command shows; `pageRepertoires` opens it on its folders page. Until the
    // options dialog exists, the folders page stands for a choice of the temporary folder.
    std::function<void(bool pageRepertoires)> OuvreOptions;

    // The page panel and the page commands.
    TpanneauPages* PanneauPages = nullptr;
    // Rebuilds the header of the constants shown with the current page.
    void AffValeurParametre();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    bool event(QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

private:
    // What the user does puts the autosave waiting for a pause off again.
    void RepousseSauvegarde(const QEvent& evenement);
    QTimer* minuterieRepos_ = nullptr;
    QDeadlineTimer limiteRepos_;
    // The caption set for the document, without what a maximised child window adds.
    QString titreDocument_;
    // The folder of the last document opened or saved, or file chosen, in a dialog of the frame:
    // where the next dialog starts when the document has no file of its own.
    QString dernierDossier_;
    // The data folder when that folder was noted: a data folder chosen since wins over it.
    QString donneesAuDernierDossier_;
    void CreeMenus();
    void FormCreate(const QStringList& arguments);
    void AppliqueRegle(QAction* commande, bool regle);
    // Greek letters typed with Ctrl, and the keypad's Enter.
    bool AppMessage(QObject* objet, QEvent* evenement);
    // The Greek letter Ctrl+letter types: null when the key is a command's, or no such key.
    QChar GrecDeControle(const QKeyEvent& touche) const;
    void EcritConfigPrincipale();
    void EcritAssociationFichier();
    void CopieGrille(bool couper);
    // EditCtl or ActiveGrid from the focused control.
    void ChampEditionActif();
    // A key that reaches the frame itself (no control has the focus) goes to the active child
    // window first: its keys act wherever the user is in it. True when the child took it.
    bool ToucheFenetreActive(QEvent* evenement);
    bool renvoiTouche_ = false;
    // A child window left the view: the tiled layout is looked at again once events have run.
    bool retuilePrevu_ = false;

    std::vector<QAction*> recents_;
    std::vector<QAction*> acquisitions_;
    QAction* acqSeparator_ = nullptr;
    std::vector<QAction*> exemples_;
    std::array<QPointer<QWidget>, static_cast<std::size_t>(TfenetreCadre::nombre)> fenetres_;
    // The stand-in of the quantities window while none is made.
    std::unique_ptr<TrecepteurMaj> grandeursProvisoires_;
    // The commands that need a kind of window made.
    std::map<QAction*, TfenetreCadre> fenetresRequises_;

    // The open dialog (non-native, so that every desktop shows the same filters).
    QFileDialog* DialogueFichier(const QString& titre, const QStringList& filtres);
    void MontreMaximise(QWidget* fenetre);
    // Shows a child window as the layout has it, restored when it was minimised, and active.
    void MontreFenetre(QWidget* fenetre);
    bool OuvreAcquisition(TfenetreCadre fenetre, const QString& nom);
    // Lets the window of a kind go at once, even one that would rather stay: it leaves the
    // frame's places, the bus and its globals now and is freed from the event loop.
    void LacheFenetre(TfenetreCadre fenetre);
    void CableFenetre(QAction* commande, TfenetreCadre fenetre, std::function<void()> action);
};

// The one main frame; null until created.
extern TFTavinexoMain* FTavinexoMain;

// Row height, column-width unit and icon size of every grid and image list, from the screen.
extern int hauteurLigneGrille;
extern int largeurCaractereGrille;
extern int tailleIcone;

// The text of a grid's rectangle as the clipboard gets it: one line per row, the row's cells
// separated by commas, a cell quoted when it holds a comma, a blank or a quote.
QString TexteVirgules(const QStringList& cellules);
// The Greek letter typed for a Latin letter; the letter itself for v, y and any other character.
QChar LettreGrecque(QChar latine);
// Puts a document window aside (minimised; the windows that live as long as the program close
// that way). In the maximised layout the window that comes to the front fills the frame as
// the one put aside did; in the others every window keeps its place.
void MetDeCote(QWidget* fenetre);
