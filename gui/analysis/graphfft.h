#pragma once
// The spectrum window "Fourier": a child window of the main frame that shows the spectra of up
// to six quantities of the document against the frequency, with the peaks of the current page,
// the harmonics table, envelopes or a sonogram, and above them a time graph of the analysed
// signals. Notifications only mark what must be rebuilt; the rebuild runs from the event loop
// before the next paint, which only draws what it finds.
#include "analysis/graphfft_config.h"
#include "analysis/graphfft_spectre.h"
#include "graph/typesgraphe.h"
#include "model/notification.h"
#include "shell/tavmain.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

class QAbstractButton;
class QProgressBar;
class QThread;
class QXmlStreamReader;
class QXmlStreamWriter;
struct TreglagesBlocFourier;
class QAction;
class QImage;
class QMenu;
class Tdessin;
class QMouseEvent;
class QTimer;
class QToolButton;
class TgrapheTav;
class TOptionsFFTDlg;
class QKeyEvent;

namespace plateforme {
class LecteurAudio;
}

namespace Ui {
class TFGrapheFFT;
}

// Mouse tools of the frequency graph and of the time graph.
enum TcurseurFrequence : std::uint8_t {
    curSelectF,
    curTexteF,
    curReticuleF,
    curZoomF,
    curMoveF,
    curFmaxi,
    curFmaxiSon,
    curLigneF
};
// The time graph's tools (`TcurseurTemps`) are the graph kernel's.

// Images of the window menu items, indexed by typeFenetreFFT.
extern const std::array<int, 5> imageFenetreFFT;

class TFGrapheFFT : public QWidget,
                    public TspectresFFT,
                    public TrecepteurMaj,
                    public TfenetreRapport,
                    public TfenetreGraphe,
                    public TfenetreGlobale,
                    public TfenetreTaillee {
    Q_OBJECT
public:
    explicit TFGrapheFFT(QWidget* parent = nullptr);
    ~TFGrapheFFT() override;
    // FGrapheFFT names this window no more.
    void QuitteGlobales() override;

    Ui::TFGrapheFFT* ui;

    std::unique_ptr<TgrapheTav> GrapheFrequence;
    std::unique_ptr<TgrapheTav> GrapheTemps;
    TcurseurFrequence CurseurF = curSelectF;
    TcurseurTemps CurseurT = curNormal;
    bool majRaiesAfaire = true; // the peak labels are rebuilt at the next paint
    // The peak labels are those the document was read with: the first rebuild after the read
    // keeps them as they were saved (their table only is made), so that the document reopened
    // saves what it holds.
    bool raiesCommeLues = false;
    bool MaJTempsAfaire = false;   // the time graph is repainted after the frequency graph
    bool majFichierEnCours = true; // a document is being read
    bool grapheUtilise = false;    // a graph is being printed, copied or saved
    bool RazSon = true;            // the sound file must be generated again
    bool reelClick = false;        // the next release follows a double click
    int colClick = 0;
    int rowClick = 0;

    // ---- The frequency graph's mouse
    bool ZoomEnCours = false;    // a zoom band is being dragged
    QRect rectDeplace;           // rubber band of the drag; pan reference point at its top left
    bool CurMovePermis = false;  // panning is allowed (after a zoom)
    int xCurseurEchelleFreq = 0; // last pixel of an axis drag (x, or y for the sonogram)
    QPoint PointOld;             // last release
    int iCourant = -1;           // peak under the cursor

    // ---- The time graph's mouse and the analysis interval
    int XdebutInt = 0; // pixel columns of the interval's ends, refreshed at each paint
    int XfinInt = 0;
    int Xdeplace = 0; // last column while the whole interval is dragged
    QRect Reference;  // ends of the signal within the interval, drawn while dragging

    // ---- Playback
    bool MediaPlayerOpen = false; // the player has the sound file open
    int positionPB = 0;           // pixel column of the playback line
    double TempsZeroWav = 0;      // time that the playback position 0 stands for
    std::unique_ptr<plateforme::LecteurAudio> MediaPlayer;
    QTimer* TimerWav = nullptr;

    // ---- Menus: the mouse tools, the local menus of the frequency graph and of its annotations,
    // the interval limits
    QMenu* SourisMenu = nullptr;
    QAction* StandardItem = nullptr;
    QAction* TexteItem = nullptr;
    QAction* LigneItem = nullptr;
    QAction* ReticuleItem = nullptr;
    QMenu* PopupMenuFFT = nullptr;
    QAction* harmoniqueAffItem = nullptr;
    QAction* ZoomManuelItem = nullptr;
    QAction* SaveFreqItem = nullptr;
    QAction* SaveHarmItem = nullptr;
    QMenu* PopupMenuGrid = nullptr;
    QAction* SauverLigneItem = nullptr;
    QMenu* PopupMenuTemps = nullptr;
    QMenu* MenuDessin = nullptr;
    QMenu* limitesMenu = nullptr;
    // The annotation being placed by the text or line tool, until it joins the graph's list.
    std::unique_ptr<Tdessin> dessinEnAttente;
    // The twelve check buttons of the quantity tool bar.
    std::vector<QToolButton*> boutonsGrandeurs;

    void WMTavMaj(TWMTavMessage& message) override;
    // Rebuilds every curve of both graphs, the peak lists and the harmonics table.
    void CalculSpectres();
    // The list of quantities checked, with the default of the variables graph, and the quantity
    // buttons put down for the names listed.
    void VerifieListeY();
    void GenereSpectres();
    void GenereSonagramme();
    // Playback availability of the analysis interval; shows the play button with the time graph.
    void TempsItemClick();
    void TableauItemClick();
    void zoomAutoItemClick();
    void FormResize();
    // The spectrum's least size, with the time graph when it is shown.
    QSize TailleMinimale() const override;
    // The end of a document load.
    void FinChargement();
    // One check button per variable other than the sort variable.
    void MajBoutonsGrandeurs();
    // Peak labels flagged for rebuilding, both graphs repainted, the period shown.
    void MajAffichage();
    // A quantity button pressed or released: its quantity joins or leaves the list.
    void BoutonGrandeurClick(QAbstractButton* bouton);

    // ---- Painting (graphfft_peinture.cpp)

    // Layout of the time graph, the harmonics table and the interval controls.
    void FormPaint();
    // The labels of the highest peaks and their read-out grid.
    void MajRaies();
    // A peak label of the spectrum graph at (x, y), showing the frequency x.
    std::unique_ptr<Tdessin> EtiquetteRaie(double x, double y, TColor couleur);
    // The spectra rebuilt when they must be and both graphs scaled, in a picture of their own
    // when their box cannot hold them.
    void PrepareRapport() override;
    // Both graphs into the LaTeX report: the time graph with suffix "T", the spectra with "F".
    void VersLatex(const QString& NomFichier) override;
    std::vector<const QAbstractItemModel*> TableauxRapport() const override;
    // The pictures of the graphs drawn again at their next paint, after the rebuild when one is
    // pending.
    void RepeintFrequence();
    void RepeintTemps();
    // The pending rebuild, run now when the window can build (not while a document is read or a
    // graph is printed); true when it ran.
    // The spectra rebuilt now when `attendre`; otherwise those of a long page are computed on a
    // thread of their own and the rebuild ends when they are done. True when it ran or started.
    bool Reconstruit(bool attendre = false);
    // The transforms of a long page are being computed.
    bool CalculEnCours() const { return travailleur_ != nullptr; }

    // ---- The frequency graph's mouse (graphfft_souris.cpp)

    void AffecteCurseurF(TcurseurFrequence curseur);
    void ZoomAvantItemClick();
    void FrequenceMouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers Shift, int X, int Y);
    void FrequenceMouseMove(Qt::MouseButtons boutons, Qt::KeyboardModifiers Shift, int X, int Y);
    void FrequenceMouseUp(Qt::MouseButton bouton, Qt::KeyboardModifiers Shift, int X, int Y);
    // The values under the mouse into the status bar (and the crosshair's labels).
    void AfficheCoordonnees(int X, int Y);
    // The sonogram's highest frequency dragged from row y0 to row y1.
    void AjusteFreqMaxSonagramme(int y0, int y1);
    // The rectangle Reference on the time graph, with the inverting pen.
    void TraceReference();

    // ---- The analysis interval and playback (graphfft_intervalle.cpp)

    void TempsMouseDown(Qt::MouseButton bouton, int X, int Y);
    void TempsMouseMove(Qt::MouseButtons boutons, int X, int Y);
    void TempsMouseUp(Qt::MouseButton bouton, int X, int Y);
    void DebutFFTspinDownClick();
    void DebutFFTspinUpClick();
    void FinFFTspinUpClick();
    void FinFFTspinDownClick();
    // The typed duration; false (focus kept in the edit) when it cannot be read.
    bool LitPeriodeFFT();
    void PeriodeBtnClick();
    void ToutBtnClick();
    void PlayBtnClick();
    void TimerWavTimer();
    void MediaPlayerNotify();
    // After every change of the interval: the columns computed from spectra, then the rebuild.
    void AppliqueIntervalle();
    // Draws or erases the interval frame on the time graph.
    void TraceIntervalle();
    void MajReference();
    // Draws or erases the playback line.
    void TraceCurseurSon();
    // Playing: the button shows "Stop".
    bool EnLecture() const;

    // ---- Commands (graphfft_commandes.cpp)

    // The options dialog, made with the window and kept.
    TOptionsFFTDlg* OptionsFFTDlg = nullptr;
    QMenu* FenetrageMenu = nullptr;
    // The options exchange; `coordonnees` opens the dialog on its ordinate page.
    void OptionsFourierItemClick(bool coordonnees);
    // What the window takes from the dialog after OK.
    void AppliqueOptions();
    // The window of the transform (typeFenetreFFT) chosen.
    void FenetreBtnClick(int type);
    void FenetrageMenuPopup();
    void ImprimeBtnClick();
    // The graphs into a report being printed, from row bas.
    void ImprimerGraphe(int& bas) override;

    // ---- Local menus, saving and copying (graphfft_menus.cpp)

    void CreeMenus();
    void ZoomManuelBtnClick();
    void CouleursItemClick();
    void ReticuleBtnClick();
    // The items that depend on the tool, the manual scale and the number of peaks.
    void PopupMenuFFTPopup();
    void PopupMenuGridPopup();
    // The crosshair's reading, or the selected row of the table, saved as constants.
    void SaveFreqItemClick();
    void SauverLigneItemClick();
    void SauveFrequence(double f, double a);
    // The peak list of the main quantity as a CSV file.
    void SaveHarmItemClick();
    // The spectra as CSV files; the graphs as image files.
    void EnregistrerSpectreItemClick();
    void EnregistrerGrapheItemClick();
    void EnregistrerItemClick();
    void CopierItemClick() override;
    void CopierTempsWMFClick();
    void copierTableauItemClick();
    void CacherGridClick();
    void CacherTempsClick();
    // A header cell of the harmonics table: the properties of its quantity.
    void ValeursGridDblClick(int ligne, int colonne);
    void NbreHarmAffSpinDownClick();
    void NbreHarmAffSpinUpClick();
    // The space bar with the pointer at (X, Y) of the spectrum box: a peak label removed or added.
    void BasculeRaie(int X, int Y);

    // ---- The sonogram's panel (graphfft_commandes.cpp)

    // The sonogram of the current page computed again for the panel's settings.
    void MajSonagramme();
    void PasSonAffEditExit();
    void pasSonCalculEditExit();
    void FreqmaxEditExit();
    void FreqMaxSonUDChangingEx(int NewValue);
    void DecadeSEChange();
    void DecibelCBClick();
    void FaussesCouleursCBClick();

    // ---- Settings in the documents (graphfft_config.cpp)

    // The native block's sections, written after its head / read with its first line current.
    void ecritConfig();
    void litConfig();
    // The children of the XML element "FOURIER".
    void ecritConfigXML(QXmlStreamWriter& ANode);
    void litConfigXML(QXmlStreamReader& ANode);
    TreglagesBlocFourier Reglages() const;
    void AppliqueReglages(const TreglagesBlocFourier& r);
    // The document keeps the window's settings once its file held them or the user changed
    // them: a window opened only to look adds nothing to what Save writes.
    bool ReglagesDuDocument() const;
    bool reglagesLus = false;               // read from the document
    bool grandeursChoisies = false;         // the user chose the quantities of the spectra
    TreglagesBlocFourier reglagesOuverture; // as the window opened
    // The sonogram and peak controls show the settings.
    void MontreReglages();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    // Closed, the window is freed with its subwindow.
    void closeEvent(QCloseEvent* evenement) override;

private:
    // The graph's curves from the curves the build described.
    void TransfereCourbes(TgrapheTav& graphe, const std::vector<TcourbeFFT>& courbes);
    void MontreTableau();
    // The end of a rebuild: the time graph ready, the peak labels to redo, and the commands and
    // controls of the spectra or of the sonogram.
    void FinReconstruction(bool sonagramme);
    // Paints a graph into its box, rebuilding first when something is pending.
    void PaintBoxPaint(QWidget* boite, TgrapheTav& graphe);
    // Draws the graph of that box into its picture when something changed since the last time.
    void PeintImage(QWidget* boite, TgrapheTav& graphe);
    // The graph of that box scaled for a report.
    void EchelleRapport(QWidget* boite, TgrapheTav& graphe);
    void FrequencePaint(QImage& image);
    void TempsPaint(QImage& image);
    // The mouse events of the two boxes.
    bool SourisFiltre(QObject* objet, QEvent* evenement);
    void CreeIntervalle();
    // The spin boxes show the interval's rows.
    void MontreLignesIntervalle();
    // The interval's ends moved to the columns of rows debutFFT and finFFT.
    void BornesDepuisLignes();
    void MontreCoordonnees(const QString& x, const QString& y, int px, int py);
    void AffecteHintFrequence(const QString& hint);
    // The pictures must be drawn again (not only shown with what moves over them).
    bool aRedessinerF = true;
    bool aRedessinerT = true;
    bool enLecture_ = false;
    // Height of the time graph, as the user leaves it or the document gives it; the initial
    // height stands for a time graph never shown.
    static constexpr int hauteurTempsInitiale = 50;
    int hauteurTemps_ = hauteurTempsInitiale;
    // The time graph at its height and the frequency graph below it, in the panel's room.
    void PlaceTemps();
    QAction* actionDebutFFT = nullptr;
    QAction* actionPeriodeFFT = nullptr;
    QAction* actionFinFFT = nullptr;
    QAction* SeparePeriodeBtn = nullptr;
    QPoint pointMenu; // where the last local menu was asked for
    // The highest sonogram frequency shown in the panel, capped at what the cells reach.
    void MontreFreqMaxSonagramme();
    // Asks a CSV or image file name; empty when cancelled.
    QString DemandeFichier(const QString& titre, bool image);
    // The interval and page of the sound file last written.
    int debutSon = -1;
    int finSon = -1;
    int pageSon = 0;
    void CreeMenuFenetrage();
    void CreeRaccourcis();
    // The text or line tool, with a new annotation to place.
    void OutilDessin(bool texte);
    bool RebuildEnAttente() const;
    // Asks for one rebuild from the event loop: requests made before it runs share it, and it
    // reads the page current when it runs.
    void PlanifieReconstruction();
    void ChoisitOrdonneesAvantEcriture();
    bool reconstructionPlanifiee_ = false;
    // The sonogram button enabled for pages long enough; pressed on a page too short, it is raised
    // and the spectra rebuilt.
    void AjusteSonagramme(const Tpage& page);
    // A rebuild ran and left the current page without spectrum: paints do not ask again until
    // something changes.
    bool essaiSansSpectre_ = false;
    // The transforms of a long page run on travailleur_ while the window answers; their end
    // finishes the rebuild, unless the document changed (generation_) or the window closed
    // meanwhile, when they are dropped and computed again for what stands.
    QThread* travailleur_ = nullptr;
    std::unique_ptr<TcalculSpectres> calcul_;
    std::atomic<bool> arretCalcul_{false};
    quint64 generation_ = 0;
    quint64 generationCalcul_ = 0;
    quint64 numeroCalcul_ = 0;
    QProgressBar* barreCalcul_ = nullptr;
    bool LanceCalcul();
    void FinCalcul();
    // Stops the transforms and waits for their thread; their result is dropped.
    void AbandonneCalcul();
    void TermineReconstruction();
    // The default quantity: the ordinate of the first curve of the variables graph.
    QString DefautListeY() const;
};

// The one spectrum window; null until created, and again once closed.
extern TFGrapheFFT* FGrapheFFT;

// Registers the window with the main frame: its "Fourier" commands make it.
void EnregistreFenetreFourier();
// Registers its block and XML element with the document writers and readers.
void EnregistreDocumentFourier();
