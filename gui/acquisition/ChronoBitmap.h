#pragma once
// The chronophotography window: one picture on which a moving object shows at regular time
// intervals, an origin and a scale vector of known length placed on it, and the successive
// positions clicked by the user; their table becomes a new document, a new page, or a Python
// script. A window of its own beside the main frame.
#include "acquisition/ChronoBitmap_mesure.h"
#include "acquisition/Grapheu.h"
#include "acquisition/fenetre_image.h"
#include "util/tavutil_couleurs.h"

class QLabel;
class QTimer;
class TEchelleMecaBmpDlg;
class TFTavinexoMain;
namespace Ui {
class TChronoForm;
}

class TChronoForm : public TfenetreImage {
    Q_OBJECT
public:
    explicit TChronoForm(QWidget* parent = nullptr);
    ~TChronoForm() override;

    Ui::TChronoForm* ui;
    TmesureChrono mesure;
    // The mode: free, measuring, deleting one point, or the handle being dragged.
    grapheu::TstyleDrag BorneSelect = grapheu::bsNone;
    grapheu::TstyleDrag oldBorne = grapheu::bsNone;
    int pointCourant = -1;
    QString oldStatus;
    TColor Couleur[2] = {clRed, clRed}; // the axes and scale, the points
    QString NomFichier;
    int filtre = 0; // the open dialog's filter, kept in the settings
    QTimer* TimerMove;

    // Loads a picture; false (the user told, everything kept) when it cannot be read.
    bool ChargeImage(const QString& nom);
    void FileBtnClick();
    void EchelleBtnClick();
    // The scale from the vector, then the table; false (the user not told) for a vector of no length.
    bool CalculEchelle();
    void RemplitGrille();
    void MesureBtnClick();
    void StopBtnClick();
    void RazBtnClick();
    void UndoBtnClick();
    void SupprBtnClick();
    void TavinexoBtnClick();
    // Writes the Python script into `nom`; false (the user told) when it could not be written.
    bool ExportePython(const QString& nom);
    void PythonBtnClick();

    void ImageMouseDown(QPointF position, Qt::MouseButton bouton) override;
    void ImageMouseMove(QPointF position, Qt::MouseButtons boutons) override;
    void ImageMouseUp(QPointF position, Qt::MouseButton bouton) override;

    TEchelleMecaBmpDlg* echelleDlg() const { return dialogue_; }
    // The handle within reach of a paint-box position; bsNone when none.
    grapheu::TstyleDrag RepereProche(QPointF position) const;

protected:
    void closeEvent(QCloseEvent* evenement) override;
    void ImagePaint() override;
    void ValideTouche() override;
    bool MenuPermis() const override;

private:
    void PlacePoint(QPointF position);
    void SupprimePoint(QPointF position);
    void DeplaceRepere(grapheu::TstyleDrag repere, QPointF position);
    void MajBoutons();
    void LitReglages();
    void EcritReglages();

    TEchelleMecaBmpDlg* dialogue_;
    QLabel* statut2_;
    QPointF repereAvant_; // where the dragged handle stood before the drag
};

// The chronophotography window; null until first made.
extern TChronoForm* ChronoForm;

// Registers the chronophotography window with the frame: made on File/New/Chronophotography and
// on a new page of a chronophotography document.
void CableChrono(TFTavinexoMain& cadre);
