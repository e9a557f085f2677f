#pragma once
// The magnifier: a round, borderless lens that floats over a picture under the mouse and shows it
// enlarged 2 to 4 times with a cross-hair. One lens serves the curve and chronophotography
// windows; its mouse and key events go to the window that shows it (its host).
#include <QEvent>
#include <QImage>
#include <QWidget>

class QKeyEvent;

namespace Ui {
class TLoupeForm;
}

// A window that shows the lens receives the events of the lens, in its own picture's pixels.
class ThoteLoupe {
public:
    virtual ~ThoteLoupe() = default;
    // The widget the positions are relative to (the host's picture).
    virtual QWidget* PaintBoxHote() = 0;
    virtual void SourisLoupe(QEvent::Type type, QPointF position, Qt::MouseButton bouton) = 0;
    virtual void ToucheLoupe(QKeyEvent* evenement) = 0;
};

// What a key does in a picture window that the lens serves: moves the pointer by `d` (arrows and
// keypad 4, 8, 6, 2 by one pixel; Page Up and Page Down by ten, sideways with Shift), acts at the
// pointer (Enter, Space), is taken and does nothing (Backspace, Delete), or is left alone.
enum class TactionTouche : unsigned char { aucune, deplace, valide, avalee };
TactionTouche ActionTouche(const QKeyEvent* evenement, QPointF& d);

// Side of the lens for a picture area `hauteur` pixels high at magnification k.
int CoteLoupe(int hauteur, int k);

class TLoupeForm : public QWidget {
    Q_OBJECT
public:
    explicit TLoupeForm(QWidget* parent = nullptr);
    ~TLoupeForm() override;

    Ui::TLoupeForm* ui;
    ThoteLoupe* hote = nullptr;
    QImage image; // what the lens shows, its own size; transparent outside the picture

    // Gives the lens a round region the size of the window.
    void Rond();
    // Shows `vue` centred on the screen point `centre`, for `h`: only its part `couverte`, where
    // the picture is (the lens hides when that part is empty).
    void Montre(ThoteLoupe* h, const QImage& vue, QPoint centre, QRect couverte);
    // Hides the lens and gives the focus back to its host.
    void Cache();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    QRect couverte_; // the part of the lens the picture covers; null: the whole lens
};

// The lens; null until the first host window makes it.
extern TLoupeForm* LoupeForm;
// Makes the lens when missing (hidden, owned by `proprietaire`, the main frame, so that it goes
// with it) and returns it.
TLoupeForm* CreeLoupe(QWidget* proprietaire);

// The lens's view of `image` (drawn at pasZoom times its size in the host's picture, `affiche`
// the drawn size) around the host position (x, y), at magnification k, side `cote`: the parts
// beyond the picture transparent, an inverting cross-hair on the outer thirds and a small cross
// at the centre. `couverte`, when given, receives the part of the view the picture covers.
QImage VueLoupe(const QImage& image, double pasZoom, QSize affiche, int x, int y, int k, int cote,
                QRect* couverte = nullptr);
