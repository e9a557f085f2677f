#pragma once
// A splitter bar of our own beside one associated panel that sits against an edge of its parent:
// dragging the bar resizes the panel between a minimum and a maximum, dragging it past half the
// minimum folds the panel away, and a click on the grip in the middle of the bar folds it away or
// brings it back.
//
// The bar follows the panel by watching its moves and resizes (an event filter installed on it).
// Which edge a panel sits against is its alignment (AlignementDe); a panel placed in a box layout
// is sized by fixing its width or height, any other one by resizing it.
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

// The edge a control sits against in its parent.
enum Talignement : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The alignment of a control: its dynamic property "alignement" ("alLeft", "alTop"...), alNone
// when it has none.
Talignement AlignementDe(const QWidget* controle);
void FixeAlignement(QWidget* controle, Talignement alignement);

// The screen's pointers that a splitter shows over its bar.
inline constexpr int crHSplit = -14; // the horizontal-split pointer (bar between left and right)
inline constexpr int crVSplit = -15; // the vertical-split pointer (bar between top and bottom)

class TGripSplitter : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(int Size READ Size WRITE setSize)
    Q_PROPERTY(int MinSplitSize READ MinSplitSize WRITE setMinSplitSize)
    Q_PROPERTY(int MaxSplitSize READ MaxSplitSize WRITE setMaxSplitSize)
    Q_PROPERTY(bool Snapped READ Snapped WRITE setSnapped)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(int SizingCursor READ SizingCursor WRITE setSizingCursor)
    Q_PROPERTY(bool UseThemes READ UseThemes WRITE setUseThemes)
    Q_PROPERTY(bool Beveled READ Beveled WRITE setBeveled)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)

public:
    explicit TGripSplitter(QWidget* parent = nullptr);
    ~TGripSplitter() override;

    QString caption() const { return Fcaption; }
    void setCaption(const QString& valeur);
    // The associated control (not owned); nullptr detaches the bar.
    QWidget* Associate() const { return FAssociate; }
    void setAssociate(QWidget* valeur);
    // Thickness of the bar in pixels, at least 1.
    int Size() const { return FSize; }
    void setSize(int valeur);
    // Smallest size of the open control; at most MaxSplitSize when that is not 0.
    int MinSplitSize() const { return FMinSplitSize; }
    void setMinSplitSize(int valeur);
    // Largest size of the control; 0: no limit.
    int MaxSplitSize() const { return FMaxSplitSize; }
    void setMaxSplitSize(int valeur);
    // The control is folded away.
    bool Snapped() const { return FSnapped; }
    void setSnapped(bool valeur);
    // The room the parent leaves the open control beside what must keep its own (-1: no limit).
    // The control gives way to it: it narrows below the size it would have, below MinSplitSize
    // too but not below `plancher`, and comes back to its size as the room comes back.
    void setPlace(int place, int plancher);
    bool Transparent() const { return FTransparent; }
    void setTransparent(bool valeur);
    int SizingCursor() const { return FSizingCursor; }
    void setSizingCursor(int valeur);
    bool UseThemes() const { return FUseThemes; }
    void setUseThemes(bool valeur);
    bool Beveled() const { return FBeveled; }
    void setBeveled(bool valeur);
    QColor Color() const { return FColor; }
    void setColor(const QColor& valeur);

    // The bar's own edge; the bar is vertical against a left or right edge.
    Talignement Align() const { return FAlign; }
    bool Vertical() const { return FAlign == alLeft || FAlign == alRight; }
    // The bar is attached: it has a control aligned to an edge.
    bool Attache() const;
    // The grip in the bar's own coordinates; empty while the bar has no edge.
    QRect GetGripRect() const;

    // Raised with the bar as sender after every change of size by the user.
    std::function<void(QObject* Sender)> OnResize;

    // The pointer over the bar, over the grip; a drag of the bar, a button down on the grip.
    bool FMouseOnSplitter = false;
    bool FMouseSplitterDown = false;
    bool FMouseOnSplitterButton = false;
    bool FMouseSplitterButtonDown = false;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;
    void moveEvent(QMoveEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    // Glues the bar to its control and keeps the control within its limits.
    void MajDisposition();
    // The bar's own position or size changed from outside.
    void PositionChangee();
    // The pointer flags from a position in the bar; each change repaints.
    void MajSurvol(QPoint position);
    void Glisse(QPoint position);
    // The size of the control across its edge, and setting it.
    int TailleAssociee() const;
    void FixeTailleAssociee(int taille);
    // The pointer shape for where the pointer is.
    void MajPointeur();
    // The focus leaves the folded control for the nearest holder around the bar.
    void RendFocus();

    bool FSnapped = false;
    int FLastSplitterSize = 0;
    int FPlace = -1;
    int FPlancher = 0;
    // The size the open control would have with room, and the one it was given to make way (-1:
    // it has the size it would have).
    int FVoulue = -1;
    int FCedee = -1;
    QPointer<QWidget> FAssociate;
    int FSize = 16;
    bool FTransparent = false;
    int FSizingCursor = crHSplit;
    int FMinSplitSize = 50;
    int FMaxSplitSize = 0;
    bool FUseThemes = true;
    bool FUpdatingState = false;
    bool FBeveled = false;
    QString Fcaption;
    QColor FColor;
    Talignement FAlign = alNone;
};
