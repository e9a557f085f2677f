#pragma once
// The curve digitizing window: a picture of a graph, three axis handles, the values they stand
// for (the scale dialog), and the points of the curve placed by hand or traced by their colour;
// the table of their values becomes a new document, a new page, or a Python script. A window of
// its own beside the main frame.
#include "acquisition/CourbesU_mesure.h"
#include "acquisition/CourbesU_trace.h"
#include "acquisition/fenetre_image.h"
#include "util/tavutil_couleurs.h"

class QTimer;
class TEchelleBmpDlg;
class TFTavinexoMain;
namespace Ui {
class TCourbesForm;
}

// The window's modes: free (handles can be dragged), measuring, tracing, waiting for the target
// colour, deleting one point, or dragging one handle.
enum class TmodeCourbes : unsigned char { bsNone, bsMesure, bsChrono, bsChronoInit, bsSuppr, bsOrigine, bsEchelleY, bsEchelleX };

class TCourbesForm : public TfenetreImage {
    Q_OBJECT
public:
    explicit TCourbesForm(QWidget* parent = nullptr);
    ~TCourbesForm() override;

    Ui::TCourbesForm* ui;
    TmesureCourbes mesure;
    TmodeCourbes BorneSelect = TmodeCourbes::bsNone;
    TmodeCourbes oldBorne = TmodeCourbes::bsNone;
    int pointCourant = -1;
    QString oldStatus;
    QString NomFichier;
    TColor CouleurAxe = clRed;
    TColor Couleur = clRed;
    TcouleurCible cible;
    bool modifierPointCourant = true;
    QTimer* TimerMove;

    // Loads a picture; false (the user told, everything kept) when it cannot be read.
    bool ChargeImage(const QString& nom);
    void CalculEchelle();
    void RemplitGrille();
    void EchelleBtnClick();
    void MesureBtnClick();
    void RazBtnClick();
    void UndoBtnClick();
    void SupprBtnClick();
    void AutoBtnClick();
    void TavinexoBtnClick();
    // Writes the Python script into `nom`; false (the user told) when it could not be written.
    bool ExportePython(const QString& nom);
    void PythonBtnClick();
    void OpenFileBtnClick();

    void ImageMouseDown(QPointF position, Qt::MouseButton bouton) override;
    void ImageMouseMove(QPointF position, Qt::MouseButtons boutons) override;
    void ImageMouseUp(QPointF position, Qt::MouseButton bouton) override;

    TEchelleBmpDlg* echelleDlg() const { return dialogue_; }

protected:
    void closeEvent(QCloseEvent* evenement) override;
    void ImagePaint() override;
    void ValideTouche() override;
    bool MenuPermis() const override;

private:
    void PlacePoint(QPointF position);
    void SupprimePoint(QPointF position);
    void MajBoutons();
    void FinMesure();
    void LitReglages();
    void EcritReglages();

    TEchelleBmpDlg* dialogue_;
};

// The curve window; null until first made.
extern TCourbesForm* CourbesForm;

// Registers the curve window with the frame: made on File/New/Curves and on a new page of a
// curve document.
void CableCourbes(TFTavinexoMain& cadre);
