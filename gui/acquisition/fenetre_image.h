#pragma once
// What the curve and chronophotography windows share: a window of its own showing one picture in
// its paint box, with the magnifier, the keys that move a virtual pointer, the local menu, the
// picture and script file dialogs, and the hand-over of what they read (a new page of the document
// when it has a current page, else a new document).
#include "acquisition/loupeU.h"
#include "model/compile_parseur.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <memory>

class QMenu;
class QSpinBox;
class QSplitter;
class QStatusBar;

class TfenetreImage : public QWidget, public ThoteLoupe {
    Q_OBJECT
public:
    ~TfenetreImage() override;

    QImage Abitmap;
    double pasZoom = 0; // paint-box pixels per picture pixel
    int LargeurAff = 0; // the picture as drawn, in paint-box pixels
    int HauteurAff = 0;
    // The pointer the keys move, in paint-box pixels (the screen pointer is never moved).
    QPointF pointeur;

    virtual void ImageMouseDown(QPointF position, Qt::MouseButton bouton) = 0;
    virtual void ImageMouseMove(QPointF position, Qt::MouseButtons boutons) = 0;
    virtual void ImageMouseUp(QPointF position, Qt::MouseButton bouton) = 0;
    // Arrows, keypad and page keys move the pointer; Enter and Space act there (ActionTouche).
    void EditBidonKeyDown(QKeyEvent* evenement);

    // ThoteLoupe
    QWidget* PaintBoxHote() override;
    void SourisLoupe(QEvent::Type type, QPointF position, Qt::MouseButton bouton) override;
    void ToucheLoupe(QKeyEvent* evenement) override;

protected:
    explicit TfenetreImage(QWidget* parent);

    // Ties the shared behaviour to the window's controls, once they are made.
    void Relie(QWidget* paintBox, QWidget* barre, QSplitter* separateur, QStatusBar* statut, QSpinBox* zoom);
    virtual void ImagePaint() = 0;
    // Enter or Space: acts at the pointer as a click would.
    virtual void ValideTouche() = 0;
    // The local menu may open now (not while a handle is dragged).
    virtual bool MenuPermis() const { return true; }

    // The lens at the paint-box position, at the magnification of the zoom box.
    void AfficheLoupe(QPointF position);
    void CacheLoupe();
    // The status text; a leading "|" (the long part of a hint) is dropped.
    void Status(const QString& texte);
    // Asks for a picture, starting in the folder of the last one; empty when cancelled.
    QString ChoisitImage(const QString& filtre);
    // Reads a picture under the busy cursor; a null picture (the user told) when it cannot be read.
    QImage LitImage(const QString& nom, int aide);
    // Asks for a script and writes it; false when cancelled or not written (the user told).
    bool ExporteScript(const QStringList& lignes, int aide);
    // Writes a script; false (the user told) when it could not be written.
    static bool EcritScriptImage(const QString& nom, const QStringList& lignes, int aide);
    // At close: the folder of the last picture becomes the one every picture dialog offers first.
    void NoteDossierImages() const;

    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    QWidget* paintBox_ = nullptr;
    QWidget* barre_ = nullptr;
    QSplitter* separateur_ = nullptr;
    QStatusBar* statut_ = nullptr;
    QSpinBox* zoom_ = nullptr;
    QString dossierImages_;
};

// Hands `texte` over (avecPage: the document has a current page, and the text was written for
// one); the document then comes from `mode`, and the frame's menus and acquisition button, which
// reopens the window for the next page, follow. A new document made this way marks the
// acquisition settings to be saved with it.
void TransfereImage(const QStringList& texte, bool avecPage, TmodeAcquisition mode);

// The local menu of a picture: the commands of the window's tool bar `barre`, as they stand
// (enabled, pressed); each item clicks its button.
std::unique_ptr<QMenu> MenuLocalImage(QWidget* barre);
