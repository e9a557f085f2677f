#pragma once
// The spectrum window "Fourier": a child window of the main frame that shows the spectra of up
// to six quantities of the document against the frequency, with the peaks of the current page,
// the harmonics table, envelopes or a sonogram, and above them a time graph of the analysed
// signals. Notifications only mark what must be rebuilt; the rebuild runs at the next paint.
#include "analysis/graphfft_spectre.h"
#include "graph/typesgraphe.h"
#include "model/notification.h"

#include <QWidget>

#include <memory>
#include <vector>

class QAbstractButton;
class QToolButton;
class TgrapheTav;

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

class TFGrapheFFT : public QWidget, public TspectresFFT, public TrecepteurMaj {
    Q_OBJECT
public:
    explicit TFGrapheFFT(QWidget* parent = nullptr);
    ~TFGrapheFFT() override;

    Ui::TFGrapheFFT* ui;

    std::unique_ptr<TgrapheTav> GrapheFrequence;
    std::unique_ptr<TgrapheTav> GrapheTemps;
    TcurseurFrequence CurseurF = curSelectF;
    TcurseurTemps CurseurT = curNormal;
    bool majRaiesAfaire = true;    // the peak labels are rebuilt at the next paint
    bool MaJTempsAfaire = false;   // the time graph is repainted after the frequency graph
    bool majFichierEnCours = true; // a document is being read
    bool grapheUtilise = false;    // a graph is being printed, copied or saved
    bool RazSon = true;            // the sound file must be generated again
    bool reelClick = false;
    int colClick = 0;
    int rowClick = 0;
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
    // The end of a document load.
    void FinChargement();
    // One check button per variable other than the sort variable.
    void MajBoutonsGrandeurs();
    // Peak labels flagged for rebuilding, both graphs repainted, the period shown.
    void MajAffichage();
    // A quantity button pressed or released: its quantity joins or leaves the list.
    void BoutonGrandeurClick(QAbstractButton* bouton);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    // The graph's curves from the curves the build described.
    void TransfereCourbes(TgrapheTav& graphe, const std::vector<TcourbeFFT>& courbes);
    void MontreTableau();
    // The end of a rebuild: the time graph ready, the peak labels to redo, and the commands and
    // controls of the spectra or of the sonogram.
    void FinReconstruction(bool sonagramme);
    // Paints a graph into its box, rebuilding first when something is pending.
    void PaintBoxPaint(QWidget* boite, TgrapheTav& graphe);
    bool RebuildEnAttente() const;
    // The default quantity: the ordinate of the first curve of the variables graph.
    QString DefautListeY() const;
};

// The one spectrum window; null until created, and again once closed.
extern TFGrapheFFT* FGrapheFFT;

// Registers the window with the main frame: its "Fourier" commands make it.
void EnregistreFenetreFourier();
